#pragma once

#include <QList>
#include <QString>

namespace ombrel::sql::colouring {

// Cuts text into partitions: "/*" comments (to the first "*/", across lines), "//" comments
// (to the line end; a backslash right before the break continues them), double-quoted
// strings (to the next unescaped double quote, across lines), single-quoted texts (to the
// next unescaped quote or the line end, a backslash before the break continuing them), and
// default text. "--" comments are not partitions: the code scanners colour them.
//
// It works a line at a time so that a coloured document is rescanned from the edited line
// on only: each line starts in the state the previous one ended in.
class FastCPartitionScanner
{
public:
    enum class State { CCode = 0, SingleLineComment = 1, MultiLineComment = 2, Character = 3, String = 4 };

    struct Partition
    {
        int offset = 0;
        int length = 0;
        State state = State::CCode;
        bool operator==(const Partition &) const = default;
    };

    // The partitions of one line (given without its line break) that starts in
    // `startState`, in order, covering the line without gaps; `nextState` receives the
    // state the following line starts in.
    static QList<Partition> scanLine(const QString &line, State startState, State *nextState);

    // The content-type name of a state ("c_string", ...; "" for default text).
    static QString contentType(State state);
};

} // namespace ombrel::sql::colouring

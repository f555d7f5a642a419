/*
 * Splits one line into partitions with a small state machine: the current partition kind plus a
 * note of what the previous character was. The kind is carried between lines through startState
 * and nextState, while the note starts afresh on each line. Callers therefore have to scan lines
 * in order and pass each result on.
 */
#include "sql/colouring/FastCPartitionScanner.h"

namespace ombrel::sql::colouring {

namespace {
// What the character just read means for the next one. SlashStar marks the "*" that opened a
// comment, so that it is not taken for the Star that may close one.
enum class Last { None, Backslash, Slash, SlashStar, Star };
}

QList<FastCPartitionScanner::Partition> FastCPartitionScanner::scanLine(const QString &line, State startState,
                                                                        State *nextState)
{
    QList<Partition> partitions;
    State state = startState;
    Last last = Last::None;
    int tokenStart = 0;
    // Ends the running partition before `end` and starts the next at `newStart`. Empty partitions
    // are dropped, as when a line begins with a quote. It also clears `last`, so a caller that
    // needs a value there must set it afterwards.
    const auto close = [&](int end, State newState, int newStart) {
        if (end > tokenStart)
            partitions.append({tokenStart, end - tokenStart, state});
        state = newState;
        tokenStart = newStart;
        last = Last::None;
    };
    // Backslashes cancel in pairs: after two of them a quote closes the text, after one or three
    // it does not.
    const auto toggleBackslash = [&] { last = last == Last::Backslash ? Last::None : Last::Backslash; };

    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        switch (state) {
        case State::CCode:
            if (c == QLatin1Char('/')) {
                if (last == Last::Slash)
                    close(i - 1, State::SingleLineComment, i - 1);  // the "/" already read opens it
                else
                    last = Last::Slash;
            } else if (c == QLatin1Char('*') && last == Last::Slash) {
                close(i - 1, State::MultiLineComment, i - 1);
                last = Last::SlashStar;  // "/*/" does not close the comment it opens
            } else if (c == QLatin1Char('\'')) {
                close(i, State::Character, i);
            } else if (c == QLatin1Char('"')) {
                close(i, State::String, i);
            } else {
                last = Last::None;
            }
            break;
        case State::SingleLineComment:
            if (c == QLatin1Char('\\'))
                toggleBackslash();
            else
                last = Last::None;
            break;
        case State::MultiLineComment:
            if (c == QLatin1Char('*'))
                last = Last::Star;
            else if (c == QLatin1Char('/') && last == Last::Star)
                close(i + 1, State::CCode, i + 1);
            else
                last = Last::None;
            break;
        case State::Character:
        case State::String: {
            const QChar quote = state == State::Character ? QLatin1Char('\'') : QLatin1Char('"');
            if (c == quote && last != Last::Backslash)
                close(i + 1, State::CCode, i + 1);
            else if (c == QLatin1Char('\\'))
                toggleBackslash();
            else
                last = Last::None;
            break;
        }
        }
    }
    // The line break: it ends single-line comments and single-quoted texts unless a
    // backslash escapes it; every other partition runs on.
    State after = state;
    // An empty line leaves `last` at None, so it ends a comment or single-quoted text continued
    // from the line above.
    if ((state == State::SingleLineComment || state == State::Character) && last != Last::Backslash)
        after = State::CCode;
    // The rest of the line belongs to `state`, not `after`: the line break changes only how the
    // next line starts.
    if (line.size() > tokenStart)
        partitions.append({tokenStart, int(line.size()) - tokenStart, state});
    if (nextState)
        *nextState = after;
    return partitions;
}

QString FastCPartitionScanner::contentType(State state)
{
    switch (state) {
    case State::SingleLineComment:
        return QStringLiteral("c_single_line_comment");
    case State::MultiLineComment:
        return QStringLiteral("c_multi_line_comment");
    case State::Character:
        return QStringLiteral("c_character");
    case State::String:
        return QStringLiteral("c_string");
    case State::CCode:
        break;
    }
    return QString();
}

} // namespace ombrel::sql::colouring

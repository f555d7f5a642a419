#pragma once

#include <QSet>
#include <QString>

namespace ombrel::sql::colouring {

// The word sets the text colouring highlights, built once per process and read-only after.
// Words are held in lower case; the word rules compare without regard to case.
class KeywordSets
{
public:
    enum class Key { Empty, Error, Successful, Warning, ConsoleCommands };

    // The set for the key (the same for every language).
    static const QSet<QString> &getKeywords(Key key);
};

} // namespace ombrel::sql::colouring

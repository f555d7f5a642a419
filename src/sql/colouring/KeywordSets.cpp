#include "sql/colouring/KeywordSets.h"

namespace ombrel::sql::colouring {

const QSet<QString> &KeywordSets::getKeywords(Key key)
{
    static const QSet<QString> empty;
    static const QSet<QString> successful{QStringLiteral("successful"), QStringLiteral("successfully"),
                                          QStringLiteral("processed"), QStringLiteral("processing")};
    static const QSet<QString> error{QStringLiteral("error"), QStringLiteral("exception")};
    static const QSet<QString> warning{QStringLiteral("warning"), QStringLiteral("skipping")};
    static const QSet<QString> consoleCommands{
        QStringLiteral("copied"),    QStringLiteral("deleted"), QStringLiteral("moved"),   QStringLiteral("modified"),
        QStringLiteral("cut"),       QStringLiteral("connected"), QStringLiteral("created"), QStringLiteral("renamed"),
        QStringLiteral("added"),     QStringLiteral("removed")};
    switch (key) {
    case Key::Successful:
        return successful;
    case Key::Error:
        return error;
    case Key::Warning:
        return warning;
    case Key::ConsoleCommands:
        return consoleCommands;
    case Key::Empty:
        break;
    }
    return empty;
}

} // namespace ombrel::sql::colouring

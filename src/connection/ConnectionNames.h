#pragma once

#include <QString>
#include <QStringList>

namespace ombrel::connection {

// The naming and checking rules of connection definitions that the connection windows share.
// Saved connections are identified by their name regardless of letter case.
class ConnectionNames
{
public:
    // The first "New Connection <n>" (n = 1, 2, ...) that no saved name equals, letter case
    // aside.
    static QString proposeNewConnectionName(const QStringList &savedNames);

    // Whether a saved name equals the name, letter case aside.
    static bool isTaken(const QString &name, const QStringList &savedNames);

    // The outcome of checking the connection page (or the properties dialog): the first
    // problem found, empty when all is well. A missing value is a plain message; a name that
    // is taken is an error.
    struct Check
    {
        QString message;
        bool isError = false;
        bool ok() const { return message.isEmpty(); }
    };
    struct PageValues
    {
        QString connectionName;
        QString hostName;
        QString port;
        QString protocol;
    };
    // `ownName`: the stored name of the definition being edited (its own name, in any letter
    // case, is never taken); null for a new definition.
    static Check checkPage(const PageValues &values, const QStringList &savedNames, const QString &ownName = QString());
    static QString alreadyExistsText(const QString &name);

    // "Copy of <name>", prefixed again while a saved name equals it exactly.
    static QString pasteName(const QString &heldName, const QStringList &savedNames);

    // A connection named with this suffix (exact letter case) opens a tab whose directory-kind
    // tests report that the server is not Active Directory.
    static bool ignoresAutoDetection(const QString &connectionName);

    // The tip about TLS is due when the port is neither empty nor "389" and TLS is off.
    static bool portTipDue(const QString &port, bool useSsl);

};

} // namespace ombrel::connection

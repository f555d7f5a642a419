#pragma once

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

namespace ombrel::browser {
class OmbrelBrowser;
}
namespace ombrel::ldap {
class LDAPConnection;
}
namespace ombrel::log {
class LogListener;
}

namespace ombrel::progressmonitor {

// Where an entry operation works: the session, operation log and server facts of the
// connection tab that started it, captured when it starts. The operation never looks at the
// tab in front afterwards, so bringing another tab forward changes nothing for it.
struct EntryOperationTarget
{
    std::shared_ptr<ldap::LDAPConnection> session;
    QString connectionName;
    QString hostName;
    int port = 0;
    bool ssl = false;
    bool activeDirectory = false;
    bool adam = false;
    // Whether the server's schema defines an attribute (letter case ignored); none: nothing
    // is known to be defined.
    std::function<bool(const QString &attribute)> schemaDefines;
    // The log line prefix ("|" time "|  " bind DN " |  ") and the publishing of finished
    // lines; forLog() fills both from a tab's LogListener.
    std::function<QString()> prefix;
    std::function<void(const QString &text)> publish;

    // A target that logs to the given operation log (kept as a guarded pointer: lines for a
    // log that is gone are dropped).
    static EntryOperationTarget forLog(std::shared_ptr<ldap::LDAPConnection> session, log::LogListener *log);
    // The target of a browser: its live session, its connection's host and port, its kind
    // of server and its schema, logging to the given operation log.
    static EntryOperationTarget forBrowser(const std::shared_ptr<browser::OmbrelBrowser> &browser, log::LogListener *log);

    bool defines(const QString &attribute) const { return schemaDefines && schemaDefines(attribute); }
    // The prefix of a log line; "null" when there is no log to take it from.
    QString logPrefix() const;
    void publishLog(const QString &text) const;
    // Whether both targets are the same server (host name text and port).
    bool sameServer(const EntryOperationTarget &other) const
    {
        return hostName == other.hostName && port == other.port;
    }
};

} // namespace ombrel::progressmonitor

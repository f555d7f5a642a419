#pragma once

#include <QMutex>
#include <QString>

#include <atomic>
#include <memory>

namespace ombrel::browser {
class OmbrelBrowser;
}
namespace ombrel::connection {
class ConnectionDO;
class OmbrelConnection;
}
namespace ombrel::ldap {
class LDAPConnection;
}

namespace ombrel::progressmonitor {

// Opens a connection to one of the two test servers named by the settings (plain and TLS),
// so that a new user can try the program without defining a connection. The definition is
// made afresh each time and never saved; its name is "public Server - <host>:<port>". When a
// browser of that name is open already, it is brought to the front instead. A failure is
// reported as "Connection Error" through the interaction interface.
class CreateTestConnection
{
public:
    CreateTestConnection(const QString &hostName, const QString &port, bool isSSL);
    ~CreateTestConnection();

    // The definition of the test connection.
    std::shared_ptr<connection::ConnectionDO> testDefinition() const;
    // Whether the name is a test connection's ("public Server - " and the address): such a
    // definition is not kept, so nothing saved may rest on it.
    static bool isTestConnectionName(const QString &connectionName);
    // Connects (unless cancelled) and opens the browser, or brings the open one to the front.
    // Returns the browser in front afterwards; nullptr after a failure or a cancel.
    std::shared_ptr<browser::OmbrelBrowser> createConnection();
    // Cancel: before the browser is handed on, the run ends without one; a connect in progress
    // (on another thread) is broken off, and so are the reads of the new browser (its schema);
    // a browser that was made meanwhile leaves the open ones and its session is closed. May be
    // called from any thread.
    void processCancel();

    // Set once the browser is handed on (or the run has ended otherwise): a Cancel then does
    // nothing.
    std::atomic<bool> finalStep{false};
    bool isProcessCancelled() const { return m_processCancel; }

private:
    QString hostName;
    QString port;
    bool isSSL;
    std::atomic<bool> m_processCancel{false};
    QMutex m_cancelMutex;  // guards m_attempt, m_session and the step from cancel to final
    connection::OmbrelConnection *m_attempt = nullptr;  // the connect attempt while it runs
    std::shared_ptr<ldap::LDAPConnection> m_session;    // the new session while the browser is made
};

} // namespace ombrel::progressmonitor

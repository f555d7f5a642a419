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
    // Connects (unless cancelled) and opens the browser, or brings the open one to the front.
    // Returns the browser in front afterwards; nullptr after a failure or a cancel.
    std::shared_ptr<browser::OmbrelBrowser> createConnection();
    // Cancel: before the connect step has returned, the run ends without a browser; a connect
    // in progress (on another thread) is broken off. May be called from any thread.
    void processCancel();

    std::atomic<bool> finalStep{false};
    bool isProcessCancelled() const { return m_processCancel; }

private:
    QString hostName;
    QString port;
    bool isSSL;
    std::atomic<bool> m_processCancel{false};
    QMutex m_cancelMutex;  // guards m_attempt
    connection::OmbrelConnection *m_attempt = nullptr;  // the connect attempt while it runs
};

} // namespace ombrel::progressmonitor

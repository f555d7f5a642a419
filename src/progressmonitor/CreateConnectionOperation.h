#pragma once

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

class ProgressMonitor;

// Opens a connection in a new browser, as the new-connection wizard does when it finishes
// with "Connect now". The connect is complete when it returns (also over TLS, whose trust
// decision is taken before the bind), so the browser is opened here for both transports; a
// TLS browser gets the server's certificate. A connection whose name ends with
// "-IGNOREAUTODETECTION" (exact letter case) opens with directory-kind detection off.
class CreateConnectionOperation
{
public:
    static constexpr int FINAL_TIME = 400;
    static constexpr int INCREMENT = 100;
    static constexpr int TOTAL_TIME = 300;

    explicit CreateConnectionOperation(std::shared_ptr<connection::ConnectionDO> connectionDO);
    ~CreateConnectionOperation();

    // Task "Connecting, please wait..". A failure closes the session and throws
    // InterruptedException with the failure's message; a cancelled monitor ends with
    // "Create Connection Operation is cancelled".
    void run(ProgressMonitor &monitor);

    // The browser opened by the run.
    std::shared_ptr<browser::OmbrelBrowser> browser() const { return m_browser; }

    bool indeterminate = false;

private:
    std::shared_ptr<connection::ConnectionDO> connectionDO;
    std::unique_ptr<connection::OmbrelConnection> ombrelConnection;
    std::shared_ptr<ldap::LDAPConnection> conn;
    std::shared_ptr<browser::OmbrelBrowser> m_browser;
};

} // namespace ombrel::progressmonitor

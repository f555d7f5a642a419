#pragma once

#include <QString>

#include <memory>
#include <optional>

namespace ombrel::connection {
class ConnectionDO;
class OmbrelConnection;
}
namespace ombrel::ldap {
class LDAPConnection;
}

namespace ombrel::progressmonitor {

class ProgressMonitor;
class ResultButton;

// A credentials check run under a progress monitor: a check-only session binds with the
// definition's bind DN and password and is closed again; the button gets a tick or an error
// image and a short text:
//   bind accepted                         "Valid Credentials" (tick)
//   invalid credentials or unknown DN     "Invalid Credentials - Retry?" (error)
//   the server refused the bind otherwise  the failure's message (error)
//   no bind DN: nothing to check          "Successfull" (tick)
//   the connect itself failed             "Connection Failed - Retry?" for result codes 49
//                                         and 32, else the failure's message (error)
class TestCredentials
{
public:
    static constexpr int FINAL_TIME = 400;
    static constexpr int INCREMENT = 100;
    static constexpr int TOTAL_TIME = 300;
    static inline const QString TICK_IMAGE = QStringLiteral("images/TickMark_14x14.gif");
    static inline const QString ERROR_IMAGE = QStringLiteral("images/Error_14x14.gif");

    TestCredentials(std::shared_ptr<connection::ConnectionDO> connectionDO, ResultButton *testConnectionButton);
    ~TestCredentials();

    // Task "Testing Connection". Throws InterruptedException("Operation Cancelled") when the
    // monitor is cancelled at the end.
    void run(ProgressMonitor &monitor);
    // The error image and the text on the button.
    void updateTestButton(const QString &text);

    QString errorText = QStringLiteral("Connection Failed - Retry?");
    bool indeterminate = false;

private:
    void complete(const std::optional<QString> &outcome);

    std::shared_ptr<connection::ConnectionDO> connectionDO;
    std::unique_ptr<connection::OmbrelConnection> ombrelConnection;
    std::shared_ptr<ldap::LDAPConnection> lconn;
    ResultButton *testConnectionButton;
};

} // namespace ombrel::progressmonitor

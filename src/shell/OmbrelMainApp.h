#pragma once

#include <QString>

#include <memory>
#include <optional>

namespace ombrel::ldap {
class LDAPConnection;
}

namespace ombrel::shell {

// The main window's process-wide state that code below the windows reads and writes. The
// window itself (OmbrelMainAppWindow) owns and observes it. Every accessor is thread-safe;
// the values describe the most recent connect attempt only.
class OmbrelMainApp
{
public:
    // Outcome of the last credentials check: absent, "Valid Credentials" or the failure's text.
    static std::optional<QString> sslTestBind();
    static void setSslTestBind(const std::optional<QString> &value);

    // The session of the connect attempt in progress, so that whoever started it can close
    // it after a failure or a cancel.
    static std::shared_ptr<ldap::LDAPConnection> currentConnectionForException();
    static void setCurrentConnectionForException(std::shared_ptr<ldap::LDAPConnection> connection);
};

} // namespace ombrel::shell

#pragma once

#include "connection/OmbrelConnection.h"

#include <memory>

namespace ombrel::connection {
class ConnectionDO;
}
namespace ombrel::ldap {
class LDAPConnection;
}

namespace ombrel::progressmonitor {

class JobMonitor;

// One connect attempt of an operation and the sessions it opens. When the guard goes (after
// a failure, a cancel or a check) it closes exactly those sessions, whether the connect step
// returned its session or failed after connecting, and never a session opened elsewhere; a
// session the operation hands on (to a new browser) is kept with keep(). A cancel of the
// monitor while the connect step runs breaks it off, and one that comes after it, until
// keep(), breaks off the reads on the new session and closes it (LDAPConnection::cancel(),
// disconnect()), so that no later read of the operation waits again.
class SessionGuard
{
public:
    explicit SessionGuard(JobMonitor *monitor = nullptr);
    ~SessionGuard();
    SessionGuard(const SessionGuard &) = delete;
    SessionGuard &operator=(const SessionGuard &) = delete;

    // The connect step (OmbrelConnection::CreateLdapConnection) of this attempt.
    std::shared_ptr<ldap::LDAPConnection> connect(const std::shared_ptr<connection::ConnectionDO> &definition,
                                                  const connection::OmbrelConnection::ConnectOptions &options);
    connection::OmbrelConnection &attempt() { return *m_attempt; }
    // The session the connect step returned; the guard no longer closes it.
    std::shared_ptr<ldap::LDAPConnection> keep();
    // Closes the attempt's sessions now (also done when the guard goes).
    void close();

private:
    std::shared_ptr<connection::OmbrelConnection> m_attempt;
    std::shared_ptr<ldap::LDAPConnection> m_session;
    JobMonitor *m_monitor;
    bool m_kept = false;
    struct CancelHook;
    std::unique_ptr<CancelHook> m_cancelHook;
};

} // namespace ombrel::progressmonitor

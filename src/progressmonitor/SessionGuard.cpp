#include "SessionGuard.h"

#include "JobMonitor.h"

#include "ldap/LDAPConnection.h"

namespace ombrel::progressmonitor {

using connection::OmbrelConnection;

struct SessionGuard::CancelHook
{
    JobMonitor::CancelRegistration registration;
};

SessionGuard::SessionGuard(JobMonitor *monitor)
    : m_attempt(std::make_shared<OmbrelConnection>()), m_monitor(monitor), m_cancelHook(std::make_unique<CancelHook>())
{
}

SessionGuard::~SessionGuard()
{
    m_cancelHook.reset();  // no cancel reaches an attempt that is going
    close();
}

std::shared_ptr<ldap::LDAPConnection> SessionGuard::connect(const std::shared_ptr<connection::ConnectionDO> &definition,
                                                            const OmbrelConnection::ConnectOptions &options)
{
    // A cancel that came before the connect (during an operation's warm-up) leaves it alone:
    // the operation still checks and then ends as cancelled. One that comes while the connect
    // runs breaks it off.
    if (m_monitor && !m_monitor->isCanceled()) {
        std::weak_ptr<OmbrelConnection> attempt = m_attempt;
        m_cancelHook->registration = m_monitor->onCancel([attempt] {
            if (const auto a = attempt.lock())
                a->cancel();
        });
    }
    m_session = m_attempt->CreateLdapConnection(definition, options);
    m_cancelHook->registration = {};
    // Until the session is handed on, a cancel also breaks off what the operation reads on it
    // (a new browser's schema): a server that takes the connect and then answers nothing is
    // met there first when the connect binds anonymously, which sends nothing to answer.
    if (m_monitor && m_session) {
        std::weak_ptr<ldap::LDAPConnection> session = m_session;
        // The session is closed as well as broken off: a cancel that comes between two of
        // those reads would otherwise leave the next one to wait on the silent server again.
        // Nobody else holds it yet, and the guard closes it on a cancel anyway.
        m_cancelHook->registration = m_monitor->onCancel([session] {
            if (const auto s = session.lock()) {
                s->cancel();
                s->disconnect();
            }
        });
    }
    return m_session;
}

std::shared_ptr<ldap::LDAPConnection> SessionGuard::keep()
{
    // A session handed on is no longer the operation's to break off.
    m_cancelHook->registration = {};
    m_kept = true;
    return m_session;
}

void SessionGuard::close()
{
    if (m_kept)
        return;
    OmbrelConnection::closeConnection(m_attempt->currentConnectionForException());
    OmbrelConnection::closeConnection(m_session);
}

} // namespace ombrel::progressmonitor

/*
 * Keeps one process-wide trust policy behind a mutex and supplies the default policy, which
 * verifies a peer's chain and host against a CA list and throws on refusal.
 */
#include "ServerTrust.h"

#include "ldap/LDAPException.h"
#include "ldap/TlsChainVerifier.h"

#include <QMutex>

namespace ombrel::connection {

namespace {
QMutex registryMutex;
std::shared_ptr<ServerTrust> registered;
}

ServerTrust &ServerTrust::current()
{
    QMutexLocker lock(&registryMutex);
    // Nothing set, or a null passed to setCurrent(), makes the next call install a TrustedCaList
    // with an empty CA list.
    if (!registered)
        registered = std::make_shared<TrustedCaList>();
    return *registered;
}

void ServerTrust::setCurrent(std::shared_ptr<ServerTrust> trust)
{
    QMutexLocker lock(&registryMutex);
    registered = std::move(trust);
}

void TrustedCaList::check(const Peer &peer, const Context &)
{
    const auto verdict = ldap::TlsChainVerifier::verify(peer.chain, m_cas, peer.host);
    if (!verdict.trusted) {
        throw ldap::LDAPException::withMessage(
            ldap::LDAPException::SSL_HANDSHAKE_FAILED,
            QStringLiteral("The certificate of %1:%2 is not trusted: %3")
                .arg(peer.host)
                .arg(peer.port)
                .arg(verdict.reason));
    }
}

} // namespace ombrel::connection

#pragma once

#include "cert/AcceptedCertificate.h"
#include "cert/ConnectAttempt.h"
#include "cert/KeyStore.h"
#include "ldap/TlsChainVerifier.h"
#include "messagebox/CertificateTrust.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace ombrel::cert {

// The trust decision of one TLS connect: whether the certificate chain the server presented
// is accepted. It runs right after the handshake, before anything else is sent to the server.
//
// A chain is trusted when it verifies against the authorities of the trusted key store for
// the host name connected to (subject alternative names; the common name only when there are
// none), or when the server's own certificate (the first of the chain) is pinned in the store
// for this host and port and is within its validity, or when it is the certificate that the
// tab in front accepted for this host and port (host names compare without letter case).
// Otherwise the user is asked through the
// CertificateTrust port ("Certificate Warning", which shows the server's certificate):
// "This Session Only" accepts it for this connect, "Always" first stores what makes the
// answer stick — the chain's authority when an unknown authority is the chain's only fault
// (the prompt says it will then be trusted for every server it signs), otherwise the server's
// certificate pinned for this host and port — and "End Connection" (or closing the prompt)
// refuses. A connection test, a renewal without a window, and every connect where nobody can
// answer never ask: an untrusted chain fails with the reason.
//
// One object belongs to one connect (VelmironSSLSocketFactory::init makes it); its answers,
// typed passwords and flags are never shared with another connect.
class VelmironTrustManager
{
public:
    // The answers of the certificate prompt.
    static constexpr int ACCEPT_ONCE = int(messagebox::CertificateTrust::TrustAnswer::AcceptOnce);
    static constexpr int ACCEPT_ALWAYS = int(messagebox::CertificateTrust::TrustAnswer::AcceptAlways);
    static constexpr int REJECT = int(messagebox::CertificateTrust::TrustAnswer::Reject);

    // Tells whether the tab in front belongs to the named connection and holds certificates
    // accepted for its session: each with the host and port it was accepted at (the tab's own
    // server first, then the other controllers the session reached), else none. Registered by
    // the window that keeps the tabs.
    using SessionCertificateLookup = std::function<QList<AcceptedCertificate>(const QString &connectionName)>;
    static void setSessionCertificateLookup(SessionCertificateLookup lookup);
    // Told of a certificate accepted with "This Session Only" by a connect of the named
    // connection, with the host and port it was accepted at, so that the tab in front of that
    // connection keeps it for its session: its later sessions to that controller (the reads of
    // every domain controller) are not asked about it again. Registered with the lookup.
    using SessionCertificateKeeper =
        std::function<void(const QString &connectionName, const AcceptedCertificate &accepted)>;
    static void setSessionCertificateKeeper(SessionCertificateKeeper keeper);

    VelmironTrustManager(KeyStore caKeyStore, const QString &caKeyStorePath, const QString &caPassphrase,
                         const QString &caKeyStoreType, bool testConnection, bool fromConnectionDialog,
                         ConnectAttempt *ombrelConnection, bool refresh);

    // Decides on the chain (DER, leaf first) that host:port presented. Returns the accepted
    // certificate (the server's own, the first of the chain); throws ldap::LDAPException
    // when it is refused.
    QByteArray checkServerTrusted(const QList<QByteArray> &chain, const QString &host, int port);
    // The check against the trusted store alone (authorities and pins), without asking anybody.
    ldap::TlsChainVerifier::Result verify(const QList<QByteArray> &chain, const QString &host, int port) const;
    // The certificates of the trusted store's authorities (pins vouch for no chain).
    QList<QByteArray> getAcceptedIssuers() const;

    // Adds the certificate to the trusted key-store file under its alias (subject, " (",
    // decimal serial, ")"), or under the alias given. Throws KeyStoreException.
    void saveStore(const QByteArray &certificate);
    void saveStore(const QByteArray &certificate, const QString &alias);
    // Opens the trusted store file again, asking for its password while it does not open.
    // Returns whether the load was given up (true also when there is no file).
    bool loadStore(std::optional<QString> password, const QString &type, const QString &path);

    // The same decision for the sessions that a connection opens later to follow referrals:
    // it refers to no connect attempt, which may be long gone by then.
    // The server certificate that the connect accepted (asked or not) holds for them too: a
    // referred server that presents exactly that certificate belongs to the session the user
    // already decided on, and is not asked about again.
    VelmironTrustManager forReferrals() const
    {
        VelmironTrustManager copy = *this;
        copy.m_ombrelConnection = nullptr;
        copy.m_fromConnectionDialog = false;
        copy.m_forReferrals = true;
        return copy;
    }

    // The last answer of the prompt (21 before the first) and the alias saveStore used last.
    int verfierInt() const { return m_verfierInt; }
    QString alias() const { return m_alias; }

private:
    [[noreturn]] void refuse(const QString &message) const;
    // The decision itself (checkServerTrusted records what it accepted).
    QByteArray decide(const QList<QByteArray> &chain, const QString &host, int port);
    // What the tab in front holds for the connecting definition's connection, if anything.
    QList<AcceptedCertificate> tabCertificates() const;
    // Hands a "This Session Only" answer to the tab in front of the connecting connection.
    void keepForSession(const QByteArray &leaf, const QString &host, int port) const;

    std::optional<KeyStore> m_caKeyStore;
    QString m_caKeyStorePath;
    QString m_caKeyStoreType;
    QString m_caPassphrase;
    ConnectAttempt *m_ombrelConnection;
    int m_verfierInt = 21;
    QString m_alias;
    bool m_testConnection;
    bool m_fromConnectionDialog;
    bool m_refresh;
    // Set on the copy for referral sessions; the certificate the connect accepted.
    bool m_forReferrals = false;
    QByteArray m_acceptedLeaf;
    // The password typed during the last loadStore, and how the password questions went.
    std::optional<QString> m_finalPassword;
    bool m_cancelPressed = false;
    bool m_noPassword = false;
    bool m_passwordWasWrong = false;
};

} // namespace ombrel::cert

#pragma once

#include "LDAPEntry.h"
#include "LDAPException.h"
#include "LDAPModification.h"
#include "LDAPSearchConstraints.h"
#include "LDAPSearchResults.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace ombrel::ldap {

class LDAPHandle;

// One LDAP session: one libldap handle, owned here and closed with the object. Operations
// from several threads are serialised on the handle; a search streams its entries
// (LDAPSearchResults). TLS is set up per session: the handshake runs without libldap's own
// certificate check, and the caller decides about the peer chain (getPeerCertificateChain)
// before it binds.
class LDAPConnection
{
public:
    enum Scope { SCOPE_BASE = 0, SCOPE_ONE = 1, SCOPE_SUB = 2 };
    enum class TlsMode { Ldaps, StartTls };

    // The client side of TLS: an optional client certificate (DER, leaf first) and its
    // private key (DER) for servers that ask for one, and the protocol versions allowed
    // (libldap's LDAP_OPT_X_TLS_PROTOCOL_* values; 0 leaves libldap's default).
    struct TlsSettings
    {
        QByteArray clientCertificate;
        QByteArray clientPrivateKey;
        int protocolMin = 0;
        int protocolMax = 0;
    };

    LDAPConnection();
    ~LDAPConnection();
    LDAPConnection(const LDAPConnection &) = delete;
    LDAPConnection &operator=(const LDAPConnection &) = delete;

    // How long a connect may take before it fails with a connect error (default 20 s).
    void setConnectTimeout(int milliseconds) { m_connectTimeoutMs = milliseconds; }

    // Opens a plain TCP connection. Throws LDAPException 91 when the server cannot be reached.
    void connect(const QString &host, int port);
    // Opens a TLS connection (ldaps:// or StartTLS on the plain port) and completes the
    // handshake; nothing else is sent. The peer chain is then available for the trust decision.
    void connectTls(const QString &host, int port, TlsMode mode, const TlsSettings &settings);
    void connectTls(const QString &host, int port, TlsMode mode);
    // The server's certificate chain in DER, leaf first (empty without TLS).
    QList<QByteArray> getPeerCertificateChain() const { return m_peerChain; }
    bool isTLS() const { return m_tls; }
    // How TLS was set up (meaningful when isTLS()).
    TlsMode getTlsMode() const { return m_tlsMode; }

    // The trust decision about the certificate chain of a session that this session opens to
    // follow a referral (host and port of the referred server). It throws to refuse. Without
    // one, such sessions are never opened over TLS.
    using PeerCheck = std::function<void(const QList<QByteArray> &chain, const QString &host, int port)>;
    void setPeerCheck(PeerCheck check) { m_peerCheck = std::move(check); }
    PeerCheck getPeerCheck() const { return m_peerCheck; }
    // Opens a session to a referred server with the same transport security as this one: a
    // TLS session opens TLS sessions (ldaps for an ldaps:// URL, StartTLS on the port of an
    // ldap:// URL) whose chain must pass the peer check before anything is sent; a plain
    // session opens plain sessions, except for ldaps:// URLs. The new session
    // has this session's peer check, connect time-out and search settings; it is not bound.
    std::shared_ptr<LDAPConnection> openLike(const QString &host, int port, bool ldapsUrl) const;

    // Simple bind. A DN with an empty password is refused before anything is sent: servers
    // take such a bind as an anonymous one.
    void bind(int version, const QString &dn, const QByteArray &password);
    // SASL EXTERNAL bind: the identity of the TLS client certificate.
    void bindSaslExternal();
    bool isBound() const { return m_bound; }
    QString getAuthenticationDN() const { return m_bindDn; }
    // "simple" or "sasl" for a bound session; empty otherwise.
    QString getAuthenticationMethod() const { return m_bound ? m_authMethod : QString(); }

    bool isConnected() const;
    void disconnect();
    // Breaks off the operation that another thread is waiting for (it fails with 88) and
    // every later one until resetCancel().
    void cancel();
    void resetCancel();

    QString getHost() const { return m_host; }
    int getPort() const { return m_port; }
    int getProtocolVersion() const { return m_version; }

    const LDAPSearchConstraints &getSearchConstraints() const { return m_constraints; }
    // A referral handler that the new settings no longer hold closes what it opened for
    // this session.
    void setConstraints(const LDAPSearchConstraints &constraints);

    // Starts a search; its entries stream through the returned results. Without constraints
    // the session's own apply. With referral following on, referrals are followed on
    // sessions opened as the settings' referral handler says (anonymous without one), up to
    // the hop limit; the referred searches run without the settings' paged-results control.
    std::unique_ptr<LDAPSearchResults> search(const QString &base, int scope, const QString &filter,
                                              const QStringList &attributes, bool typesOnly,
                                              const LDAPSearchConstraints *constraints = nullptr);
    // Reads one entry; throws (32 No Such Object) when it does not exist.
    LDAPEntry read(const QString &dn, const QStringList &attributes = {},
                   const LDAPSearchConstraints *constraints = nullptr);

    void add(const LDAPEntry &entry, const LDAPControls &controls = {});
    void modify(const QString &dn, const QList<LDAPModification> &modifications,
                const LDAPControls &controls = {});
    void rename(const QString &dn, const QString &newRdn, const QString &newParentDn,
                bool deleteOldRdn, const LDAPControls &controls = {});
    void deleteEntry(const QString &dn, const LDAPControls &controls = {});

private:
    void open(const QString &host, int port, const QString &scheme);
    void requireOpen() const;
    void readPeerChain();
    // The TLS version agreed on the open handle (a gnutls_protocol_t), 0 when unknown.
    int negotiatedTlsVersion() const;
    // Waits for the single result of an operation and throws for a failure.
    void finish(int msgid, const QString &what);
    std::chrono::steady_clock::time_point deadline(const LDAPSearchConstraints &c) const;
    struct SearchRequest
    {
        QString base;
        int scope;
        QString filter;
        QStringList attributes;
        bool typesOnly;
    };
    std::unique_ptr<LDAPSearchResults> followReferral(const QStringList &urls, const SearchRequest &request,
                                                      const LDAPSearchConstraints &constraints);

    std::shared_ptr<LDAPHandle> m_handle;
    QString m_host;
    int m_port = 0;
    int m_version = 3;
    int m_connectTimeoutMs = 20000;
    bool m_tls = false;
    TlsMode m_tlsMode = TlsMode::Ldaps;
    TlsSettings m_tlsSettings;
    PeerCheck m_peerCheck;
    bool m_bound = false;
    QString m_bindDn;
    QString m_authMethod;
    QList<QByteArray> m_peerChain;
    LDAPSearchConstraints m_constraints;
};

} // namespace ombrel::ldap

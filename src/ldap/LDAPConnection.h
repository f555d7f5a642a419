#pragma once

#include "LDAPAuthProvider.h"
#include "LDAPEntry.h"
#include "LDAPException.h"
#include "LDAPModification.h"
#include "LDAPSearchConstraints.h"
#include "LDAPSearchResults.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

typedef struct ldap LDAP;

namespace ombrel::ldap {

class LDAPHandle;

// One LDAP session: one libldap handle, owned here and closed with the object. Operations
// from several threads are serialised on the handle; a search streams its entries
// (LDAPSearchResults). TLS is set up per session: the handshake runs without libldap's own
// certificate check, and the caller decides about the peer chain (getPeerCertificateChain)
// before it binds.
//
// Thread safety: operations, cancel(), disconnect() and the getters may be called from
// several threads at once; connecting (connect, connectTls) and setting the peer check or
// connect time-out belong to the thread that sets the session up.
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

    // Runs libldap's set-up of the process now, on the calling thread: its global options and
    // the SASL client library with the plug-ins that library loads. It runs once, at the first
    // libldap call; without this, the first connection of the process pays for it on the worker
    // that opens it. The window program calls it on the main thread while its splash shows.
    static void initializeLibrary();

    LDAPConnection();
    ~LDAPConnection();
    LDAPConnection(const LDAPConnection &) = delete;
    LDAPConnection &operator=(const LDAPConnection &) = delete;

    // How long a connect may take (default 20 s; 0 or less keeps the default). It bounds the
    // TCP connect and, for TLS, the whole set-up: StartTLS request and handshake included.
    void setConnectTimeout(int milliseconds)
    {
        if (milliseconds > 0)
            m_connectTimeoutMs = milliseconds;
    }
    int getConnectTimeout() const { return m_connectTimeoutMs; }

    // The longest a wait of the session for a reply may last while the server sends nothing,
    // where the request's own settings carry no time limit, and the longest any write of a
    // request may last while the server takes nothing in (0, the default: no bound of its own).
    // It ends such a wait with 85 and "The server <URI> stopped answering: no reply within ...";
    // a bound the process sets (LDAPHandle::setReplySilenceLimit) takes its place. Kept across
    // reconnects of the session and given to the sessions it opens to follow referrals.
    void setReplySilenceLimit(int milliseconds);
    int getReplySilenceLimit() const { return m_replySilenceMs.load(); }

    // Opens a plain TCP connection. Throws LDAPException 91 when the server cannot be reached.
    void connect(const QString &host, int port);
    // Opens a TLS connection (ldaps:// or StartTLS on the plain port) and completes the
    // handshake; nothing else is sent. The peer chain is then available for the trust decision.
    // A server that does not complete the set-up within the connect time-out ends it with 85,
    // a cancel() from another thread with 88, a failed connect or handshake with 91.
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
    // `check`, when given, decides on the new session's chain in place of this session's
    // peer check (a later session of the same tab accepts what the tab accepted).
    std::shared_ptr<LDAPConnection> openLike(const QString &host, int port, bool ldapsUrl,
                                             const PeerCheck &check = {}) const;

    // Simple bind. A DN with an empty password is refused before anything is sent: servers
    // take such a bind as an anonymous one. A referral answer is followed when the session's
    // settings say so: the bind (with the DN the URL names, when it names one) goes to the
    // referred server over a session with this session's transport security, and on success
    // this session continues on that server's connection, bound there. A URL is passed over
    // for the next one only when its server could not be reached. Referrals back to a server
    // already asked for the same DN end with 96 (Client Loop), more hops than the hop limit
    // with 97 (Referral Limit Exceeded); a failure of the referred server keeps its result
    // code and server message, and its message names the URL.
    void bind(int version, const QString &dn, const QByteArray &password);
    // SASL EXTERNAL bind: the identity of the TLS client certificate.
    void bindSaslExternal();
    // SASL GSSAPI bind: the identity of the Kerberos ticket in the default credential cache.
    // The server's principal is named after the host name the connection was opened with
    // (connect to a controller by its own DNS name).
    // With `requireConfidentiality` the bind fails unless the SASL layer encrypts the
    // session (for writes of secrets over a plain connection).
    void bindSaslGssapi(bool requireConfidentiality = false);
    bool isBound() const { return m_bound.load(); }
    QString getAuthenticationDN() const;
    // "simple" or "sasl" for a bound session; empty otherwise.
    QString getAuthenticationMethod() const;
    // The DN and password of the session's current simple bind: what referrals are followed
    // as, so that they follow a rebind (and an anonymous session follows them anonymously).
    // None for an anonymous or SASL-bound session.
    std::optional<LDAPAuthProvider> simpleBindCredentials() const;

    // False once the session is closed, and once its connection was lost (reset by the
    // server or the path, or a request cut half-way): then every request fails at once with 91
    // "The connection to <host:port> was lost", and nothing more is written into it.
    bool isConnected() const;
    // Closes the session. A write that another thread is blocked in (a server that takes
    // nothing in) ends within a slice with "Connection closed", so this never waits for the
    // server.
    void disconnect();
    // Whether the program closed the session (disconnect()) since it last connected, as
    // against a connection the server or the path lost: a request on its way then failed
    // because of that close, which is what its user is told.
    bool wasClosed() const { return m_closed.load(); }
    // Breaks off the operations that other threads are waiting for, a TLS set-up in progress
    // included: they fail with 88. Operations started after the call are not affected.
    void cancel();

    // The server the session is connected to (the referred one after a followed bind).
    QString getHost() const;
    int getPort() const;
    int getProtocolVersion() const { return m_version; }

    // A copy: the settings may be replaced by another thread meanwhile.
    LDAPSearchConstraints getSearchConstraints() const;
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

    // Add, modify, rename and delete act on the entry this server holds under the DN, and on
    // nothing else: every one is sent with ManageDsaIT added to `controls` (unless they hold
    // it), so a referral or alias object is changed as the entry it is, and a referral answer
    // (for a DN below a referral object, or from a server that ignores the control) is never
    // followed, whatever the session's referral settings say: it is the failure 10 whose
    // message names the DN and the URLs and whose server message holds the URLs. Searches and
    // binds alone follow referrals.
    void add(const LDAPEntry &entry, const LDAPControls &controls = {});
    // An add sent without waiting for its result (with ManageDsaIT, as add), so that several
    // can be in flight on the session; `finish` waits for the result and throws for a failure
    // (a referral answer included: it is not followed). One that is dropped unfinished is abandoned (the server
    // may still have carried it out).
    class PendingAdd
    {
    public:
        PendingAdd(PendingAdd &&other) noexcept;
        PendingAdd &operator=(PendingAdd &&other) = delete;
        ~PendingAdd();
        void finish();

    private:
        friend class LDAPConnection;
        PendingAdd(const LDAPConnection *connection, std::shared_ptr<LDAPHandle> handle, int msgid, quint64 epoch);
        const LDAPConnection *m_connection;
        std::shared_ptr<LDAPHandle> m_handle;
        int m_msgid = 0;
        quint64 m_epoch = 0;
    };
    PendingAdd startAdd(const LDAPEntry &entry, const LDAPControls &controls = {});
    void modify(const QString &dn, const QList<LDAPModification> &modifications,
                const LDAPControls &controls = {});
    void rename(const QString &dn, const QString &newRdn, const QString &newParentDn,
                bool deleteOldRdn, const LDAPControls &controls = {});
    void deleteEntry(const QString &dn, const LDAPControls &controls = {});

    // An extended operation: the request name (OID) and its value (BER, empty: none). Returns
    // the response's name and value; throws an LDAPException for a result other than success.
    struct ExtendedResponse
    {
        QString oid;
        QByteArray value;
    };
    ExtendedResponse extendedOperation(const QString &oid, const QByteArray &value,
                                       const LDAPControls &controls = {});

private:
    void open(const QString &host, int port, const QString &scheme);
    std::shared_ptr<LDAPHandle> handle() const;
    void dropHandle();
    // The open handle; throws 91 when the session is closed.
    std::shared_ptr<LDAPHandle> requireOpen() const;
    void readPeerChain(LDAP *ld);
    // The TLS version agreed on the open handle (a gnutls_protocol_t), 0 when unknown.
    int negotiatedTlsVersion(LDAP *ld) const;
    // Waits for the single result of an operation started at `epoch` and throws for a failure.
    void finish(LDAPHandle &handle, int msgid, quint64 epoch);
    // The request's time limit from now (none for a limit of 0).
    RequestDeadline deadline(const LDAPSearchConstraints &c) const;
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
    // A session on a referred server, with this session's transport security, bound as
    // referral sessions are: as this session is bound now (simple bind), else with the
    // handler's credentials, anonymous without a handler or when this session is anonymous.
    std::shared_ptr<LDAPConnection> openReferralSession(const QString &host, int port, bool ldaps,
                                                        const std::shared_ptr<LDAPReferralHandler> &handler) const;

    // One request that changes the directory, as sent to one server: starts it on the handle
    // for the target DN and returns its message id; throws when it cannot be sent. `epoch`:
    // the handle's cancel epoch when the operation started there (its write watches cancels
    // after it).
    using UpdateSender = std::function<int(LDAPHandle &handle, const QString &targetDn, quint64 epoch)>;
    // The result of one request as the server gave it.
    struct Answer
    {
        int code = 0;
        QString message;
        QString matchedDn;
        QStringList referrals;
    };
    Answer await(LDAPHandle &handle, int msgid, quint64 epoch) const;
    static LDAPException failureOf(const Answer &answer);
    // Sends an update for `dn` (its controls already carry ManageDsaIT) and throws for any
    // result but success; a referral answer is never followed (see add).
    void runUpdate(const QString &dn, const UpdateSender &send);
    // Follows a referral answer to a bind; returns the DN the bind was carried out with.
    // With `carrier`, every hop opens a session of its own that is not bound first, and the
    // one on which the bind succeeded is handed back.
    QString followUpdate(QStringList urls, const QString &dn, const UpdateSender &send,
                      const LDAPSearchConstraints &constraints, const LDAPHandle &origin, quint64 epoch,
                      std::shared_ptr<LDAPConnection> *carrier = nullptr);
    // Takes over the connection of `other` (the server a bind was referred to): its handle,
    // server and transport; `other` is left without a connection.
    void takeOver(LDAPConnection &other);
    // Handles of referral sessions that an operation of this session is waiting on: cancel()
    // reaches them too.
    void watchFollowed(const std::shared_ptr<LDAPHandle> &handle);
    void unwatchFollowed(const std::shared_ptr<LDAPHandle> &handle);

    mutable QMutex m_stateMutex;  // guards m_handle, m_host, m_port, m_bindDn, m_authMethod, m_bindPassword and m_constraints
    std::shared_ptr<LDAPHandle> m_handle;
    QString m_host;
    int m_port = 0;
    int m_version = 3;
    int m_connectTimeoutMs = 20000;
    std::atomic<int> m_replySilenceMs{0};
    bool m_tls = false;
    TlsMode m_tlsMode = TlsMode::Ldaps;
    TlsSettings m_tlsSettings;
    PeerCheck m_peerCheck;
    std::atomic<bool> m_bound{false};
    std::atomic<bool> m_closed{false};
    QString m_bindDn;
    QString m_authMethod;
    QByteArray m_bindPassword;  // of the current simple bind (guarded by m_stateMutex)
    QList<QByteArray> m_peerChain;
    LDAPSearchConstraints m_constraints;
    QMutex m_followedMutex;
    QList<std::weak_ptr<LDAPHandle>> m_followed;
};

} // namespace ombrel::ldap

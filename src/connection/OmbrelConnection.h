#pragma once

#include "cert/AcceptedCertificate.h"
#include "cert/ConnectAttempt.h"
#include "connection/ConnectionDO.h"
#include "connection/SessionHolder.h"
#include "ldap/LDAPReferralHandler.h"
#include "ldap/LDAPSearchConstraints.h"
#include "util/misc/LdapItem.h"

#include "ldap/LDAPException.h"

#include <QList>
#include <QMutex>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace ombrel::ldap {
class LDAPConnection;
}

namespace ombrel::connection {

// Turns a connection definition into a live LDAP session: search settings from the
// definition, a plain or TLS connect, the trust decision about the server's certificate,
// the bind, and progress reports to whoever shows the connect. Also the credentials check
// (test mode) and reading the naming contexts of the root DSE.
//
// The state of a connect attempt (the definition, the session being made, the outcome of a
// credentials check) belongs to the OmbrelConnection object that makes it, so two connects
// at the same time never see each other's state. One object makes one attempt at a time.
class OmbrelConnection : public cert::ConnectAttempt
{
public:
    using ProgressReporter =
        std::function<void(int step, bool first, bool visible, const QString &message)>;

    OmbrelConnection() = default;
    // Progress goes to the caller's own display instead of the Open Connection dialog's.
    explicit OmbrelConnection(ProgressReporter progress) : m_progress(std::move(progress)) {}

    // How a connect runs. Callers name what they set, so flags cannot be swapped:
    // CreateLdapConnection(d, {.testConnection = true, .fromConnectionDialog = true}).
    struct ConnectOptions
    {
        // Check-only: a bind DN is bound once, its outcome recorded (sslTestBind,
        // testBindFailure) and the session returned closed; no certificate prompt.
        bool testConnection = false;
        // Progress shown on the connection window's display.
        bool fromConnectionDialog = false;
        // Renewing the session of an open tab without a window.
        bool refresh = false;
    };

    // Opens a session for the definition. In test mode with a bind DN the bind is tried once,
    // its outcome left in sslTestBind(), and the session returned disconnected.
    // Throws LDAPException on failure.
    std::shared_ptr<ldap::LDAPConnection> CreateLdapConnection(const std::shared_ptr<ConnectionDO> &connectionDO,
                                                               const ConnectOptions &options);

    // The search settings of sessions made from the definition.
    static ldap::LDAPSearchConstraints getSearchConstraints(const ConnectionDO &definition);
    // The referral handler for a mode word (NO/ON/OFF: none; BIND; AUTH/REBIND).
    static std::shared_ptr<ldap::LDAPReferralHandler> getReferralHandler(const QString &mode,
                                                                         const QString &bindDN,
                                                                         const QString &password);
    void updateProgressBar(int step, bool first, bool visible, const QString &message,
                           bool testConnection) override;
    static void closeConnection(const std::shared_ptr<ldap::LDAPConnection> &connection);

    // The order of the naming contexts read from the root DSE.
    enum class NamingContextOrder {
        Sorted,            // sorted (the new-connection wizard's list)
        AsServerReturned,  // the server's own order (the properties dialog selects the first)
    };
    // The naming contexts of a connected server; supported controls and extensions are
    // looked up in the OID table on the way.
    static QList<util::misc::LdapItem> ChildListForRootDSE(ldap::LDAPConnection &connection,
                                                          NamingContextOrder order = NamingContextOrder::Sorted);

    // A decimal integer kept as text (port, limits); anything else throws LDAPException 89
    // with a message that names the field.
    static int parseDecimalInteger(const QString &text, const char *what);

    // Replaces the session of the browser in front with a new one made from its definition,
    // without a window: the old session is closed (a failure to close is only written to the
    // error output), the new one is connected with the definition's own transport (a TLS
    // definition stays TLS, with the trust decision asked as for a refresh without a
    // window) and bound with its credentials. A failure propagates and leaves the browser
    // without a session. Does nothing when no browser is open.
    static void RefreshConnection();
    // The holder of the session of the browser in front, as the program state (above this
    // package) registers it; none when no browser is open.
    using FrontSessionHolder = std::function<std::shared_ptr<SessionHolder>()>;
    static void setFrontSessionHolder(FrontSessionHolder front);
    // The same for a given browser, as an attempt of this object. A browser whose session a
    // rebind bound as another identity (SessionHolder::rebindIdentity) gets the new session
    // bound as that identity; when the server refuses it, the session is bound the
    // definition's way and identityFallback() tells what was refused.
    void refreshBrowser(const std::shared_ptr<SessionHolder> &browser);
    // The rebind identity the last renewal could not bind as, and the server's reason.
    struct IdentityFallback
    {
        QString refusedDn;
        QString reason;
    };
    std::optional<IdentityFallback> identityFallback() const { return m_identityFallback; }
    // Connects a new session to the host and port of the last attempt's definition (over
    // TLS with the trust decision when the definition asks for it), without binding. The
    // session becomes currentConnectionForException(). Throws without a definition.
    std::shared_ptr<ldap::LDAPConnection> connectOnly();
    // A new plain session with the default search settings, connected to the host and the
    // port (a decimal text); no bind.
    std::shared_ptr<ldap::LDAPConnection> CreateLdapConnection(const QString &host, const QString &port);
    // The search settings of the definition with the given batch size.
    static ldap::LDAPSearchConstraints setBatchSize(const ConnectionDO &definition, int batchSize);
    // A copy of the session's search settings without time and result limits; the session is
    // not changed.
    static ldap::LDAPSearchConstraints setMaxSearchConstraints(const ldap::LDAPConnection &connection);

    // Outcome of the last credentials check: absent, "Valid Credentials" or the failure's text.
    std::optional<QString> sslTestBind() const { return m_sslTestBind; }
    // The failure of the last credentials check's bind; absent when it was accepted or none
    // was tried.
    std::optional<ldap::LDAPException> testBindFailure() const { return m_testBindFailure; }

    // Breaks off this object's connect attempt from another thread: a connect or TLS set-up
    // in progress ends with 88, and so does the attempt at its next step. The next attempt
    // starts clean.
    void cancel();
    bool isCancelled() const { return m_cancelled.load(); }
    // The session of the attempt once its connect succeeded, so that whoever started the
    // attempt can close it after a failure or a cancel.
    std::shared_ptr<ldap::LDAPConnection> currentConnectionForException() const
    {
        return m_connectionForException;
    }
    // The definition of the last attempt.
    std::shared_ptr<ConnectionDO> currentDO() const override { return m_currentDO; }
    // The server certificate accepted by the last TLS attempt (the server's own, the first of
    // the chain it presented), for the tab that holds the session; empty otherwise.
    QByteArray serverCertificate() const { return m_serverCertificate; }
    // During a renewal of a tab's session: the certificate that tab accepted, with its host
    // and port; a renewal accepts exactly that certificate there without asking.
    std::optional<cert::AcceptedCertificate> heldCertificate() const override { return m_heldCertificate; }

    // Ends a TLS attempt whose certificate the user refused: the half-open session is
    // closed and forgotten, and outside a check the shared progress display is reset.
    void certificateRejected(bool testConnection, bool fromConnectionDialog) override;

    // Number of rows of the OID table.
    const int len = 141;

private:
    // The TLS connect of a definition up to the accepted chain: the connect's own key stores
    // and trust manager, the handshake, the trust decision; nothing is sent to the server.
    std::shared_ptr<ldap::LDAPConnection> openTlsSession(const ConnectionDO &definition, bool testConnection,
                                                         bool fromConnectionDialog, bool refresh);
    std::shared_ptr<ldap::LDAPConnection> forSSL(const std::shared_ptr<ConnectionDO> &connectionDO,
                                                 bool testConnection, bool fromConnectionDialog,
                                                 bool refresh);
    void bindDefinition(ldap::LDAPConnection &connection, const ConnectionDO &definition,
                        int version);
    // Finishes a TLS attempt once the server's certificate is accepted: search settings and
    // the bind (the credentials check in test mode).
    void setConnectionForSSL(const QByteArray &certificate, bool testConnection, bool refresh);

    // The session being connected, known to cancel() until the attempt returns.
    void connecting(const std::shared_ptr<ldap::LDAPConnection> &connection);
    void endAttempt();
    void throwIfCancelled() const;
    // The credentials check: binds once and records the outcome; the session is closed.
    void testBind(ldap::LDAPConnection &connection, const ConnectionDO &definition, int version);

    ProgressReporter m_progress;
    std::optional<QString> m_sslTestBind;
    std::optional<ldap::LDAPException> m_testBindFailure;
    mutable QMutex m_cancelMutex;  // guards m_connecting
    std::shared_ptr<ldap::LDAPConnection> m_connecting;
    std::atomic<bool> m_cancelled{false};
    std::shared_ptr<ldap::LDAPConnection> m_connectionForException;
    std::shared_ptr<ConnectionDO> m_currentDO;
    QByteArray m_serverCertificate;
    std::optional<cert::AcceptedCertificate> m_heldCertificate;
    // During a renewal: the identity the session is bound as instead of the definition's.
    std::optional<ldap::LDAPAuthProvider> m_bindAs;
    std::optional<IdentityFallback> m_identityFallback;
};

} // namespace ombrel::connection

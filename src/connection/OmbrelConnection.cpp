#include "OmbrelConnection.h"

#include "cert/CertManager.h"
#include "cert/KeyStoreException.h"
#include "cert/SSLException.h"
#include "cert/VelmironSSLSocketFactory.h"
#include "connection/AuthImpl.h"
#include "connection/BindImpl.h"
#include "connection/ConnectionDialog.h"
#include "connection/LDAPOIDs.h"
#include "ldap/CancelScope.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPException.h"
#include "messagebox/Messages.h"
#include "preferences/Preferences.h"
#include "shell/StaticVersion.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/encrypter/EncrypterException.h"
#include "util/LogCategories.h"

#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>
#include <climits>

namespace ombrel::connection {

using ldap::LDAPConnection;
using ldap::LDAPException;

namespace {

void writeError(const QString &text)
{
    qCWarning(util::lcLdap).noquote().nospace() << text;
}

// A number kept as text in the definition; anything but a decimal integer ends the connect
// with a message that names the field.
int readNumber(const QString &text, const char *what)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok || text != text.trimmed()) {
        throw LDAPException::withMessage(
            LDAPException::PARAM_ERROR,
            QStringLiteral("Invalid %1: \"%2\" is not a number").arg(QLatin1String(what), text));
    }
    return value;
}

// The definition's bind password. A saved password that cannot be read back is an error of
// its own; it is never replaced by an empty password.
QString bindPassword(const ConnectionDO &d)
{
    try {
        return d.getSavedPassword();
    } catch (const util::encrypter::EncrypterException &e) {
        throw LDAPException::withMessage(LDAPException::LOCAL_ERROR, e.message());
    }
}

int protocolVersion(const ConnectionDO &d)
{
    return d.getProtocol() == QLatin1String("LDAP v2") ? 2 : 3;
}

// How long a session of the program may wait for a server that sends or takes in nothing:
// the definition's time limit, or two minutes for a definition without one. The request's own
// settings may carry no time limit at all (a single entry read, a subtree walk); this bound
// still ends a wait on a server that stopped answering. An unattended run's own bound takes
// its place (LDAPHandle::setReplySilenceLimit).
constexpr int kDefaultReplySilenceMs = 120 * 1000;

void boundReplySilence(LDAPConnection &connection, const ConnectionDO &d)
{
    const int seconds = readNumber(d.getTimeout(), "time-out");
    connection.setReplySilenceLimit(seconds > 0 && seconds <= INT_MAX / 1000 ? seconds * 1000 : kDefaultReplySilenceMs);
}

// Sessions that a TLS session opens to follow referrals pass the same trust decision as the
// session itself. A plain session follows referrals over plain LDAP only and needs none.
void trustReferrals(LDAPConnection &connection, cert::VelmironTrustManager &trustManager)
{
    auto referralTrust = std::make_shared<cert::VelmironTrustManager>(trustManager.forReferrals());
    connection.setPeerCheck([referralTrust](const QList<QByteArray> &chain, const QString &host, int port) {
        referralTrust->checkServerTrusted(chain, host, port);
    });
}

} // namespace

ldap::LDAPSearchConstraints OmbrelConnection::getSearchConstraints(const ConnectionDO &d)
{
    ldap::LDAPSearchConstraints c;
    const int timeout = readNumber(d.getTimeout(), "time-out");
    c.timeLimitMs = timeout * 1000;
    c.serverTimeLimit = timeout;
    c.dereference = d.getDereference();
    c.maxResults = readNumber(d.getEntryCountLimit(), "entry count limit");
    c.referralFollowing = d.isEnableReferals();
    c.batchSize = d.getBatchSize() == 0 ? 10 : d.getBatchSize();
    c.referralHandler = getReferralHandler(d.getReferral(), d.getBindDN(), bindPassword(d));
    c.hopLimit = 10;
    return c;
}

std::shared_ptr<ldap::LDAPReferralHandler> OmbrelConnection::getReferralHandler(const QString &mode,
                                                                                const QString &bindDN,
                                                                                const QString &password)
{
    const QString word = mode.toUpper();
    if (word == QLatin1String("NO") || word == QLatin1String("ON") || word == QLatin1String("OFF"))
        return nullptr;
    if (word == QLatin1String("BIND"))
        return std::make_shared<BindImpl>(20000, bindDN, password);
    if (word == QLatin1String("AUTH") || word == QLatin1String("REBIND"))
        return std::make_shared<AuthImpl>(bindDN, password);
    throw std::invalid_argument(
        QStringLiteral("Invalid Referral Following Argument: \"%1\"").arg(mode).toStdString());
}

void OmbrelConnection::updateProgressBar(int step, bool first, bool visible, const QString &message,
                                         bool testConnection)
{
    if (testConnection)
        return;
    try {
        ProgressReporter target = m_progress ? m_progress : ConnectionDialog::connectionDialogProgress();
        if (target)  // the dialog's display is gone once it closed: nothing to report to
            target(step, first, visible, message);
    } catch (const std::exception &e) {
        writeError(QString::fromUtf8(e.what()));
    }
}

void OmbrelConnection::closeConnection(const std::shared_ptr<LDAPConnection> &connection)
{
    try {
        if (connection)
            connection->disconnect();
    } catch (const std::exception &e) {
        writeError(QString::fromUtf8(e.what()));
    }
}

void OmbrelConnection::bindDefinition(LDAPConnection &connection, const ConnectionDO &d, int version)
{
    throwIfCancelled();
    if (m_bindAs) {
        try {
            connection.bind(version, m_bindAs->dn, m_bindAs->password);
            return;
        } catch (const LDAPException &e) {
            // A session that is gone or a cancel ends the attempt; a refusal of the identity
            // falls back to the definition's, which the caller tells.
            const int code = e.getResultCode();
            if (code == LDAPException::USER_CANCELLED || code == LDAPException::SERVER_DOWN
                || code == LDAPException::CONNECT_ERROR || code == LDAPException::TIMEOUT)
                throw;
            QString reason = e.getMessage();
            const QString server = e.getLDAPErrorMessage().trimmed();
            if (!server.isEmpty() && !reason.contains(server))
                reason += QStringLiteral(": ") + server;
            m_identityFallback = IdentityFallback{m_bindAs->dn, reason};
            qCWarning(util::lcLdap).noquote().nospace()
                << "Reconnect: the session could not be bound again as "
                << (m_bindAs->dn.isEmpty() ? QStringLiteral("Anonymous") : m_bindAs->dn) << ": " << reason
                << "; it is bound as the connection's definition says";
        }
        throwIfCancelled();
        // A refused bind leaves the session anonymous, as a definition without a DN wants it.
        if (d.getBindDN().isEmpty())
            return;
    }
    connection.bind(version, d.getBindDN(), bindPassword(d).toUtf8());
}

void OmbrelConnection::testBind(LDAPConnection &connection, const ConnectionDO &d, int version)
{
    try {
        bindDefinition(connection, d, version);
        m_sslTestBind = QStringLiteral("Valid Credentials");
    } catch (const LDAPException &e) {
        writeError(e.toString());
        m_sslTestBind = e.getMessage();
        m_testBindFailure = e;
    }
    closeConnection(m_connectionForException);
}

void OmbrelConnection::cancel()
{
    m_cancelled = true;
    QMutexLocker lock(&m_cancelMutex);
    if (m_connecting)
        m_connecting->cancel();
}

void OmbrelConnection::endAttempt()
{
    // A cancel ends the attempt it was meant for; the next attempt of this object starts clean.
    QMutexLocker lock(&m_cancelMutex);
    m_connecting.reset();
    m_cancelled = false;
}

void OmbrelConnection::connecting(const std::shared_ptr<LDAPConnection> &connection)
{
    {
        QMutexLocker lock(&m_cancelMutex);
        m_connecting = connection;
    }
    throwIfCancelled();
}

void OmbrelConnection::throwIfCancelled() const
{
    if (m_cancelled.load())
        throw LDAPException(LDAPException::USER_CANCELLED);
}

std::shared_ptr<LDAPConnection> OmbrelConnection::CreateLdapConnection(const std::shared_ptr<ConnectionDO> &connectionDO,
                                                                       const ConnectOptions &options)
{
    const bool testConnection = options.testConnection;
    const bool fromConnectionDialog = options.fromConnectionDialog;
    const bool refresh = options.refresh;
    const auto attemptOver = qScopeGuard([this] { endAttempt(); });
    // A cancel also ends a connect or bind that began just after it.
    const ldap::CancelScope cancelScope(&m_cancelled);
    m_currentDO = connectionDO;
    m_sslTestBind.reset();
    m_testBindFailure.reset();
    m_connectionForException.reset();
    m_serverCertificate.clear();
    const ConnectionDO &d = *connectionDO;
    const int version = protocolVersion(d);
    const int port = readNumber(d.getPort(), "port");
    const ldap::LDAPSearchConstraints constraints = getSearchConstraints(d);

    if (d.isSsl())
        return forSSL(connectionDO, testConnection, fromConnectionDialog, refresh);

    if (fromConnectionDialog)
        updateProgressBar(1, true, true, QStringLiteral("Initializing Connection ..."), testConnection);
    auto connection = std::make_shared<LDAPConnection>();
    connection->setConnectTimeout(constraints.timeLimitMs);
    boundReplySilence(*connection, d);
    if (fromConnectionDialog)
        updateProgressBar(2, false, true, QStringLiteral("Connecting, please wait.."), testConnection);
    connecting(connection);
    connection->connect(d.getHostName(), port);
    m_connectionForException = connection;

    const bool hasBindDn = !d.getBindDN().isEmpty();
    if (testConnection && hasBindDn) {
        connection->setConstraints(constraints);
        testBind(*connection, d, version);
        return connection;
    }

    if (fromConnectionDialog)
        updateProgressBar(3, false, true,
                          QStringLiteral(" Connection initialized, setting connection constraints..."),
                          testConnection);
    connection->setConstraints(constraints);
    if (fromConnectionDialog)
        updateProgressBar(4, false, true, QStringLiteral("Binding, Please wait.."), testConnection);
    if (hasBindDn || m_bindAs)
        bindDefinition(*connection, d, version);
    if (fromConnectionDialog && !testConnection)
        updateProgressBar(5, false, true, QStringLiteral("Finalizing Connection, please wait...."),
                          testConnection);
    return connection;
}

namespace {

// The key-store list file: trusted-store path, client-store path, trusted-store type and
// client-store type. Until the key-store management window first writes it, the default
// stores of the settings folder are used.
QStringList keyStoreList()
{
    const QString path = shell::StaticVersion::propFileName();
    if (!QFileInfo::exists(path)) {
        const QString type = cert::CertManager::getDefaultKey();
        return {shell::StaticVersion::servercacert(), shell::StaticVersion::clientcacert(), type, type};
    }
    QStringList lines;
    try {
        lines = cert::CertManager::readListFile(path);
    } catch (const cert::KeyStoreException &e) {
        throw cert::SSLException(QStringLiteral("the key-store list file cannot be read: ") + e.getMessage());
    }
    if (lines.size() < 4)
        throw cert::SSLException(
            QStringLiteral("the key-store list file '%1' has fewer than four lines").arg(path));
    return lines.mid(0, 4);
}

// A saved key-store password; one that cannot be read back is replaced by the default.
QString keyStorePassword(bool trusted)
{
    try {
        return trusted ? singletons::ReadWriteFileSingleton::getServerKeyStorePassword()
                       : singletons::ReadWriteFileSingleton::getClientKeyStorePassword();
    } catch (const util::encrypter::EncrypterException &e) {
        writeError(e.message());
        return trusted ? preferences::Preferences::defaultServerKeyStorePassword()
                       : preferences::Preferences::defaultClientKeyStorePassword();
    }
}

// The failure of the TLS set-up, in this program's words with the cause's own message (no
// class name). It is told where it is reported (the window's box, the unattended run's
// line), not here as well: a run would print it twice.
LDAPException setUpFailure(int resultCode, const QString &cause, const QString &serverMessage = {})
{
    return LDAPException::withMessage(resultCode, QStringLiteral("The TLS connection could not be set up: ") + cause,
                                      serverMessage);
}

} // namespace

std::shared_ptr<LDAPConnection> OmbrelConnection::openTlsSession(const ConnectionDO &d, bool testConnection,
                                                                 bool fromConnectionDialog, bool refresh)
{
    // The set-up of this connect alone: its key stores, protocol range and trust manager.
    std::shared_ptr<cert::VelmironSSLSocketFactory> factory;
    std::shared_ptr<LDAPConnection> connection;
    try {
        if (fromConnectionDialog)
            updateProgressBar(1, true, true, QStringLiteral("Reading KeyStore.."), testConnection);
        const QStringList list = keyStoreList();
        if (fromConnectionDialog)
            updateProgressBar(2, false, true, QStringLiteral("Initializing SSL/TLS Connection ..."),
                              testConnection);
        factory = cert::VelmironSSLSocketFactory::init(list[0], list[1], keyStorePassword(true),
                                                       keyStorePassword(false), list[2], list[3],
                                                       testConnection, fromConnectionDialog, this, refresh);
        connection = std::make_shared<LDAPConnection>();
        // The definition's time-out bounds the TLS set-up too; without one the default holds.
        connection->setConnectTimeout(readNumber(d.getTimeout(), "time-out") * 1000);
        boundReplySilence(*connection, d);
        connecting(connection);
        factory->createSocket(*connection, d.getHostName(), readNumber(d.getPort(), "port"));
    } catch (const LDAPException &e) {
        if (e.getResultCode() == LDAPException::USER_CANCELLED)
            throw;
        const QString server = e.getLDAPErrorMessage();
        throw setUpFailure(e.getResultCode(),
                           e.getMessage() + (server.isEmpty() ? QString() : QStringLiteral("\nServer Message: ") + server),
                           server);
    } catch (const cert::SSLException &e) {
        throw setUpFailure(LDAPException::LOCAL_ERROR, e.getMessage());
    } catch (const cert::KeyStoreException &e) {
        throw setUpFailure(LDAPException::LOCAL_ERROR, e.getMessage());
    }
    m_connectionForException = connection;

    // Nothing is sent before the server's chain is accepted.
    auto closeOnFailure = qScopeGuard([&] { closeConnection(connection); });
    m_serverCertificate = factory->trustManager().checkServerTrusted(
        connection->getPeerCertificateChain(), d.getHostName(), connection->getPort());
    closeOnFailure.dismiss();
    trustReferrals(*connection, factory->trustManager());
    return connection;
}

std::shared_ptr<LDAPConnection> OmbrelConnection::forSSL(const std::shared_ptr<ConnectionDO> &connectionDO,
                                                         bool testConnection, bool fromConnectionDialog,
                                                         bool refresh)
{
    auto connection = openTlsSession(*connectionDO, testConnection, fromConnectionDialog, refresh);
    auto closeOnFailure = qScopeGuard([&] { closeConnection(connection); });
    setConnectionForSSL(m_serverCertificate, testConnection, refresh);
    closeOnFailure.dismiss();
    return connection;
}

void OmbrelConnection::setConnectionForSSL(const QByteArray &certificate, bool testConnection, bool)
{
    const std::shared_ptr<LDAPConnection> connection = m_connectionForException;
    if (!connection)
        throw LDAPException::withMessage(LDAPException::AMBIGUOUS_RESPONSE, QStringLiteral("No Connection found"),
                                         QStringLiteral("No Connection"));
    m_serverCertificate = certificate;
    const ConnectionDO &d = *m_currentDO;
    const int version = protocolVersion(d);
    connection->setConstraints(getSearchConstraints(d));
    if (testConnection) {
        if (d.getBindDN().isEmpty())
            return;
        testBind(*connection, d, version);
        return;
    }
    // A bind DN without a password fails the bind ("Password must be specified"): it is never
    // sent, and the session never quietly becomes anonymous.
    if (!d.getBindDN().isEmpty() || m_bindAs)
        bindDefinition(*connection, d, version);
}

void OmbrelConnection::certificateRejected(bool testConnection, bool)
{
    closeConnection(m_connectionForException);
    if (!testConnection)
        updateProgressBar(0, false, false, QString(), false);
    m_connectionForException.reset();
    m_currentDO.reset();
}

QList<util::misc::LdapItem> OmbrelConnection::ChildListForRootDSE(LDAPConnection &connection,
                                                                   NamingContextOrder order)
{
    QList<util::misc::LdapItem> items;
    auto results = connection.search(QString(), LDAPConnection::SCOPE_BASE,
                                     QStringLiteral("(objectclass=*)"),
                                     {QStringLiteral("*"), QStringLiteral("+")}, false);
    while (results->hasMore()) {
        const ldap::LDAPEntry entry = results->next();
        for (const ldap::LDAPAttribute &attribute : entry.getAttributeSet()) {
            const QString name = attribute.getName();
            if (name.compare(QLatin1String("supportedExtension"), Qt::CaseInsensitive) == 0
                || name.compare(QLatin1String("supportedControl"), Qt::CaseInsensitive) == 0) {
                for (const QString &value : attribute.getStringValueArray())
                    LDAPOIDs::getOidInfo(value);
            }
            if (name.compare(QLatin1String("namingcontexts"), Qt::CaseInsensitive) == 0) {
                for (const QString &value : attribute.getStringValueArray())
                    items.append(util::misc::LdapItem(QString(), value));
            }
        }
    }
    if (order == NamingContextOrder::Sorted)
        std::stable_sort(items.begin(), items.end());
    return items;
}

int OmbrelConnection::parseDecimalInteger(const QString &text, const char *what)
{
    return readNumber(text, what);
}

namespace {

// Registered once, when the program state is loaded.
OmbrelConnection::FrontSessionHolder &frontSessionHolder()
{
    static OmbrelConnection::FrontSessionHolder front;
    return front;
}

} // namespace

void OmbrelConnection::setFrontSessionHolder(FrontSessionHolder front)
{
    frontSessionHolder() = std::move(front);
}

void OmbrelConnection::RefreshConnection()
{
    const auto browser = frontSessionHolder() ? frontSessionHolder()() : nullptr;
    if (!browser)
        return;
    OmbrelConnection connection;
    connection.refreshBrowser(browser);
}

void OmbrelConnection::refreshBrowser(const std::shared_ptr<SessionHolder> &browser)
{
    if (const auto old = browser->getConn()) {
        try {
            old->disconnect();
        } catch (const std::exception &e) {
            writeError(QString::fromUtf8(e.what()));
        }
    }
    browser->setConn(nullptr);
    m_sslTestBind.reset();
    // The renewal accepts exactly the certificate the tab accepted, at its host and port.
    const auto definition = browser->getConnectionDO();
    m_heldCertificate.reset();
    if (const QByteArray held = browser->cert(); !held.isEmpty() && definition)
        m_heldCertificate = cert::AcceptedCertificate{held, definition->getHostName(),
                                                      readNumber(definition->getPort(), "port")};
    const auto clearHeld = qScopeGuard([this] { m_heldCertificate.reset(); });
    // A rebind's identity stays in force: the new session is bound as it, unless it is the
    // definition's own.
    m_identityFallback.reset();
    m_bindAs.reset();
    if (auto identity = browser->rebindIdentity(); identity && definition) {
        bool definitionsOwn = false;
        try {
            definitionsOwn =
                identity->dn == definition->getBindDN() && identity->password == bindPassword(*definition).toUtf8();
        } catch (const LDAPException &) {
            // A saved password that cannot be read is no reason to drop the identity in force.
        }
        if (!definitionsOwn)
            m_bindAs = std::move(identity);
    }
    const auto clearBindAs = qScopeGuard([this] { m_bindAs.reset(); });
    // The definition's own transport: going through the connect step keeps a TLS
    // definition on TLS (with its trust decision) instead of falling back to plain LDAP.
    const auto session = CreateLdapConnection(definition, {.refresh = true});
    browser->setConn(session);
    // The identity the rebind put in force was refused this time: the user is told plainly
    // which identity the session is bound as instead (without waiting: this may be a worker).
    if (m_identityFallback) {
        const QString now = session->isBound() ? session->getAuthenticationDN() : QString();
        messagebox::Messages::current()->notifyLater(
            messagebox::Messages::Severity::Warning, QStringLiteral("Reconnect"),
            QStringLiteral("The connection could not be bound again as %1: %2.\nIt is bound as %3 now.")
                .arg(m_identityFallback->refusedDn.isEmpty() ? QStringLiteral("Anonymous") : m_identityFallback->refusedDn,
                     m_identityFallback->reason, now.isEmpty() ? QStringLiteral("Anonymous") : now));
    }
}

std::shared_ptr<LDAPConnection> OmbrelConnection::connectOnly()
{
    if (!m_currentDO)
        throw LDAPException::withMessage(LDAPException::CONNECT_ERROR, QStringLiteral("No Connection"),
                                         QStringLiteral("No Connection found"));
    const auto attemptOver = qScopeGuard([this] { endAttempt(); });
    // A cancel also ends a connect or bind that began just after it.
    const ldap::CancelScope cancelScope(&m_cancelled);
    const ConnectionDO &d = *m_currentDO;
    const int port = readNumber(d.getPort(), "port");
    if (d.isSsl())
        return openTlsSession(d, false, false, false);
    auto connection = std::make_shared<LDAPConnection>();
    boundReplySilence(*connection, d);
    connection->connect(d.getHostName(), port);
    m_connectionForException = connection;
    return connection;
}

std::shared_ptr<LDAPConnection> OmbrelConnection::CreateLdapConnection(const QString &host, const QString &port)
{
    auto connection = std::make_shared<LDAPConnection>();
    connection->setConstraints(ldap::LDAPSearchConstraints());
    connection->setReplySilenceLimit(kDefaultReplySilenceMs);
    connection->connect(host, readNumber(port, "port"));
    return connection;
}

ldap::LDAPSearchConstraints OmbrelConnection::setBatchSize(const ConnectionDO &definition, int batchSize)
{
    ldap::LDAPSearchConstraints c = getSearchConstraints(definition);
    c.batchSize = batchSize;
    return c;
}

ldap::LDAPSearchConstraints OmbrelConnection::setMaxSearchConstraints(const LDAPConnection &connection)
{
    ldap::LDAPSearchConstraints c = connection.getSearchConstraints();
    c.timeLimitMs = 0;
    c.maxResults = 0;
    return c;
}

} // namespace ombrel::connection

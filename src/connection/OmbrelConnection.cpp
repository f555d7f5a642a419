#include "OmbrelConnection.h"

#include "connection/AuthImpl.h"
#include "connection/BindImpl.h"
#include "connection/ConnectionDialog.h"
#include "connection/LDAPOIDs.h"
#include "connection/ServerTrust.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPException.h"
#include "browser/OmbrelBrowser.h"
#include "shell/OmbrelMainApp.h"
#include "util/encrypter/EncrypterException.h"

#include <QTextStream>

#include <algorithm>

namespace ombrel::connection {

using ldap::LDAPConnection;
using ldap::LDAPException;

namespace {

void writeError(const QString &text)
{
    QTextStream(stderr) << text << Qt::endl;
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

// Sessions opened to follow referrals over TLS pass the registered trust decision, like the
// session that refers to them.
void setReferralTrust(LDAPConnection &connection)
{
    connection.setPeerCheck([](const QList<QByteArray> &chain, const QString &host, int port) {
        ServerTrust::current().check(ServerTrust::Peer{chain, host, port}, ServerTrust::Context{});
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
    connection.bind(version, d.getBindDN(), bindPassword(d).toUtf8());
}

std::shared_ptr<LDAPConnection> OmbrelConnection::CreateLdapConnection(
    const std::shared_ptr<ConnectionDO> &connectionDO, bool testConnection,
    bool fromConnectionDialog, bool refresh)
{
    m_currentDO = connectionDO;
    m_sslTestBind.reset();
    m_connectionForException.reset();
    const ConnectionDO &d = *connectionDO;
    const int version = protocolVersion(d);
    const int port = readNumber(d.getPort(), "port");
    const ldap::LDAPSearchConstraints constraints = getSearchConstraints(d);

    if (d.isSsl()) {
        try {
            auto connection = forSSL(connectionDO, testConnection, fromConnectionDialog, refresh);
            setReferralTrust(*connection);
            return connection;
        } catch (const LDAPException &e) {
            writeError(e.toString());
            throw LDAPException::withMessage(
                e.getResultCode(),
                QStringLiteral("error pre-initialising SSL for JNDI connection: ") + e.toString(),
                e.getLDAPErrorMessage());
        }
    }

    if (fromConnectionDialog)
        updateProgressBar(1, true, true, QStringLiteral("Initializing Connection ..."), testConnection);
    auto connection = std::make_shared<LDAPConnection>();
    setReferralTrust(*connection);
    if (fromConnectionDialog)
        updateProgressBar(2, false, true, QStringLiteral("Connecting, please wait.."), testConnection);
    connection->connect(d.getHostName(), port);
    m_connectionForException = connection;

    const bool hasBindDn = !d.getBindDN().isEmpty();
    if (testConnection && hasBindDn) {
        connection->setConstraints(constraints);
        try {
            bindDefinition(*connection, d, version);
            m_sslTestBind = QStringLiteral("Valid Credentials");
        } catch (const LDAPException &e) {
            writeError(e.toString());
            m_sslTestBind = e.getMessage();
        }
        closeConnection(connection);
        return connection;
    }

    if (fromConnectionDialog)
        updateProgressBar(3, false, true,
                          QStringLiteral(" Connection initialized, setting connection constraints..."),
                          testConnection);
    connection->setConstraints(constraints);
    if (fromConnectionDialog)
        updateProgressBar(4, false, true, QStringLiteral("Binding, Please wait.."), testConnection);
    if (hasBindDn)
        bindDefinition(*connection, d, version);
    if (fromConnectionDialog && !testConnection)
        updateProgressBar(5, false, true, QStringLiteral("Finalizing Connection, please wait...."),
                          testConnection);
    return connection;
}

std::shared_ptr<LDAPConnection> OmbrelConnection::forSSL(const std::shared_ptr<ConnectionDO> &connectionDO,
                                                         bool testConnection, bool fromConnectionDialog,
                                                         bool refresh)
{
    const ConnectionDO &d = *connectionDO;
    if (fromConnectionDialog) {
        updateProgressBar(1, true, true, QStringLiteral("Reading KeyStore.."), testConnection);
        updateProgressBar(2, false, true, QStringLiteral("Initializing SSL/TLS Connection ..."),
                          testConnection);
    }
    auto connection = std::make_shared<LDAPConnection>();
    connection->connectTls(d.getHostName(), readNumber(d.getPort(), "port"),
                           LDAPConnection::TlsMode::Ldaps);
    m_connectionForException = connection;

    // Nothing is sent before the server's chain is accepted.
    ServerTrust::Peer peer{connection->getPeerCertificateChain(), d.getHostName(), connection->getPort()};
    try {
        ServerTrust::current().check(peer, {testConnection, fromConnectionDialog, refresh});
    } catch (...) {
        closeConnection(connection);
        throw;
    }

    const int version = protocolVersion(d);
    connection->setConstraints(getSearchConstraints(d));
    if (testConnection) {
        if (d.getBindDN().isEmpty())
            return connection;
        try {
            bindDefinition(*connection, d, version);
            m_sslTestBind = QStringLiteral("Valid Credentials");
        } catch (const LDAPException &e) {
            writeError(e.toString());
            m_sslTestBind = e.getMessage();
        }
        closeConnection(connection);
        return connection;
    }
    if (!d.getBindDN().isEmpty())
        bindDefinition(*connection, d, version);
    return connection;
}

QList<util::misc::LdapItem> OmbrelConnection::ChildListForRootDSE(LDAPConnection &connection)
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
    std::stable_sort(items.begin(), items.end());
    return items;
}

int OmbrelConnection::parseDecimalInteger(const QString &text, const char *what)
{
    return readNumber(text, what);
}

void OmbrelConnection::RefreshConnection()
{
    const auto browser = shell::OmbrelMainApp::currentOmbrelBrowser();
    if (!browser)
        return;
    OmbrelConnection connection;
    connection.refreshBrowser(browser);
}

void OmbrelConnection::refreshBrowser(const std::shared_ptr<browser::OmbrelBrowser> &browser)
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
    // The definition's own transport: going through the connect step keeps a TLS
    // definition on TLS (with its trust decision) instead of falling back to plain LDAP.
    browser->setConn(CreateLdapConnection(browser->getConnectionDO(), false, false, true));
}

std::shared_ptr<LDAPConnection> OmbrelConnection::connectOnly()
{
    if (!m_currentDO)
        throw LDAPException::withMessage(LDAPException::CONNECT_ERROR, QStringLiteral("No Connection"),
                                         QStringLiteral("No Connection found"));
    const ConnectionDO &d = *m_currentDO;
    const int port = readNumber(d.getPort(), "port");
    auto connection = std::make_shared<LDAPConnection>();
    setReferralTrust(*connection);
    if (!d.isSsl()) {
        connection->connect(d.getHostName(), port);
        m_connectionForException = connection;
        return connection;
    }
    connection->connectTls(d.getHostName(), port, LDAPConnection::TlsMode::Ldaps);
    m_connectionForException = connection;
    ServerTrust::Peer peer{connection->getPeerCertificateChain(), d.getHostName(), connection->getPort()};
    try {
        ServerTrust::current().check(peer, {false, false, false});
    } catch (...) {
        closeConnection(connection);
        throw;
    }
    return connection;
}

std::shared_ptr<LDAPConnection> OmbrelConnection::CreateLdapConnection(const QString &host, const QString &port)
{
    auto connection = std::make_shared<LDAPConnection>();
    setReferralTrust(*connection);
    connection->setConstraints(ldap::LDAPSearchConstraints());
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

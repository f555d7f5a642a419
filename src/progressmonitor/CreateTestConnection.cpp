#include "CreateTestConnection.h"

#include "SessionGuard.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPException.h"
#include "ldap/LDAPHandle.h"
#include "singletons/SchemaSingleton.h"
#include "messagebox/ErrorStatus.h"
#include "messagebox/Messages.h"
#include "shell/OmbrelMainApp.h"
#include "util/LogCategories.h"

#include <QScopeGuard>

#include <stdexcept>

namespace ombrel::progressmonitor {

using connection::OmbrelConnection;
using shell::OmbrelMainApp;

namespace {

QString testNamePrefix()
{
    return QStringLiteral("public Server - ");
}

} // namespace

bool CreateTestConnection::isTestConnectionName(const QString &connectionName)
{
    return connectionName.startsWith(testNamePrefix());
}

CreateTestConnection::CreateTestConnection(const QString &hostName, const QString &port, bool isSSL)
    : hostName(hostName), port(port), isSSL(isSSL)
{
}

CreateTestConnection::~CreateTestConnection() = default;

std::shared_ptr<connection::ConnectionDO> CreateTestConnection::testDefinition() const
{
    auto d = std::make_shared<connection::ConnectionDO>();
    d->setHostName(hostName);
    d->setPort(port);
    d->setSsl(isSSL);
    d->setProtocol(QStringLiteral("LDAP v3"));
    d->setTimeout(QStringLiteral("0"));
    d->setEntryCountLimit(QStringLiteral("1000"));
    d->setConnectionName(testNamePrefix() + hostName + QLatin1Char(':') + port);
    d->setBaseDn(QStringLiteral(""));
    d->setBindDN(QStringLiteral(""));
    d->setFilter(QStringLiteral("(objectclass=*)"));
    d->setConnectNow(true);
    return d;
}

std::shared_ptr<browser::OmbrelBrowser> CreateTestConnection::createConnection()
{
    SessionGuard sessions;
    {
        QMutexLocker lock(&m_cancelMutex);
        m_attempt = &sessions.attempt();
    }
    // However the run ends, it is over: a Cancel after it does nothing.
    const auto forget = qScopeGuard([this] {
        QMutexLocker lock(&m_cancelMutex);
        m_attempt = nullptr;
        finalStep = true;
    });
    try {
        const auto d = testDefinition();
        if (const auto open = OmbrelMainApp::findBrowser(d->getConnectionName())) {
            OmbrelMainApp::setCurrentOmbrelBrowser(open);
            return open;
        }
        std::shared_ptr<ldap::LDAPConnection> conn;
        if (!m_processCancel)
            conn = sessions.connect(d, {});
        {
            // From here a Cancel breaks off the reads on the new session (the schema): an
            // anonymous connect sends nothing the server must answer, so a server that does
            // not answer is met there first.
            QMutexLocker lock(&m_cancelMutex);
            if (m_processCancel)
                return nullptr;  // the guard closes the session
            m_session = conn;
        }
        const auto forgetSession = qScopeGuard([this] {
            QMutexLocker lock(&m_cancelMutex);
            m_session.reset();
        });
        // The server's schema, read before a browser is made: a connection lost there, or a
        // server that stopped answering, is a connect that failed (told with its reason, no tab
        // opens), not a tab without schema under a warning about access rights. A refusal of
        // the read itself is left to the browser, which warns about it.
        try {
            singletons::SchemaSingleton probe;
            probe.load(*conn);
        } catch (const ldap::LDAPException &e) {
            const int code = e.getResultCode();
            if (code == ldap::LDAPException::CONNECT_ERROR || code == ldap::LDAPException::SERVER_DOWN
                || ldap::LDAPHandle::isSilentServer(e) || m_processCancel)
                throw;
        } catch (const std::exception &) {
            // A schema the program cannot take in: the browser warns about it.
        }
        const bool ignoreAutoDetection =
            d->getConnectionName().endsWith(QLatin1String("-IGNOREAUTODETECTION"), Qt::CaseSensitive);
        // The browser joins the open ones (and the front) as it is made: one that a Cancel
        // overtook leaves them again, and the browser in front before is in front again.
        const auto front = OmbrelMainApp::currentOmbrelBrowser();
        auto browser = browser::OmbrelBrowser::create(d, conn, false, ignoreAutoDetection);
        {
            QMutexLocker lock(&m_cancelMutex);
            if (m_processCancel) {
                OmbrelMainApp::removeBrowser(browser);
                browser->setConn(nullptr);
                if (front && OmbrelMainApp::browserList().contains(front))
                    OmbrelMainApp::setCurrentOmbrelBrowser(front);
                return nullptr;  // the guard closes the session
            }
            finalStep = true;
        }
        sessions.keep();
        if (conn->isTLS() && !conn->getPeerCertificateChain().isEmpty())
            browser->setCert(conn->getPeerCertificateChain().first());
        return browser;
    } catch (const std::exception &e) {
        sessions.close();
        if (m_processCancel)
            return nullptr;  // cancelled while connecting: no error to show
        // The box below tells the user; the error output gets it only when asked for.
        qCWarning(util::lcShown).noquote() << e.what();
        QString message = QStringLiteral("Connection Error");
        QString reason = util::messageOf(e);
        // A directory failure reads as in Open Connection's box: the server's or the connect's
        // own words ("Unable to connect to host:port"), not only the result's name.
        if (const auto *directory = dynamic_cast<const ldap::LDAPException *>(&e))
            reason = messagebox::ErrorStatus::reasonOf(*directory);
        if (dynamic_cast<const std::out_of_range *>(&e)) {
            message = QStringLiteral("SQL Syntax Error ");
            reason = QStringLiteral("Invalid SQL Statement");
        }
        messagebox::Messages::current()->notify(messagebox::Messages::Severity::Error,
                                                  QStringLiteral("Connection Error"),
                                                  message + QLatin1Char('\n') + reason);
        return nullptr;
    }
}

void CreateTestConnection::processCancel()
{
    // Breaks off the connect in progress, or the reads on its session before the browser is
    // handed on (from the window's thread while a worker connects).
    QMutexLocker lock(&m_cancelMutex);
    if (finalStep)
        return;
    m_processCancel = true;
    if (m_attempt)
        m_attempt->cancel();
    if (m_session)
        m_session->cancel();
}

} // namespace ombrel::progressmonitor

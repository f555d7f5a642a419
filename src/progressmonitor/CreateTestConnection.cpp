#include "CreateTestConnection.h"

#include "SessionGuard.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPException.h"
#include "messagebox/Messages.h"
#include "shell/OmbrelMainApp.h"
#include "util/LogCategories.h"

#include <QScopeGuard>

#include <stdexcept>

namespace ombrel::progressmonitor {

using connection::OmbrelConnection;
using shell::OmbrelMainApp;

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
    d->setConnectionName(QStringLiteral("public Server - ") + hostName + QLatin1Char(':') + port);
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
    const auto forget = qScopeGuard([this] {
        QMutexLocker lock(&m_cancelMutex);
        m_attempt = nullptr;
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
        finalStep = true;
        if (m_processCancel)
            return nullptr;  // the guard closes the session
        const bool ignoreAutoDetection =
            d->getConnectionName().endsWith(QLatin1String("-IGNOREAUTODETECTION"), Qt::CaseSensitive);
        auto browser = browser::OmbrelBrowser::create(d, conn, false, ignoreAutoDetection);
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
    if (finalStep)
        return;
    m_processCancel = true;
    // Breaks off the connect in progress (from the window's thread while a worker connects).
    QMutexLocker lock(&m_cancelMutex);
    if (m_attempt)
        m_attempt->cancel();
}

} // namespace ombrel::progressmonitor

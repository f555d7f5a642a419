#include "CreateConnectionOperation.h"

#include "InterruptedException.h"
#include "ProgressMonitor.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPException.h"
#include "util/LogCategories.h"

namespace ombrel::progressmonitor {

using connection::OmbrelConnection;

CreateConnectionOperation::CreateConnectionOperation(std::shared_ptr<connection::ConnectionDO> connectionDO)
    : connectionDO(std::move(connectionDO))
{
}

CreateConnectionOperation::~CreateConnectionOperation() = default;

void CreateConnectionOperation::run(ProgressMonitor &monitor)
{
    if (!ProgressMonitor::warmUp(monitor, QStringLiteral("Connecting, please wait.."), indeterminate, FINAL_TIME,
                                 INCREMENT, TOTAL_TIME)) {
        try {
            ombrelConnection = std::make_unique<OmbrelConnection>();
            conn = ombrelConnection->CreateLdapConnection(connectionDO, false, false, false);
            const bool ignoreAutoDetection =
                connectionDO->getConnectionName().endsWith(QLatin1String("-IGNOREAUTODETECTION"), Qt::CaseSensitive);
            m_browser = browser::OmbrelBrowser::create(connectionDO, conn, false, ignoreAutoDetection);
            if (conn->isTLS() && !conn->getPeerCertificateChain().isEmpty())
                m_browser->setCert(conn->getPeerCertificateChain().first());
        } catch (const std::exception &e) {
            if (ombrelConnection)
                OmbrelConnection::closeConnection(ombrelConnection->currentConnectionForException());
            OmbrelConnection::closeConnection(conn);
            conn.reset();
            qCWarning(util::lcLdap).noquote() << e.what();
            throw InterruptedException(util::messageOf(e));
        }
    }
    monitor.done();
    if (monitor.isCanceled())
        throw InterruptedException(QStringLiteral("Create Connection Operation is cancelled"));
}

} // namespace ombrel::progressmonitor

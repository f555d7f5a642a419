#include "CreateConnectionOperation.h"

#include "InterruptedException.h"
#include "ProgressMonitor.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPException.h"

#include <QTextStream>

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
            const auto *ldap = dynamic_cast<const ldap::LDAPException *>(&e);
            QTextStream(stderr) << (ldap ? ldap->toString() : QString::fromUtf8(e.what())) << Qt::endl;
            throw InterruptedException(ldap ? ldap->getMessage() : QString::fromUtf8(e.what()));
        }
    }
    monitor.done();
    if (monitor.isCanceled())
        throw InterruptedException(QStringLiteral("Create Connection Operation is cancelled"));
}

} // namespace ombrel::progressmonitor

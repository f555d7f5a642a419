#include "BaseDNOperation.h"

#include "InterruptedException.h"
#include "ProgressDisplay.h"
#include "ProgressMonitor.h"
#include "ResultButton.h"

#include "connection/OmbrelConnection.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPException.h"
#include "util/LogCategories.h"

namespace ombrel::progressmonitor {

using connection::OmbrelConnection;

BaseDNOperation::BaseDNOperation(std::shared_ptr<connection::ConnectionDO> connectionDO, ResultButton *testButton)
    : connectionDO(std::move(connectionDO)), testButton(testButton)
{
}

BaseDNOperation::BaseDNOperation(std::shared_ptr<connection::ConnectionDO> connectionDO, ResultButton *testButton,
                                 ProgressDisplay *progress)
    : connectionDO(std::move(connectionDO)), testButton(testButton), progress(progress)
{
}

QString BaseDNOperation::successText() const
{
    return QStringLiteral("Successfull (%1)").arg(baseDNList ? baseDNList->size() : 0);
}

void BaseDNOperation::run(ProgressMonitor &monitor)
{
    if (ProgressMonitor::warmUp(monitor, QStringLiteral("Fetch Base DNs"), indeterminate, FINAL_TIME, INCREMENT,
                                TOTAL_TIME)) {
        monitor.done();
        throw InterruptedException(QStringLiteral("Fetching BaseDN was cancelled"));
    }
    OmbrelConnection ombrelConnection;
    std::shared_ptr<ldap::LDAPConnection> conn;
    const auto failed = [&](const std::exception &e) {
        OmbrelConnection::closeConnection(ombrelConnection.currentConnectionForException());
        OmbrelConnection::closeConnection(conn);
        testButton->setText(QStringLiteral("Failed - Retry?"));
        qCWarning(util::lcLdap).noquote() << e.what();
    };
    try {
        conn = ombrelConnection.CreateLdapConnection(connectionDO, true, true, false);
        baseDNList = OmbrelConnection::ChildListForRootDSE(*conn);
        testButton->setText(successText());
    } catch (const ldap::LDAPException &e) {
        failed(e);
        // A directory failure is shown with the server's own message when it sent one.
        const QString server = e.getLDAPErrorMessage();
        throw InterruptedException(server.isEmpty() ? e.getMessage() : server);
    } catch (const std::exception &e) {
        failed(e);
        throw InterruptedException(util::messageOf(e));
    }
    OmbrelConnection::closeConnection(ombrelConnection.currentConnectionForException());
    OmbrelConnection::closeConnection(conn);
    monitor.done();
    if (monitor.isCanceled())
        throw InterruptedException(QStringLiteral("Fetching BaseDN was cancelled"));
}

void BaseDNOperation::runNoMonitor()
{
    progress->setVisible(true);
    progress->setMaximum(3);
    OmbrelConnection ombrelConnection;
    std::shared_ptr<ldap::LDAPConnection> conn;
    try {
        progress->setText(QStringLiteral("Connecting, please wait.."));
        conn = ombrelConnection.CreateLdapConnection(connectionDO, true, true, false);
        progress->setSelection(1);
        progress->setText(QStringLiteral("Fetch Base DNs"));
        auto list = OmbrelConnection::ChildListForRootDSE(*conn);
        baseDNList = std::move(list);
        progress->setSelection(2);
        testButton->setText(successText());
        progress->setSelection(3);
    } catch (const std::exception &) {
        testButton->setText(QStringLiteral("Failed - Retry?"));
    }
    progress->setVisible(false);
    OmbrelConnection::closeConnection(ombrelConnection.currentConnectionForException());
    OmbrelConnection::closeConnection(conn);
}

} // namespace ombrel::progressmonitor

#include "TestConnectionOperation.h"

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

namespace {

// The full text of the failure (for a directory failure its code and the server's message).
void writeError(const std::exception &e)
{
    qCWarning(util::lcLdap).noquote() << e.what();
}

} // namespace

TestConnectionOperation::TestConnectionOperation(std::shared_ptr<connection::ConnectionDO> connectionDO,
                                                 ResultButton *testConnectionButton)
    : connectionDO(std::move(connectionDO)), testConnectionButton(testConnectionButton)
{
}

TestConnectionOperation::TestConnectionOperation(std::shared_ptr<connection::ConnectionDO> connectionDO,
                                                 ResultButton *testConnectionButton, ProgressDisplay *progress)
    : connectionDO(std::move(connectionDO)), testConnectionButton(testConnectionButton), progress(progress)
{
}

void TestConnectionOperation::run(ProgressMonitor &monitor)
{
    if (!ProgressMonitor::warmUp(monitor, QStringLiteral("Testing Connection"), indeterminate, FINAL_TIME,
                                 INCREMENT, TOTAL_TIME)) {
        OmbrelConnection ombrelConnection;
        std::shared_ptr<ldap::LDAPConnection> conn;
        try {
            conn = ombrelConnection.CreateLdapConnection(connectionDO, true, true, false);
            monitor.setTaskName(QStringLiteral("Connection Successfull"));
            testConnectionButton->setText(QStringLiteral("Successfull"));
        } catch (const std::exception &e) {
            writeError(e);
            monitor.setTaskName(QStringLiteral("Unable to Connect due to: ") + util::messageOf(e));
            monitor.done();
            testConnectionButton->setText(QStringLiteral("Failed - Retry?"));
        }
        OmbrelConnection::closeConnection(ombrelConnection.currentConnectionForException());
        OmbrelConnection::closeConnection(conn);
    }
    monitor.done();
    if (monitor.isCanceled())
        throw InterruptedException(QStringLiteral("Operation Cancelled"));
}

void TestConnectionOperation::runNoMonitor()
{
    progress->setVisible(true);
    progress->setMaximum(3);
    progress->setText(QStringLiteral("Connecting, please wait.."));
    OmbrelConnection ombrelConnection;
    std::shared_ptr<ldap::LDAPConnection> conn;
    try {
        conn = ombrelConnection.CreateLdapConnection(connectionDO, true, true, false);
        progress->setSelection(1);
        testConnectionButton->setText(QStringLiteral("Successfull"));
        progress->setSelection(2);
    } catch (const std::exception &e) {
        writeError(e);
        testConnectionButton->setText(QStringLiteral("Failed - Retry?"));
    }
    // Exactly the sessions this run opened, whether the connect step returned or failed.
    OmbrelConnection::closeConnection(ombrelConnection.currentConnectionForException());
    OmbrelConnection::closeConnection(conn);
    progress->setSelection(3);
    progress->setVisible(false);
}

} // namespace ombrel::progressmonitor

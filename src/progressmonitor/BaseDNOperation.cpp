/*
 * Fetches a server's base DNs over a session opened just for that and shows the outcome on the
 * test button. run() works under a JobMonitor and throws InterruptedException on failure or
 * Cancel; runNoMonitor() drives a ProgressDisplay instead and lets a failure end there. Both
 * connect through a SessionGuard, store the result in baseDNList and then build the button text
 * from it.
 */
#include "BaseDNOperation.h"

#include "InterruptedException.h"
#include "JobMonitor.h"
#include "ProgressDisplay.h"
#include "ResultButton.h"
#include "SessionGuard.h"

#include "connection/OmbrelConnection.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPException.h"
#include "util/LogCategories.h"
#include "util/OmbrelException.h"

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
    // The count is read from baseDNList, so the list must be stored before this is called. Three
    // contexts give "Successfull (3)"; an absent list counts as 0.
    return QStringLiteral("Successfull (%1)").arg(baseDNList ? baseDNList->size() : 0);
}

void BaseDNOperation::run(JobMonitor &monitor)
{
    // A true result ends the run before any connect, so baseDNList and the button keep what they
    // had.
    if (ProgressMonitor::warmUp(monitor, name(), indeterminate, FINAL_TIME, INCREMENT, TOTAL_TIME)) {
        monitor.done();
        throw InterruptedException(QStringLiteral("Fetching BaseDN was cancelled"));
    }
    {
        SessionGuard sessions(&monitor);
        try {
            const auto conn = sessions.connect(connectionDO, {.testConnection = true, .fromConnectionDialog = true});
            baseDNList = OmbrelConnection::ChildListForRootDSE(*conn, order);
            testButton->setText(successText());
        } catch (const std::exception &e) {
            sessions.close();
            testButton->setText(QStringLiteral("Failed - Retry?"));
            const auto *ldap = dynamic_cast<const ldap::LDAPException *>(&e);
            // A Cancel is the user's own doing, not a failure to note.
            if (!monitor.isCanceled() && !(ldap && ldap->getResultCode() == ldap::LDAPException::USER_CANCELLED))
                qCWarning(util::lcLdap).noquote() << e.what();
            // Only an LDAPException can carry the server's own text; when the cast gave null or
            // that text is empty, the exception's general message is thrown instead.
            const QString server = ldap ? ldap->getLDAPErrorMessage() : QString();
            throw InterruptedException(server.isEmpty() ? util::messageOf(e) : server);
        }
    }
    monitor.done();
    if (monitor.isCanceled())
        throw InterruptedException(QStringLiteral("Fetching BaseDN was cancelled"));
}

void BaseDNOperation::runNoMonitor()
{
    // Needs an object built with the three-argument constructor, since progress stays null after
    // the other one.
    progress->setVisible(true);
    progress->setMaximum(3);
    SessionGuard sessions;
    try {
        progress->setText(QStringLiteral("Connecting, please wait.."));
        const auto conn = sessions.connect(connectionDO, {.testConnection = true, .fromConnectionDialog = true});
        progress->setSelection(1);
        progress->setText(QStringLiteral("Fetch Base DNs"));
        // The dialog selects the first naming context: the server's own first (on Active
        // Directory the domain), so the list keeps the server's order.
        auto list = OmbrelConnection::ChildListForRootDSE(*conn, OmbrelConnection::NamingContextOrder::AsServerReturned);
        baseDNList = std::move(list);
        progress->setSelection(2);
        testButton->setText(successText());
        progress->setSelection(3);
    } catch (const std::exception &) {
        testButton->setText(QStringLiteral("Failed - Retry?"));
    }
    // Reached after a failure too, because the handler above does not rethrow, so the display is
    // hidden either way.
    progress->setVisible(false);
}

} // namespace ombrel::progressmonitor

/*
 * Runs a count as a job behind a progress window and turns its outcome into a message. run()
 * gathers what the job needs, waits, and returns a copy of the result with the cancel state added.
 * runAndShow() sorts that outcome in a fixed order: cancelled, failed, counted. A negative count
 * marks a failure, so zero is a valid answer.
 */
#include "StatementCount.h"

#include "browser/OmbrelBrowser.h"
#include "ldap/LDAPException.h"
#include "progressmonitor/ui/WaitWithProgress.h"
#include "sql/SqlErrorReport.h"
#include "sql/SqlHistory.h"

#include <QMessageBox>

namespace ombrel::search::ui {

StatementCount::Result StatementCount::run(QWidget *parent, const std::shared_ptr<browser::OmbrelBrowser> &browser,
                                           const SearchRun::Request &request)
{
    // Session and server kind are fetched before the job starts, so the job itself doesn't touch
    // the browser.
    const auto session = browser ? browser->getConn() : nullptr;
    const bool eDirectory = browser && browser->checkIfEDirectory();
    // Held by the job too: nothing it writes lies on this stack.
    auto result = std::make_shared<Result>();
    const bool ended = progressmonitor::waitWithProgress(
        parent, QStringLiteral("SQL count(*)"), QStringLiteral("Counting entries..."),
        [session, request, eDirectory, result](progressmonitor::JobMonitor &monitor) {
            // The cast assigns the Counted part alone; cancelled is filled in after the wait.
            static_cast<StatementSearch::Counted &>(*result) =
                StatementSearch::count(session, request, eDirectory, &monitor.cancelFlag());
        });
    Result counted = *result;
    counted.cancelled = !ended;
    return counted;
}

bool StatementCount::runAndShow(QWidget *parent, const std::shared_ptr<browser::OmbrelBrowser> &browser,
                                const SearchRun::Request &request, const QString &statement)
{
    const Result counted = run(parent, browser, request);
    // Tested first, since a cancelled count must lead to neither a box nor a history entry,
    // whatever the count holds.
    if (counted.cancelled)
        return false;
    if (counted.count < 0) {
        // A lost connection takes the road of every statement of the tab: the reconnect
        // prompt alone. Any other failure is told with the server's words.
        if (counted.resultCode == ldap::LDAPException::CONNECT_ERROR && browser) {
            sql::reportStatementFailure(*browser, ldap::LDAPException::withMessage(counted.resultCode, counted.error));
            return false;
        }
        QMessageBox box(QMessageBox::Warning, QStringLiteral("SQL count(*)"), counted.error, QMessageBox::Ok, parent);
        box.exec();
        return false;
    }
    // Recorded before the box opens, because exec() blocks until the user closes it.
    sql::recordSqlHistory(statement, int(counted.count), browser ? browser->connectionName() : QString());
    QMessageBox box(QMessageBox::Information, QStringLiteral("SQL count(*)"), StatementSearch::countText(counted.count),
                    QMessageBox::Ok, parent);
    box.exec();
    return true;
}

} // namespace ombrel::search::ui

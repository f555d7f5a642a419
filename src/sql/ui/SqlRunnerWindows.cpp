#include "SqlRunnerWindows.h"

#include "browser/OmbrelBrowser.h"
#include "search/StatementSearch.h"
#include "search/ui/SearchResultTab.h"
#include "ldap/LDAPException.h"
#include "progressmonitor/ui/WaitWithProgress.h"
#include "search/SearchRun.h"
#include "shell/ui/CommandUnavailable.h"
#include "sql/ShowInSpreadsheet.h"
#include "sql/SqlErrorReport.h"
#include "sql/SqlHistory.h"
#include "sql/ui/SqlChangeConfirm.h"

#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>

namespace ombrel::sql::ui {

void showRunnerMessage(QWidget *parent, SqlStatementRunner::Severity severity, const QString &title,
                       const QString &text)
{
    using Severity = SqlStatementRunner::Severity;
    const QMessageBox::Icon icon = severity == Severity::Error     ? QMessageBox::Critical
                                   : severity == Severity::Warning ? QMessageBox::Warning
                                                                   : QMessageBox::Information;
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.exec();
}

namespace {

struct CountOutcome
{
    bool cancelled = false;  // the user cancelled: nothing is shown or recorded
    qint64 count = -1;       // -1 when the search failed
    int resultCode = 0;      // the failure's result code
    QString error;
};

// The count of a count(*) statement, made as a job on the session given while the progress
// window "SQL count(*)" shows and offers Cancel: the DNs alone, with no size limit.
CountOutcome countEntries(QWidget *parent, const std::shared_ptr<ldap::LDAPConnection> &session,
                          search::SearchRun::Request request)
{
    request.attributes = {QStringLiteral("1.1")};
    request.sizeLimit = 0;
    // Held by the job too: nothing it writes lies on this stack.
    auto outcome = std::make_shared<search::SearchRun::Outcome>();
    const bool ended = progressmonitor::waitWithProgress(
        parent, QStringLiteral("SQL count(*)"), QStringLiteral("Counting entries..."),
        [session, request, outcome](progressmonitor::JobMonitor &monitor) {
            *outcome = search::SearchRun::run(session, request, &monitor.cancelFlag());
        });
    CountOutcome counted;
    counted.cancelled = !ended || outcome->cancelled;
    if (!outcome->error.isEmpty()) {
        counted.resultCode = outcome->resultCode;
        counted.error = outcome->error;
    } else {
        counted.count = outcome->entries.size();
    }
    return counted;
}

} // namespace

SqlStatementRunner::Ports windowPorts(QWidget *parent, std::shared_ptr<browser::OmbrelBrowser> browser)
{
    const QPointer<QWidget> owner(parent);
    SqlStatementRunner::Ports ports;
    ports.message = [owner](SqlStatementRunner::Severity severity, const QString &title, const QString &text) {
        showRunnerMessage(owner.data(), severity, title, text);
    };
    ports.unavailable = [owner](const QString &command) { shell::ui::showCommandUnavailable(owner.data(), command); };
    ports.waitCursor = [](bool on) {
        if (on)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
    ports.waitForWork = [owner](const QString &title, const QString &message, std::function<void()> work) {
        return progressmonitor::waitWithProgress(owner.data(), title, message,
                                                 [work = std::move(work)](progressmonitor::JobMonitor &) { work(); });
    };
    const std::weak_ptr<browser::OmbrelBrowser> weak = browser;
    ports.error = [weak](const std::exception &failure) {
        if (const auto browser = weak.lock())
            reportStatementFailure(*browser, failure);
    };
    ports.runUpdate = [owner, weak](const SqlStatementRunner::ChangeRequest &change) {
        if (const auto browser = weak.lock())
            confirmSqlChange(owner.data(), browser, change);
    };
    ports.runDelete = ports.runUpdate;
    ports.openSearchResults = [owner, weak](const SqlStatementRunner::SelectRequest &select) {
        const auto browser = weak.lock();
        if (!browser)
            return;
        search::SearchRun::Request request;
        request.base = select.base;
        request.scope = select.scope;
        request.filter = select.filter;
        request.attributes = select.attributes;
        request.sizeLimit = select.sizeLimit;
        request.controlOids = select.controlOids;
        request.tableAttributes = select.tableAttributes;
        request.fromStatement = true;
        if (select.count) {
            const CountOutcome counted = countEntries(owner.data(), browser->getConn(), request);
            if (counted.cancelled)
                return;
            const qint64 count = counted.count;
            if (count < 0) {
                // A lost connection takes the road of every statement of the tab: the reconnect
                // prompt alone. Any other failure is told with the server's words.
                if (counted.resultCode == ldap::LDAPException::CONNECT_ERROR) {
                    reportStatementFailure(*browser, ldap::LDAPException::withMessage(counted.resultCode, counted.error));
                    return;
                }
                showRunnerMessage(owner.data(), SqlStatementRunner::Severity::Warning, QStringLiteral("SQL count(*)"),
                                  counted.error);
                return;
            }
            recordSqlHistory(select.statement, int(count), browser->connectionName());
            showRunnerMessage(owner.data(), SqlStatementRunner::Severity::Information, QStringLiteral("SQL count(*)"),
                              search::StatementSearch::countText(count));
            return;
        }
        search::ui::SearchResultTab *tab = search::ui::SearchResults::open(browser, select.title, request);
        // Every statement run leaves its history record, with what it found once the search ends.
        const QString statement = select.statement;
        const QString name = browser->connectionName();
        const auto record = [statement, name](const search::ui::SearchResultTab::Outcome &outcome) {
            if (outcome.error.isEmpty())
                recordSqlHistory(statement, int(outcome.entries.size()), name);
        };
        if (!tab)
            return;
        if (tab->isFinished())
            record(tab->outcome());
        else
            QObject::connect(tab, &search::ui::SearchResultTab::finished, tab, [tab, record] { record(tab->outcome()); });
    };
    return ports;
}

QMenu *addShowInReportsMenu(QMenu *treeMenu, ShowInReportsSource source)
{
    QMenu *submenu = treeMenu->addMenu(ShowInSpreadsheet::menuText);
    for (const ShowInSpreadsheet::Item &item : ShowInSpreadsheet::items()) {
        QAction *action = submenu->addAction(item.text);
        const QString scopeWord = item.scopeWord;
        QObject::connect(action, &QAction::triggered, submenu, [source, scopeWord] {
            SqlStatementRunner *runner = source.runner ? source.runner() : nullptr;
            if (!runner)
                return;
            ShowInSpreadsheet::run(*runner, source.selectedDns ? source.selectedDns() : QStringList(),
                                   source.entryShown && source.entryShown(),
                                   source.reportAttributes ? source.reportAttributes() : QStringList(), scopeWord);
        });
    }
    return submenu;
}

} // namespace ombrel::sql::ui

/*
 * Answers a statement runner's requests with windows for one connection: messages, progress,
 * change confirmation, counts and result tabs. The ports keep only weak links to the parent widget
 * and the browser, so they may outlive both; a request that needs the browser is dropped once it
 * is gone. SELECT and count requests share one translation into a search, and a result tab's
 * outcome goes to the statement history when its search ends. The spreadsheet submenu works
 * separately and asks its callbacks for the current state at each click.
 */
#include "SqlRunnerWindows.h"

#include "browser/OmbrelBrowser.h"
#include "search/ui/SearchResultTab.h"
#include "search/ui/StatementCount.h"
#include "progressmonitor/ui/WaitWithProgress.h"
#include "search/SearchRun.h"
#include "shell/ui/CommandUnavailable.h"
#include "sql/ShowInSpreadsheet.h"
#include "sql/SqlErrorReport.h"
#include "sql/SqlHistory.h"
#include "sql/ui/SqlChangeConfirm.h"
#include "util/ui/TitleFit.h"

#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>

namespace ombrel::sql::ui {

void showRunnerMessage(QWidget *parent, SqlStatementRunner::Severity severity, const QString &title,
                       const QString &text)
{
    using Severity = SqlStatementRunner::Severity;
    // Any severity other than Error and Warning gets the information icon.
    const QMessageBox::Icon icon = severity == Severity::Error     ? QMessageBox::Critical
                                   : severity == Severity::Warning ? QMessageBox::Warning
                                                                   : QMessageBox::Information;
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    // Has to come before exec(), which returns only after the box is closed.
    util::ui::fitTitle(&box);
    box.exec();
}

namespace {
// The search a SELECT statement names: where, how deep, what and with which controls; what a
// result tab adds (attributes, limit, columns) its caller sets.
search::SearchRun::Request statementSearchOf(const SqlStatementRunner::SelectRequest &select)
{
    // A count uses this request as it is, so fields not set here keep their defaults for it.
    search::SearchRun::Request request;
    request.base = select.base;
    request.scope = select.scope;
    request.filter = select.filter;
    request.controlOids = select.controlOids;
    return request;
}
} // namespace

SqlStatementRunner::Ports windowPorts(QWidget *parent, std::shared_ptr<browser::OmbrelBrowser> browser)
{
    // Turns null when the parent is destroyed; a message box is then shown without a parent
    // instead of using a dangling pointer.
    const QPointer<QWidget> owner(parent);
    SqlStatementRunner::Ports ports;
    ports.message = [owner](SqlStatementRunner::Severity severity, const QString &title, const QString &text) {
        showRunnerMessage(owner.data(), severity, title, text);
    };
    ports.unavailable = [owner](const QString &command) { shell::ui::showCommandUnavailable(owner.data(), command); };
    ports.waitCursor = [](bool on) {
        // Qt keeps override cursors on a stack, so each call with true needs its own call with
        // false; two on and one off leave the wait cursor showing.
        if (on)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
    ports.waitForWork = [owner](const QString &title, const QString &message, std::function<void()> work) {
        // The work takes no arguments and the monitor is ignored, so it cannot report progress or
        // notice a cancel through it.
        return progressmonitor::waitWithProgress(owner.data(), title, message,
                                                 [work = std::move(work)](progressmonitor::JobMonitor &) { work(); });
    };
    // A shared pointer in the ports would keep the browser alive for as long as the ports exist.
    // Each handler locks it for the length of its call.
    const std::weak_ptr<browser::OmbrelBrowser> weak = browser;
    ports.error = [weak](const std::exception &failure, const QString &entry) {
        if (const auto browser = weak.lock())
            reportStatementFailure(*browser, failure, entry);
    };
    ports.runUpdate = [owner, weak](const SqlStatementRunner::ChangeRequest &change) {
        if (const auto browser = weak.lock())
            confirmSqlChange(owner.data(), browser, change);
    };
    // Both kinds of change take the same path, so the change request itself has to tell a delete
    // from an update.
    ports.runDelete = ports.runUpdate;
    ports.count = [owner, weak](const SqlStatementRunner::SelectRequest &select) {
        const auto browser = weak.lock();
        if (!browser)
            return;
        search::ui::StatementCount::runAndShow(owner.data(), browser, statementSearchOf(select), select.typed);
    };
    ports.openSearchResults = [owner, weak](const SqlStatementRunner::SelectRequest &select) {
        const auto browser = weak.lock();
        if (!browser)
            return;
        search::SearchRun::Request request = statementSearchOf(select);
        request.attributes = select.attributes;
        request.sizeLimit = select.sizeLimit;
        request.tableAttributes = select.tableAttributes;
        request.fromStatement = true;
        search::ui::SearchResultTab *tab = search::ui::SearchResults::open(browser, select.title, request);
        // Every statement run leaves its history record, with what it found once the search ends.
        const QString statement = select.typed;
        const QString name = browser->connectionName();
        // Holds copies of the text and the connection name because it may run long after this
        // call, and needs no browser then. A failed search leaves no record; a cancelled one does,
        // with the entries found so far and the cancelled flag. The history gets the typed text,
        // while the tab keeps the statement with its scope word.
        const auto record = [statement, name](const search::ui::SearchResultTab::Outcome &outcome) {
            if (outcome.error.isEmpty())
                recordSqlHistory(statement, int(outcome.entries.size()), name, outcome.cancelled);
        };
        if (!tab)
            return;
        // The result exports its statement again, as a report tab does its own.
        tab->keepStatement(select.statement + QLatin1Char('\n') + select.scopeWord);
        // The search may already be over when the tab is returned, and its signal would then be
        // missed, so the outcome is recorded at once. Otherwise the tab is also the context of the
        // connection, which ends with it.
        if (tab->isFinished())
            record(tab->outcome());
        else
            QObject::connect(tab, &search::ui::SearchResultTab::finished, tab, [tab, record] { record(tab->outcome()); });
    };
    return ports;
}

QMenu *addShowInReportsMenu(QMenu *treeMenu, ShowInReportsSource source)
{
    // The tree menu owns the submenu; the returned pointer is not the caller's to delete.
    QMenu *submenu = treeMenu->addMenu(ShowInSpreadsheet::menuText);
    for (const ShowInSpreadsheet::Item &item : ShowInSpreadsheet::items()) {
        QAction *action = submenu->addAction(item.text);
        const QString scopeWord = item.scopeWord;
        // Each action keeps its own copy of the source, so the caller's may go away. The callbacks
        // are asked at the click, not when the menu is built, so they see the selection of that
        // moment.
        QObject::connect(action, &QAction::triggered, submenu, [source, scopeWord] {
            SqlStatementRunner *runner = source.runner ? source.runner() : nullptr;
            if (!runner)
                return;
            // A callback that was not supplied counts as an empty list, or as no entry shown; only
            // a missing runner stops the command.
            ShowInSpreadsheet::run(*runner, source.selectedDns ? source.selectedDns() : QStringList(),
                                   source.entryShown && source.entryShown(),
                                   source.reportAttributes ? source.reportAttributes() : QStringList(), scopeWord);
        });
    }
    return submenu;
}

} // namespace ombrel::sql::ui

/*
 * Carries out the main window's SQL commands on the connection tab in front and hooks the SQL
 * package into the connection tabs. A command arrives as an action name; the view and its pane are
 * looked up afresh for that call, so nothing here remembers which tab was used last. The same name
 * list admits names to the dispatcher and registers the commands. Registration happens during
 * static initialization, through callbacks that hold the pane weakly and so may outlive it.
 */
#include "sql/ui/SqlPaneCommands.h"

#include "browser/ui/OmbrelBrowserView.h"
#include "browser/ui/TabFeatures.h"
#include "parser/PersistentDocument.h"
#include "parser/ui/FindReplaceDialog.h"
#include "shell/OmbrelMainApp.h"
#include "shell/ui/BrowserTabFrame.h"
#include "shell/ui/CommandRegistry.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "sql/ui/SqlHistoryDialog.h"
#include "sql/ui/SQLExportWizard.h"
#include "sql/ui/SqlPane.h"
#include "sql/ui/SqlRunnerWindows.h"

#include <QAction>
#include <QPointer>
#include <QLineEdit>
#include <QLabel>
#include <QPlainTextEdit>

namespace ombrel::sql::ui {

namespace {

// Null when no tab is in front; callers must check before use.
browser::ui::OmbrelBrowserView *sqlCommandView(shell::ui::OmbrelMainAppWindow &window)
{
    shell::ui::BrowserTabFrame *frame = window.currentFrame();
    return frame ? frame->browserView() : nullptr;
}

// Null both without a tab and for a tab that has no pane; a caller that must tell the two apart
// asks sqlCommandView as well.
SqlPane *sqlCommandPane(shell::ui::OmbrelMainAppWindow &window)
{
    browser::ui::OmbrelBrowserView *view = sqlCommandView(window);
    return view ? view->sqlPane() : nullptr;
}

void showSqlWindow(shell::ui::OmbrelMainAppWindow &window)
{
    browser::ui::OmbrelBrowserView *view = sqlCommandView(window);
    if (!view)
        return;
    SqlPane *pane = view->showSQLTab();
    window.showSqlToolBar(true);
    // The view's two tool bars get this pane's own items, so the buttons act on the tab in front.
    pane->createSqlTabFolderToolBar(view->toolBar8(), view->toolBar_1());
    window.leftLabel()->setText(QString());
    window.middleLabel()->setText(QString());
    window.rightLabel()->setText(QString());
    window.rightLabel()->setPixmap(QPixmap());
    window.forceEnableSQLMenu(true);
    // Comes after the menu has been switched on as a whole, so the editor's state has the last
    // word on Undo, Redo and Run.
    pane->sqlUndo();
}

} // namespace

// A command handled below the name check in run() must be listed here, or its branch is never
// reached. A listed name without a branch is accepted and does nothing.
QStringList SqlPaneCommands::names()
{
    return {QStringLiteral("sqlAction"),       QStringLiteral("runSqlAction"),     QStringLiteral("fontAction"),
            QStringLiteral("openSqlAction"),   QStringLiteral("saveSqlAction"),    QStringLiteral("saveAsAction"),
            QStringLiteral("sqlHistoryAction"), QStringLiteral("undoTypingAction"), QStringLiteral("redoTypingAction"),
            QStringLiteral("findreplaceAction")};
}

// True means the name is known, not that something was done: a command without a tab or pane also
// returns true. The commands that can work without a pane are handled first, ahead of the shared
// pane lookup.
bool SqlPaneCommands::run(shell::ui::OmbrelMainAppWindow &window, const QString &name)
{
    if (name == QLatin1String("sqlAction")) {
        showSqlWindow(window);
        return true;
    }
    if (name == QLatin1String("fontAction")) {
        openFontSettings(&window);
        return true;
    }
    if (name == QLatin1String("sqlHistoryAction")) {
        // Cleared before the lookup, so it is cleared even when there is no tab and no dialog
        // opens.
        shell::OmbrelMainApp::checkUpdate = false;
        if (SqlPane *pane = sqlCommandPane(window)) {
            pane->openSQLHistory();
        } else if (sqlCommandView(window)) {
            // A tab without a pane still gets the history, but with no editor to pass to it.
            SqlHistoryDialog::open(&window, nullptr);
        }
        return true;
    }
    if (name == QLatin1String("saveAsAction"))
        shell::OmbrelMainApp::checkUpdate = false;
    // Unknown names leave here, before the pane lookup, so false is never confused with a missing
    // pane.
    if (!names().contains(name))
        return false;
    SqlPane *pane = sqlCommandPane(window);
    if (!pane)
        return true;
    if (name == QLatin1String("runSqlAction")) {
        pane->runSql();
    } else if (name == QLatin1String("openSqlAction")) {
        const QString path = SqlPane::askOpenPath(&window);
        // An empty path means the dialog was cancelled; the editor then stays as it is.
        if (!path.isEmpty())
            pane->openFile(path);
    } else if (name == QLatin1String("saveSqlAction")) {
        pane->saveFile();
    } else if (name == QLatin1String("saveAsAction")) {
        const QString path = SqlPane::askSavePath(&window);
        if (!path.isEmpty())
            pane->saveFileAs(path);
    } else if (name == QLatin1String("undoTypingAction")) {
        pane->editor()->undo();
        // Despite its name this undoes nothing: it brings the enabled states up to date, so it has
        // to follow the editor's own undo.
        pane->sqlUndo();
    } else if (name == QLatin1String("redoTypingAction")) {
        pane->editor()->redo();
        pane->sqlUndo();
    } else if (name == QLatin1String("findreplaceAction")) {
        parser::ui::FindReplaceDialog dialog(&window, pane->document(), pane->editor());
        dialog.exec();
    }
    return true;
}

namespace {

// The SQL package's part of the connection tab (its SQL pane, the statement runner's windows,
// "Show in Spreadsheet Layout  " and the SQL export wizard) and the main window's SQL commands
// (shell/ui/CommandRegistry's built-in list), installed when the widget library loads.
[[maybe_unused]] const bool sqlTabFeaturesInstalled = [] {
    browser::ui::TabFeatures &features = browser::ui::tabFeatures();
    features.makeSqlPane = [](const std::shared_ptr<browser::OmbrelBrowser> &browser,
                              std::function<SqlStatementRunner *()> runner) {
        auto *pane = new SqlPane(browser, std::move(runner));
        // The pane is created without a parent, so these callbacks do not own it. Each one tests
        // the guard and falls back to a harmless answer once the pane has been deleted.
        const QPointer<SqlPane> guard(pane);
        browser::ui::TabFeatures::SqlPaneParts parts;
        parts.widget = pane;
        parts.pane = pane;
        parts.followFolder = [guard](QTabWidget *folder) {
            if (guard)
                guard->followFolder(folder);
        };
        parts.statementText = [guard] { return guard ? guard->editor()->toPlainText() : QString(); };
        parts.createToolBar = [guard](QToolBar *toolBar8, QToolBar *toolBar1) {
            if (guard)
                guard->createSqlTabFolderToolBar(toolBar8, toolBar1);
        };
        // Without a pane there is no text to lose, so overwriting is allowed, just as
        // holdsUnsavedText answers false.
        parts.checkOverwrite = [guard] { return !guard || guard->checkOverwrite(); };
        parts.holdsUnsavedText = [guard] { return guard && guard->holdsUnsavedText(); };
        return parts;
    };
    features.sqlWindowPorts = [](QWidget *parent, const std::shared_ptr<browser::OmbrelBrowser> &browser) {
        return windowPorts(parent, browser);
    };
    features.addShowInReportsMenu = [](QMenu *treeMenu, std::function<SqlStatementRunner *()> runner,
                                       std::function<QStringList()> selectedDns, std::function<bool()> entryShown,
                                       std::function<QStringList()> reportAttributes) {
        // The braces fill ShowInReportsSource in member order. The selected DNs and the report
        // attributes have the same type, so swapping them would still compile.
        addShowInReportsMenu(treeMenu, {std::move(runner), std::move(selectedDns), std::move(entryShown),
                                        std::move(reportAttributes)});
    };
    features.openSqlExportWizard = [](const std::shared_ptr<browser::OmbrelBrowser> &browser, const QString &format,
                                      const QString &sql, const QString &searchScope, int sizeLimit, QWidget *parent) {
        openSqlExportWizard(browser, format, sql, searchScope, sizeLimit, parent);
    };
    shell::ui::addBuiltInCommands([] {
        shell::ui::BuiltInCommands commands;
        for (const QString &name : SqlPaneCommands::names())
            commands.append({name, [name](shell::ui::OmbrelMainAppWindow &window) { SqlPaneCommands::run(window, name); }});
        return commands;
    });
    return true;
}();

} // namespace

} // namespace ombrel::sql::ui

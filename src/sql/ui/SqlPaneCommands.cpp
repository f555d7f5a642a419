#include "sql/ui/SqlPaneCommands.h"

#include "browser/ui/OmbrelBrowserView.h"
#include "parser/PersistentDocument.h"
#include "parser/ui/FindReplaceDialog.h"
#include "shell/OmbrelMainApp.h"
#include "shell/ui/BrowserTabFrame.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "sql/ui/SqlHistoryDialog.h"
#include "sql/ui/SqlPane.h"

#include <QAction>
#include <QLineEdit>
#include <QLabel>
#include <QPlainTextEdit>

namespace ombrel::sql::ui {

namespace {

browser::ui::OmbrelBrowserView *sqlCommandView(shell::ui::OmbrelMainAppWindow &window)
{
    shell::ui::BrowserTabFrame *frame = window.currentFrame();
    return frame ? frame->browserView() : nullptr;
}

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
    pane->createSqlTabFolderToolBar(view->toolBar8(), view->toolBar_1());
    window.leftLabel()->setText(QString());
    window.middleLabel()->setText(QString());
    window.rightLabel()->setText(QString());
    window.rightLabel()->setPixmap(QPixmap());
    window.forceEnableSQLMenu(true);
    pane->sqlUndo();
}

} // namespace

QStringList SqlPaneCommands::names()
{
    return {QStringLiteral("sqlAction"),       QStringLiteral("runSqlAction"),     QStringLiteral("fontAction"),
            QStringLiteral("openSqlAction"),   QStringLiteral("saveSqlAction"),    QStringLiteral("saveAsAction"),
            QStringLiteral("sqlHistoryAction"), QStringLiteral("undoTypingAction"), QStringLiteral("redoTypingAction"),
            QStringLiteral("findreplaceAction")};
}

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
        shell::OmbrelMainApp::checkUpdate = false;
        if (SqlPane *pane = sqlCommandPane(window)) {
            pane->openSQLHistory();
        } else if (sqlCommandView(window)) {
            if (!singletons::ReadWriteFileSingleton::isHistorySqlProcessed())
                singletons::ReadWriteFileSingleton::loadHistoryFromFile();
            SqlHistoryDialog dialog(&window, singletons::ReadWriteFileSingleton::getSqlHistoryList(), nullptr);
            dialog.exec();
        }
        return true;
    }
    if (name == QLatin1String("saveAsAction"))
        shell::OmbrelMainApp::checkUpdate = false;
    if (!names().contains(name))
        return false;
    SqlPane *pane = sqlCommandPane(window);
    if (!pane)
        return true;
    if (name == QLatin1String("runSqlAction")) {
        pane->runSql();
    } else if (name == QLatin1String("openSqlAction")) {
        const QString path = SqlPane::askOpenPath(&window);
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

} // namespace ombrel::sql::ui

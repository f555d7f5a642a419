// test-labels: gui ldap
// Every command reachable from the main window over a slapd connection does its work: the
// menu bar's items, the entry tree's menu, a search result tree's menu and the attribute
// table's menu are each chosen once (with the commands registered as the program registers
// them); every window they open is closed again, and none of them answers that the command is
// not built or has no handler. Commands that end the session (exit, close, reconnect), leave
// the program (help pages, update check) or change the directory are left out.
#include "ScriptedInteraction.h"
#include "SettingsHome.h"
#include "DirectoryTestBed.h"
#include "WindowSweeper.h"

#include "browser/OmbrelBrowser.h"
#include "browser/properties/ui/PropertyDialogCommands.h"
#include "browser/ui/AttributeTable.h"
#include "browser/ui/BrowserCommands.h"
#include "browser/ui/EntryTreeMenu.h"
#include "browser/ui/EntryTreeModel.h"
#include "browser/ui/OmbrelBrowserView.h"
#include "connection/ConnectionDO.h"
#include "connection/ui/ConnectionCommands.h"
#include "editors/add/ui/AttributeDialogs.h"
#include "export/ui/ImportCommands.h"
#include "export/wizards/ui/ExportWizardHooks.h"
#include "ldap/LDAPConnection.h"
#include "search/ui/SearchCommands.h"
#include "search/ui/SearchResultTab.h"
#include "shell/OmbrelMainApp.h"
#include "shell/ui/BrowserTabFrame.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "sql/ui/SQLExportWizard.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSet>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

using namespace ombrel;
using browser::ui::OmbrelBrowserView;
using search::ui::SearchResults;
using search::ui::SearchResultTab;
using shell::OmbrelMainApp;
using shell::ui::OmbrelMainAppWindow;
using singletons::ReadWriteFileSingleton;

namespace {

// The shared sweeper, which also tells what would show that a command has no work behind it.
class WindowSweeper : public test::WindowSweeper
{
public:
    using test::WindowSweeper::WindowSweeper;
    // What would show that a command has no work behind it.
    QStringList refusals() const
    {
        QStringList found;
        for (const QString &title : titles)
            if (title == QLatin1String("Not in this build yet"))
                found << title;
        for (const QString &text : titledMessages)
            if (text.contains(QLatin1String("not in this build"), Qt::CaseInsensitive)
                || text.contains(QLatin1String("could not be started: its window was not set up")))
                found << text;
        return found;
    }
};

// The items of a menu and its sub-menus (each sub-menu told that it is about to show, as the
// dynamic ones fill themselves then).
QList<QAction *> itemsOf(QMenu *menu)
{
    QList<QAction *> items;
    QList<QMenu *> menus{menu};
    for (int i = 0; i < menus.size(); ++i) {
        Q_EMIT menus.at(i)->aboutToShow();
        for (QAction *a : menus.at(i)->actions()) {
            if (a->menu())
                menus << a->menu();
            else if (!a->isSeparator())
                items << a;
        }
    }
    return items;
}

const QSet<QString> leftOut{
    // ends the session or the program, or leaves it
    QStringLiteral("exitAction"), QStringLiteral("closeCurrentConnectionAction"),
    QStringLiteral("closeAllConnectionAction"), QStringLiteral("reconnectAction"), QStringLiteral("helpAction_2"),
    QStringLiteral("checkForUpdatesAction"), QStringLiteral("closeCurrentTab"), QStringLiteral("closeAllSearchTabs"),
    // captions of the context menus' items that change the directory or the clipboard state
    QStringLiteral("Delete"), QStringLiteral("Delete This Value"), QStringLiteral("Cut"), QStringLiteral("Paste"),
    QStringLiteral("Restore Default Editor")};

bool isLeftOut(const QAction *a)
{
    // Check items are settings (tool bars shown, editor bindings), not commands.
    return leftOut.contains(a->objectName()) || leftOut.contains(a->text()) || a->isCheckable();
}

} // namespace

class tst_NoUnbuiltCommands : public QObject
{
    Q_OBJECT

    test::DirectoryTestBed bed;
    test::SlapdFixture &slapd = bed.slapd();
    OmbrelMainAppWindow *window = nullptr;
    std::shared_ptr<browser::OmbrelBrowser> browser;
    OmbrelBrowserView *view = nullptr;

    // Chooses each item once; returns what the windows said that shows a missing command.
    QStringList walk(const QList<QAction *> &items, const std::function<void()> &before = {})
    {
        WindowSweeper sweeper(window);
        QStringList chosen;
        for (QAction *a : items) {
            if (isLeftOut(a))
                continue;
            if (before)
                before();
            if (!a->isEnabled())
                continue;
            chosen << (a->objectName().isEmpty() ? a->text() : a->objectName());
            a->trigger();
            QTest::qWait(30);
            sweeper.sweep();
        }
        QTest::qWait(300);
        sweeper.sweep();
        QStringList refused = sweeper.refusals();
        if (!refused.isEmpty())
            refused << QStringLiteral("after: ") + chosen.join(QLatin1Char(','));
        return refused;
    }

    void selectEntry(QTreeView *tree, const QModelIndex &item)
    {
        tree->selectionModel()->setCurrentIndex(item, QItemSelectionModel::ClearAndSelect);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(bed.startInOwnHome(&error), qPrintable(error));
        // The registrations of the program (src/app/main.cpp) that a window without a
        // display server can take.
        search::ui::registerSearchCommands();
        export_::ui::registerImportCommands();
        sql::ui::registerSqlExportCommand();
        export_::wizards::ui::registerScheduleExportPages();
        connection::ui::registerConnectionCommands();
        browser::ui::registerBrowserCommands();
        browser::properties::ui::registerPropertyDialogs();
        editors::add::ui::registerAttributeDialogs();

        window = &bed.mainWindow();
        window->resize(1024, 768);
        auto definition = bed.definition(QStringLiteral("Walk"));
        definition->setBindDN(test::SlapdFixture::rootDn());
        view = bed.openTab(definition, bed.administratorSession());
        QVERIFY(view);
        browser = bed.browser();
        QTRY_VERIFY_WITH_TIMEOUT(view->entryModel()->rowCount(view->entryModel()->index(0, 0)) > 0, 20000);
    }

    void cleanupTestCase() { bed.finish(); }

    void mainWindowMenus()
    {
        QList<QAction *> items;
        for (QAction *top : window->menuBar()->actions()) {
            // The catalogue's queries run searches and reports: their one command is covered by
            // the menus' own tests.
            if (!top->menu() || top->text() == QLatin1String("Predefined Searches") || top->text() == QLatin1String("Reports"))
                continue;
            items << itemsOf(top->menu());
        }
        QVERIFY(items.size() > 20);
        const QModelIndex first = view->entryModel()->index(0, 0, view->entryModel()->index(0, 0));
        const QStringList refused = walk(items, [&] {
            view->tabFolder()->setCurrentIndex(0);
            selectEntry(view->entryTree(), first);
        });
        QVERIFY2(refused.isEmpty(), qPrintable(refused.join(QLatin1Char('\n'))));
    }

    void entryTreeAndTableMenus()
    {
        view->tabFolder()->setCurrentIndex(0);
        const QModelIndex first = view->entryModel()->index(0, 0, view->entryModel()->index(0, 0));
        QVERIFY(first.isValid());
        selectEntry(view->entryTree(), first);
        QTRY_VERIFY_WITH_TIMEOUT(view->attributeTable()->model()->rowCount() > 0, 20000);
        QStringList refused = walk(itemsOf(view->entryTreeMenu()), [&] {
            view->tabFolder()->setCurrentIndex(0);
            selectEntry(view->entryTree(), first);
            Q_EMIT view->entryTreeMenu()->aboutToShow();
        });
        QVERIFY2(refused.isEmpty(), qPrintable(refused.join(QLatin1Char('\n'))));

        QMenu *tableMenu = view->attributeTable()->findChild<QMenu *>();
        QVERIFY(tableMenu);
        refused = walk(itemsOf(tableMenu), [&] {
            view->tabFolder()->setCurrentIndex(0);
            view->attributeTable()->selectRow(0);
        });
        QVERIFY2(refused.isEmpty(), qPrintable(refused.join(QLatin1Char('\n'))));
    }

    void resultTreeMenu()
    {
        search::SearchRun::Request request;
        request.base = slapd.baseDn();
        request.filter = QStringLiteral("(objectClass=*)");
        request.attributes = {QStringLiteral("*")};
        SearchResultTab *tab = SearchResults::open(browser, QStringLiteral("Search Results"), request);
        QVERIFY(tab);
        QSignalSpy done(tab, &SearchResultTab::finished);
        QVERIFY(tab->isFinished() || done.wait(20000));
        const QModelIndex entry = tab->model()->index(0, 0, tab->rootItem());
        QVERIFY(entry.isValid());
        selectEntry(tab->tree(), entry);
        Q_EMIT tab->tree()->customContextMenuRequested(tab->tree()->visualRect(entry).center());
        QMenu *menu = tab->tree()->findChild<QMenu *>(QStringLiteral("entryTreeMenu"));
        QVERIFY(menu);
        menu->hide();
        const QStringList refused = walk(itemsOf(menu), [&] {
            view->tabFolder()->setCurrentWidget(tab);
            selectEntry(tab->tree(), entry);
            Q_EMIT menu->aboutToShow();
        });
        QVERIFY2(refused.isEmpty(), qPrintable(refused.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(tst_NoUnbuiltCommands)
#include "tst_NoUnbuiltCommands.moc"

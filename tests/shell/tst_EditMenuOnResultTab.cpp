// test-labels: gui ldap
// The main window's Edit menu and its entry commands with a search-result tab in front of a
// connection tab over slapd: they act on the result tree's selection, never on the Table View
// tree's, and the server shows what they did. With the Table View back in front they act on
// its tree again.
#include "DirectoryTestBed.h"
#include "ScriptedInteraction.h"
#include "SettingsHome.h"

#include "browser/ui/BrowserCommands.h"
#include "browser/ui/EntryTreeMenu.h"
#include "browser/ui/EntryTreeModel.h"
#include "browser/ui/OmbrelBrowserView.h"
#include "browser/ui/ReportTable.h"
#include "browser/ui/SpreadsheetRowMenu.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPException.h"
#include "search/SearchRun.h"
#include "search/ui/SearchCommands.h"
#include "search/ui/SearchResultTab.h"
#include "shell/OmbrelMainApp.h"
#include "shell/ui/BrowserTabFrame.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QTreeView>
#include <QtTest>

using namespace ombrel;
using browser::ui::EntryTreeMenu;
using search::ui::SearchResults;
using search::ui::SearchResultTab;

namespace {

const QString base = test::SlapdFixture::baseDn();
const QString people = QStringLiteral("ou=People,dc=example,dc=com");

QByteArray data()
{
    return test::SlapdFixture::baseEntry() + test::SlapdFixture::organizationalUnits({"People"})
           + test::SlapdFixture::people({"del", "del2", "ren", "keep"}, "s");
}

} // namespace

class tst_EditMenuOnResultTab : public QObject
{
    Q_OBJECT

    test::DirectoryTestBed bed;
    shell::ui::OmbrelMainAppWindow *window = nullptr;
    browser::ui::OmbrelBrowserView *view = nullptr;
    std::shared_ptr<ldap::LDAPConnection> check;

    bool exists(const QString &dn)
    {
        try {
            check->read(dn, {QStringLiteral("1.1")});
            return true;
        } catch (const ldap::LDAPException &e) {
            if (e.getResultCode() == ldap::LDAPException::NO_SUCH_OBJECT)
                return false;
            throw;
        }
    }

    // A finished result tab of the person entries, in front of the connection tab.
    SearchResultTab *search()
    {
        search::SearchRun::Request request;
        request.base = people;
        request.scope = 2;
        request.filter = QStringLiteral("(objectClass=inetOrgPerson)");
        request.attributes = {QStringLiteral("*")};
        SearchResultTab *tab = SearchResults::open(view->browser(), QStringLiteral("Search Results"), request);
        if (!tab)
            return nullptr;
        QSignalSpy done(tab, &SearchResultTab::finished);
        if (!tab->isFinished() && !done.wait(20000))
            return nullptr;
        return view->tabFolder()->currentWidget() == tab ? tab : nullptr;
    }

    static void select(SearchResultTab *tab, const QString &dn)
    {
        const QModelIndex item = tab->findDn(dn);
        QVERIFY2(item.isValid(), qPrintable(dn));
        tab->tree()->selectionModel()->setCurrentIndex(item, QItemSelectionModel::ClearAndSelect);
    }

    // The Edit menu as the window fills it when it opens.
    QMenu *editMenu()
    {
        QMenu *edit = window->menu(QStringLiteral("Edit"));
        Q_EMIT edit->aboutToShow();
        return edit;
    }

    void trigger(const char *name)
    {
        QAction *action = window->action(QString::fromLatin1(name));
        action->setEnabled(true);
        action->trigger();
    }

    // The Table View's tree shows the base entry selected: a command that wrongly acted on it
    // would name the base.
    void selectBaseInTableView()
    {
        view->tabFolder()->setCurrentIndex(0);
        QTreeView *tree = view->entryTree();
        tree->selectionModel()->setCurrentIndex(tree->model()->index(0, 0), QItemSelectionModel::ClearAndSelect);
    }

    // The action of a menu with this text, the mnemonic ignored.
    static QAction *actionNamed(QMenu *menu, const QString &text)
    {
        for (QAction *a : menu->actions())
            if (a->text().remove(QLatin1Char('&')) == text)
                return a;
        return nullptr;
    }

    // Clicks the menu's title in the menu bar with the mouse: true when the menu dropped down
    // (it is closed again with Escape, as a user closes it); false when nothing dropped down.
    bool dropsDown(QMenu *menu)
    {
        QMenuBar *bar = window->menuBar();
        const QRect title = bar->actionGeometry(menu->menuAction());
        if (title.isEmpty())
            return false;
        QTest::mouseClick(bar, Qt::LeftButton, {}, title.center());
        if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 3000))
            return false;
        QTest::keyClick(menu, Qt::Key_Escape);
        return QTest::qWaitFor([menu] { return !menu->isVisible(); }, 3000);
    }

    // Every menu of the menu bar, opened with the mouse twice over with this tab in front,
    // drops down; only a menu with nothing in it (the Edit menu of the Schema View) stays up.
    void everyMenuDropsDown(const QString &where)
    {
        for (int round = 0; round < 2; ++round) {
            for (QAction *title : window->menuBar()->actions()) {
                QMenu *menu = title->menu();
                if (!menu || !title->isVisible())
                    continue;
                const QString name = where + QStringLiteral(": ") + title->text().remove(QLatin1Char('&'));
                const bool shown = dropsDown(menu);
                if (!shown && menu->isEmpty()) {
                    // Nothing to drop down: the menu bar is left as the user would leave it.
                    QTest::keyClick(window->menuBar(), Qt::Key_Escape);
                    continue;
                }
                QVERIFY2(shown, qPrintable(name));
            }
        }
    }

    // Opens Reports > All Objects > Created > Today; true when its tab came to the front.
    bool openReport()
    {
        const auto named = [](QMenu *menu, const QString &text) -> QAction * {
            Q_EMIT menu->aboutToShow();
            QAction *a = actionNamed(menu, text);
            return a;
        };
        QAction *all = named(window->menu(QStringLiteral("Reports")), QStringLiteral("All Objects"));
        QAction *created = all && all->menu() ? named(all->menu(), QStringLiteral("Created")) : nullptr;
        QAction *today = created && created->menu() ? named(created->menu(), QStringLiteral("Today")) : nullptr;
        if (!today)
            return false;
        QTabWidget *inner = view->tabFolder();
        const int before = inner->count();
        today->trigger();
        return QTest::qWaitFor([&] { return inner->count() == before + 1; }, 20000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        test::SlapdFixture::Options options;
        options.data = data();
        options.onlineData.clear();
        QVERIFY2(bed.startInOwnHome(&error, options), qPrintable(error));
        singletons::ReadWriteFileSingleton::preferences().confirmDelete = false;
        search::ui::registerSearchCommands();
        browser::ui::registerBrowserCommands();
        window = &bed.mainWindow();
        view = bed.openTab(bed.definition(QStringLiteral("Results"), test::DirectoryTestBed::Bind::Administrator));
        QVERIFY(view);
        check = bed.administratorSession();
    }
    void cleanupTestCase() { bed.finish(); }

    // The Edit menu holds the result tree's commands: Copy DN copies the result's selection,
    // Delete deletes it on the server; the Table View's selection stays untouched.
    void editMenuActsOnTheResultTree()
    {
        selectBaseInTableView();
        SearchResultTab *tab = search();
        QVERIFY(tab);
        const QString dn = QStringLiteral("cn=del,") + people;
        select(tab, dn);
        QMenu *edit = editMenu();
        QAction *copyDn = EntryTreeMenu::item(edit, QStringLiteral("Copy DN"));
        QVERIFY(copyDn && copyDn->isEnabled());
        copyDn->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), dn);

        edit = editMenu();
        QAction *remove = EntryTreeMenu::item(edit, QStringLiteral("Delete"));
        QVERIFY(remove && remove->isEnabled());
        remove->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!exists(dn), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!tab->findDn(dn).isValid(), 20000);
        QVERIFY(exists(base));
        QVERIFY(exists(QStringLiteral("cn=keep,") + people));
    }

    // Rename from the Edit menu edits the result tree's item in place and renames the entry.
    void editMenuRenamesInTheResultTree()
    {
        SearchResultTab *tab = search();
        QVERIFY(tab);
        const QString oldDn = QStringLiteral("cn=ren,") + people;
        const QString newDn = QStringLiteral("cn=renamed,") + people;
        select(tab, oldDn);
        QAction *rename = EntryTreeMenu::item(editMenu(), QStringLiteral("Rename"));
        QVERIFY(rename && rename->isEnabled());
        rename->trigger();
        QLineEdit *editor = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((editor = tab->tree()->viewport()->findChild<QLineEdit *>()), 5000);
        QCOMPARE(editor->text(), oldDn);
        editor->setText(newDn);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(exists(newDn) && !exists(oldDn), 20000);
    }

    // The window's own entry commands (tool bar, keys) follow the inner tab in front too.
    void windowCommandsFollowTheTabInFront()
    {
        selectBaseInTableView();
        SearchResultTab *tab = search();
        QVERIFY(tab);
        const QString dn = QStringLiteral("cn=del2,") + people;
        select(tab, dn);
        QGuiApplication::clipboard()->clear();
        trigger("copyDnAction");
        QCOMPARE(QGuiApplication::clipboard()->text(), dn);
        trigger("deleteTreeOperationAction");
        QTRY_VERIFY_WITH_TIMEOUT(!exists(dn), 20000);
        QVERIFY(exists(base));

        // The Table View in front again: its tree's selection.
        selectBaseInTableView();
        trigger("copyDnAction");
        QCOMPARE(QGuiApplication::clipboard()->text(), base);
    }

    // Every menu drops down in every kind of tab, twice over: the connection's Table View, the
    // SQL pane, a report, a search result, the Welcome tab. An empty Edit menu (the Schema
    // View's) left with Escape, or one opened with a report in front, keeps no menu from
    // dropping down afterwards.
    void everyMenuDropsDownInEveryTab()
    {
        // Wide enough for every title of the menu bar.
        window->resize(1600, 900);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTabWidget *inner = view->tabFolder();
        selectBaseInTableView();
        everyMenuDropsDown(QStringLiteral("Table View"));
        if (QTest::currentTestFailed())
            return;

        // The Schema View's Edit menu is empty: nothing drops down; Escape; then in the Table
        // View with an entry selected the menus drop down again.
        for (int i = 0; i < inner->count(); ++i)
            if (inner->tabText(i) == browser::ui::OmbrelBrowserView::schemaViewCaption)
                inner->setCurrentIndex(i);
        QCOMPARE(inner->tabText(inner->currentIndex()), browser::ui::OmbrelBrowserView::schemaViewCaption);
        everyMenuDropsDown(QStringLiteral("Schema View"));
        if (QTest::currentTestFailed())
            return;
        selectBaseInTableView();
        QVERIFY2(dropsDown(window->menu(QStringLiteral("Edit"))), "Edit after the Schema View");
        everyMenuDropsDown(QStringLiteral("Table View after the Schema View"));
        if (QTest::currentTestFailed())
            return;

        window->action(QStringLiteral("sqlAction"))->trigger();
        QTRY_COMPARE(inner->tabText(inner->currentIndex()), browser::ui::OmbrelBrowserView::sqlCaption);
        everyMenuDropsDown(QStringLiteral("SQL pane"));
        if (QTest::currentTestFailed())
            return;

        QVERIFY(openReport());
        everyMenuDropsDown(QStringLiteral("report"));
        if (QTest::currentTestFailed())
            return;

        QVERIFY(search());
        everyMenuDropsDown(QStringLiteral("search result"));
        if (QTest::currentTestFailed())
            return;

        window->action(QStringLiteral("welcomeAction"))->trigger();
        QTRY_VERIFY(inner->tabText(inner->currentIndex()).contains(QLatin1String("Welcome")));
        everyMenuDropsDown(QStringLiteral("Welcome"));
        if (QTest::currentTestFailed())
            return;
        delete inner->currentWidget();
        selectBaseInTableView();
    }

    // With a report in front the Edit menu holds the report row menu's commands, as its
    // context menu does, opened from the menu bar with the mouse; its Copy DN copies the row
    // clicked in the report.
    void editMenuHoldsTheReportsRowCommands()
    {
        window->resize(1600, 900);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        selectBaseInTableView();
        QVERIFY(openReport());
        QTabWidget *inner = view->tabFolder();
        // The tab shows an empty table until the read is done, then the table of its rows.
        const auto filled = [inner]() -> browser::ui::ReportTable * {
            auto *table = inner->currentWidget()->findChild<browser::ui::ReportTable *>();
            return table && table->tableView()->model()->rowCount() > 0 ? table : nullptr;
        };
        QTRY_VERIFY_WITH_TIMEOUT(filled(), 20000);
        browser::ui::ReportTable *report = filled();
        QTableView *rows = report->tableView();
        const auto first = report->rowAtViewRow(0);
        QVERIFY2(first, qPrintable(QString::number(rows->model()->rowCount())));
        const QString dn = first->getDn();
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualRect(rows->model()->index(0, 1)).center());

        QMenu *edit = window->menu(QStringLiteral("Edit"));
        QMenuBar *bar = window->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(edit->menuAction()).center());
        QTRY_VERIFY_WITH_TIMEOUT(edit->isVisible(), 3000);
        QStringList shown, own;
        for (QAction *a : edit->actions())
            shown << a->text();
        for (QAction *a : report->rowMenu()->menu()->actions())
            own << a->text();
        QCOMPARE(shown, own);
        QAction *copyDn = actionNamed(edit, QStringLiteral("Copy DN"));
        QVERIFY(copyDn && copyDn->isEnabled());
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(edit, Qt::LeftButton, {}, edit->actionGeometry(copyDn).center());
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), dn);
        QTRY_VERIFY(!edit->isVisible());
        delete inner->currentWidget();
        selectBaseInTableView();
    }

    // The connection tab's pane toggles say what a press does next, pressed as a user presses
    // them, also after a report tab has refilled the tool bar, there and in the Table View.
    void paneTogglesFollowThePanesAfterAReport()
    {
        shell::ui::BrowserTabFrame *frame = window->currentFrame();
        QVERIFY(frame);
        QToolBar *bar = view->toolBar8();
        const auto item = [bar](const char *name) -> QAction * {
            for (QAction *a : bar->actions())
                if (a->objectName() == QLatin1String(name))
                    return a;
            return nullptr;
        };
        const auto pressAndRead = [&](const char *name) {
            QAction *action = item(name);
            if (!action || !bar->widgetForAction(action))
                return QStringLiteral("no %1 in the tool bar").arg(QLatin1String(name));
            QTest::mouseClick(bar->widgetForAction(action), Qt::LeftButton);
            // The item in the bar now, and any other of that name: all say the same.
            QStringList tips{item(name)->toolTip()};
            for (QAction *a : frame->findChildren<QAction *>(QString::fromLatin1(name)))
                if (!tips.contains(a->toolTip()))
                    tips << a->toolTip();
            return tips.join(QLatin1Char('|'));
        };
        const auto walk = [&] {
            return QStringList{pressAndRead("showHideConsoleToolItem"), pressAndRead("showHideConsoleToolItem"),
                               pressAndRead("showHideConnectionsToolItem"),
                               pressAndRead("showHideConnectionsToolItem")};
        };
        // The console toggle's own press names the connection after its tip.
        const QString name = view->browser()->connectionName();
        const QStringList expected{"Hide log window " + name, "Show log window " + name, "Hide Connections List",
                                   "Show Connections List"};
        selectBaseInTableView();
        QCOMPARE(walk(), expected);
        QVERIFY(openReport());
        QCOMPARE(walk(), expected);
        selectBaseInTableView();
        QCOMPARE(walk(), expected);
    }

    // Entries chosen with the mouse in the Table View's tree and in a result tree are places of
    // the navigation history: Back and Forward, pressed in the tool bar, return to them.
    void backAndForwardReturnToChosenEntries()
    {
        window->resize(1600, 900);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const auto clickEntry = [](QTreeView *tree, const QModelIndex &item) {
            tree->scrollTo(item);
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(item).center());
        };
        const auto press = [this](const char *name) {
            QToolBar *bar = window->coolBar(QStringLiteral("2"));
            QAction *action = window->action(QString::fromLatin1(name));
            QWidget *button = bar ? bar->widgetForAction(action) : nullptr;
            if (!button || !action->isEnabled())
                return false;
            // The button's own part, left of its menu arrow.
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
            return true;
        };
        const auto current = [] {
            return shell::OmbrelMainApp::currentHistory() ? shell::OmbrelMainApp::currentHistory()->text : QString();
        };

        view->tabFolder()->setCurrentIndex(0);
        QTreeView *tree = view->entryTree();
        const QModelIndex baseItem = tree->model()->index(0, 0);
        // Left selected by the tests before: a click on it would change nothing.
        tree->selectionModel()->clearCurrentIndex();
        clickEntry(tree, baseItem);
        QCOMPARE(current(), QStringLiteral("Entry: ") + baseItem.data().toString());

        SearchResultTab *tab = search();
        QVERIFY(tab);
        // Two entries of the result: the first chosen, then the other.
        const QModelIndex keep = tab->findDn(QStringLiteral("cn=keep,") + people);
        QVERIFY(keep.isValid());
        QModelIndex root;
        for (int i = 0; i < tab->tree()->model()->rowCount(keep.parent()) && !root.isValid(); ++i)
            if (const QModelIndex other = tab->tree()->model()->index(i, 0, keep.parent()); other != keep)
                root = other;
        QVERIFY(root.isValid());
        clickEntry(tab->tree(), root);
        QCOMPARE(current(), QStringLiteral("Entry: ") + root.data().toString());
        clickEntry(tab->tree(), keep);
        QCOMPARE(current(), QStringLiteral("Entry: ") + keep.data().toString());

        // Back: the result entry before, in the result tab; then the result tab's place; then
        // the entry of the Table View, with the Table View in front.
        QVERIFY(press("backwardAction"));
        QCOMPARE(current(), QStringLiteral("Entry: ") + root.data().toString());
        QCOMPARE(tab->tree()->currentIndex(), root);
        QVERIFY(press("backwardAction"));
        QVERIFY2(current().startsWith(QLatin1String("Tab: ")), qPrintable(current()));
        QVERIFY(press("backwardAction"));
        QCOMPARE(current(), QStringLiteral("Entry: ") + baseItem.data().toString());
        QCOMPARE(view->tabFolder()->currentIndex(), 0);
        QCOMPARE(tree->currentIndex(), baseItem);

        // Forward returns over the same places.
        QVERIFY(press("forwardAction"));
        QVERIFY2(current().startsWith(QLatin1String("Tab: ")), qPrintable(current()));
        QVERIFY(press("forwardAction"));
        QCOMPARE(current(), QStringLiteral("Entry: ") + root.data().toString());
        QCOMPARE(view->tabFolder()->currentWidget(), tab);
        QVERIFY(press("forwardAction"));
        QCOMPARE(current(), QStringLiteral("Entry: ") + keep.data().toString());
        QCOMPARE(tab->tree()->currentIndex(), keep);
    }
};

QTEST_MAIN(tst_EditMenuOnResultTab)
#include "tst_EditMenuOnResultTab.moc"

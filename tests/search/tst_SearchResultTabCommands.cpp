// test-labels: gui ldap
// A search-result tab of a connection tab over slapd: its tree carries the entry tree's menu
// (with the differences of a search's root), its attribute table is the tab's editable table
// with its menu; a rename, a value edit and a delete made there reach the directory. Also the
// "n Items" of the status bar follows the inner tab in front, and the result tree shows whole
// DNs.
#include "ScriptedInteraction.h"
#include "SettingsHome.h"
#include "DirectoryTestBed.h"

#include "browser/OmbrelBrowser.h"
#include "browser/ui/AttributeTable.h"
#include "browser/ui/BrowserCommands.h"
#include "browser/ui/EntryTreeMenu.h"
#include "browser/ui/EntryTreeModel.h"
#include "browser/ui/OmbrelBrowserView.h"
#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "ldap/LDAPConnection.h"
#include "browser/LevelReader.h"
#include "ldap/LDAPDN.h"
#include "ldap/LDAPEntry.h"
#include "ldap/LDAPException.h"
#include "progressmonitor/ui/EntryOperationWindow.h"
#include "search/ui/SearchCommands.h"
#include "search/ui/SearchResultTab.h"
#include "shell/OmbrelMainApp.h"
#include "shell/ui/BrowserTabFrame.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/ui/ColumnFit.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTreeView>
#include <QtTest>

using namespace ombrel;
using browser::ui::EntryTreeMenu;
using browser::ui::OmbrelBrowserView;
using search::ui::SearchResults;
using search::ui::SearchResultTab;
using shell::OmbrelMainApp;
using shell::ui::OmbrelMainAppWindow;
using singletons::ReadWriteFileSingleton;

namespace {

const QString base = test::SlapdFixture::baseDn();

QByteArray data()
{
    using test::SlapdFixture;
    return SlapdFixture::baseEntry() + SlapdFixture::organizationalUnits({"People"})
           + SlapdFixture::people({"ren", "edit", "del", "keep"}, "old")
           + "dn: cn=Newbie\\, Tester,ou=People,dc=example,dc=com\nobjectClass: inetOrgPerson\ncn: Newbie, Tester\n"
             "sn: Tester\n\n";
}

} // namespace

class tst_SearchResultTabCommands : public QObject
{
    Q_OBJECT

    test::DirectoryTestBed bed;
    std::shared_ptr<ldap::LDAPConnection> check;
    OmbrelMainAppWindow *window = nullptr;
    std::shared_ptr<browser::OmbrelBrowser> browser;
    OmbrelBrowserView *view = nullptr;

    bool exists(const QString &dn) { return test::entryExists(*check, dn); }

    QString snOf(const QString &dn)
    {
        const ldap::LDAPEntry entry = check->read(dn, {QStringLiteral("sn")});
        const auto values = entry.getAttribute(QStringLiteral("sn"));
        return values && !values->getStringValueArray().isEmpty() ? values->getStringValueArray().first() : QString();
    }

    // A finished result tab of the person entries below ou=People.
    SearchResultTab *search()
    {
        search::SearchRun::Request request;
        request.base = QStringLiteral("ou=People,") + base;
        request.scope = 2;
        request.filter = QStringLiteral("(objectClass=inetOrgPerson)");
        request.attributes = {QStringLiteral("*")};
        SearchResultTab *tab = SearchResults::open(browser, QStringLiteral("Search Results"), request);
        if (!tab)
            return nullptr;
        QSignalSpy done(tab, &SearchResultTab::finished);
        if (!tab->isFinished() && !done.wait(20000))
            return nullptr;
        return tab;
    }

    static QMenu *treeMenu(SearchResultTab *tab)
    {
        // The menu is built when first asked for, as a right-click on the current item does.
        Q_EMIT tab->tree()->customContextMenuRequested(tab->tree()->visualRect(tab->tree()->currentIndex()).center());
        QMenu *menu = tab->tree()->findChild<QMenu *>(QStringLiteral("entryTreeMenu"));
        if (menu) {
            menu->hide();
            Q_EMIT menu->aboutToShow();
        }
        return menu;
    }

    static void select(SearchResultTab *tab, const QString &dn)
    {
        const QModelIndex item = tab->findDn(dn);
        QVERIFY2(item.isValid(), qPrintable(dn));
        tab->tree()->selectionModel()->setCurrentIndex(item, QItemSelectionModel::ClearAndSelect);
    }

    static void choose(SearchResultTab *tab, const QString &caption)
    {
        QMenu *menu = treeMenu(tab);
        QVERIFY(menu);
        QAction *a = EntryTreeMenu::item(menu, caption);
        QVERIFY2(a && a->isEnabled(), qPrintable(caption));
        a->trigger();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        test::SlapdFixture::Options options;
        options.data = data();
        options.onlineData.clear();
        QVERIFY2(bed.startInOwnHome(&error, options), qPrintable(error));
        ReadWriteFileSingleton::preferences().confirmDelete = false;
        search::ui::registerSearchCommands();
        browser::ui::registerBrowserCommands();
        check = bed.administratorSession();

        window = &bed.mainWindow();
        window->resize(1024, 768);
        auto definition = bed.definition(QStringLiteral("Results"));
        definition->setBindDN(test::SlapdFixture::rootDn());
        view = bed.openTab(definition, bed.administratorSession());
        QVERIFY(view);
        browser = bed.browser();
        QTRY_VERIFY_WITH_TIMEOUT(window->rightLabel()->text().endsWith(QStringLiteral("Items")), 20000);
    }

    void cleanup()
    {
        QTRY_VERIFY_WITH_TIMEOUT(
            [this] {
                for (auto *w : window->findChildren<progressmonitor::EntryOperationWindow *>())
                    if (w->isVisible())
                        return false;
                return true;
            }(),
            30000);
        SearchResults::closeAll();
    }

    void cleanupTestCase() { bed.finish(); }

    // The tree carries the entry tree's own menu; on the search's root the entry commands are
    // off, Refresh too, while Export stays usable; on an entry they are on.
    void resultTreeMenu()
    {
        SearchResultTab *tab = search();
        QVERIFY(tab);
        tab->tree()->selectionModel()->setCurrentIndex(tab->rootItem(), QItemSelectionModel::ClearAndSelect);
        QMenu *menu = treeMenu(tab);
        QVERIFY(menu);
        for (const char *caption : {"New Entry", "Searc&h", "Export", "Import", "Rename", "Delete", "Prop&erties"})
            QVERIFY2(EntryTreeMenu::item(menu, QLatin1String(caption)), caption);
        for (const char *off : {"Rename", "Delete", "Cut", "&Copy", "Copy DN", "Refresh", "Prop&erties"})
            QVERIFY2(!EntryTreeMenu::item(menu, QLatin1String(off))->isEnabled(), off);
        QVERIFY(EntryTreeMenu::item(menu, QStringLiteral("Export"))->isEnabled());

        select(tab, QStringLiteral("cn=keep,ou=People,") + base);
        Q_EMIT menu->aboutToShow();
        for (const char *on : {"Rename", "Delete", "Copy DN", "Refresh", "Prop&erties"})
            QVERIFY2(EntryTreeMenu::item(menu, QLatin1String(on))->isEnabled(), on);
        // The table has its own menu (the tab's table menu), not the default one.
        QCOMPARE(tab->table()->contextMenuPolicy(), Qt::CustomContextMenu);
    }

    // Rename in place over the whole DN the item shows: the entry is renamed on the server and
    // the item shows the new DN.
    void renameFromResultTree()
    {
        SearchResultTab *tab = search();
        QVERIFY(tab);
        const QString oldDn = QStringLiteral("cn=ren,ou=People,") + base;
        const QString newDn = QStringLiteral("cn=renamed,ou=People,") + base;
        select(tab, oldDn);
        choose(tab, QStringLiteral("Rename"));
        QLineEdit *editor = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((editor = tab->tree()->viewport()->findChild<QLineEdit *>()), 5000);
        QCOMPARE(editor->text(), oldDn);
        editor->setText(newDn);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(exists(newDn) && !exists(oldDn), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(tab->findDn(newDn).isValid(), 20000);
        QCOMPARE(tab->model()->text(tab->findDn(newDn)), newDn);
    }

    // A DN with an escaped comma reads in the result tree as the entry tree shows its RDN,
    // escapes undone; Rename starts from the DN as it is written, and the new DN shows the
    // same way.
    void escapedDnReadsAsTheTreeShowsIt()
    {
        SearchResultTab *tab = search();
        QVERIFY(tab);
        // The DN as the server spells it ("\\," or "\\2C").
        QString dn;
        for (const auto &entry : tab->outcome().entries)
            if (ldap::LDAPDN::sameDn(entry.dn, QStringLiteral("cn=Newbie\\, Tester,ou=People,") + base))
                dn = entry.dn;
        QVERIFY(!dn.isEmpty());
        const QModelIndex item = tab->findDn(dn);
        QVERIFY(item.isValid());
        const QString shown = QStringLiteral("cn=Newbie, Tester,ou=People,") + base;
        QCOMPARE(tab->model()->text(item), shown);
        QVERIFY(shown.startsWith(browser::LevelReader::displayName(tab->model()->itemData(item, "childDn").toString())));

        select(tab, dn);
        choose(tab, QStringLiteral("Rename"));
        QLineEdit *editor = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((editor = tab->tree()->viewport()->findChild<QLineEdit *>()), 5000);
        QVERIFY2(ldap::LDAPDN::sameDn(editor->text(), dn) && editor->text().contains(QLatin1Char('\\')),
                 qPrintable(editor->text()));
        const QString newDn = QStringLiteral("cn=Newbie\\2C Renamed,ou=People,") + base;
        editor->setText(newDn);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(exists(newDn) && !exists(dn), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(tab->findDn(newDn).isValid(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(tab->model()->text(tab->findDn(newDn)),
                                  QStringLiteral("cn=Newbie, Renamed,ou=People,") + base, 20000);
    }

    // A Value cell of the result's table edited and committed: the server holds the new value.
    void editValueFromResultTable()
    {
        SearchResultTab *tab = search();
        QVERIFY(tab);
        const QString dn = QStringLiteral("cn=edit,ou=People,") + base;
        QSignalSpy shown(tab, &SearchResultTab::entryShown);
        select(tab, dn);
        QVERIFY(shown.wait(20000));
        QCOMPARE(tab->table()->entryDn(), dn);
        browser::ui::AttributeTableView *table = tab->table();
        int row = -1;
        for (int r = 0; r < table->model()->rowCount(); ++r)
            if (table->rowAt(r).getAttribute() == QLatin1String("sn"))
                row = r;
        QVERIFY(row >= 0);
        const QModelIndex value = table->model()->index(row, 1);
        table->setCurrentIndex(value);
        table->edit(value);
        QLineEdit *editor = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((editor = table->viewport()->findChild<QLineEdit *>()), 5000);
        editor->setText(QStringLiteral("new"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(snOf(dn), QStringLiteral("new"), 20000);
    }

    // Delete from the result tree removes the entry from the server and its item from the tree;
    // the status bar's "n Items" of the tab counts the items left.
    void deleteFromResultTree()
    {
        SearchResultTab *tab = search();
        QVERIFY(tab);
        const int found = tab->model()->rowCount(tab->rootItem());
        const QString dn = QStringLiteral("cn=del,ou=People,") + base;
        select(tab, dn);
        QCOMPARE(window->rightLabel()->text(), SearchResultTab::countText(found, false));
        choose(tab, QStringLiteral("Delete"));
        QTRY_VERIFY_WITH_TIMEOUT(!exists(dn), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!tab->findDn(dn).isValid(), 20000);
        QVERIFY(exists(QStringLiteral("cn=keep,ou=People,") + base));
        QCOMPARE(tab->model()->rowCount(tab->rootItem()), found - 1);
        QCOMPARE(window->rightLabel()->text(), SearchResultTab::countText(found - 1, false));
    }

    // "n Items" says the count of the inner tab in front: the result's, then the Table View's
    // again when it comes back to the front.
    void itemsFollowTabInFront()
    {
        QTabWidget *folder = view->tabFolder();
        folder->setCurrentIndex(0);
        const QString tableViewItems = window->rightLabel()->text();
        QVERIFY(tableViewItems.endsWith(QStringLiteral("Items")));
        SearchResultTab *tab = search();
        QVERIFY(tab);
        QCOMPARE(folder->currentWidget(), tab);
        const QString resultItems = SearchResultTab::countText(int(tab->outcome().entries.size()), false);
        QTRY_COMPARE_WITH_TIMEOUT(window->rightLabel()->text(), resultItems, 5000);
        folder->setCurrentIndex(0);
        QCOMPARE(window->rightLabel()->text(), tableViewItems);
        folder->setCurrentWidget(tab);
        QCOMPARE(window->rightLabel()->text(), resultItems);
    }

    // The result tree shows whole DNs: its column is as wide as the longest DN.
    void treeShowsWholeDns()
    {
        SearchResultTab *tab = search();
        QVERIFY(tab);
        tab->tree()->expandAll();
        const QString longest = QStringLiteral("cn=keep,ou=People,") + base;
        const int textWidth = tab->tree()->fontMetrics().horizontalAdvance(longest);
        QTRY_VERIFY_WITH_TIMEOUT(tab->tree()->header()->sectionSize(0) >= textWidth, 5000);
        QVERIFY(util::ui::ColumnFit::of(tab->tree()));
        // Where the tab has the room, the tree pane shows the column whole, without scrolling.
        QWidget *window = tab->window();
        window->resize(3 * tab->tree()->header()->sectionSize(0), window->height());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        SearchResultTab *again = search();
        QVERIFY(again);
        QVERIFY(again->isVisible());
        // The second tab's entries, and so the fit of its column to them, arrive after the
        // tab is shown: both conditions are waited for together, since the viewport is wider
        // than the column before the fit too.
        QTRY_VERIFY2_WITH_TIMEOUT(again->tree()->header()->sectionSize(0) >= textWidth
                                      && again->tree()->viewport()->width() >= again->tree()->header()->sectionSize(0),
                                  qPrintable(QStringLiteral("viewport %1, column %2, text %3")
                                                 .arg(again->tree()->viewport()->width())
                                                 .arg(again->tree()->header()->sectionSize(0))
                                                 .arg(textWidth)),
                                  5000);
    }
};

QTEST_MAIN(tst_SearchResultTabCommands)
#include "tst_SearchResultTabCommands.moc"

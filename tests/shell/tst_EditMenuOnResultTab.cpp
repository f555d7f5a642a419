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
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPException.h"
#include "search/SearchRun.h"
#include "search/ui/SearchCommands.h"
#include "search/ui/SearchResultTab.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTabWidget>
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
};

QTEST_MAIN(tst_EditMenuOnResultTab)
#include "tst_EditMenuOnResultTab.moc"

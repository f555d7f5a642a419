// test-labels: gui ldap
// The attribute table's tool bars on a tab against a real slapd: the row modes (one checked,
// stored, filters that replace each other), the add menu's entry items and their enablement,
// the view menu's chooser item and Refresh reading a level anew.
#include "KeyStoreHome.h"
#include "ScriptedInteraction.h"
#include "DirectoryTestBed.h"

#include "browser/OmbrelAttribute.h"
#include "browser/OmbrelBrowser.h"
#include "browser/ui/AttributeTable.h"
#include "browser/ui/BrowserCommandHooks.h"
#include "browser/ui/EntryTreeModel.h"
#include "browser/ui/OmbrelBrowserView.h"
#include "connection/ConnectionDO.h"
#include "ldap/LDAPAttribute.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPEntry.h"
#include "shell/OmbrelMainApp.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

using namespace ombrel;
using browser::OmbrelAttribute;
using browser::OmbrelBrowser;
using browser::ui::OmbrelBrowserView;
using singletons::ReadWriteFileSingleton;
using test::SlapdFixture;

namespace {

// Compares the whole text, case included, and returns the first match or a null pointer. The
// callers trigger the result directly, so the texts they pass must equal the menu's own.
QAction *actionNamed(QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions()) {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}

// Relies on the three row modes being the first three actions of the view menu. Returning a list
// instead of one text lets a comparison also catch no mode or two modes being checked.
QStringList checkedRowModes(QMenu *viewMenu)
{
    QStringList checked;
    for (int i = 0; i < 3; ++i) {
        if (viewMenu->actions().at(i)->isChecked())
            checked << viewMenu->actions().at(i)->text();
    }
    return checked;
}

} // namespace

class tst_TableToolBar : public QObject
{
    Q_OBJECT

    test::DirectoryTestBed bed;

    std::shared_ptr<OmbrelBrowser> open(const QString &name)
    {
        return bed.administratorBrowser(bed.administratorDefinition(name, QStringLiteral("1000")));
    }

    // The tab with its tree read: the base item current and expanded.
    static QModelIndex waitForBase(OmbrelBrowserView &view)
    {
        // The tree is laid anew once the tab starts: ask for the base item each time.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(view.entryModel()->rowCount(view.entryModel()->index(0, 0)) >= 3, 10000); }();
        // QTRY_VERIFY returns from its function without a value, which a function returning an
        // index cannot contain, hence the lambda. After a timeout the failure is recorded but
        // control still arrives here. The index is fetched after the wait because one taken
        // earlier could belong to the tree that was replaced.
        return view.entryModel()->index(0, 0);
    }

    // Looks at direct children that the model already holds, so the parent must have been read
    // first. An invalid index means no such child, which refreshReadsAgain uses to prove absence.
    static QModelIndex childNamed(OmbrelBrowserView &view, const QModelIndex &parent, const QString &text)
    {
        for (int r = 0; r < view.entryModel()->rowCount(parent); ++r) {
            const QModelIndex child = view.entryModel()->index(r, 0, parent);
            if (view.entryModel()->text(child) == text)
                return child;
        }
        return {};
    }

    static QStringList shownNames(OmbrelBrowserView &view)
    {
        QStringList names;
        for (const OmbrelAttribute &row : view.attributeTable()->rowsModel()->rows())
            names << row.getAttribute() + QLatin1Char('=') +
                         (row.getValue().value_or(QString()).isEmpty() ? QStringLiteral("<none>") : *row.getValue());
        return names;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        // A failure here makes Qt Test skip the test functions, so none of them runs without its
        // server.
        QVERIFY2(bed.startInKeyStoreHome(&error), qPrintable(error));
    }
    // Runs after every test function and every data row, failed ones included. The hooks must be
    // emptied because addMenuNeedsAnEntry installs lambdas that refer to its local variables,
    // which are gone by now.
    void cleanup()
    {
        shell::OmbrelMainApp::reset();
        OmbrelBrowserView::resetToolBarMemory();
        browser::ui::browserCommandHooks() = {};
        bed.interaction().clear();
    }
    void cleanupTestCase() { bed.finish(); }

    // Each row mode, from each starting mode, leaves exactly its item checked and only its
    // setting set, also when its item was checked already.
    void rowModes_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("chosen");
        // The order matches the menu positions and the filters array in rowModes, so one number
        // serves as index into all of them. Start 0 and chosen 1 give the row "all to required".
        const char *names[] = {"all", "required", "with values"};
        for (int start = 0; start < 3; ++start) {
            for (int chosen = 0; chosen < 3; ++chosen)
                QTest::addRow("%s to %s", names[start], names[chosen]) << start << chosen;
        }
    }
    void rowModes()
    {
        QFETCH(int, start);
        QFETCH(int, chosen);
        // A reference to the shared settings, so the checks below see what the view stores. They
        // are set before the view is built, because its menu takes the initial check mark from
        // them.
        auto &p = ReadWriteFileSingleton::preferences();
        p.showAllAttributes = start == 0;
        p.showRequiredAttributes = start == 1;
        p.showAttributesWithValues = start == 2;
        OmbrelBrowserView view(open(QStringLiteral("Modes")));
        QMenu *menu = view.viewMenu();
        QCOMPARE(checkedRowModes(menu), QStringList{menu->actions().at(start)->text()});
        // Triggering a checkable action that is already checked would normally uncheck it. The
        // rows with start equal to chosen prove that the mode stays on.
        menu->actions().at(chosen)->trigger();
        QCOMPARE(checkedRowModes(menu), QStringList{menu->actions().at(chosen)->text()});
        QCOMPARE((QList<bool>{p.showAllAttributes, p.showRequiredAttributes, p.showAttributesWithValues}),
                 (QList<bool>{chosen == 0, chosen == 1, chosen == 2}));
        const OmbrelBrowserView::RowFilter filters[] = {OmbrelBrowserView::RowFilter::All,
                                                        OmbrelBrowserView::RowFilter::Required,
                                                        OmbrelBrowserView::RowFilter::WithValues};
        QCOMPARE(view.currentFilter(), filters[chosen]);
        // A rebuilt tool bar starts again from the stored mode.
        view.createTabFolderToolBar();
        // Uses the menu pointer obtained before the rebuild, so the menu has to outlive its tool
        // bar being created again.
        QCOMPARE(checkedRowModes(menu), QStringList{menu->actions().at(chosen)->text()});
    }

    // Switching from "required" to "with values" shows the rows with values, required or not;
    // "all" shows the empty optional rows again.
    void filtersReplaceEachOther()
    {
        auto &p = ReadWriteFileSingleton::preferences();
        p.showAllAttributes = true;
        p.showRequiredAttributes = p.showAttributesWithValues = false;
        OmbrelBrowserView view(open(QStringLiteral("Filters")));
        const QModelIndex people = childNamed(view, waitForBase(view), QStringLiteral("ou=People"));
        QVERIFY(people.isValid());
        view.entryTree()->setCurrentIndex(people);
        // The attributes arrive some time after the selection, so the full list is taken once the
        // naming row is there.
        QTRY_VERIFY_WITH_TIMEOUT(shownNames(view).contains(QStringLiteral("ou=People")), 10000);
        const QStringList all = shownNames(view);
        QVERIFY(all.contains(QStringLiteral("description=<none>")));

        QMenu *menu = view.viewMenu();
        menu->actions().at(1)->trigger();  // required
        // Read without waiting: a filter has to act on the loaded rows at once.
        const QStringList required = shownNames(view);
        QVERIFY(required.contains(QStringLiteral("ou=People")));
        QVERIFY(!required.contains(QStringLiteral("description=<none>")));
        // This row has a value but is not required, which makes it the one that tells the two
        // filters apart.
        QVERIFY(!required.contains(QStringLiteral("structuralObjectClass=organizationalUnit")));

        menu->actions().at(2)->trigger();  // with values
        const QStringList withValues = shownNames(view);
        QVERIFY(withValues.contains(QStringLiteral("ou=People")));
        // Had the new filter been applied on top of "required", this row would still be missing.
        QVERIFY(withValues.contains(QStringLiteral("structuralObjectClass=organizationalUnit")));
        QVERIFY(!withValues.contains(QStringLiteral("description=<none>")));
        for (const OmbrelAttribute &row : view.attributeTable()->rowsModel()->rows())
            QVERIFY(row.getValue() && !row.getValue()->isEmpty());

        menu->actions().at(0)->trigger();
        // Compares order as well as content, so filtering must not reorder the rows.
        QCOMPARE(shownNames(view), all);
    }

    // "Add Attribute" and "Add/Remove objectClass" need the tab's current entry and hand its DN
    // to their windows; the new-entry items are always enabled.
    void addMenuNeedsAnEntry()
    {
        QStringList calls;
        auto &hooks = browser::ui::browserCommandHooks();
        hooks.addAttributes = [&calls](OmbrelBrowserView &, const QString &dn) { calls << "add " + dn; };
        hooks.addRemoveObjectClass = [&calls](OmbrelBrowserView &, const QString &dn) { calls << "class " + dn; };
        OmbrelBrowserView view(open(QStringLiteral("Add")));
        QMenu *add = view.addMenu();
        QVERIFY(view.toolBar8()->findChild<QToolButton *>(QStringLiteral("addToolItem"))->menu() == add);

        const auto enabled = [add] {
            // The menu is never opened here, so its signal is sent by hand to let the view update
            // the items before they are read.
            Q_EMIT add->aboutToShow();
            QStringList on;
            for (QAction *a : add->actions()) {
                if (!a->isSeparator() && a->isEnabled())
                    on << a->text();
            }
            return on;
        };
        // Without a current item there is no DN, so the two attribute items must be disabled.
        view.entryTree()->setCurrentIndex({});
        QCOMPARE(view.tableEntryDn(), QString());
        QCOMPARE(enabled(), (QStringList{"New User", "New Group", "New Entry from scratch"}));

        const QModelIndex base = waitForBase(view);
        const QModelIndex people = childNamed(view, base, QStringLiteral("ou=People"));
        view.entryTree()->setCurrentIndex(people);
        // Checked without a wait: the DN has to follow the tree's current item immediately.
        QCOMPARE(view.tableEntryDn(), QStringLiteral("ou=People,dc=example,dc=com"));
        QCOMPARE(enabled(), (QStringList{"Add Attribute", "Add/Remove objectClass", "New User", "New Group",
                                         "New Entry from scratch"}));
        actionNamed(add, QStringLiteral("Add Attribute"))->trigger();
        actionNamed(add, QStringLiteral("Add/Remove objectClass"))->trigger();
        QCOMPARE(calls, (QStringList{"add ou=People,dc=example,dc=com", "class ou=People,dc=example,dc=com"}));

        // The view menu's chooser item runs its hook.
        int chooser = 0;
        // Installed after the view and its menu exist, so the hook must be looked up when the item
        // is triggered.
        hooks.selectOperationalAttributes = [&chooser](OmbrelBrowserView &) { ++chooser; };
        actionNamed(view.viewMenu(), QStringLiteral("Select Operational Attributes to Display"))->trigger();
        QCOMPARE(chooser, 1);
    }

    // Refresh reads the children of the selected, expanded item anew and shows its attributes.
    void refreshReadsAgain()
    {
        OmbrelBrowserView view(open(QStringLiteral("Refresh")));
        const QModelIndex base = waitForBase(view);
        const int before = view.entryModel()->rowCount(base);
        // A leftover entry would spoil both the add and the count expected below.
        QVERIFY(!childNamed(view, base, QStringLiteral("ou=Fresh")).isValid());

        // The entry is added outside the view, which therefore still shows the old children until
        // Refresh runs.
        auto conn = bed.administratorSession();
        conn->add(ldap::LDAPEntry(QStringLiteral("ou=Fresh,dc=example,dc=com"),
                                  {ldap::LDAPAttribute(QStringLiteral("objectClass"), QStringLiteral("organizationalUnit")),
                                   ldap::LDAPAttribute(QStringLiteral("ou"), QStringLiteral("Fresh"))}));

        view.entryTree()->setCurrentIndex(base);
        view.entryTree()->selectionModel()->select(base, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QAction *refresh = view.toolBar8()->findChild<QAction *>(QStringLiteral("refreshToolItem"));
        QVERIFY(refresh);
        refresh->trigger();
        // Asks for the base item on each poll, since reading anew may invalidate the earlier
        // index. With 3 children before, 4 are awaited.
        QTRY_VERIFY_WITH_TIMEOUT(view.entryModel()->rowCount(view.entryModel()->index(0, 0)) == before + 1, 10000);
        QVERIFY(childNamed(view, view.entryModel()->index(0, 0), QStringLiteral("ou=Fresh")).isValid());
        QTRY_VERIFY_WITH_TIMEOUT(shownNames(view).contains(QStringLiteral("dc=example")), 10000);
        // The server is shared by the tests of this class, so the extra entry is taken out again.
        conn->deleteEntry(QStringLiteral("ou=Fresh,dc=example,dc=com"));
    }
};

QTEST_MAIN(tst_TableToolBar)
#include "tst_TableToolBar.moc"

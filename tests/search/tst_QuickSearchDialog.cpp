// test-labels: gui ldap
// The quick search window of a browser tab, opened by the main window's "Search" and "Text
// Search" commands, against a real slapd.
#include "DialogDriver.h"
#include "ScriptedInteraction.h"
#include "SettingsHome.h"
#include "DirectoryTestBed.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "search/ui/FilterBuilder.h"
#include "search/ui/QuickSearchDialog.h"
#include "search/ui/SearchCommands.h"
#include "browser/ui/EntryTreeModel.h"
#include "browser/ui/OmbrelBrowserView.h"
#include "SlapdFixture.h"
#include "search/ui/SearchResultTab.h"
#include "shell/OmbrelMainApp.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>

using namespace ombrel;
using search::ui::FilterBuilder;
using search::ui::QuickSearchDialog;
using search::ui::SearchResults;
using search::ui::SearchResultTab;
using shell::OmbrelMainApp;
using shell::ui::OmbrelMainAppWindow;
using singletons::ReadWriteFileSingleton;

class tst_QuickSearchDialog : public QObject
{
    Q_OBJECT

    test::DirectoryTestBed bed;
    OmbrelMainAppWindow *window = nullptr;
    browser::ui::OmbrelBrowserView *view = nullptr;
    std::shared_ptr<browser::OmbrelBrowser> browser;

    QuickSearchDialog *trigger(const char *action)
    {
        window->action(QString::fromLatin1(action))->trigger();
        return test::shownWindow<QuickSearchDialog>();
    }

    SearchResultTab *currentResult() { return test::DirectoryTestBed::currentResultTab(browser->connectionName()); }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(bed.startInOwnHome(&error), qPrintable(error));
        view = bed.openSearchTab(QStringLiteral("Quick"));
        QVERIFY(view);
        window = &bed.mainWindow();
        browser = bed.browser();
    }

    void cleanupTestCase() { bed.finish(); }

    // The tab opens with its first entry chosen: each case starts with none, unless it chooses one.
    void init()
    {
        view->entryTree()->clearSelection();
        view->entryTree()->setCurrentIndex(QModelIndex());
    }

    void cleanup()
    {
        for (QuickSearchDialog *open : test::shownWindows<QuickSearchDialog>())
            open->close();
        SearchResults::closeAll();
    }

    // "Search\tCtrl+F" opens the Build Filter tab, "Text Search" the Text Filter tab; the
    // window starts from "RootDSE" and "(objectclass=*)"; the empty current DN goes to the
    // front of the search-base history.
    void commandsOpenTheirTab()
    {
        QCOMPARE(window->action("searchAction_1")->text(), QStringLiteral("Search\tCtrl+F"));
        QuickSearchDialog *d = trigger("searchAction_1");
        QVERIFY(d);
        QCOMPARE(d->tabFolder()->currentIndex(), 0);
        QCOMPARE(d->searchBase()->currentText(), QStringLiteral("RootDSE"));
        QCOMPARE(d->textFilter()->toPlainText(), QStringLiteral("(objectclass=*)"));
        QCOMPARE(d->searchButton()->text(), QStringLiteral("   Search   "));
        QCOMPARE(d->cancelButton()->text(), QStringLiteral("  Cancel  "));
        QCOMPARE(d->ldapScope(), 2);
        QCOMPARE(ReadWriteFileSingleton::getSearchBase("Quick"), QStringList{QString("")});
        QPointer<QuickSearchDialog> guard(d);
        QTest::mouseClick(d->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!guard);
        QVERIFY(ReadWriteFileSingleton::getRawFilter("Quick").isEmpty());

        d = trigger("textSearchAction");
        QVERIFY(d);
        QCOMPARE(d->tabFolder()->currentIndex(), 1);
        d->close();
    }

    // With an entry chosen in the tab's tree (and its attributes shown), "Search" and "Text
    // Search" start from that entry, as the tree's own Search does; the entry's DN goes to the
    // front of the search-base history.
    void commandsStartFromTheShownEntry_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("tab");
        QTest::newRow("Search") << "searchAction_1" << 0;
        QTest::newRow("Text Search") << "textSearchAction" << 1;
    }
    void commandsStartFromTheShownEntry()
    {
        QFETCH(QString, action);
        QFETCH(int, tab);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // The commands start from the tab in front: the Table View is brought to the front as
        // a user clicks its tab (the row before left its search's result tab there).
        QTabBar *tabs = view->tabFolder()->tabBar();
        for (int i = 0; i < view->tabFolder()->count(); ++i)
            if (view->tabFolder()->tabText(i) == browser::ui::OmbrelBrowserView::tableViewCaption)
                QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
        QTRY_COMPARE(view->tabFolder()->tabText(view->tabFolder()->currentIndex()),
                     browser::ui::OmbrelBrowserView::tableViewCaption);
        QTreeView *tree = view->entryTree();
        const QModelIndex root = tree->model()->index(0, 0);
        tree->expand(root);
        QTRY_VERIFY(tree->model()->rowCount(root) > 0);
        QModelIndex people;
        for (int r = 0; r < tree->model()->rowCount(root); ++r)
            if (tree->model()->index(r, 0, root).data().toString().startsWith(QLatin1String("ou=People")))
                people = tree->model()->index(r, 0, root);
        QVERIFY(people.isValid());
        tree->scrollTo(people);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(people).center());
        const QString dn = QStringLiteral("ou=People,") + test::SlapdFixture::baseDn();
        QTRY_COMPARE(view->tableEntryDn(), dn);
        QuickSearchDialog *d = trigger(qPrintable(action));
        QVERIFY(d);
        QCOMPARE(d->tabFolder()->currentIndex(), tab);
        QCOMPARE(d->searchBase()->currentText(), dn);
        QCOMPARE(ReadWriteFileSingleton::getSearchBase("Quick").value(0), dn);
        d->textFilter()->setPlainText(QStringLiteral("(uid=user00)"));
        d->tabFolder()->setCurrentIndex(1);
        QTest::mouseClick(d->searchButton(), Qt::LeftButton);
        SearchResultTab *result = currentResult();
        QVERIFY(result);
        QCOMPARE(result->request().base, dn);
    }

    // A typed filter is searched trimmed from "RootDSE" (every naming context) and
    // remembered trimmed; the next window shows it.
    void textFilterSearchesFromRootDse()
    {
        QuickSearchDialog *d = trigger("textSearchAction");
        d->textFilter()->setPlainText(QStringLiteral("   (uid=user0*)  "));
        QTest::mouseClick(d->searchButton(), Qt::LeftButton);
        SearchResultTab *tab = currentResult();
        QVERIFY(tab);
        QCOMPARE(tab->request().base, QStringLiteral("RootDSE"));
        QCOMPARE(tab->request().filter, QStringLiteral("(uid=user0*)"));
        QTRY_VERIFY(tab->isFinished());
        QCOMPARE(tab->model()->text(tab->rootItem()), QStringLiteral("Search Results (9)"));
        QCOMPARE(tab->statusLabel()->text(), QStringLiteral("9 Items"));
        QCOMPARE(ReadWriteFileSingleton::getTextConnectionFilter("Quick"), QStringLiteral("(uid=user0*)"));
        d = trigger("searchAction_1");
        QCOMPARE(d->textFilter()->toPlainText(), QStringLiteral("(uid=user0*)"));
        d->close();
    }

    // The builder's Save proposes the search base, or "searchFilter.txt" without one; a
    // remembered table whose first line names "Or" opens with it as the first row.
    void builderDifferences()
    {
        ReadWriteFileSingleton::saveConnectionFilter(
            "Quick", "(cn=a)", "Empty\nOr#42#42cn#42#42Equal To#42#42a#42#42add#42sub\n");
        QuickSearchDialog *d = trigger("searchAction_1");
        FilterBuilder *b = d->builder();
        QCOMPARE(b->tableWidget()->rowCount(), 2);
        QVERIFY(!b->table().rows()[1].hasOperator);
        QCOMPARE(b->filter(), QStringLiteral("(cn=a)"));
        QCOMPARE(b->toolBar()->actions().at(2)->text(), QStringLiteral("Open Filter"));

        QStringList proposed;
        QStringList titles;
        FilterBuilder::setFileChooser([&](QWidget *, bool, const QString &, const QString &name, const QString &title) {
            proposed << name;
            titles << title;
            return QString();
        });
        auto guard = qScopeGuard([] { FilterBuilder::setFileChooser({}); });
        b->toolBar()->actions().last()->trigger();
        d->searchBase()->setCurrentText(QString());
        b->toolBar()->actions().last()->trigger();
        b->toolBar()->actions().at(2)->trigger();
        QCOMPARE(proposed, QStringList({"RootDSE", "searchFilter.txt", ""}));
        QCOMPARE(titles, QStringList({"Save", "Save", "   Open File   "}));

        // Restore Defaults brings the subtree scope back.
        d->oneLevelButton()->setChecked(true);
        QTest::mouseClick(d->restoreButton(), Qt::LeftButton);
        QCOMPARE(d->ldapScope(), 2);
        d->close();
    }

    // What is typed in the builder's attribute box is what is searched: a typed text that is
    // itself a name of the schema ("cn", in any letter case) is never completed into a longer
    // name ("cNAMERecord" begins with "cn"); a text that only begins a name is completed,
    // in a box wide enough to read the name.
    void typedAttributeIsSearched_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("found");
        QTest::newRow("cn") << "cn" << "(cn=admins*)" << "Search Results (1)";
        // Leaving the box, a name typed in another letter case takes the schema's spelling.
        QTest::newRow("CN") << "CN" << "(cn=admins*)" << "Search Results (1)";
        QTest::newRow("sn") << "sn" << "(sn=admins*)" << "Search Results (0)";
        QTest::newRow("the beginning of a name") << "descr" << "(description=admins*)" << "Search Results (0)";
    }
    void typedAttributeIsSearched()
    {
        QFETCH(QString, typed);
        QFETCH(QString, filter);
        QFETCH(QString, found);
        QuickSearchDialog *d = trigger("searchAction_1");
        QVERIFY(d);
        QVERIFY(QTest::qWaitForWindowExposed(d));
        FilterBuilder *b = d->builder();
        auto *attribute = qobject_cast<QComboBox *>(b->tableWidget()->cellWidget(1, 2));
        auto *value = qobject_cast<QLineEdit *>(b->tableWidget()->cellWidget(1, 6));
        QVERIFY(attribute && attribute->lineEdit() && value);
        attribute->lineEdit()->setFocus();
        attribute->lineEdit()->selectAll();
        QTest::keyClicks(attribute->lineEdit(), typed);
        value->setFocus();
        value->selectAll();
        QTest::keyClicks(value, QStringLiteral("admins"));
        QCOMPARE(b->filter(), filter);
        const QFontMetrics metrics = attribute->lineEdit()->fontMetrics();
        for (const QString &name : {attribute->currentText(), QStringLiteral("cNAMERecord")})
            QVERIFY2(attribute->lineEdit()->width() >= metrics.horizontalAdvance(name),
                     qPrintable(QStringLiteral("%1 px for \"%2\"").arg(attribute->lineEdit()->width()).arg(name)));
        QTest::mouseClick(d->searchButton(), Qt::LeftButton);
        SearchResultTab *tab = currentResult();
        QVERIFY(tab);
        QCOMPARE(tab->request().filter, filter);
        QTRY_VERIFY_WITH_TIMEOUT(tab->isFinished(), 10000);
        QCOMPARE(tab->model()->text(tab->rootItem()), found);
    }
};

QTEST_MAIN(tst_QuickSearchDialog)
#include "tst_QuickSearchDialog.moc"

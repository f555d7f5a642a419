// test-labels: gui ldap
// The search window, its filter builder and the result tabs it opens, driven from the main
// window's Search commands against a real slapd.
#include "DialogDriver.h"
#include "ScriptedInteraction.h"
#include "SettingsHome.h"
#include "DirectoryTestBed.h"
#include "LdapRelay.h"
#include "StoppedProcess.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "ldap/UiThreadGuard.h"
#include "preferences/Preferences.h"
#include "search/ui/FilterBuilder.h"
#include "search/ui/SearchCommands.h"
#include "search/ui/SearchDialog.h"
#include "search/ui/SearchResultTab.h"
#include "browser/ui/AttributeTable.h"
#include "browser/ui/EntryTreeModel.h"
#include "browser/ui/OmbrelBrowserView.h"
#include "shell/OmbrelMainApp.h"
#include "shell/ui/BrowserTabFrame.h"
#include "shell/ui/CommandRegistry.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>

#include <functional>
#include <memory>
#include <optional>

using namespace ombrel;
using search::ui::FilterBuilder;
using search::ui::SearchDialog;
using search::ui::SearchResults;
using search::ui::SearchResultTab;
using shell::OmbrelMainApp;
using shell::ui::OmbrelMainAppWindow;
using singletons::ReadWriteFileSingleton;

namespace {

SearchDialog *openDialog()
{
    return test::shownWindow<SearchDialog>();
}

QComboBox *comboAt(QTableWidget *table, int row, int column)
{
    return qobject_cast<QComboBox *>(table->cellWidget(row, column));
}

} // namespace

class tst_SearchDialog : public QObject
{
    Q_OBJECT

    test::DirectoryTestBed bed;
    test::SlapdFixture &slapd = bed.slapd();
    std::shared_ptr<test::ScriptedInteraction> interaction;
    OmbrelMainAppWindow *window = nullptr;
    std::shared_ptr<browser::OmbrelBrowser> browser;
    QTemporaryDir files;

    // How many entries ldapsearch finds for the filter (the server's own answer).
    int serverCount(const QString &filter, const QString &scope = QStringLiteral("sub"))
    {
        const auto r = slapd.ldapsearch({"-LLL", "-s", scope, "-b", slapd.baseDn(), filter, "1.1"});
        return QString::fromUtf8(r.out).count(QStringLiteral("dn:"));
    }

    SearchDialog *trigger(const char *action)
    {
        window->action(QString::fromLatin1(action))->trigger();
        SearchDialog *d = openDialog();
        return d;
    }

    SearchResultTab *currentResult() { return test::DirectoryTestBed::currentResultTab(browser->connectionName()); }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(bed.startInOwnHome(&error), qPrintable(error));
        interaction = bed.sharedInteraction();
        QVERIFY(bed.openSearchTab(QStringLiteral("People")));
        window = &bed.mainWindow();
        browser = bed.browser();
        // The tab's entry tree reads its first level in the background and reports its count
        // in the same status label the searches use: let it finish first.
        QTRY_VERIFY_WITH_TIMEOUT(window->rightLabel()->text().endsWith(QStringLiteral("Items")), 10000);
    }

    void cleanupTestCase() { bed.finish(); }

    void cleanup()
    {
        if (SearchDialog *d = openDialog())
            d->close();
        SearchResults::closeAll();
    }

    // "Advanced Search" opens the window on Build Filter with its defaults; a built filter searches
    // the server, shows the count, and is remembered for the next window of the connection.
    void buildFilterSearch()
    {
        SearchDialog *d = trigger("quickSearchAction");
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), QStringLiteral("Search"));
        QVERIFY(d->findChild<QLabel *>() != nullptr);
        bool heading = false;
        for (QLabel *l : d->findChildren<QLabel *>())
            heading = heading || l->text() == QLatin1String("Please define search parameters to search");
        QVERIFY(heading);
        QCOMPARE(d->tabFolder()->tabText(0), QStringLiteral("Build Filter"));
        QCOMPARE(d->tabFolder()->tabText(1), QStringLiteral("Text Filter"));
        QCOMPARE(d->tabFolder()->currentIndex(), 0);
        QCOMPARE(d->ldapScope(), 2);
        QCOMPARE(d->countLimitText()->text(), QStringLiteral("1000"));
        QCOMPARE(d->timeLimitText()->text(), QStringLiteral("0"));
        QVERIFY(d->enableReferrals()->isChecked());
        QCOMPARE(d->searchBaseCombo()->currentText(), QString());

        FilterBuilder *b = d->builder();
        QTableWidget *t = b->tableWidget();
        QCOMPARE(b->preview()->toPlainText(), QStringLiteral("(objectClass=*)"));
        comboAt(t, 1, 2)->setCurrentText(QStringLiteral("uid"));
        comboAt(t, 1, 4)->setCurrentText(QStringLiteral("Begining With"));
        auto *value = qobject_cast<QLineEdit *>(t->cellWidget(1, 6));
        QTest::keyClicks(value, QStringLiteral("user0"));
        QCOMPARE(b->preview()->toPlainText(), QStringLiteral("(uid=user0*)"));
        d->searchBaseCombo()->setCurrentText(QStringLiteral("ou=People,dc=example,dc=com"));
        d->oneLevelButton()->setChecked(true);
        QCOMPARE(d->ldapScope(), 1);
        QPointer<SearchDialog> guard(d);
        QTest::mouseClick(d->searchButton(), Qt::LeftButton);
        QTRY_VERIFY(!guard);

        SearchResultTab *tab = currentResult();
        QVERIFY(tab);
        QCOMPARE(tab->title(), QStringLiteral("Search Results"));
        QCOMPARE(tab->request().scope, 1);
        QCOMPARE(tab->request().filter, QStringLiteral("(uid=user0*)"));
        QTRY_VERIFY(tab->isFinished());
        const int expected = serverCount(QStringLiteral("(uid=user0*)"));
        QCOMPARE(expected, 9);
        QCOMPARE(tab->model()->rowCount(tab->rootItem()), expected);
        QCOMPARE(tab->statusLabel()->text(), QStringLiteral("9 Items"));
        QCOMPARE(window->rightLabel()->text(), QStringLiteral("9 Items"));

        QCOMPARE(ReadWriteFileSingleton::getConnectionFilter("People").value(0), QStringLiteral("(uid=user0*)"));
        // The next window opens with the last builder table of the connection.
        d = trigger("quickSearchAction");
        QVERIFY(d);
        QCOMPARE(d->builder()->preview()->toPlainText(), QStringLiteral("(uid=user0*)"));
        // The search base is not remembered by a search.
        QCOMPARE(d->searchBaseCombo()->count(), 0);
    }

    // Every control of the first filter row lies inside the table: none is cut at its right edge.
    void firstFilterRowFitsTheTable()
    {
        SearchDialog *d = trigger("quickSearchAction");
        QVERIFY(d);
        QVERIFY(QTest::qWaitForWindowExposed(d));
        QTableWidget *t = d->builder()->tableWidget();
        QWidget *viewport = t->viewport();
        const auto cut = [&] {
            QStringList out;
            for (int column = 0; column < t->columnCount(); ++column) {
                QWidget *w = t->cellWidget(1, column);
                if (!w || !w->isVisible() || w->width() == 0)
                    continue;
                const QRect at(w->mapTo(viewport, QPoint(0, 0)), w->size());
                if (at.right() >= viewport->width())
                    out << QStringLiteral("column %1 ends at %2 of %3").arg(column).arg(at.right()).arg(viewport->width());
            }
            return out;
        };
        QVERIFY(t->cellWidget(1, 8));
        QTRY_VERIFY2(cut().isEmpty(), qPrintable(cut().join(QStringLiteral("; "))));
    }

    // A typed filter is searched trimmed; a count limit below the number of entries marks the
    // result.
    void textFilterAndSizeLimit()
    {
        SearchDialog *d = trigger("quickSearchAction");
        QVERIFY(d);
        d->tabFolder()->setCurrentIndex(SearchDialog::TextFilterTab);
        QTest::keyClicks(d->textFilter(), QStringLiteral("  (objectClass=inetOrgPerson)  "));
        d->countLimitText()->setText(QStringLiteral("3"));
        QTest::mouseClick(d->searchButton(), Qt::LeftButton);
        SearchResultTab *tab = currentResult();
        QVERIFY(tab);
        QCOMPARE(tab->request().filter, QStringLiteral("(objectClass=inetOrgPerson)"));
        QTRY_VERIFY(tab->isFinished());
        QCOMPARE(tab->statusLabel()->text(), QStringLiteral("3 Items - Size Limit Exceeded"));
        QVERIFY(tab->statusLabel()->styleSheet().contains("red"));
        QLineEdit *left = window->leftLabel();
        QCOMPARE(left->text(), QStringLiteral("Displaying first 3 Items - Size Limit Exceeded"));
        QCOMPARE(left->palette().color(QPalette::Text), QColor(Qt::red));

        // The next search, within its limit, leaves no notice of the first one's limit.
        d = trigger("quickSearchAction");
        d->tabFolder()->setCurrentIndex(SearchDialog::TextFilterTab);
        QTest::keyClicks(d->textFilter(), QStringLiteral("(uid=user01)"));
        QTest::mouseClick(d->searchButton(), Qt::LeftButton);
        tab = currentResult();
        QTRY_VERIFY(tab->isFinished());
        QCOMPARE(tab->statusLabel()->text(), QStringLiteral("1 Item"));
        QCOMPARE(left->text(), QString());
        QVERIFY(left->palette().color(QPalette::Text) != QColor(Qt::red));

        // The tabs are inner tabs of the connection's tab; closing one of the two selects the
        // other.
        auto *view = window->frameOf(browser)->browserView();
        QTabWidget *folder = SearchResults::tabFolder("People");
        QCOMPARE(folder, view->tabFolder());
        const int before = folder->count();
        QCOMPARE(folder->tabText(before - 1), QStringLiteral("  Search Results (1)  "));
        view->closeCurrentTab();
        QCOMPARE(folder->count(), before - 1);
        QCOMPARE(qobject_cast<SearchResultTab *>(folder->currentWidget())->request().filter,
                 QStringLiteral("(objectClass=inetOrgPerson)"));
    }

    // The root and tab captions carry the count; "Close All Search Tabs" knows the tabs by it.
    void countCaptions_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("rootText");
        QTest::addColumn<QString>("tabCaption");
        QTest::newRow("search") << "Search Results" << 9 << "Search Results (9)" << "  Search Results (9)  ";
        QTest::newRow("named, padded") << "  People " << 1 << "People (1)" << "    People  (1)  ";
        QTest::newRow("no caption") << "" << 0 << "Search Results(0)" << "   (0)  ";
    }
    void countCaptions()
    {
        QFETCH(QString, caption);
        QFETCH(int, count);
        const auto captions = SearchResultTab::countCaptions(count, caption);
        QTEST(captions.rootText, "rootText");
        QTEST(captions.tabCaption, "tabCaption");
    }

    // A result tab is the tab's entry tree beside its attribute table: the entries found under
    // the counted root, an entry's rows on selection, containers expandable below; "Close All
    // Search Tabs" closes it and keeps the Table View.
    void resultTabIsAnEntryTree()
    {
        auto *view = window->frameOf(browser)->browserView();
        SearchDialog *d = trigger("quickSearchAction");
        d->tabFolder()->setCurrentIndex(SearchDialog::TextFilterTab);
        QTest::keyClicks(d->textFilter(), QStringLiteral("(|(uid=user0*)(ou=People))"));
        d->searchBaseCombo()->setCurrentText(slapd.baseDn());
        QTest::mouseClick(d->searchButton(), Qt::LeftButton);
        SearchResultTab *tab = currentResult();
        QVERIFY(tab);
        QTRY_VERIFY(tab->isFinished());
        const auto r = slapd.ldapsearch({"-LLL", "-b", slapd.baseDn(), "(|(uid=user0*)(ou=People))", "1.1"});
        QStringList expected;
        for (const QString &line : QString::fromUtf8(r.out).split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String("dn: ")))
                expected << line.mid(4);
        QCOMPARE(expected.size(), 10);
        std::sort(expected.begin(), expected.end(),
                  [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });

        const int at = view->tabFolder()->indexOf(tab);
        QCOMPARE(view->tabFolder()->tabText(at), QStringLiteral("  Search Results (10)  "));
        const QModelIndex root = tab->rootItem();
        QCOMPARE(tab->model()->text(root), QStringLiteral("Search Results (10)"));
        QStringList shown;
        for (int row = 0; row < tab->model()->rowCount(root); ++row)
            shown << tab->model()->text(tab->model()->index(row, 0, root));
        QCOMPARE(shown, expected);

        // Selecting an entry reads its rows into the attribute table.
        const QModelIndex user = tab->findDn(QStringLiteral("uid=user03,ou=People,") + slapd.baseDn());
        QVERIFY(user.isValid());
        QSignalSpy shownRows(tab, &SearchResultTab::entryShown);
        tab->tree()->setCurrentIndex(user);
        QTRY_COMPARE(shownRows.count(), 1);
        bool uidRow = false;
        for (const auto &row : tab->table()->rowsModel()->rows())
            uidRow = uidRow || (row.getAttribute() == QLatin1String("uid") && row.getValue() == QStringLiteral("user03"));
        QVERIFY(uidRow);
        QCOMPARE(window->rightLabel()->text(), QStringLiteral("10 Items"));

        // A container found is read one level down when expanded.
        const QModelIndex people = tab->findDn(QStringLiteral("ou=People,") + slapd.baseDn());
        QVERIFY(people.isValid());
        QVERIFY(tab->model()->hasChildren(people));
        tab->tree()->expand(people);
        const auto one = slapd.ldapsearch({"-LLL", "-s", "one", "-b", "ou=People," + slapd.baseDn(), "(objectClass=*)", "1.1"});
        const int children = QString::fromUtf8(one.out).count(QStringLiteral("dn:"));
        QVERIFY(children > 0);
        QTRY_COMPARE(tab->model()->rowCount(people), children);
        QVERIFY(tab->model()->itemData(people, QStringLiteral("AlreadyExpanded")).toBool());

        // "Close All Search Tabs" from the inner folder's menu.
        QAction *closeAll = nullptr;
        for (QAction *a : view->innerFolderMenu()->actions())
            if (a->text() == QLatin1String("Close All Search Tabs"))
                closeAll = a;
        QVERIFY(closeAll);
        QPointer<SearchResultTab> guard(tab);
        closeAll->trigger();
        QTRY_VERIFY(!guard);
        for (int i = 0; i < view->tabFolder()->count(); ++i)
            QVERIFY(!qobject_cast<SearchResultTab *>(view->tabFolder()->widget(i)));
        QCOMPARE(view->tabFolder()->tabText(0), browser::ui::OmbrelBrowserView::tableViewCaption);
    }

    // Cancel meets a search that runs, held by the server stopped or by a relay inside an
    // entry: the tab ends, the button goes, and what the tab shows is what was read (however
    // far the search's thread got through what the relay passed), counted and marked cancelled.
    // A search that has finished hides its Cancel by itself and counts every entry found,
    // unmarked.
    void cancelEndsTheSearch_data()
    {
        QTest::addColumn<QString>("hold");
        // The entries the server (or the relay) lets through before it holds the search; -1:
        // it holds nothing back.
        QTest::addColumn<int>("passed");
        QTest::newRow("cancelled, server stopped") << "stopped" << 0;
        QTest::newRow("cancelled, held after 5 entries") << "relay" << 5;
        QTest::newRow("finished") << "none" << -1;
    }
    void cancelEndsTheSearch()
    {
        QFETCH(QString, hold);
        QFETCH(int, passed);
        search::SearchRun::Request request;
        request.base = slapd.baseDn();
        request.scope = 2;
        request.filter = QStringLiteral("(objectClass=*)");
        const int all = serverCount(request.filter);
        QVERIFY(all > 5);

        // The stopped server, or the relay, holds the search until Cancel; each lets go when the
        // test ends, also on a failure (the server by itself after 30 s at the latest).
        std::shared_ptr<browser::OmbrelBrowser> searched = browser;
        std::optional<test::StoppedProcess> stopped;
        std::unique_ptr<test::LdapRelay> relay;
        std::optional<QScopeGuard<std::function<void()>>> restoreFront;
        if (hold == QLatin1String("relay")) {
            relay = std::make_unique<test::LdapRelay>(slapd.host(), slapd.port());
            QString error;
            QVERIFY2(relay->start(&error), qPrintable(error));
            auto fields = bed.fields(QStringLiteral("Held"));
            fields.port = QString::number(relay->port());
            searched = bed.connectedBrowser(bed.definition(fields));
            QVERIFY(searched);
            // The browser opened comes in front; the tab's own goes back there at the end.
            restoreFront.emplace([this, searched] {
                OmbrelMainApp::removeBrowser(searched);
                OmbrelMainApp::setCurrentOmbrelBrowser(browser);
            });
            relay->stopInsideEntryAfter(passed);
        } else if (hold == QLatin1String("stopped")) {
            stopped.emplace(test::StoppedProcess::fromPidFile(slapd.dir() + QStringLiteral("/slapd.pid")),
                            std::chrono::seconds(30));
            QVERIFY(stopped->stopped());
        }
        const qsizetype faultsBefore = ldap::UiThreadGuard::faultCount();
        QPointer<SearchResultTab> tab = SearchResults::open(searched, QStringLiteral("Search Results"), request);
        QVERIFY(tab);
        const bool cancelled = passed >= 0;
        if (cancelled) {
            if (relay)
                QTRY_VERIFY_WITH_TIMEOUT(relay->holding(), 20000);
            QVERIFY(!tab->isFinished());
            QVERIFY(tab->cancelButton()->isVisible());
            QTest::mouseClick(tab->cancelButton(), Qt::LeftButton);
        }
        QTRY_VERIFY_WITH_TIMEOUT(tab && tab->isFinished(), 20000);
        // Ended by the Cancel, not by the server going on.
        QVERIFY(!stopped || !stopped->resumedByCeiling());
        QVERIFY(!relay || relay->holding());
        QCOMPARE(ldap::UiThreadGuard::faultCount(), faultsBefore);
        QVERIFY(!tab->cancelButton()->isVisibleTo(tab));
        QVERIFY(tab->outcome().error.isEmpty());
        QCOMPARE(tab->outcome().cancelled, cancelled);
        const int shown = int(tab->outcome().entries.size());
        if (cancelled)
            QVERIFY2(shown <= passed, qPrintable(QString::number(shown)));
        else
            QCOMPARE(shown, all);
        QCOMPARE(tab->model()->rowCount(tab->rootItem()), shown);
        QCOMPARE(tab->model()->text(tab->rootItem()),
                 QStringLiteral("Search Results (%1%2)").arg(shown).arg(cancelled ? ", cancelled" : ""));
        QCOMPARE(tab->statusLabel()->text(), QStringLiteral("%1 %2%3")
                                                 .arg(shown)
                                                 .arg(shown == 1 ? "Item" : "Items")
                                                 .arg(cancelled ? " - Cancelled" : ""));
        SearchResults::closeAll();
    }

    // A search that fails opens no result tab: the tab goes when the failure comes, and the
    // error is shown with the server's or the library's words.
    void failedSearchOpensNoTab_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("resultCode");
        QTest::addColumn<QString>("told");
        QTest::newRow("no such base") << "ou=Nowhere,dc=example,dc=com" << "(uid=*)" << 32
                                      << "Error Occured: No Such Object";
        QTest::newRow("bad filter") << "dc=example,dc=com" << "(cn=a**b)" << 87
                                    << "Error Occured: Filter Error: Bad search filter";
        QTest::newRow("unbalanced filter") << "dc=example,dc=com" << "(cn=a" << 87
                                           << "Error Occured: Filter Error: Bad search filter";
    }
    void failedSearchOpensNoTab()
    {
        QFETCH(QString, base);
        QFETCH(QString, filter);
        QFETCH(int, resultCode);
        QFETCH(QString, told);
        auto *view = window->frameOf(browser)->browserView();
        const auto resultTabs = [view] {
            int n = 0;
            for (int i = 0; i < view->tabFolder()->count(); ++i)
                n += qobject_cast<SearchResultTab *>(view->tabFolder()->widget(i)) != nullptr;
            return n;
        };
        QCOMPARE(resultTabs(), 0);
        interaction->clear();
        SearchDialog *d = trigger("quickSearchAction");
        d->tabFolder()->setCurrentIndex(SearchDialog::TextFilterTab);
        QTest::keyClicks(d->textFilter(), filter);
        d->searchBaseCombo()->setCurrentText(base);
        QTest::mouseClick(d->searchButton(), Qt::LeftButton);
        QPointer<SearchResultTab> tab = currentResult();
        QVERIFY(tab);
        QSignalSpy finished(tab.data(), &SearchResultTab::finished);
        QVERIFY(finished.wait(10000));
        QCOMPARE(tab->outcome().resultCode, resultCode);
        QCOMPARE(resultTabs(), 0);
        QTRY_VERIFY(!tab);
        QCOMPARE(interaction->told().size(), 1);
        QVERIFY2(interaction->told().first().startsWith(told), qPrintable(interaction->told().first()));
    }

    // A builder row that makes no filter ("Containing" nothing) keeps the window open with the
    // reason; typed stars and the operators without wildcards compose valid filters that search.
    void builderRefusesAndEscapes()
    {
        SearchDialog *d = trigger("quickSearchAction");
        QTableWidget *t = d->builder()->tableWidget();
        d->builder()->restoreDefaults();
        comboAt(t, 1, 2)->setCurrentText(QStringLiteral("uid"));
        comboAt(t, 1, 4)->setCurrentText(QStringLiteral("Containing"));
        QCOMPARE(d->builder()->filter(), QString());
        QCOMPARE(d->builder()->preview()->placeholderText(), QStringLiteral("The condition \"Containing\" on uid needs a value."));
        interaction->clear();
        QTest::mouseClick(d->searchButton(), Qt::LeftButton);
        QCOMPARE(interaction->told(), QStringList{"Search: The condition \"Containing\" on uid needs a value."});
        QCOMPARE(openDialog(), d);
        QVERIFY(!currentResult());

        auto *value = qobject_cast<QLineEdit *>(t->cellWidget(1, 6));
        QTest::keyClicks(value, QStringLiteral("*user0"));
        QCOMPARE(d->builder()->filter(), QStringLiteral("(uid=*user0*)"));
        QCOMPARE(d->builder()->preview()->placeholderText(), QString());
        comboAt(t, 1, 4)->setCurrentText(QStringLiteral("Greater Than or Equal to"));
        QCOMPARE(d->builder()->filter(), QStringLiteral("(uid>=\\2auser0)"));
        comboAt(t, 1, 4)->setCurrentText(QStringLiteral("Begining With"));
        value->setText(QStringLiteral("user0*"));
        QCOMPARE(d->builder()->filter(), QStringLiteral("(uid=user0*)"));
        QTest::mouseClick(d->searchButton(), Qt::LeftButton);
        SearchResultTab *tab = currentResult();
        QVERIFY(tab);
        QTRY_VERIFY(tab->isFinished());
        QCOMPARE(tab->outcome().entries.size(), serverCount(QStringLiteral("(uid=user0*)")));
        QVERIFY(interaction->told().size() == 1);
    }

    // Values typed in the builder cannot change the filter's structure.
    void builderEscapesValues()
    {
        SearchDialog *d = trigger("quickSearchAction");
        QTableWidget *t = d->builder()->tableWidget();
        d->builder()->restoreDefaults();
        comboAt(t, 1, 2)->setCurrentText(QStringLiteral("uid"));
        comboAt(t, 1, 4)->setCurrentText(QStringLiteral("Equal To"));
        QTest::keyClicks(qobject_cast<QLineEdit *>(t->cellWidget(1, 6)), QStringLiteral("x)(uid=*"));
        QCOMPARE(d->builder()->filter(), QStringLiteral("(uid=x\\29\\28uid=*)"));
        QTest::mouseClick(d->searchButton(), Qt::LeftButton);
        SearchResultTab *tab = currentResult();
        QTRY_VERIFY(tab->isFinished());
        QCOMPARE(tab->outcome().entries.size(), 0);
        QCOMPARE(tab->statusLabel()->text(), QStringLiteral("0 Items"));
    }

    // Rows, joins and operators through the widgets; Save writes the saved form to the
    // chosen file under the proposed name; Open of a broken file says so and keeps the rows
    // read before the bad line.
    void builderRowsAndFiles()
    {
        SearchDialog *d = trigger("quickSearchAction");
        FilterBuilder *b = d->builder();
        b->restoreDefaults();
        QTableWidget *t = b->tableWidget();
        qobject_cast<QToolButton *>(t->cellWidget(1, 8))->click();
        QCOMPARE(t->rowCount(), 3);
        QCOMPARE(comboAt(t, 2, 0)->currentText(), QStringLiteral("And"));
        comboAt(t, 2, 0)->setCurrentText(QStringLiteral("Or"));
        comboAt(t, 2, 2)->setCurrentText(QStringLiteral("sn"));
        comboAt(t, 2, 4)->setCurrentText(QStringLiteral("Present"));
        b->addJoinAction()->trigger();
        QCOMPARE(t->rowCount(), 7);
        QCOMPARE(comboAt(t, 4, 4)->currentText(), QStringLiteral("And"));
        b->notButton()->setChecked(true);
        QCOMPARE(b->filter(), QStringLiteral("(!(&(|(objectClass=*)(sn=*))(&(objectClass=*))))"));

        QString proposed;
        const QString path = files.filePath("saved.txt");
        FilterBuilder::setFileChooser([&](QWidget *, bool save, const QString &, const QString &name, const QString &) {
            proposed = name;
            return save ? path : files.filePath("broken.txt");
        });
        auto guard = qScopeGuard([] { FilterBuilder::setFileChooser({}); });
        b->toolBar()->actions().last()->trigger();
        QCOMPARE(proposed, QStringLiteral("ldapfilter.txt"));
        QCOMPARE(ReadWriteFileSingleton::preferences().saveDialog, path);
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(saved.readAll()), b->saveAsString());

        QFile broken(files.filePath("broken.txt"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("Empty\n#42#42cn#42#42Equal To#42#42a#42#42add#42sub\nnot a row\n");
        broken.close();
        QString told;
        test::whenShown<QMessageBox>([&](QMessageBox *box) {
            told = box->text();
            box->accept();
        });
        b->toolBar()->actions().at(2)->trigger();  // Open
        QVERIFY2(told.contains("broken.txt"), qPrintable(told));
        QCOMPARE(t->rowCount(), 2);
        QCOMPARE(b->filter(), QStringLiteral("(!(cn=a))"));

        // A file that cannot be read leaves the rows as they are.
        FilterBuilder::setFileChooser([&](QWidget *, bool, const QString &, const QString &, const QString &) {
            return files.filePath("missing.txt");
        });
        test::whenShown<QMessageBox>([&](QMessageBox *box) {
            told = box->text();
            box->accept();
        });
        b->toolBar()->actions().at(2)->trigger();
        QVERIFY2(told.contains("missing.txt"), qPrintable(told));
        QCOMPARE(t->rowCount(), 2);
    }

    // Restore Defaults resets the window and the connection's search-form histories.
    void restoreDefaults()
    {
        ReadWriteFileSingleton::saveSearchBase("People", "ou=People,dc=example,dc=com");
        SearchDialog *d = trigger("quickSearchAction");
        QCOMPARE(d->searchBaseCombo()->count(), 1);
        d->baseButton()->setChecked(true);
        d->countLimitText()->setText("5");
        QTest::mouseClick(d->restoreButton(), Qt::LeftButton);
        QCOMPARE(d->ldapScope(), 2);
        QCOMPARE(d->countLimitText()->text(), QStringLiteral("1000"));
        QCOMPARE(d->searchBaseCombo()->count(), 0);
        QCOMPARE(d->builder()->saveAsString(),
                 QStringLiteral("Empty\n#42#42objectClass#42#42Begining With#42#42#42#42add#42sub\n"));
        QVERIFY(ReadWriteFileSingleton::getSearchBase("People").isEmpty());
        QVERIFY(ReadWriteFileSingleton::getRawFilter("People").isEmpty());
        QCOMPARE(ReadWriteFileSingleton::getReturningAttributes("People"),
                 QStringList({"Select from the List ........",
                              "All User Attributes without DN, with Operational Attributes",
                              "All User Attributes with DN and Operational Attributes",
                              "All User Attributes without DN", "All User Attributes with DN"}));
    }

    // The quick-search bar's request opens a result tab on the connection's base.
    void quickSearchOpensResultTab()
    {
        window->lookForCombo()->setCurrentText(QStringLiteral("uid"));
        window->searchInText()->setText(QStringLiteral("user01"));
        window->searchAndFind();
        SearchResultTab *tab = currentResult();
        QVERIFY(tab);
        QTRY_VERIFY(tab->isFinished());
        QCOMPARE(tab->request().base, slapd.baseDn());
        QCOMPARE(tab->outcome().entries.size(), serverCount(tab->request().filter));
        QVERIFY(tab->outcome().entries.size() >= 1);
    }
};

QTEST_MAIN(tst_SearchDialog)
#include "tst_SearchDialog.moc"

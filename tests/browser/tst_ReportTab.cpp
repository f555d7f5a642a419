// test-labels: ldap gui
// Report tabs of a connection tab against a real slapd, reached the way a user reaches them:
// a query of the main window's Reports menu, the column chooser of the tab, and the tree
// menu's "Show in Spreadsheet Layout  " over several selected entries.
#include "LdapRelay.h"
#include "DialogDriver.h"
#include "ScriptedInteraction.h"
#include "SettingsHome.h"
#include "DirectoryTestBed.h"
#include "WindowSweeper.h"

#include "browser/OmbrelBrowser.h"
#include "browser/ui/EntryTreeMenu.h"
#include "browser/ui/EntryTreeModel.h"
#include "browser/ui/OmbrelBrowserView.h"
#include "browser/ui/ReportTab.h"
#include "browser/ui/ReportTable.h"
#include "browser/ui/ReportTableModel.h"
#include "browser/ui/SpreadsheetRowMenu.h"
#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "ldap/LDAPConnection.h"
#include "export/reports/ui/AddRemoveColumnsDialog.h"
#include "messagebox/ui/CopyCutDeleteConfirmDialog.h"
#include "progressmonitor/ui/EntryOperationWindow.h"
#include "search/ui/PrequeryBaseDNDialog.h"
#include "search/ui/SearchCommands.h"
#include "shell/OmbrelMainApp.h"
#include "shell/ui/FrontView.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "sql/ui/SQLExportPage.h"
#include "sql/ui/SQLExportWizard.h"
#include "util/ui/IconCache.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QSet>
#include <QTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

#include <algorithm>

using namespace ombrel;
using browser::ui::EntryTreeModel;
using browser::ui::OmbrelBrowserView;
using browser::ui::ReportTab;
using messagebox::ui::CopyCutDeleteConfirmDialog;
using export_::reports::ui::AddRemoveColumnsDialog;
using shell::ui::OmbrelMainAppWindow;
using singletons::ReadWriteFileSingleton;
using test::SlapdFixture;
using util::ui::IconCache;

namespace {

QStringList headersOf(const QTableView *view)
{
    QStringList headers;
    for (int c = 0; c < view->model()->columnCount(); ++c)
        headers << view->model()->headerData(c, Qt::Horizontal).toString();
    return headers;
}

using test::WindowSweeper;

QAction *actionNamed(const QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions()) {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}

} // namespace

class tst_ReportTab : public QObject
{
    Q_OBJECT
    test::DirectoryTestBed bed;
    OmbrelMainAppWindow *window = nullptr;
    OmbrelBrowserView *view = nullptr;

    // The report tabs of the view, in folder order.
    QList<ReportTab *> reportTabs() const
    {
        QList<ReportTab *> tabs;
        for (int i = 0; i < view->tabFolder()->count(); ++i) {
            if (auto *tab = qobject_cast<ReportTab *>(view->tabFolder()->widget(i)))
                tabs << tab;
        }
        return tabs;
    }

    static bool waitForRun(ReportTab *tab)
    {
        QSignalSpy ended(tab, &ReportTab::runEnded);
        return ended.wait(20000);
    }

    // Right-clicks the line of the entry in the report table as a user does, then clicks the
    // item of the row menu that opens; false when the line or the item is missing.
    static bool rightClickAndChoose(browser::ui::ReportTable *table, const QString &dn, const QString &caption)
    {
        QTableView *lines = table->tableView();
        const int line = table->viewRowOfDn(dn);
        if (line < 0) {
            qWarning("no line of %s", qPrintable(dn));
            return false;
        }
        const QModelIndex cell = lines->model()->index(line, 0);
        lines->scrollTo(cell);
        QWidget *viewport = lines->viewport();
        const QPoint at = lines->visualRect(cell).center();
        QTest::mouseClick(viewport, Qt::RightButton, {}, at);
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &click);
        QMenu *menu = nullptr;
        if (!QTest::qWaitFor([&] { return (menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())); }, 10000))
            return false;
        QAction *chosen = actionNamed(menu, caption);
        if (!chosen || !chosen->isEnabled()) {
            qWarning("no enabled %s in the row menu", qPrintable(caption));
            menu->close();
            return false;
        }
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
        return true;
    }

    // Answers the next delete question with Yes (after `before` has run), noting its question
    // and the entries it names ("<question>|<names>").
    static void answerYes(QStringList &asked, std::function<void()> before = {})
    {
        test::whenShown<CopyCutDeleteConfirmDialog>(
            [&asked, before](CopyCutDeleteConfirmDialog *dialog) {
                const auto *question = dialog->findChild<QLabel *>(QStringLiteral("message"));
                const auto *names = dialog->findChild<QLabel *>(QStringLiteral("entries"));
                asked << (question ? question->text() : QString()) + QLatin1Char('|')
                             + (names ? names->text() : QString());
                if (before)
                    before();
                QTest::mouseClick(test::pushButtonWithText(dialog, QStringLiteral("Yes")), Qt::LeftButton);
            },
            30000);
    }

    static QStringList lineDns(const browser::ui::ReportTable *table)
    {
        QStringList dns;
        for (int r = 0; r < table->rowsModel()->rowCount(); ++r)
            dns << table->rowsModel()->row(r).getDn();
        return dns;
    }

    // Closes every report tab the last test left.
    void closeReportTabs()
    {
        for (ReportTab *tab : reportTabs()) {
            view->tabFolder()->removeTab(view->tabFolder()->indexOf(tab));
            delete tab;
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        if (!bed.startInOwnHome(&error))
            QSKIP(qPrintable(error));
        view = bed.openSearchTab(QStringLiteral("Reports"));
        QVERIFY(view);
        window = &bed.mainWindow();
    }

    void cleanupTestCase() { bed.finish(); }

    void cleanup() { closeReportTabs(); }

    void imagesOfEntryTypes_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("image");
        QTest::newRow("user") << "user" << int(IconCache::usergold);
        QTest::newRow("print server") << "PrintServer" << int(IconCache::print_Server);
        QTest::newRow("certificate") << "x509userCertificate" << int(IconCache::x509userCertificate);
        // Only the tree knows the spelling with a blank.
        QTest::newRow("tree spelling") << "Print Server" << int(IconCache::iconClosedFolder);
        QTest::newRow("unknown") << "organizationalUnit" << int(IconCache::iconClosedFolder);
        QTest::newRow("none") << "" << int(IconCache::iconClosedFolder);
        QTest::newRow("case differs") << "User" << int(IconCache::iconClosedFolder);
    }
    void imagesOfEntryTypes()
    {
        QFETCH(QString, type);
        QFETCH(int, image);
        QCOMPARE(ReportTab::getImageForReports(type), image);
    }

    // Reports > All Groups > All Groups: a report tab in front with the groups as rows,
    // the title "  All Groups (<rows>)  ", the counts line and the search base.
    void reportsMenuOpensReportTab()
    {
        QMenu *reports = window->menu(QStringLiteral("Reports"));
        QVERIFY(reports);
        Q_EMIT reports->aboutToShow();
        QAction *category = actionNamed(reports, QStringLiteral("All Groups"));
        QVERIFY(category && category->menu());
        Q_EMIT category->menu()->aboutToShow();
        QAction *query = actionNamed(category->menu(), QStringLiteral("All Groups"));
        QVERIFY(query);
        query->trigger();

        const QList<ReportTab *> tabs = reportTabs();
        QCOMPARE(tabs.size(), 1);
        ReportTab *tab = tabs.first();
        QCOMPARE(view->tabFolder()->currentWidget(), tab);
        QCOMPARE(tab->title(), QStringLiteral("All Groups"));
        QCOMPARE(tab->numberOfRecordsText()->text(), ReportTab::initialCounts);
        QCOMPARE(tab->filterBox()->text(), OmbrelBrowserView::filterHint);
        QVERIFY(waitForRun(tab));

        const int rows = tab->reportTable()->rowsModel()->rowCount();
        QVERIFY2(rows >= 4, qPrintable(QString::number(rows)));  // admins, users, staff, everyone
        QCOMPARE(tab->title(), QStringLiteral("  All Groups (%1)  ").arg(rows));
        QVERIFY(tab->numberOfRecordsText()->text().startsWith(QStringLiteral("  Rows Returned:%1   Columns Returned:").arg(rows)));
        QVERIFY(tab->baseDNText()->isVisibleTo(tab));
        QVERIFY(tab->baseDNText()->text().startsWith(ReportTab::searchBasePrefix));
        QVERIFY(tab->refreshButton()->isVisibleTo(tab));
        QVERIFY(tab->addRemoveColumnsButton()->isVisibleTo(tab));
        const QModelIndex first = tab->reportTable()->tableView()->model()->index(0, 0);
        QVERIFY(first.isValid());

        // Refresh runs again into the same tab: its title stays as the first run made it.
        const QString title = tab->title();
        tab->refreshButton()->click();
        QVERIFY(waitForRun(tab));
        QCOMPARE(tab->title(), title);
        QCOMPARE(reportTabs().size(), 1);
        // The row menu acts on the real report table.
        QVERIFY(tab->reportTable()->rowMenu());
    }

    // The column chooser's OK with a change runs the report again into the same tab with
    // the new column; its title is not wrapped a second time.
    void columnChooserRerunsIntoSameTab()
    {
        reportsMenuOpensReportTab();
        ReportTab *tab = reportTabs().value(0);
        QVERIFY(tab);
        const QString title = tab->title();
        const browser::ui::ReportTable *before = tab->reportTable();
        QVERIFY(!headersOf(tab->reportTable()->tableView()).contains(QStringLiteral("seeAlso")));

        bool driven = false;
        QTimer::singleShot(0, this, [&driven] {
            auto *dialog = qobject_cast<AddRemoveColumnsDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            dialog->selectFromTheButton()->click();
            QListWidget *available = dialog->availableAttributesList();
            const auto found = available->findItems(QStringLiteral("seeAlso"), Qt::MatchExactly);
            if (found.isEmpty()) {
                dialog->cancelButton()->click();
                return;
            }
            available->clearSelection();
            found.first()->setSelected(true);
            dialog->moveRightButton()->click();
            dialog->okButton()->click();
            driven = true;
        });
        QSignalSpy ended(tab, &ReportTab::runEnded);
        tab->addRemoveColumnsButton()->click();
        QVERIFY(driven);
        QVERIFY(ended.wait(20000));
        QVERIFY(tab->request().attributes.contains(QStringLiteral("seeAlso")));
        QVERIFY(tab->reportTable() != before);
        QVERIFY(headersOf(tab->reportTable()->tableView()).contains(QStringLiteral("seeAlso")));
        QCOMPARE(tab->title(), title);
        QCOMPARE(reportTabs().size(), 1);
    }

    // A run again into the same tab that finds nothing gives the caption its new count, and the
    // status bar's "n Items" says the tab's current count.
    void rerunWithNoRowsUpdatesCaption()
    {
        reportsMenuOpensReportTab();
        ReportTab *tab = reportTabs().value(0);
        QVERIFY(tab);
        const int rows = tab->reportTable()->rowsModel()->rowCount();
        QCOMPARE(window->rightLabel()->text(), QStringLiteral("%1 Items").arg(rows));
        // No group below ou=Policies.
        ReadWriteFileSingleton::setSearchBaseForReports(QStringLiteral("Reports"),
                                                        QStringLiteral("ou=Policies,") + SlapdFixture::baseDn());
        tab->refreshButton()->click();
        QVERIFY(waitForRun(tab));
        ReadWriteFileSingleton::setSearchBaseForReports(QStringLiteral("Reports"), QString());
        QCOMPARE(tab->reportTable()->rowsModel()->rowCount(), 0);
        QCOMPARE(tab->title(), QStringLiteral("  All Groups (0)  "));
        QCOMPARE(window->rightLabel()->text(), QStringLiteral("0 Items"));
    }

    // "Export or Schedule" opens the SQL export wizard with the tab's statement and scope word.
    void exportOrScheduleOpensSqlExport()
    {
        reportsMenuOpensReportTab();
        ReportTab *tab = reportTabs().value(0);
        QVERIFY(tab);
        tab->exportButton()->click();
        sql::ui::SQLExportWizard *wizard = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *shown = qobject_cast<sql::ui::SQLExportWizard *>(w); shown && shown->isVisible())
                wizard = shown;
        QVERIFY(wizard);
        QCOMPARE(wizard->windowTitle(), QStringLiteral("SQL Export"));
        const QString statement = wizard->page1()->statementField()->toPlainText();
        QVERIFY2(statement.contains(tab->request().statement.trimmed(), Qt::CaseInsensitive), qPrintable(statement));
        QVERIFY2(statement.contains(tab->request().scopeWord, Qt::CaseInsensitive), qPrintable(statement));
        wizard->close();
    }

    // Every command of the row menu opens its window or does its work: "View/Edit Members" on a
    // group row opens the members window of that group, and no command answers that it is
    // not built.
    void rowMenuCommandsOpenTheirWindows()
    {
        reportsMenuOpensReportTab();
        ReportTab *tab = reportTabs().value(0);
        QVERIFY(tab);
        QTableView *table = tab->reportTable()->tableView();
        table->selectRow(0);
        browser::ui::SpreadsheetRowMenu *menu = tab->reportTable()->rowMenu();
        menu->updateItems();
        QVERIFY(menu->currentRow());
        QCOMPARE(menu->currentRow()->getEntryType(), QStringLiteral("group"));
        {
            WindowSweeper sweeper(window);
            menu->action(QStringLiteral("View/Edit Members"))->trigger();
            QTRY_VERIFY_WITH_TIMEOUT(sweeper.titles.contains(QStringLiteral("View/Edit Members")), 10000);
        }
        QList<QAction *> items;
        QList<QMenu *> menus{menu->menu()};
        for (int i = 0; i < menus.size(); ++i)
            for (QAction *a : menus.at(i)->actions()) {
                if (a->menu())
                    menus << a->menu();
                else if (!a->isSeparator())
                    items << a;
            }
        WindowSweeper sweeper(window);
        for (QAction *a : std::as_const(items)) {
            // The delete is the only command that changes the directory: other tests cover it.
            if (a->text() == QLatin1String("Delete This Entry"))
                continue;
            table->selectRow(0);
            menu->updateItems();
            if (a->isEnabled())
                a->trigger();
            QTest::qWait(50);
        }
        QTest::qWait(500);
        sweeper.sweep();
        for (const QString &title : std::as_const(sweeper.titles))
            QVERIFY2(title != QLatin1String("Not in this build yet"), qPrintable(sweeper.titles.join(", ")));
        for (const QString &text : std::as_const(sweeper.messages))
            QVERIFY2(!text.contains(QLatin1String("not in this build")), qPrintable(text));
        // The export item opened its wizard for the row, the import its dialog.
        QVERIFY2(sweeper.titles.contains(QStringLiteral("Ldif Export")), qPrintable(sweeper.titles.join(", ")));
        QVERIFY2(sweeper.titles.contains(QStringLiteral("Export Data in Csv format")), qPrintable(sweeper.titles.join(", ")));
    }

    // Three entries selected in the tree (not in tree order): three report tabs, in the
    // order of selection, each with the one entry of its statement, in the report layout.
    void showInSpreadsheetOpensOneTabPerEntry()
    {
        EntryTreeModel *model = view->entryModel();
        const QString base = SlapdFixture::baseDn();
        const QStringList dns{"ou=Policies," + base, "ou=People," + base, "ou=Groups," + base};
        QTRY_VERIFY_WITH_TIMEOUT(model->findDn(dns.last()).isValid(), 20000);

        // Nothing happens before an entry was shown in the attribute table.
        bool shown = false;
        view->setInputToCurrentTable(base, [&shown] { shown = true; });
        QTRY_VERIFY_WITH_TIMEOUT(shown, 20000);
        QVERIFY(view->entryShown());

        QItemSelectionModel *selection = view->entryTree()->selectionModel();
        selection->clearSelection();
        for (const QString &dn : dns)
            selection->select(model->findDn(dn), QItemSelectionModel::Select | QItemSelectionModel::Rows);

        QMenu *menu = view->entryTreeMenu();
        Q_EMIT menu->aboutToShow();
        QAction *cascade = browser::ui::EntryTreeMenu::item(menu, QStringLiteral("Show in Spreadsheet Layout  "));
        QVERIFY(cascade && cascade->menu());
        QVERIFY(cascade->isEnabled());
        QAction *baseOnly = actionNamed(cascade->menu(), QStringLiteral("This Record only - basescope"));
        QVERIFY(baseOnly);
        baseOnly->trigger();

        const QList<ReportTab *> tabs = reportTabs();
        QCOMPARE(tabs.size(), 3);
        std::vector<std::unique_ptr<QSignalSpy>> ended;
        for (ReportTab *tab : tabs)
            ended.push_back(std::make_unique<QSignalSpy>(tab, &ReportTab::runEnded));
        for (int i = 0; i < tabs.size(); ++i) {
            ReportTab *tab = tabs.at(i);
            QTRY_COMPARE_WITH_TIMEOUT(ended.at(i)->count(), 1, 20000);
            const auto *rows = tab->reportTable()->rowsModel();
            QCOMPARE(rows->rowCount(), 1);
            QCOMPARE(rows->row(0).getDn(), dns.at(i));
            QCOMPARE(tab->request().scope, 0);
            // Each tab is titled with its own entry.
            QCOMPARE(tab->title(), QStringLiteral("  %1 (1)  ").arg(dns.at(i)));
            // Report layout: no search base, no column choice, no refresh; export stays.
            QVERIFY(!tab->baseDNText()->isVisibleTo(tab));
            QVERIFY(!tab->setSearchBaseButton()->isVisibleTo(tab));
            QVERIFY(!tab->addRemoveColumnsButton()->isVisibleTo(tab));
            QVERIFY(!tab->refreshButton()->isVisibleTo(tab));
            QVERIFY(tab->exportButton()->isVisibleTo(tab));
            QCOMPARE(tab->exportButton()->toolTip(), QStringLiteral("Export or Schedule"));
        }
    }

    void sameSearchBaseRunsNothing_data()
    {
        QTest::addColumn<QString>("setting");  // the connection's report search base
        QTest::addColumn<QString>("typed");    // typed over the offered base ("" types nothing)
        QTest::addColumn<QString>("stored");   // the setting after OK
        QTest::newRow("RootDSE") << "RootDSE" << "" << "RootDSE";
        QTest::newRow("none set") << "" << "" << "";
        QTest::newRow("rootdse typed between blanks") << "" << " rootdse " << "rootdse";
    }

    // "Set Search Base" confirmed with the base the tab searches already (a setting of
    // "RootDSE" in any letter case, with blanks round it or not, or none stands for the
    // connection's base DN) keeps the rows and runs nothing; another base runs the report
    // again into the tab.
    void sameSearchBaseRunsNothing()
    {
        QFETCH(QString, setting);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        // The Reports menu runs on the connection tab in front: this test's own.
        QTabBar *bar = window->tabFolder()->tabBar();
        for (int i = 0; i < window->tabFolder()->count(); ++i) {
            if (window->tabFolder()->widget(i)->isAncestorOf(view))
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
        }
        QCOMPARE(shell::OmbrelMainApp::currentOmbrelBrowser(), view->browser());
        ReadWriteFileSingleton::setSearchBaseForReports(QStringLiteral("Reports"), setting);
        reportsMenuOpensReportTab();
        ReportTab *tab = reportTabs().value(0);
        QVERIFY(tab);
        const auto restore =
            qScopeGuard([] { ReadWriteFileSingleton::setSearchBaseForReports(QStringLiteral("Reports"), QString()); });
        const browser::ui::ReportTable *table = tab->reportTable();
        const int rows = table->rowsModel()->rowCount();
        const QString counts = tab->numberOfRecordsText()->text();
        QCOMPARE(tab->request().base, SlapdFixture::baseDn());

        QString offered;
        test::whenShown<search::ui::PrequeryBaseDNDialog>([&offered, typed](search::ui::PrequeryBaseDNDialog *dialog) {
            offered = dialog->searchBaseCombo()->currentText();
            if (!typed.isEmpty()) {
                QLineEdit *field = dialog->searchBaseCombo()->lineEdit();
                field->selectAll();
                QTest::keyClicks(field, typed);
            }
            QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        });
        QTest::mouseClick(tab->setSearchBaseButton(), Qt::LeftButton);
        QCOMPARE(offered, setting);
        QCOMPARE(ReadWriteFileSingleton::getSearchBaseForReports(QStringLiteral("Reports")), stored);
        // A run would have opened its window at once and replaced the table when done.
        QVERIFY(!tab->runWindow());
        QCOMPARE(tab->reportTable(), table);
        QCOMPARE(table->rowsModel()->rowCount(), rows);
        QCOMPARE(tab->numberOfRecordsText()->text(), counts);
        QCOMPARE(tab->request().base, SlapdFixture::baseDn());

        const QString groups = QStringLiteral("ou=Groups,") + SlapdFixture::baseDn();
        test::whenShown<search::ui::PrequeryBaseDNDialog>([groups](search::ui::PrequeryBaseDNDialog *dialog) {
            dialog->searchBaseCombo()->setEditText(groups);
            QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        });
        QSignalSpy ended(tab, &ReportTab::runEnded);
        QTest::mouseClick(tab->setSearchBaseButton(), Qt::LeftButton);
        QVERIFY(ended.wait(20000));
        QCOMPARE(tab->request().base, groups);
        QVERIFY(tab->reportTable() != table);
    }

    // A report whose read fails on a connection lost while idle (the reconnect prompt tells
    // it) leaves no tab that reads as a report that found nothing: the first run's tab goes
    // and the tab in front before it comes back; a run again into a tab says on its counts
    // line that the read failed and that the rows shown are those read before.
    void failedReadIsNoEmptyReport_data()
    {
        QTest::addColumn<bool>("rerun");
        QTest::newRow("first run") << false;
        QTest::newRow("refresh") << true;
    }
    void failedReadIsNoEmptyReport()
    {
        QFETCH(bool, rerun);
        test::LdapRelay relay(bed.slapd().host(), bed.slapd().port());
        QString error;
        QVERIFY2(relay.start(&error), qPrintable(error));
        auto session = std::make_shared<ldap::LDAPConnection>();
        session->connect(relay.host(), relay.port());
        session->bind(3, SlapdFixture::rootDn(), SlapdFixture::rootPassword().toUtf8());
        const QString name = rerun ? QStringLiteral("ResetRefresh") : QStringLiteral("ResetFirst");
        OmbrelBrowserView *reset = bed.openTab(bed.administratorDefinition(name), session);
        QVERIFY(reset);
        QCOMPARE(shell::OmbrelMainApp::currentOmbrelBrowser(), reset->browser());
        QWidget *front = reset->tabFolder()->currentWidget();
        QVERIFY(front);
        // The first run's report reads nothing on this server either: "Without Members". The
        // refresh needs rows to keep: "All Groups".
        const QString report = rerun ? QStringLiteral("All Groups") : QStringLiteral("Without Members");
        const auto runReport = [&] {
            QMenu *reports = window->menu(QStringLiteral("Reports"));
            Q_EMIT reports->aboutToShow();
            QAction *category = actionNamed(reports, QStringLiteral("All Groups"));
            QVERIFY(category && category->menu());
            Q_EMIT category->menu()->aboutToShow();
            QAction *query = actionNamed(category->menu(), report);
            QVERIFY(query);
            query->trigger();
        };
        const auto reportTabOf = [reset]() -> ReportTab * {
            for (int i = 0; i < reset->tabFolder()->count(); ++i)
                if (auto *tab = qobject_cast<ReportTab *>(reset->tabFolder()->widget(i)))
                    return tab;
            return nullptr;
        };
        const int tabs = reset->tabFolder()->count();
        if (rerun) {
            runReport();
            ReportTab *tab = reportTabOf();
            QVERIFY(tab);
            QVERIFY(waitForRun(tab));
            QVERIFY(tab->reportTable()->rowsModel()->rowCount() > 0);
        }
        relay.reset();  // what a firewall's idle time-out does to the tab's connection
        bed.interaction().clear();
        QPointer<ReportTab> tab;
        if (rerun) {
            tab = reportTabOf();
            const int rows = tab->reportTable()->rowsModel()->rowCount();
            QSignalSpy ended(tab.data(), &ReportTab::runEnded);
            QTest::mouseClick(tab->refreshButton(), Qt::LeftButton);
            QVERIFY(ended.wait(20000));
            QCOMPARE(bed.interaction().reconnectPrompts(), 1);
            QVERIFY(tab);
            QCOMPARE(tab->reportTable()->rowsModel()->rowCount(), rows);
            QCOMPARE(tab->numberOfRecordsText()->text(),
                     ReportTab::readFailedText.arg(
                         QStringLiteral("The connection to %1:%2 was lost").arg(relay.host()).arg(relay.port()))
                         + ReportTab::rowsBeforeText);
            QCOMPARE(window->rightLabel()->text(), QString());
        } else {
            runReport();
            tab = reportTabOf();
            QVERIFY(tab);
            QSignalSpy ended(tab.data(), &ReportTab::runEnded);
            QVERIFY(ended.wait(20000));
            QCOMPARE(bed.interaction().reconnectPrompts(), 1);
            QTRY_VERIFY_WITH_TIMEOUT(!tab, 5000);
            QCOMPARE(reset->tabFolder()->count(), tabs);
            QCOMPARE(reset->tabFolder()->currentWidget(), front);
        }
    }

    // What the tab shows, cell by cell: caption, base line, headers and rows.
    static QStringList shownState(ReportTab *tab)
    {
        QStringList state{tab->title(), tab->baseDNText()->text(), headersOf(tab->reportTable()->tableView()).join('|')};
        const QAbstractItemModel *model = tab->reportTable()->tableView()->model();
        QStringList lines;
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < model->columnCount(); ++c)
                cells << model->index(r, c).data().toString();
            lines << cells.join('|');
        }
        lines.sort();
        return state + lines;
    }

    void lastChoiceWhileReadingIsShown_data()
    {
        QTest::addColumn<QStringList>("choices");  // made one after the other while the report reads
        QTest::newRow("columns") << QStringList{"columns"};
        QTest::newRow("search base") << QStringList{"base"};
        QTest::newRow("refresh") << QStringList{"refresh"};
    }

    // Reports > All Users > All Users on a server that answers late, and while the report
    // reads a choice that runs the tab again (the column chooser's "Show Attributes with
    // value(s) Only", Set Search Base, Refresh after the report base changed): when the tab
    // settles its caption, base line and rows are those of a run with the last choice, the
    // same as a refresh with that choice on a quick server gives.
    void lastChoiceWhileReadingIsShown()
    {
        QFETCH(QStringList, choices);
        const QString name = QStringLiteral("LateChoice") + QString::fromLatin1(QTest::currentDataTag()).remove(' ');
        test::LdapRelay relay(bed.slapd().host(), bed.slapd().port());
        QString error;
        QVERIFY2(relay.start(&error), qPrintable(error));
        auto session = std::make_shared<ldap::LDAPConnection>();
        session->connect(relay.host(), relay.port());
        session->bind(3, SlapdFixture::rootDn(), SlapdFixture::rootPassword().toUtf8());
        OmbrelBrowserView *late = bed.openTab(bed.administratorDefinition(name), session);
        QVERIFY(late);
        QCOMPARE(shell::OmbrelMainApp::currentOmbrelBrowser(), late->browser());
        const QString groups = QStringLiteral("ou=Groups,") + SlapdFixture::baseDn();

        relay.delayAnswers(350, 600);
        QMenu *reports = window->menu(QStringLiteral("Reports"));
        Q_EMIT reports->aboutToShow();
        QAction *category = actionNamed(reports, QStringLiteral("All Users"));
        QVERIFY(category && category->menu());
        Q_EMIT category->menu()->aboutToShow();
        QAction *query = actionNamed(category->menu(), QStringLiteral("All Users"));
        QVERIFY(query);
        query->trigger();
        ReportTab *tab = nullptr;
        for (int i = 0; i < late->tabFolder()->count() && !tab; ++i)
            tab = qobject_cast<ReportTab *>(late->tabFolder()->widget(i));
        QVERIFY(tab);
        QSignalSpy ended(tab, &ReportTab::runEnded);
        for (const QString &choice : std::as_const(choices)) {
            QVERIFY(tab->runWindow());
            if (choice == QLatin1String("columns")) {
                bool chosen = false;
                // The chooser takes a while to fill: the report's progress window may stand
                // over it by then, so its buttons are pressed as the column test does.
                test::whenShown<AddRemoveColumnsDialog>([&chosen](AddRemoveColumnsDialog *dialog) {
                    dialog->showAttributesWithButton()->click();
                    chosen = dialog->showAttributesWithButton()->isChecked();
                    dialog->okButton()->click();
                });
                QTest::mouseClick(tab->addRemoveColumnsButton(), Qt::LeftButton);
                QVERIFY(chosen);
            } else if (choice == QLatin1String("base")) {
                test::whenShown<search::ui::PrequeryBaseDNDialog>([groups](search::ui::PrequeryBaseDNDialog *dialog) {
                    dialog->searchBaseCombo()->setEditText(groups);
                    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
                });
                QTest::mouseClick(tab->setSearchBaseButton(), Qt::LeftButton);
            } else {
                ReadWriteFileSingleton::setSearchBaseForReports(name, groups);
                QTest::mouseClick(tab->refreshButton(), Qt::LeftButton);
            }
        }
        QVERIFY(ended.wait(60000));
        QVERIFY(!tab->runWindow());
        const QStringList shown = shownState(tab);
        const bool base = choices.contains(QStringLiteral("base")) || choices.contains(QStringLiteral("refresh"));
        QCOMPARE(shown.at(1), ReportTab::searchBasePrefix + (base ? groups : QStringLiteral("RootDSE")));
        QCOMPARE(tab->request().base, base ? groups : SlapdFixture::baseDn());

        relay.delayAnswers(0, 0);
        QTest::mouseClick(tab->refreshButton(), Qt::LeftButton);
        QVERIFY(ended.wait(20000));
        QCOMPARE(shown, shownState(tab));
        QCOMPARE(shown.first(), QStringLiteral("  All Users (%1)  ").arg(tab->reportTable()->rowsModel()->rowCount()));
    }

    void rowDeleteTakesTheLineChosen_data()
    {
        QTest::addColumn<QString>("road");
        QTest::newRow("report") << "Report";       // Reports > All Groups > All Groups
        QTest::newRow("statement") << "Statement";  // a SELECT shown as a spreadsheet
    }

    // Delete This Entry on two lines, the second chosen while the first one's delete is on its
    // way to a server that answers late: each question names the line right-clicked, each
    // delete takes that entry and its line, and when the first answer removes its line while
    // the second question is open, the second delete still takes the line chosen. The counts
    // line and the status bar's "n Items" count the lines left.
    void rowDeleteTakesTheLineChosen()
    {
        QFETCH(QString, road);
        bed.interaction().clear();
        const QString unit = QStringLiteral("ou=RowDeletes%1,").arg(road) + SlapdFixture::baseDn();
        const bool report = road == QLatin1String("Report");
        QByteArray ldif = "dn: " + unit.toUtf8() + "\nobjectClass: organizationalUnit\n\n";
        QStringList mine;
        for (const char *cn : {"A", "B", "C", "D"}) {
            const QString dn = QStringLiteral("cn=%1%2,").arg(road, QLatin1String(cn)) + unit;
            mine << dn;
            ldif += "dn: " + dn.toUtf8()
                    + (report ? "\nobjectClass: groupOfNames\nmember: " + SlapdFixture::baseDn().toUtf8()
                              : QByteArray("\nobjectClass: device"))
                    + "\n\n";
        }
        const test::ProcessResult added = bed.slapd().ldapadd(ldif);
        QVERIFY2(added.exitCode == 0, added.err.constData());
        const auto check = bed.administratorSession();
        const auto removeUnit = qScopeGuard([&] {
            for (const QString &dn : std::as_const(mine)) {
                if (test::entryExists(*check, dn))
                    check->deleteEntry(dn);
            }
            check->deleteEntry(unit);
        });

        test::LdapRelay relay(bed.slapd().host(), bed.slapd().port());
        QString error;
        QVERIFY2(relay.start(&error), qPrintable(error));
        auto session = std::make_shared<ldap::LDAPConnection>();
        session->connect(relay.host(), relay.port());
        session->bind(3, SlapdFixture::rootDn(), SlapdFixture::rootPassword().toUtf8());
        OmbrelBrowserView *deletes =
            bed.openTab(bed.administratorDefinition(QStringLiteral("RowDeletes") + road), session);
        QVERIFY(deletes);
        ReadWriteFileSingleton::preferences().confirmDelete = true;
        if (report) {
            QMenu *reports = window->menu(QStringLiteral("Reports"));
            Q_EMIT reports->aboutToShow();
            QAction *category = actionNamed(reports, QStringLiteral("All Groups"));
            QVERIFY(category && category->menu());
            Q_EMIT category->menu()->aboutToShow();
            QAction *query = actionNamed(category->menu(), QStringLiteral("All Groups"));
            QVERIFY(query);
            query->trigger();
        } else {
            deletes->sqlRunner().runSql(
                QStringLiteral("select cn from %1 where objectclass='device' subtreescope").arg(unit),
                QStringLiteral("Row Deletes"), true, false);
        }
        ReportTab *tab = nullptr;
        for (int i = 0; i < deletes->tabFolder()->count() && !tab; ++i)
            tab = qobject_cast<ReportTab *>(deletes->tabFolder()->widget(i));
        QVERIFY(tab);
        QVERIFY(waitForRun(tab));
        QCOMPARE(deletes->tabFolder()->currentWidget(), tab);
        browser::ui::ReportTable *table = tab->reportTable();
        const QStringList before = lineDns(table);
        // The two lines deleted: the first and second of this test's entries as the table
        // shows them, so that the second one's line moves up when the first one's goes.
        QStringList shown = mine;
        std::sort(shown.begin(), shown.end(), [table](const QString &a, const QString &b) {
            return table->viewRowOfDn(a) < table->viewRowOfDn(b);
        });
        QVERIFY2(table->viewRowOfDn(shown.first()) >= 0, qPrintable(before.join('\n')));
        const QString first = shown.at(0);
        const QString second = shown.at(1);

        relay.delayAnswers(350, 600);
        QStringList asked;
        answerYes(asked);
        QVERIFY(rightClickAndChoose(table, first, QStringLiteral("Delete This Entry")));
        QCOMPARE(asked.size(), 1);
        // The first delete waits for its answers: its line is still there.
        QVERIFY(table->rowsModel()->rowOfDn(first) >= 0);
        // The second question stays open until the first answer has removed its line.
        bool firstGoneWhileAsked = false;
        answerYes(asked, [&] {
            firstGoneWhileAsked = QTest::qWaitFor([&] { return table->rowsModel()->rowOfDn(first) < 0; }, 30000);
        });
        QVERIFY(rightClickAndChoose(table, second, QStringLiteral("Delete This Entry")));
        QVERIFY(firstGoneWhileAsked);
        QTRY_VERIFY_WITH_TIMEOUT(table->rowsModel()->rowOfDn(second) < 0, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!test::shownWindow<progressmonitor::EntryOperationWindow>(), 30000);
        relay.delayAnswers(0, 0);

        const QString question = CopyCutDeleteConfirmDialog::deleteEntriesQuestion;
        QCOMPARE(asked, (QStringList{question + QStringLiteral("|Entries: ") + first,
                                     question + QStringLiteral("|Entries: ") + second}));
        QStringList left = before;
        left.removeAll(first);
        left.removeAll(second);
        QCOMPARE(lineDns(table), left);
        QVERIFY(!test::entryExists(*check, first));
        QVERIFY(!test::entryExists(*check, second));
        QVERIFY(test::entryExists(*check, shown.at(2)));
        QVERIFY(test::entryExists(*check, shown.at(3)));
        QVERIFY2(tab->numberOfRecordsText()->text().startsWith(
                     QStringLiteral("  Rows Returned:%1   Columns Returned:").arg(left.size())),
                 qPrintable(tab->numberOfRecordsText()->text()));
        QCOMPARE(window->rightLabel()->text(), ReportTab::itemsText(int(left.size()), false, false));
        QCOMPARE(bed.interaction().notes().size(), 0);
    }
};

QTEST_MAIN(tst_ReportTab)
#include "tst_ReportTab.moc"

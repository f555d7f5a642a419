// test-labels: gui ldap
// The main window's commands act on the inner tab in front, whatever its kind, against slapd:
// each command is pressed in its menu (or with its key) as a user does, and what it opened,
// printed or read is checked against the tab in front: Export ▸ Csv, Print (to PDF, read
// with pdftotext), Refresh, Properties and Search over the Table View, the SQL pane, a search
// result tab, a report tab, an SQL result tab and the Schema View.
#include "DialogDriver.h"
#include "DirectoryTestBed.h"
#include "ReadBack.h"

#include "browser/OmbrelBrowser.h"
#include "browser/properties/ui/EntryPropertiesDialog.h"
#include "browser/properties/ui/PropertyDialogCommands.h"
#include "browser/ui/AttributeTable.h"
#include "browser/ui/BrowserCommands.h"
#include "browser/ui/EntryTreeModel.h"
#include "browser/ui/OmbrelBrowserView.h"
#include "browser/ui/ReportTab.h"
#include "browser/ui/ReportTable.h"
#include "browser/ui/ReportTableModel.h"
#include "export/wizards/ui/ExportWizard.h"
#include "search/ui/QuickSearchDialog.h"
#include "search/ui/SearchResultTab.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "sql/SqlStatementRunner.h"
#include "sql/ui/SQLExportPage.h"
#include "sql/ui/SQLExportWizard.h"
#include "sql/ui/SqlPane.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

using namespace ombrel;
using browser::ui::OmbrelBrowserView;
using shell::ui::OmbrelMainAppWindow;

namespace {

// Opens one directory tab holding every kind of inner tab, then drives the main window's menus
// with mouse clicks and checks that each command worked on the tab in front. initTestCase builds
// the tabs once and keeps them in found, report and sqlResult; the tests bring one to the front
// with front(), choose an entry with chooseInResult() and press a command through
// pressInMenuBar(). printFromMenu() and exportFromMenu() turn what a command produced into a
// string that can be compared with the expected text. Waits poll for a condition and give up after
// backstopMs, so the limit costs time only when something fails. The later tests change the
// directory itself, and those changes stay for the rest of the run.
constexpr int backstopMs = 20000;
const QString people = QStringLiteral("ou=People,dc=example,dc=com");

// "user01" gives "uid=user01,ou=People,dc=example,dc=com". The uid goes in unescaped, so it must
// hold no character that is special in a DN.
QString uidDn(const QString &uid)
{
    return QStringLiteral("uid=%1,").arg(uid) + people;
}

// Reduces a menu text to its bare words so that captions can be compared: the part from the first
// tab on (the shortcut) is cut, then each mnemonic mark is removed. "Prop&erties" becomes
// "Properties".
QString plain(QString caption)
{
    caption = caption.section(QLatin1Char('\t'), 0, 0);
    return caption.remove(QLatin1Char('&'));
}

} // namespace

class tst_FrontViewCommands : public QObject
{
    Q_OBJECT

    test::DirectoryTestBed bed;
    OmbrelMainAppWindow *window = nullptr;
    OmbrelBrowserView *view = nullptr;
    // Deleted with its PDFs when the test object goes.
    QTemporaryDir printouts;
    // Numbers the PDFs, so that a printout never finds the file of an earlier one in its place.
    int printed = 0;

    // The tabs of each kind, opened once.
    QPointer<QWidget> found;        // a search result tab
    // The QPointers turn null if a tab is deleted, so front() then fails its check instead of
    // using a dangling pointer.
    QPointer<browser::ui::ReportTab> report;
    QPointer<QWidget> sqlResult;    // the SQL pane's result tab
    // Ends in a lower-case scope word on the same line. The export rows use this to tell the typed
    // text, which the SQL pane gives back unchanged, from the statement of the SQL result tab,
    // which has "oneLevelScope" on a line of its own.
    const QString sqlStatement = QStringLiteral("select uid,mail from ") + people + QStringLiteral(" where uid=user0* onelevelscope");
    const QString reportStatement = QStringLiteral("select uid,mail from ") + people;

    // Gives the first inner tab with exactly this caption, or null, which front() reports as a
    // failure.
    QWidget *tabCaptioned(const QString &caption) const
    {
        for (int i = 0; i < view->tabFolder()->count(); ++i)
            if (view->tabFolder()->tabText(i) == caption)
                return view->tabFolder()->widget(i);
        return nullptr;
    }
    // Clicks the middle of the tab's label and waits until its page is current. A failed check in
    // a helper like this marks the test as failed and returns from the helper only.
    void front(QWidget *tab)
    {
        QVERIFY(tab);
        QTabBar *bar = view->tabFolder()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(view->tabFolder()->indexOf(tab)).center());
        QTRY_COMPARE_WITH_TIMEOUT(view->tabFolder()->currentWidget(), tab, backstopMs);
    }
    static void click(QTreeView *tree, const QModelIndex &at)
    {
        QVERIFY(at.isValid());
        // Has to come before visualRect(), which gives a place in the viewport: scrolling opens
        // collapsed parents and brings the row into view, so that the click lands on it. The click
        // goes to the viewport for the same reason.
        tree->scrollTo(at);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(at).center());
        QTRY_COMPARE_WITH_TIMEOUT(tree->currentIndex(), at, backstopMs);
    }
    // The result tab's tree and the entry it found, chosen with the mouse; the tab's table
    // shows the entry once read.
    void chooseInResult(QWidget *tab, const QString &dn)
    {
        // found and sqlResult are held as plain widgets, so the cast checks that the tab really is
        // a search result before its tree is used.
        auto *result = qobject_cast<search::ui::SearchResultTab *>(tab);
        QVERIFY(result);
        click(result->tree(), result->findDn(dn));
        // The DN is awaited first and the rows after it, so that rows of the entry shown before
        // are not taken for those of the new one.
        QTRY_COMPARE_WITH_TIMEOUT(result->table()->entryDn(), dn, backstopMs);
        QTRY_VERIFY_WITH_TIMEOUT(result->table()->model()->rowCount() > 0, backstopMs);
    }

    // Presses the item with the caption in its menu of the menu bar with the mouse (the menu
    // fills itself as it opens).
    bool pressInMenuBar(const QString &menuTitle, const QString &caption)
    {
        QMenuBar *bar = window->menuBar();
        for (QAction *top : bar->actions()) {
            QMenu *menu = top->menu();
            if (!menu || plain(top->text()) != menuTitle)
                continue;
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top).center());
            // The items are looked at only once the menu is visible, since before that the list
            // may not be filled.
            if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, backstopMs))
                return false;
            for (QAction *a : menu->actions()) {
                // Both captions are stripped, so mnemonics and shortcuts do not matter. A disabled
                // item counts as not found, which makes the press fail as it would for a user.
                // Submenus are not searched.
                if (!a->isSeparator() && plain(a->text()) == plain(caption) && a->isEnabled()) {
                    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
                    return true;
                }
            }
            // Closes the popup before giving up; left open, it would catch the next mouse click.
            menu->hide();
            return false;
        }
        return false;
    }
    // Takes the caption from the action's present text. The type of the second argument picks the
    // overload: a plain literal is an action name, a QString a caption. An unknown action name
    // gives false.
    bool pressInMenuBar(const QString &menuTitle, const char *actionName)
    {
        QAction *action = window->action(QString::fromLatin1(actionName));
        return action && pressInMenuBar(menuTitle, action->text());
    }

    // Prints with File ▸ Print into a PDF and gives its text as pdftotext reads it.
    QString printFromMenu()
    {
        const QString file = printouts.filePath(QStringLiteral("front-%1.pdf").arg(++printed));
        // Set by the handler, which runs while printFromMenu() is still waiting; the handler
        // captures locals by reference and so must run before this method returns.
        bool answered = false;
        test::whenShown<QPrintDialog>(
            [&](QPrintDialog *dialog) {
                // The dialog's own "Print to File (PDF)" with the test's file, then its Print button.
                if (auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers"))) {
                    // The loop does not stop at a match, so the last printer with "PDF" in its
                    // name is the one chosen.
                    for (int i = 0; i < printers->count(); ++i)
                        if (printers->itemText(i).contains(QLatin1String("PDF")))
                            printers->setCurrentIndex(i);
                }
                // Filled in after the printer is chosen, so that a change of printer cannot
                // replace the test's file name.
                if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("filename")))
                    name->setText(file);
                for (QDialogButtonBox *box : dialog->findChildren<QDialogButtonBox *>())
                    for (QAbstractButton *b : box->buttons())
                        if (box->buttonRole(b) == QDialogButtonBox::AcceptRole) {
                            // Noted before the click, because accepting the dialog may start the
                            // printing before mouseClick() returns.
                            answered = true;
                            QTest::mouseClick(b, Qt::LeftButton);
                            return;
                        }
            },
            backstopMs);
        if (!pressInMenuBar(QStringLiteral("File"), "printAction"))
            return QStringLiteral("<Print not pressed>");
        // Waits for the answer and also for the last modal window to go, so that the file is
        // looked for only after the dialog has closed.
        if (!QTest::qWaitFor([&] { return answered && !QApplication::activeModalWidget(); }, backstopMs))
            return QStringLiteral("<print dialog not answered>");
        if (!QFileInfo::exists(file))
            return QStringLiteral("<no file>");
        // With "-" as its output file, pdftotext writes the text to standard output.
        return test::programOutput(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    }

    // What Export ▸ Csv opened: "SQL Export:" and its statement, or the export wizard's title.
    QString exportFromMenu()
    {
        if (!pressInMenuBar(QStringLiteral("Export"), "exportCsvAction"))
            return QStringLiteral("<Csv not pressed>");
        QString opened;
        (void)QTest::qWaitFor([&] {
            // Polled until one of the two wizards is up. Its text is read before it is closed, and
            // the non-empty string ends the wait. For the SQL pane the result starts "SQL
            // Export:select uid,mail from ou=People".
            if (auto *sql = test::shownWindow<sql::ui::SQLExportWizard>()) {
                opened = sql->windowTitle() + QLatin1Char(':') + sql->page1()->statementField()->toPlainText();
                sql->close();
            } else if (auto *wizard = test::shownWindow<export_::wizards::ui::ExportWizard>()) {
                opened = wizard->windowTitle();
                wizard->close();
            }
            return !opened.isEmpty();
        }, backstopMs);
        // Empty when neither wizard appeared in time, which no expected value matches.
        return opened;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A skip in initTestCase skips the whole class, so no test runs without the tool that
        // reads the printouts.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        QString error;
        QVERIFY2(bed.startInOwnHome(&error), qPrintable(error));
        browser::ui::registerBrowserCommands();
        browser::properties::ui::registerPropertyDialogs();
        sql::ui::registerSqlExportCommand();
        view = bed.openSearchTab(QStringLiteral("Front"), test::DirectoryTestBed::Bind::Administrator);
        QVERIFY(view);
        window = &bed.mainWindow();

        // The Table View shows ou=People's level with user01 chosen.
        auto *model = view->entryModel();
        view->treeExpandItem(model->findDn(people));
        // findDn() gives a valid index only once the level's entries are in the model. Waiting for
        // the load to end as well keeps rows from moving under the click that follows.
        QTRY_VERIFY_WITH_TIMEOUT(model->findDn(uidDn("user01")).isValid() && !view->runningLevelLoad(), backstopMs);
        view->entryTree()->expand(model->findDn(people));
        click(view->entryTree(), model->findDn(uidDn("user01")));
        QTRY_COMPARE_WITH_TIMEOUT(view->attributeTable()->entryDn(), uidDn("user01"), backstopMs);

        // A search result tab of ou=People's users.
        search::SearchRun::Request request;
        // One level below ou=People. The filter user1* takes in user11 and user12 but not user01,
        // the entry chosen in the Table View, so the two tabs can be told apart by their content.
        request.base = people;
        request.scope = 1;
        request.filter = QStringLiteral("(uid=user1*)");
        request.attributes = {QStringLiteral("*")};
        auto *result = search::ui::SearchResults::open(view->browser(), QStringLiteral("Found"), request);
        QVERIFY(result);
        QTRY_VERIFY_WITH_TIMEOUT(result->isFinished(), backstopMs);
        found = result;

        // A report tab of ou=People's users.
        sql::SqlStatementRunner::SelectRequest select;
        // The statement is the text that an export shows, followed by scopeWord on a new line;
        // base, scope, filter and attributes state the search itself. The filter (uid=*) takes in
        // every entry of the level with a uid.
        select.title = QStringLiteral("People Report");
        select.statement = reportStatement;
        select.scope = 1;
        select.scopeWord = QStringLiteral("oneLevelScope");
        select.base = people;
        select.filter = QStringLiteral("(uid=*)");
        select.attributes = {QStringLiteral("uid"), QStringLiteral("mail")};
        report = browser::ui::ReportTab::createTabItemForReports(*view, select);
        QVERIFY(report);
        // wait() sees only signals sent after it begins, so this counts on the run ending from the
        // event loop and not inside createTabItemForReports().
        QSignalSpy ran(report.data(), &browser::ui::ReportTab::runEnded);
        QVERIFY(ran.wait(backstopMs));

        // The SQL pane's statement, run with its Run button into an SQL result tab.
        sql::ui::SqlPane *pane = view->showSQLTab();
        QVERIFY(pane);
        pane->editor()->setPlainText(sqlStatement);
        QPushButton *run = pane->findChild<QPushButton *>(QStringLiteral("Run"));
        QVERIFY(run);
        QTest::mouseClick(run, Qt::LeftButton);
        // sqlResult is assigned anew at each poll. The null test comes first and guards the cast
        // behind it, and the comparison with found rejects the earlier search's tab, which is
        // finished already.
        QTRY_VERIFY_WITH_TIMEOUT((sqlResult = test::DirectoryTestBed::currentResultTab(QStringLiteral("Front")))
                                     && qobject_cast<search::ui::SearchResultTab *>(sqlResult.data())->isFinished()
                                     && sqlResult != found,
                                 backstopMs);
        QVERIFY(view->tabFolder()->tabText(view->tabFolder()->indexOf(sqlResult)).contains("SQL Search Results"));
    }
    void cleanupTestCase() { bed.finish(); }

    // Each command with each kind of tab in front: what it opened, printed or read is the
    // tab's own.
    void commandActsOnTheTabInFront_data()
    {
        // Each row names a command and a tab by short keys that the test below turns into a real
        // tab. Export rows hold one string that must match in full; print rows hold several that
        // are looked for one by one.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("tab");
        // Export: what opened. Print: texts the printout holds ("!" before a text it must not).
        QTest::addColumn<QStringList>("wanted");
        const QString csvWizard = QStringLiteral("Export Data in Csv format");
        QTest::newRow("Export, Table View") << "export" << "table" << QStringList{csvWizard};
        QTest::newRow("Export, search result") << "export" << "found" << QStringList{csvWizard};
        // The pane exports its text as typed, scope word included.
        QTest::newRow("Export, SQL pane") << "export" << "sql" << QStringList{"SQL Export:" + sqlStatement};
        QTest::newRow("Export, report") << "export" << "report"
                                        << QStringList{"SQL Export:" + reportStatement + "\noneLevelScope"};
        // Same search as the pane's, but with the scope written as "oneLevelScope" after a line
        // break.
        QTest::newRow("Export, SQL result") << "export" << "sqlResult"
                                            << QStringList{"SQL Export:select uid,mail from " + people
                                                           + " where uid=user0*\noneLevelScope"};
        // user01 is the entry chosen during set-up, so its mail must be printed and that of an
        // entry not chosen must not.
        QTest::newRow("Print, Table View") << "print" << "table" << QStringList{"user01@example.com", "!user12@example.com"};
        QTest::newRow("Print, SQL pane") << "print" << "sql" << QStringList{"where uid=user0*"};
        // user01 belongs to the Table View's choice, so its absence shows that the print did not
        // come from there.
        QTest::newRow("Print, search result") << "print" << "found"
                                              << QStringList{"user11@example.com", "!user01@example.com"};
        // A report prints its rows and not one chosen entry, hence addresses from the start,
        // middle and end of the range.
        QTest::newRow("Print, report") << "print" << "report"
                                       << QStringList{"user01@example.com", "user07@example.com", "user12@example.com"};
        // user01 matches uid=user0* too, so its absence shows that the chosen entry is printed and
        // not the whole result.
        QTest::newRow("Print, SQL result") << "print" << "sqlResult"
                                           << QStringList{"user03@example.com", "!user01@example.com"};
        QTest::newRow("Print, Schema View") << "print" << "schema" << QStringList{"!@example.com"};
    }
    void commandActsOnTheTabInFront()
    {
        QFETCH(QString, command);
        QFETCH(QString, tab);
        QFETCH(QStringList, wanted);
        if (tab == QLatin1String("table")) {
            front(tabCaptioned(OmbrelBrowserView::tableViewCaption));
        } else if (tab == QLatin1String("sql")) {
            front(tabCaptioned(OmbrelBrowserView::sqlCaption));
        } else if (tab == QLatin1String("schema")) {
            front(tabCaptioned(OmbrelBrowserView::schemaViewCaption));
        } else if (tab == QLatin1String("report")) {
            front(report);
        } else if (tab == QLatin1String("found")) {
            front(found);
            // The entry must be one the tab's own filter finds: user11 for user1*, and user03 for
            // user0* below.
            chooseInResult(found, uidDn("user11"));
        } else {
            front(sqlResult);
            chooseInResult(sqlResult, uidDn("user03"));
        }
        if (command == QLatin1String("export")) {
            QCOMPARE(exportFromMenu(), wanted.first());
            return;
        }
        const QString text = printFromMenu();
        for (const QString &w : std::as_const(wanted)) {
            if (w.startsWith(QLatin1Char('!')))
                QVERIFY2(!text.contains(w.mid(1)), qPrintable(text));
            else
                QVERIFY2(text.contains(w), qPrintable(text));
        }
    }

    // Refresh, Properties and Search with a result or report tab in front act on that tab:
    // its chosen entry read again from the server, its properties, a search from it; the
    // report runs again.
    void entryCommandsOnResultTabs_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::newRow("search result") << "found";
        QTest::newRow("SQL result") << "sqlResult";
    }
    void entryCommandsOnResultTabs()
    {
        QFETCH(QString, tab);
        QWidget *shown = tab == QLatin1String("found") ? found.data() : sqlResult.data();
        // Entries other than the user11 and user03 chosen for printing, each again within its
        // tab's filter.
        const QString dn = uidDn(tab == QLatin1String("found") ? QStringLiteral("user12") : QStringLiteral("user04"));
        front(shown);
        chooseInResult(shown, dn);
        auto *result = qobject_cast<search::ui::SearchResultTab *>(shown);

        // Refresh (Navigate ▸ Refresh): the value changed on the server shows.
        const QByteArray mail = "refreshed-" + tab.toUtf8() + "@example.com";
        QCOMPARE(bed.slapd().ldapmodify("dn: " + dn.toUtf8() + "\nchangetype: modify\nreplace: mail\nmail: " + mail + "\n").exitCode, 0);
        // Looks through all cells for an exact match and fetches the table's model on each call,
        // so it can be polled while the table is refilled.
        const auto shows = [result](const QString &text) {
            const QAbstractItemModel *rows = result->table()->model();
            for (int r = 0; r < rows->rowCount(); ++r)
                for (int c = 0; c < rows->columnCount(); ++c)
                    if (rows->index(r, c).data().toString() == text)
                        return true;
            return false;
        };
        // Makes sure the old value is still on show, otherwise the check after Refresh would prove
        // nothing.
        QVERIFY(!shows(QString::fromUtf8(mail)));
        QVERIFY(pressInMenuBar(QStringLiteral("Navigate"), "refreshAction"));
        QTRY_VERIFY_WITH_TIMEOUT(shows(QString::fromUtf8(mail)), backstopMs);

        // Edit ▸ Properties: the chosen entry's.
        QString title;
        // Set before the menu is pressed, so that the dialog finds its handler waiting. Escape
        // closes it once the title is taken.
        test::whenShown<browser::properties::ui::EntryPropertiesDialog>(
            [&title](browser::properties::ui::EntryPropertiesDialog *dialog) {
                title = dialog->windowTitle();
                QTest::keyClick(dialog, Qt::Key_Escape);
            },
            backstopMs);
        QVERIFY(pressInMenuBar(QStringLiteral("Edit"), QStringLiteral("Prop&erties")));
        QTRY_VERIFY_WITH_TIMEOUT(!title.isEmpty(), backstopMs);
        // Takes the first part of the DN, "uid=user12", and drops the four characters "uid=",
        // which leaves "user12" to look for in the title.
        QVERIFY2(title.contains(dn.section(QLatin1Char(','), 0, 0).mid(4)), qPrintable(title));
        // The dialog must be gone before the next menu press, as an open modal dialog would block
        // the click.
        QTRY_VERIFY_WITH_TIMEOUT(!test::shownWindow<browser::properties::ui::EntryPropertiesDialog>(), backstopMs);

        // Search ▸ Search: from the chosen entry.
        QVERIFY(pressInMenuBar(QStringLiteral("Search"), "searchAction_1"));
        search::ui::QuickSearchDialog *search = nullptr;
        // The assignment sits inside the polled condition, so search points to the dialog as soon
        // as the wait succeeds.
        QTRY_VERIFY_WITH_TIMEOUT((search = test::shownWindow<search::ui::QuickSearchDialog>()), backstopMs);
        QCOMPARE(search->searchBase()->currentText(), dn);
        search->close();
    }

    void refreshOfAReportRunsItAgain()
    {
        front(report);
        // Taken before the entry is added, so that the second run can be checked to hold exactly
        // one row more, with none doubled or lost.
        const int before = report->reportTable()->rowsModel()->rowCount();
        // The new entry has a uid and lies directly below ou=People, so the report's filter and
        // scope take it in. It stays in the directory, which suits a test that runs last.
        QCOMPARE(bed.slapd()
                     .ldapadd("dn: uid=late," + people.toUtf8()
                              + "\nobjectClass: inetOrgPerson\nuid: late\ncn: Late\nsn: Late\nmail: late@example.com\n")
                     .exitCode,
                 0);
        // Connected before the press, so that the end of this run cannot be missed.
        QSignalSpy ran(report.data(), &browser::ui::ReportTab::runEnded);
        QVERIFY(pressInMenuBar(QStringLiteral("Navigate"), "refreshAction"));
        QVERIFY(ran.wait(backstopMs));
        QCOMPARE(report->reportTable()->rowsModel()->rowCount(), before + 1);
        QVERIFY(report->reportTable()->rowsModel()->rowOfDn(uidDn("late")) >= 0);
    }
};

QTEST_MAIN(tst_FrontViewCommands)
#include "tst_FrontViewCommands.moc"

// test-labels: gui ldap
// The parameter windows of catalogue statements, the search-base window of predefined
// queries and reports, and statements run into result tabs, against a real slapd.
#include "CreatedBetween.h"
#include "DialogDriver.h"
#include "ManualClock.h"
#include "ScriptedInteraction.h"
#include "SettingsHome.h"
#include "DirectoryTestBed.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "search/QueryParameters.h"
#include "search/StatementSearch.h"
#include "search/ui/PrequeryBaseDNDialog.h"
#include "search/ui/QueryParameterDialogs.h"
#include "search/ui/SearchCommands.h"
#include "search/ui/SearchResultTab.h"
#include "valueeditor/ui/CDateTimeDialog.h"
#include "shell/OmbrelMainApp.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "singletons/connectionpreferences/ConnectionPreferences2.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QPointer>
#include <QScopeGuard>
#include <QtTest>

#include <ctime>

using namespace ombrel;
using search::QueryParameters;
using search::ui::FromToQueryDialog;
using search::ui::NullValueQueryDialog;
using search::ui::PrequeryBaseDNDialog;
using search::ui::SearchResults;
using search::ui::SearchResultTab;
using shell::OmbrelMainApp;
using singletons::ReadWriteFileSingleton;

// Opens the statement windows directly, without running exec() on them, and compares the statement
// they build, then runs statements through the search commands against the slapd of the test bed.
// initTestCase starts the bed and connects the one browser that the later slots share. The dates
// and the attribute name live in QueryParameters as values shared by the whole process, so a slot
// that depends on them sets them before it opens a window. Windows that open inside a call are
// answered by a whenShown handler, which has to be registered before that call.
class tst_PredefinedQueries : public QObject
{
    Q_OBJECT

    test::DirectoryTestBed bed;
    // Refers into bed, so bed has to stay declared above it: members are initialised in
    // declaration order.
    test::SlapdFixture &slapd = bed.slapd();
    // Set in initTestCase and empty until then. Its connection name also picks the group of result
    // tabs that currentResult() looks in.
    std::shared_ptr<browser::OmbrelBrowser> browser;

    // The answer changes with every statement that opens a tab, so callers fetch it again after
    // runStatement and check it for null before use.
    SearchResultTab *currentResult() { return test::DirectoryTestBed::currentResultTab(browser->connectionName()); }

private Q_SLOTS:
    void initTestCase()
    {
        // qputenv only changes the environment; tzset makes the C library read the zone again.
        // Both come before the bed starts, so local times equal UTC from the first step on.
        qputenv("TZ", "UTC");
        tzset();
        QString error;
        // On failure this returns at once, and Qt Test then runs none of the test slots, so no
        // test works on a directory that did not start.
        QVERIFY2(bed.startInOwnHome(&error), qPrintable(error));
        browser = bed.connectedBrowser(bed.definition(QStringLiteral("Catalogue")));
    }

    // Qt Test calls this even when initTestCase failed, so finish() can meet a bed that was only
    // partly started.
    void cleanupTestCase() { bed.finish(); }

    // Both dates go in when the window opens; a new From date replaces only the From value;
    // an empty To field disables OK; Active Directory counts.
    void timestampWindow()
    {
        // fromDate() and toDate() hand out references to the shared values. They are set before
        // the window is built because its constructor already fills the preview from them.
        QueryParameters::fromDate() = QDateTime(QDate(2024, 1, 15), QTime(10, 30), Qt::UTC);
        QueryParameters::toDate() = QDateTime(QDate(2024, 2, 1), QTime(0, 0), Qt::UTC);
        const QString s = "select cn from ou=People where whenCreated>='GeneralizedTimeStampFrom$' and "
                          "whenCreated<='GeneralizedTimeStampTo$'";
        // The To placeholder is passed before the From placeholder, the reverse of their order in
        // the statement.
        FromToQueryDialog d(nullptr, false, false, s, "GeneralizedTimeStampTo$", "GeneralizedTimeStampFrom$");
        QCOMPARE(d.windowTitle(), QStringLiteral("Timestamp Select Query"));
        QCOMPARE(d.messageLabel()->text(), QStringLiteral("Please enter from and To timestamps"));
        QCOMPARE(d.queryPreviewText()->toPlainText(),
                 QStringLiteral("select cn from ou=People where whenCreated>='20240115103000Z' and "
                                "whenCreated<='20240201000000Z'"));
        // Assigning the shared date leaves the open window as it is; replaceFrom() carries it
        // over. The preview no longer holds the placeholder by then, so the earlier value
        // 20240115103000Z is what gets replaced by 20231201080000Z.
        QueryParameters::fromDate() = QDateTime(QDate(2023, 12, 1), QTime(8, 0), Qt::UTC);
        d.replaceFrom();
        QCOMPARE(d.queryPreviewText()->toPlainText(),
                 QStringLiteral("select cn from ou=People where whenCreated>='20231201080000Z' and "
                                "whenCreated<='20240201000000Z'"));
        d.toText()->clear();
        QVERIFY(!d.okButton()->isEnabled());
        QCOMPARE(d.messageLabel()->text(), QStringLiteral("Please enter to timestamp"));
        // A single "x" is enough to enable OK again: the button depends on the field having text,
        // not on that text being a timestamp.
        QTest::keyClicks(d.toText(), "x");
        QVERIFY(d.okButton()->isEnabled());
        // The statement handed back is the preview as the user left it, not one rebuilt from the
        // two fields.
        d.queryPreviewText()->setPlainText("edited");
        d.okButton()->click();
        QCOMPARE(d.queryPreviewString(), QStringLiteral("edited"));

        QueryParameters::fromDate() = QDateTime(QDate(2024, 1, 15), QTime(10, 30), Qt::UTC);
        FromToQueryDialog ad(nullptr, true, true, "select cn from x where a>=ADTimeStampFrom$ and a<=ADTimeStampTo$",
                             "ADTimeStampTo$", "ADTimeStampFrom$");
        // Active Directory time counts 100-nanosecond steps from 1601-01-01 UTC. 2024-01-15 10:30
        // is 1705314600 s after 1970; adding the 11644473600 s between the two epochs gives
        // 13349788200 s, and seven more digits give the value here.
        QVERIFY(ad.queryPreviewText()->toPlainText().startsWith("select cn from x where a>=133497882000000000 and"));
    }

    // The "..." date picker of each time field: its OK puts the chosen date into the field and
    // the statement, its Cancel leaves both as they were.
    void datePickerAnswer_data()
    {
        QTest::addColumn<bool>("from");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("preview");
        const QString chosenFrom = "whenCreated>='20230601080000Z' and whenCreated<='20240201000000Z'";
        // This To date lies before the From date, and the statement is still expected to carry it.
        const QString chosenTo = "whenCreated>='20240115103000Z' and whenCreated<='20230601080000Z'";
        const QString unchanged = "whenCreated>='20240115103000Z' and whenCreated<='20240201000000Z'";
        QTest::newRow("From, OK") << true << "OK" << chosenFrom;
        QTest::newRow("From, Cancel") << true << "Cancel" << unchanged;
        QTest::newRow("To, OK") << false << "OK" << chosenTo;
        QTest::newRow("To, Cancel") << false << "Cancel" << unchanged;
    }
    void datePickerAnswer()
    {
        QFETCH(bool, from);
        QFETCH(QString, button);
        QFETCH(QString, preview);
        // Set again for every row, so that a row does not depend on dates left by an earlier row
        // or test.
        QueryParameters::fromDate() = QDateTime(QDate(2024, 1, 15), QTime(10, 30), Qt::UTC);
        QueryParameters::toDate() = QDateTime(QDate(2024, 2, 1), QTime(0, 0), Qt::UTC);
        const QString s = "select cn from ou=People where whenCreated>='GeneralizedTimeStampFrom$' and "
                          "whenCreated<='GeneralizedTimeStampTo$'";
        FromToQueryDialog d(nullptr, false, false, s, "GeneralizedTimeStampTo$", "GeneralizedTimeStampFrom$");
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        bool picked = false;
        // Registered before the click, because the click returns only after the picker has been
        // answered and closed.
        test::whenShown<valueeditor::ui::CDateTimeDialog>([&](valueeditor::ui::CDateTimeDialog *picker) {
            // The picker is given the instant as local time, while the statement must show it in
            // UTC, as 20230601080000Z.
            picker->picker()->setDateTime(QDateTime(QDate(2023, 6, 1), QTime(8, 0), Qt::UTC).toLocalTime());
            picked = true;
            QTest::mouseClick(test::pushButtonWithText(picker, button), Qt::LeftButton);
        });
        QTest::mouseClick(from ? d.fromButton() : d.toButton(), Qt::LeftButton);
        // Without this check the Cancel rows would also pass if no picker had opened, since they
        // expect an unchanged statement.
        QVERIFY(picked);
        QCOMPARE(d.queryPreviewText()->toPlainText(), "select cn from ou=People where " + preview);
        d.okButton()->click();
        QCOMPARE(d.queryPreviewString(), "select cn from ou=People where " + preview);
    }

    // Created > Between around today lists the unit made just now, written in UTC whatever the
    // zone the program runs in; a window in the past lists none of it.
    void createdBetweenListsWhatWasMadeToday()
    {
        const QString ou = QStringLiteral("ou=Made Between,") + slapd.baseDn();
        // The server stamps the creation time itself, so the entry falls inside any window around
        // the present moment.
        const auto added = slapd.ldapadd(("dn: " + ou + "\nobjectClass: organizationalUnit\nou: Made Between\n").toUtf8());
        QVERIFY2(added.exitCode == 0, added.err.constData());
        // This zone is 5 hours 30 minutes ahead of UTC, so the bounds differ from their written
        // form: 10:30 there is 05:00Z.
        qputenv("TZ", "Asia/Kolkata");
        tzset();
        // The zone belongs to the whole process and the checks below return early on failure, so a
        // guard puts UTC back on every way out.
        const auto utcAgain = qScopeGuard([] {
            qputenv("TZ", "UTC");
            tzset();
        });
        const QDateTime now = QDateTime::currentDateTime();
        const QStringList today =
            test::createdBetween(browser->getConn(), browser->connectionName(), slapd.baseDn(), false, now.addDays(-1),
                                 now.addDays(1));
        // The DN is lowered before the lookup because the list is expected to hold DNs in lower
        // case.
        QVERIFY2(today.contains(ou.toLower()), qPrintable(today.join('\n')));
        // An empty answer here shows that the dates really narrow the search, which the first
        // window alone would not prove.
        const QStringList past = test::createdBetween(browser->getConn(), browser->connectionName(), slapd.baseDn(),
                                                      false, now.addYears(-20), now.addYears(-19));
        QVERIFY2(past.isEmpty(), qPrintable(past.join('\n')));
    }

    // The attribute becomes the first column and replaces the placeholder; only attribute
    // descriptions are taken.
    void attributeWindow()
    {
        NullValueQueryDialog d(nullptr, "select cn from ou=People where attributeNull$ is null",
                               NullValueQueryDialog::Mode::Null, {"cn", "description", "mail"});
        QCOMPARE(d.windowTitle(), QStringLiteral("Attribute is Null"));
        // The window opens on mail although cn comes first among the names passed in, and the
        // preview is already filled with that choice.
        QCOMPARE(d.combo()->currentText(), QStringLiteral("mail"));
        QCOMPARE(d.queryPreviewText()->toPlainText(), QStringLiteral("Select mail, cn from ou=People where mail is null"));
        d.combo()->setCurrentText(QString());
        QVERIFY(!d.okButton()->isEnabled());
        QCOMPARE(d.messageLabel()->text(), QStringLiteral("Please Select an attribute from the list"));
        // Spaces and parentheses cannot occur in an attribute description. Put into the statement,
        // such text would alter the condition instead of naming an attribute.
        d.combo()->setCurrentText("mail) or (cn=*");
        QVERIFY(!d.okButton()->isEnabled());
        d.combo()->setCurrentText("description");
        QVERIFY(d.okButton()->isEnabled());
        d.okButton()->click();
        // OK also stores the choice in the shared value, where it stays for later windows and
        // tests.
        QCOMPARE(QueryParameters::queryAttribute(), QStringLiteral("description"));
        QCOMPARE(d.queryText(), QStringLiteral("Select description, cn from ou=People where description is null"));

        NullValueQueryDialog logOff(nullptr, "select cn from x where LogOffAttribute$", NullValueQueryDialog::Mode::LogOff, {});
        QCOMPARE(logOff.windowTitle(), QStringLiteral("Please Select a LogOff Attribute"));
        // The list passed in is empty, so these 18 names come from the window's own LogOff list;
        // index 17 is the last of them.
        QCOMPARE(logOff.combo()->count(), 18);
        QCOMPARE(logOff.combo()->itemText(17), QStringLiteral("otherIpPhone"));
    }

    // Only the first placeholder is asked for; an "is null" answer names the tab; Cancel
    // runs nothing.
    void placeholdersBeforeRunning()
    {
        // Moves the shared value away from the "description" that attributeWindow leaves behind,
        // so the tab name below can only come from the answer given here.
        QueryParameters::queryAttribute() = QStringLiteral("mail");
        QString statement = "select cn from ou=People where attributeNull$ is null and LogOffAttribute$";
        QString tab = "Original";
        QString title;
        test::whenShown<NullValueQueryDialog>([&](NullValueQueryDialog *d) {
            title = d->windowTitle();
            d->combo()->setCurrentText("description");
            d->okButton()->click();
        });
        // Both the statement and the tab name are changed in place. attributeNull$ is asked for
        // before LogOffAttribute$ whatever their order in the text, and the second one stays in
        // the statement unfilled.
        QVERIFY(search::ui::fillPlaceholders(nullptr, browser, &statement, &tab));
        QCOMPARE(title, QStringLiteral("Attribute is Null"));
        QCOMPARE(tab, QStringLiteral("Attribute (description) not Present"));
        QVERIFY(statement.contains("LogOffAttribute$"));

        QString other = "select cn from x where attributeNotNull$ is not null";
        test::whenShown<NullValueQueryDialog>([](NullValueQueryDialog *d) { d->reject(); });
        // A false result tells the caller not to run the statement, which still holds its
        // placeholder.
        QVERIFY(!search::ui::fillPlaceholders(nullptr, browser, &other, &tab));
        QCOMPARE(other, QStringLiteral("select cn from x where attributeNotNull$ is not null"));
    }

    // A statement opens a tab with its entries; count(*) shows only the count and records it;
    // a controls clause's OIDs go out unquoted.
    void statementsRun()
    {
        // prepare() only builds the request, so the columns can be checked without a search or a
        // tab.
        const auto plain = search::StatementSearch::prepare(
            browser->getConn(), "select cn,mail from ou=People,dc=example,dc=com where objectClass=inetOrgPerson subtreescope", 2, 0);
        QVERIFY2(plain.error.isEmpty(), qPrintable(plain.error));
        // The table of a result tab reads the statement's columns; "*" leaves it to the
        // connection's attribute list.
        QCOMPARE(plain.request.tableAttributes, std::optional<QStringList>({"cn", "mail"}));
        const auto all = search::StatementSearch::prepare(
            browser->getConn(), "select * from ou=People,dc=example,dc=com where objectClass=inetOrgPerson", 2, 0);
        QVERIFY2(all.error.isEmpty(), qPrintable(all.error));
        QVERIFY(!all.request.tableAttributes);
        QVERIFY(search::ui::runStatement(
            nullptr, browser, "select cn,mail from ou=People,dc=example,dc=com where objectClass=inetOrgPerson subtreescope",
            "People"));
        SearchResultTab *tab = currentResult();
        QVERIFY(tab);
        QCOMPARE(tab->title(), QStringLiteral("People"));
        // runStatement returns before the search has ended. QTRY_VERIFY keeps the event loop
        // turning until the tab is finished, and only then are its error and entries read.
        QTRY_VERIFY(tab->isFinished());
        QVERIFY2(tab->outcome().error.isEmpty(), qPrintable(tab->outcome().error));
        // Asks the server independently for the expected number. "1.1" requests no attributes and
        // -LLL drops the comments, so "dn:" appears once per entry; the tool's default scope is
        // the subtree, as in the statement.
        const auto r = slapd.ldapsearch({"-LLL", "-b", "ou=People," + slapd.baseDn(), "(objectClass=inetOrgPerson)", "1.1"});
        QCOMPARE(tab->outcome().entries.size(), QString::fromUtf8(r.out).count("dn:"));

        const auto prepared = search::StatementSearch::prepare(
            browser->getConn(), "select count(*) from ou=People,dc=example,dc=com where objectClass=inetOrgPerson", 2, 0);
        QVERIFY2(prepared.error.isEmpty(), qPrintable(prepared.error));
        QVERIFY(prepared.count);
        QString text;
        QString boxTitle;
        test::whenShown<QMessageBox>([&](QMessageBox *box) {
            text = box->text();
            boxTitle = box->windowTitle();
            box->accept();
        });
        // Taken before the count runs, to show afterwards that it added no tab.
        const int tabs = SearchResults::tabFolder("Catalogue")->count();
        QVERIFY(search::ui::runStatement(nullptr, browser,
                                         "select count(*) from ou=People,dc=example,dc=com where objectClass=inetOrgPerson",
                                         "Count"));
        QCOMPARE(boxTitle, QStringLiteral("SQL count(*)"));
        // tab is still the People tab, so the count must equal the entries listed there. With 3
        // entries the box says "Total item(s) found: 3" followed by seven spaces, and the history
        // says "3 item(s) displayed".
        QCOMPARE(text, QStringLiteral("Total item(s) found: %1       ").arg(tab->outcome().entries.size()));
        QCOMPARE(SearchResults::tabFolder("Catalogue")->count(), tabs);
        // The newest statement stands first in the history, so index 0 is the count just run.
        QCOMPARE(ReadWriteFileSingleton::getSqlHistoryList().value(0).getResults(),
                 QStringLiteral("%1 item(s) displayed").arg(tab->outcome().entries.size()));

        // One OID is in single quotes and the other in double quotes, so both forms are covered.
        QVERIFY(search::ui::runStatement(nullptr, browser,
                                         "select cn from ou=People,dc=example,dc=com where objectClass=inetOrgPerson add "
                                         "ldapcontrols('1.2.3.4', \"1.2.3.5\")",
                                         "Controls"));
        // Fetched at once, while the search is still pending: the tab is deleted when the search
        // fails, and the request could not be read after that.
        tab = currentResult();
        QVERIFY(tab);
        QCOMPARE(tab->request().controlOids, QStringList({"1.2.3.4", "1.2.3.5"}));
        // The controls reach the server as critical ones; slapd knows neither and refuses the
        // search, which then fails without leaving an empty result tab behind.
        const QPointer<SearchResultTab> refused(tab);
        // The QPointer turns null when the tab is deleted, whereas the plain pointer would be left
        // dangling; tab must not be used from here on.
        QTRY_VERIFY(refused.isNull());
    }

    // Each mode edits only its own base; an empty text disables OK.
    void searchBaseWindow()
    {
        // The last argument chooses the mode: true edits the base for reports, false the one for
        // predefined queries.
        PrequeryBaseDNDialog reports(nullptr, "Catalogue", true);
        QCOMPARE(reports.windowTitle(), QStringLiteral("Reports Search Base"));
        QCOMPARE(reports.searchBaseCombo()->currentText(), QStringLiteral("RootDSE"));
        reports.searchBaseCombo()->setCurrentText(QString());
        QVERIFY(!reports.okButton()->isEnabled());
        QCOMPARE(reports.messageLabel()->text(), QStringLiteral("Please enter search base for queries"));
        reports.searchBaseCombo()->setCurrentText("ou=People,dc=example,dc=com");
        QVERIFY(reports.okButton()->isEnabled());
        reports.okButton()->click();
        QCOMPARE(reports.result(), int(QDialog::Accepted));
        // Read back from the stored connections rather than from the window, which shows that OK
        // saved the base in the connection's record.
        const auto record = ReadWriteFileSingleton::getNewConnectionsMap().value("Catalogue");
        QVERIFY(record);
        QCOMPARE(record->reportsSearchBase, QStringLiteral("ou=People,dc=example,dc=com"));
        QCOMPARE(record->predefinedQuerySearchBase, QStringLiteral("RootDSE"));
        // Opened after the reports base was saved, so RootDSE here shows that the window reads its
        // own field and not the one just changed.
        PrequeryBaseDNDialog queries(nullptr, "Catalogue", false);
        QCOMPARE(queries.windowTitle(), QStringLiteral("Predefined Queries Search Base"));
        QCOMPARE(queries.searchBaseCombo()->currentText(), QStringLiteral("RootDSE"));
    }
};

// Creates a full QApplication, which the widgets in these tests need.
QTEST_MAIN(tst_PredefinedQueries)
#include "tst_PredefinedQueries.moc"

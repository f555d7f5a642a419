// test-labels: gui ldap
// The prototype browser beside the program's main window over a real slapd: its two pane
// toggles show and hide the panes of the main window's current tab, and the attribute-row
// reader works on that tab's session (not on the prototype's own connection), reconnecting a
// tab whose session was closed.
#include "DirectoryTestBed.h"
#include "SettingsHome.h"

#include "browser/OmbrelBrowser.h"
#include "ldap/LDAPConnection.h"
#include "samples/TestLdapDirectory.h"
#include "samples/ui/TestLdap.h"
#include "shell/OmbrelMainApp.h"
#include "shell/ui/BrowserTabFrame.h"
#include "shell/ui/ConnectionsTable.h"
#include "shell/ui/OmbrelMainAppWindow.h"

#include <QAction>

#include <algorithm>
#include <QStatusBar>
#include <QtTest>

using namespace ombrel;
using samples::TestLdapDirectory;
using samples::ui::TestLdap;

// Drives the sample window's pane toggles and the attribute reader against a live LDAP server and
// checks that they act on the application's current tab. One test bed, shared by the slots, holds
// the server, the main window and the tab that initTestCase opens. Qt Test runs the slots in the
// order they are declared, so a slot that closes the session or clears the current tab must leave
// a usable state for those after it.
class tst_PrototypeOnMainWindow : public QObject
{
    Q_OBJECT
    test::DirectoryTestBed bed;

    // Looks the frame up afresh at each call, so no check holds a pointer across a toggle.
    shell::ui::BrowserTabFrame *frame() { return bed.mainWindow().frameOf(bed.browser()); }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        // A failure here makes Qt Test skip the test slots, so they can rely on a running server
        // and an open tab.
        QVERIFY2(bed.start(&error), qPrintable(error));
        QVERIFY(bed.openTab(bed.definition(QStringLiteral("Prototype"), test::DirectoryTestBed::Bind::Administrator)));
        // The reader finds its tab through this application-wide pointer while the checks use the
        // bed's browser; both must be the same object.
        QCOMPARE(shell::OmbrelMainApp::currentOmbrelBrowser(), bed.browser());
    }

    void cleanupTestCase() { bed.finish(); }

    void paneTogglesActOnTheMainWindowsTab()
    {
        TestLdap window(TestLdap::Options{});
        QAction *connections = window.findChild<QAction *>(QStringLiteral("showHideConnections"));
        QAction *console = window.findChild<QAction *>(QStringLiteral("showHideConsole"));
        QVERIFY(connections && console);
        QVERIFY(frame());

        // Both panes share the bottom area, so it is hidden only when neither of them is shown.
        connections->trigger();
        QVERIFY(frame()->connectionsTable());
        QVERIFY(!frame()->isBottomHidden());
        console->trigger();  // showing the log pane removes the connections pane
        QVERIFY(frame()->consoleText());
        QVERIFY(!frame()->connectionsTable());
        QVERIFY(frame()->errorConsoleShown);
        console->trigger();  // and a second press hides it
        QVERIFY(!frame()->consoleText());
        QVERIFY(frame()->isBottomHidden());
        // The bottom area is hidden at this point, so the first press shows the connections pane
        // and the second removes it.
        connections->trigger();
        connections->trigger();
        QVERIFY(!frame()->connectionsTable());
        QVERIFY(window.statusBar()->currentMessage().isEmpty());
    }

    void attributeRowsComeFromTheCurrentTab()
    {
        const QString dn = QStringLiteral("uid=user01,ou=People,") + test::SlapdFixture::baseDn();
        const auto rows = TestLdapDirectory::ChildAttributeList(dn, 0, QStringLiteral("(objectClass=*)"),
                                                                {QStringLiteral("uid"), QStringLiteral("objectClass")}, false);
        QStringList seen;
        for (const auto &row : rows) {
            QCOMPARE(row.getAttributeType(), QStringLiteral("String"));
            QVERIFY(row.isRequired());
            // A row without a value becomes "uid=" here instead of reading an empty optional.
            seen << row.getAttribute() + '=' + row.getValue().value_or(QString());
        }
        QVERIFY2(seen.contains(QStringLiteral("uid=user01")), qPrintable(seen.join('|')));
        QVERIFY(seen.contains(QStringLiteral("objectClass=inetOrgPerson")));
        // Uses the row type's own operator<, so the reader has to return its rows already in
        // order.
        QVERIFY(std::is_sorted(rows.begin(), rows.end()));

        // A tab whose session was closed is connected again before the search.
        bed.browser()->getConn()->disconnect();
        const auto again = TestLdapDirectory::ChildAttributeList(dn, 0, QStringLiteral("(objectClass=*)"),
                                                                 {QStringLiteral("uid")}, false);
        // One entry with one requested attribute of one value gives exactly one row.
        QCOMPARE(again.size(), 1);
        QCOMPARE(again.constFirst().getValue(), std::optional<QString>(QStringLiteral("user01")));
    }

    void referralWords_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("handler");  // 0 none, 1 a handler, -1 refused
        // "OFF" and "Bind" carry capitals, so the lookup must accept more than lower-case words.
        QTest::newRow("no") << "no" << 0;
        QTest::newRow("OFF") << "OFF" << 0;
        QTest::newRow("bind") << "Bind" << 1;
        QTest::newRow("rebind") << "rebind" << 1;
        QTest::newRow("other") << "sometimes" << -1;
    }

    void referralWords()
    {
        QFETCH(QString, word);
        QFETCH(int, handler);
        TestLdapDirectory directory;
        directory.CreateLdapConnection(test::SlapdFixture::host(), bed.slapd().port(), test::SlapdFixture::rootDn(),
                                       test::SlapdFixture::rootPassword());
        QVERIFY(directory.isConnected());
        // A refused word must throw. QFAIL is reached only if the call returns, and the expected
        // message quotes "sometimes", so a second refused row would need its own text.
        if (handler < 0) {
            try {
                directory.getReferralHandler(word);
                QFAIL("the word was accepted");
            } catch (const std::invalid_argument &e) {
                QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Invalid Referral Following Argument: \"sometimes\""));
            }
            return;
        }
        // One comparison covers both outcomes: for 0 both sides are false with a null handler, for
        // 1 both are true with a real one.
        QCOMPARE(directory.getReferralHandler(word) != nullptr, handler == 1);
        directory.disconnect();
    }

    // Without a current tab the reader has nothing to search and gives no rows.
    void noRowsWithoutATab()
    {
        // The pointer is global, so it is saved here and put back before the check; a failing
        // QVERIFY returns at once and would otherwise leave later code without a tab.
        const auto current = shell::OmbrelMainApp::currentOmbrelBrowser();
        shell::OmbrelMainApp::setCurrentOmbrelBrowser(nullptr);
        const auto rows = TestLdapDirectory::ChildAttributeList(test::SlapdFixture::baseDn(), 0,
                                                                QStringLiteral("(objectClass=*)"), {}, false);
        shell::OmbrelMainApp::setCurrentOmbrelBrowser(current);
        QVERIFY(rows.isEmpty());
    }
};

// Creates a QApplication, which the widgets need, before the slots run.
QTEST_MAIN(tst_PrototypeOnMainWindow)
#include "tst_PrototypeOnMainWindow.moc"

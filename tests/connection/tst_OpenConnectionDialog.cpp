// test-labels: gui ldap
// "Open Connection" driven on its real widgets against slapd: the table and its sorting, the
// quick-connect fields, Connect (no selection, an open tab brought to the front, the password
// prompt, the log line of a new tab, a failure that keeps the dialog open), Delete, and the
// built-in test connection opening against the demo directory.
#include "AnsweringInteraction.h"
#include "DialogDriver.h"
#include "KeyStoreHome.h"
#include "SlapdFixture.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "connection/ui/ConnectionCommands.h"
#include "connection/ui/ConnectionDialogWindow.h"
#include "connection/ui/ConnectionWizardPage1.h"
#include "connection/ui/ConnectionWizardPage3.h"
#include "connection/ui/LdapConnectionWizard.h"
#include "ldap/LDAPConnection.h"
#include "log/LogListener.h"
#include "messagebox/ui/EnterPasswordDialog.h"
#include "preferences/Preferences.h"
#include "shell/DemoDirectory.h"
#include "shell/OmbrelMainApp.h"
#include "shell/ui/BrowserTabFrame.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

using namespace ombrel;
using connection::ConnectionDO;
using connection::ui::ConnectionDialogWindow;
using shell::OmbrelMainApp;
using shell::ui::OmbrelMainAppWindow;
using singletons::ReadWriteFileSingleton;
using test::SlapdFixture;

// The tests share one server, the settings singleton and the static list of open browsers. Each
// test therefore sets its own definitions before it builds a dialog, and a test that opens a tab
// closes it again.
class tst_OpenConnectionDialog : public QObject
{
    Q_OBJECT

    SlapdFixture slapd;
    test::KeyStoreHome home;
    // Stands in for the message boxes: it records notes and questions and gives prepared answers,
    // so a dialog that would wait for a user does not block the run.
    std::shared_ptr<test::AnsweringInteraction> interaction;

    // Simple authentication follows from the bind DN: a definition with a DN asks for it, and one
    // without is anonymous. The password may be left empty with a DN present, which is the case
    // testPasswordPrompt needs.
    std::shared_ptr<ConnectionDO> definition(const QString &name, const QString &port, const QString &bindDN = {},
                                             const QString &password = {})
    {
        return std::make_shared<ConnectionDO>(ConnectionDO::Fields{.connectionName = name,
                                                                   .hostName = SlapdFixture::host(),
                                                                   .baseDn = SlapdFixture::baseDn(),
                                                                   .port = port,
                                                                   .protocol = "LDAP v3",
                                                                   .bindDN = bindDN,
                                                                   .password = password,
                                                                   .entryCountLimit = "1000",
                                                                   .timeout = "10",
                                                                   .filter = "(objectclass=*)",
                                                                   .simpleAuthentication = !bindDN.isEmpty()});
    }

    // Replaces the definitions held in memory and clears the name of the current connection.
    // Without the clearing, a name left by an earlier test could preselect a row, and
    // testConnectWithoutSelection depends on none being selected.
    void save(const QList<std::shared_ptr<ConnectionDO>> &definitions)
    {
        // The reference matters: a copy would leave the singleton's list unchanged.
        auto &list = ReadWriteFileSingleton::preferences().connectionsVector;
        list = definitions;
        ReadWriteFileSingleton::setConnectionNamae("");
    }

    // Reads the cells through the view's own model in row order, so the result shows the order the
    // user sees after sorting.
    static QStringList column(QTableView *table, int c)
    {
        QStringList texts;
        for (int row = 0; row < table->model()->rowCount(); ++row)
            texts << table->model()->index(row, c).data().toString();
        return texts;
    }

private Q_SLOTS:
    // The key store home is created first, before the server starts and the settings singleton is
    // reset, so both happen with the test's own home in place.
    void initTestCase()
    {
        QString error;
        QVERIFY2(home.create(&error), qPrintable(error));
        QVERIFY2(slapd.start(&error), qPrintable(error));
        ReadWriteFileSingleton::resetForTesting();
        interaction = test::AnsweringInteraction::install();
        // testBuiltInTestConnection opens the dialog through the main window's action and not
        // through openDialog, so the commands have to be registered before any window is built.
        connection::ui::registerConnectionCommands();
    }

    // Runs before each test. The checks compare whole lists or take the first note, so a message
    // left over from another test would break them. Settings are not cleared here; save() takes
    // care of those.
    void init() { interaction->clearAll(); }

    void testTableAndSorting()
    {
        save({definition("b", "389"), definition("A", "10389"), definition("c", "636")});
        // Comes after save(), which clears the current name, and before the dialog is built, which
        // selects the row of that name.
        ReadWriteFileSingleton::setConnectionNamae("c");
        ConnectionDialogWindow dialog;
        QCOMPARE(dialog.windowTitle(), "Open Connection");
        auto *table = dialog.table();
        QCOMPARE((QStringList{table->model()->headerData(0, Qt::Horizontal).toString(),
                              table->model()->headerData(1, Qt::Horizontal).toString(),
                              table->model()->headerData(2, Qt::Horizontal).toString()}),
                 (QStringList{"Connection Name", "Hostname", "Port"}));
        // The settings' order until a header is clicked; the current connection selected.
        QCOMPARE(column(table, 0), (QStringList{"b", "A", "c"}));
        QCOMPARE(dialog.selectedConnection()->getConnectionName(), "c");
        QCOMPARE(dialog.portField()->text(), "636");
        // Emitting the header's signal stands for a mouse click, so the dialog does not have to be
        // shown for this test.
        Q_EMIT table->horizontalHeader()->sectionClicked(2);
        // Ports sort as text, not as numbers: "10389" comes before "389" because 1 is less than 3.
        // A numeric sort would put 389 first.
        QCOMPARE(column(table, 2), (QStringList{"10389", "389", "636"}));
        // A click on a different column starts ascending again and leaves nothing of the earlier
        // sort.
        Q_EMIT table->horizontalHeader()->sectionClicked(0);
        QCOMPARE(column(table, 0), (QStringList{"A", "b", "c"}));
    }

    // The name and host columns share the table's width (four tenths each), the port column
    // takes the rest, on every resize: the names are never cut by a wide port column.
    void testColumnWidthsFollowTheTable()
    {
        save({definition("a connection with a long name", "389")});
        ConnectionDialogWindow dialog;
        dialog.resize(800, 500);
        dialog.show();
        // The viewport gets its real width only once the window is laid out on screen, so
        // measuring earlier would compare against a provisional size.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *table = dialog.table();
        // Shared by both window sizes. A failed QCOMPARE returns from the lambda alone, so the
        // failure is recorded but the test body continues.
        const auto check = [table] {
            const int width = table->viewport()->width();
            QCOMPARE(table->columnWidth(0), width * 4 / 10);
            QCOMPARE(table->columnWidth(1), width * 4 / 10);
            // The product is divided as integers and the last column takes what the rounding
            // leaves. For a width of 783 the columns are 313, 313 and 157, which add up to 783
            // exactly, so there is no gap and no scroll bar.
            QCOMPARE(table->columnWidth(2), width - 2 * (width * 4 / 10));
        };
        check();
        QVERIFY(table->columnWidth(0) > table->fontMetrics().horizontalAdvance(QStringLiteral("Connection Name")));
        dialog.resize(1000, 500);
        // The resize reaches the table through events, so the comparison is repeated while they
        // are processed. Both sides are read anew on each try.
        QTRY_COMPARE(table->columnWidth(0), table->viewport()->width() * 4 / 10);
        check();
    }

    void testConnectWithoutSelection()
    {
        save({definition("one", "389")});
        ConnectionDialogWindow dialog;
        // The dialog must be shown, because a child of a hidden window reports isVisible() as
        // false and the progress bar check below would then prove nothing.
        dialog.show();
        dialog.connectSelected();
        // The label changes at once, while the refusal comes later from the event loop. That is
        // why this line compares directly and the next one waits.
        QCOMPARE(dialog.progressLabel()->text(), "Connecting, please wait..");
        QTRY_COMPARE(interaction->told(), QStringList{"No Connection Selected: Please select a connection"});
        QCOMPARE(dialog.progressLabel()->text(), "");
        QVERIFY(!dialog.progressBar()->isVisible());
        QVERIFY(dialog.isVisible());
    }

    // Success: the tab opens, its log says who connected where, the dialog closes. Connect
    // again on the same name brings that tab to the front instead of a second session.
    void testConnectOpensTabAndLogs()
    {
        const QString port = QString::number(slapd.port());
        save({definition("Plain", port, SlapdFixture::userDn(), SlapdFixture::userPassword())});
        OmbrelMainAppWindow window(OmbrelMainAppWindow::shellHeading);
        // QPointer becomes null when the dialog is destroyed, so the test can wait on !dialog.
        // This relies on the dialog deleting itself when it closes after a successful connect.
        QPointer<ConnectionDialogWindow> dialog = ConnectionDialogWindow::openDialog(&window);
        QCOMPARE(ConnectionDialogWindow::openDialog(&window), dialog.data());  // one at a time
        QVERIFY(dialog->selectConnection("Plain"));
        dialog->connectSelected();
        // Connecting to the server and building the tab run after connectSelected() has returned.
        // The longer limit leaves room for them.
        QTRY_VERIFY_WITH_TIMEOUT(!dialog, 10000);
        const auto browser = OmbrelMainApp::findBrowser("Plain");
        // The && keeps getConn() from being called on a null browser when no tab was opened.
        QVERIFY(browser && browser->getConn()->isBound());
        auto *frame = window.frameOf(browser);
        QVERIFY(frame);
        // The Messages pane shows the log of the tab, read back from the day's file.
        frame->createErrorLogTab();
        auto *viewer = frame->findChild<QPlainTextEdit *>("errorLogViewer");
        QVERIFY(viewer);
        // The pane is filled some time after it is created, so the text is awaited before it is
        // split into lines.
        QTRY_VERIFY_WITH_TIMEOUT(viewer->toPlainText().contains("Connected to"), 5000);
        // Dropping empty parts matters for last(): a line break at the end of the log would
        // otherwise make the last entry an empty string.
        const QStringList lines = viewer->toPlainText().split('\n', Qt::SkipEmptyParts);
        // The DN is escaped so that its characters are matched literally. Passing both values to a
        // single arg() call fills the two places in one pass, so a percent sign with a digit
        // inside the DN could not be taken for the second place.
        static const QRegularExpression line(
            QStringLiteral(R"(^\|\d\d-\d\d-\d\d-\d\d:\d\d:\d\d\|  %1 \|  Connected to 127\.0\.0\.1:%2$)")
                .arg(QRegularExpression::escape(SlapdFixture::userDn()), port));
        QVERIFY2(line.match(lines.last()).hasMatch(), qPrintable(lines.last()));

        // Moves another tab to the front first. Otherwise "Plain" would already be the current tab
        // and the check after the second connect would pass without anything being brought
        // forward.
        window.showWelcomeTab();
        dialog = ConnectionDialogWindow::openDialog(&window);
        QVERIFY(dialog->selectConnection("Plain"));
        dialog->connectSelected();
        QTRY_VERIFY(!dialog);
        QCOMPARE(window.tabFolder()->tabText(window.tabFolder()->currentIndex()), "Plain");
        // A list of one shows that the second connect reused the open session.
        QCOMPARE(OmbrelMainApp::browserList().size(), 1);
        // The list of browsers is static and outlives this window. Later tests expect it to be
        // empty, so the session has to be closed here.
        window.closeAllConnections();
    }

    // A user DN without a password asks "Provide Password"; Cancel there stops quietly.
    void testPasswordPrompt()
    {
        save({definition("NoPassword", QString::number(slapd.port()), SlapdFixture::userDn())});
        OmbrelMainAppWindow window(OmbrelMainAppWindow::shellHeading);
        ConnectionDialogWindow dialog(&window);
        dialog.show();
        QVERIFY(dialog.selectConnection("NoPassword"));
        QCOMPARE(dialog.passwordField()->text(), "");
        QString title;
        // The handler is set up before makeConnection(), because that call does not return while
        // the prompt is open. The title is copied out inside the handler, since the prompt may be
        // gone afterwards.
        test::whenShown<messagebox::ui::EnterPasswordDialog>([&title](messagebox::ui::EnterPasswordDialog *prompt) {
            title = prompt->windowTitle();
            prompt->reject();
        });
        // Called directly and not through connectSelected(), so the prompt has been answered when
        // it returns and the checks below need no waiting.
        dialog.makeConnection();
        QCOMPARE(title, "Provide Password");
        QVERIFY(dialog.isVisible());
        // Cancelling must also end the connecting state, or the dialog would stay open but busy.
        QVERIFY(!dialog.isConnecting());
        QVERIFY(OmbrelMainApp::browserList().isEmpty());
    }

    void testFailureKeepsDialogOpen()
    {
        // Nothing listens on this port, so the connect fails by itself and needs no prepared
        // answer.
        save({definition("Nowhere", QString::number(test::freeLoopbackPort()))});
        OmbrelMainAppWindow window(OmbrelMainAppWindow::shellHeading);
        ConnectionDialogWindow dialog(&window);
        dialog.show();
        QVERIFY(dialog.selectConnection("Nowhere"));
        dialog.connectSelected();
        QTRY_VERIFY_WITH_TIMEOUT(!interaction->notes().isEmpty(), 10000);
        // The note can be recorded before the dialog has finished winding down, so the end of the
        // connecting state is awaited separately.
        QTRY_VERIFY(!dialog.isConnecting());
        QCOMPARE(interaction->notes().first().title, "Connection Error");
        QVERIFY(dialog.isVisible());
        QVERIFY(OmbrelMainApp::browserList().isEmpty());
    }

    // New: the wizard's new definition joins the table selected; without "Connect now" the
    // dialog stays open.
    void testNewFromDialog()
    {
        save({definition("first", "389")});
        ConnectionDialogWindow dialog;
        dialog.show();
        // Fills in the wizard while newConnection() is waiting for it, so it too has to be
        // registered beforehand. Accepting directly skips the walk through the pages.
        test::whenShown<connection::ui::LdapConnectionWizard>([](connection::ui::LdapConnectionWizard *wizard) {
            wizard->page1()->getConnectionName()->setText("Second");
            wizard->page1()->getHostName()->setEditText("ldap.example.com");
            // With the box left checked, the dialog would go on to connect to a host that exists
            // only in this test.
            wizard->page3()->getConnectNowCheck()->setChecked(false);
            wizard->accept();
        });
        dialog.newConnection();
        // The new definition goes to the end of the list, since no header was clicked and the
        // table keeps the order of the settings.
        QCOMPARE(dialog.shownNames(), (QStringList{"first", "Second"}));
        QCOMPARE(dialog.selectedConnection()->getConnectionName(), "Second");
        QCOMPARE(dialog.hostnameField()->text(), "ldap.example.com");
        QVERIFY(dialog.isVisible());
    }

    void testDelete()
    {
        save({definition("keep", "389"), definition("gone", "389")});
        ConnectionDialogWindow dialog;
        QVERIFY(dialog.selectConnection("gone"));
        // The answer is the index of a button and has to be queued before deleteSelected(), which
        // asks its question during the call.
        interaction->answer(1);  // No
        dialog.deleteSelected();
        // Checked before the second attempt, because the recorder keeps every question and the
        // list would then hold two entries.
        QCOMPARE(interaction->questions(),
                 QStringList{"Delete Confirmation: Are you sure to delete the connection\" gone\""});
        QCOMPARE(dialog.shownNames(), (QStringList{"keep", "gone"}));
        interaction->answer(0);  // Yes
        dialog.deleteSelected();
        QCOMPARE(dialog.shownNames(), QStringList{"keep"});
        QVERIFY(!ReadWriteFileSingleton::getConnectionDOOrNull("gone"));
        // After the deletion the fields are cleared and the remaining row is not selected in its
        // place, so a further Delete cannot hit "keep" by accident.
        QCOMPARE(dialog.hostnameField()->text(), "");
        // Written at once: the file read back holds "keep" only.
        const auto written = ReadWriteFileSingleton::loadConnectionFromFile(ReadWriteFileSingleton::fileName());
        QStringList names;
        for (const auto &d : written->connectionsVector)
            names << d->getConnectionName();
        QCOMPARE(names, QStringList{"keep"});
    }

    // The built-in test connection opens against the demo directory from this dialog.
    void testBuiltInTestConnection()
    {
        // As on a first start: the list is seeded with the built-in test connections.
        ReadWriteFileSingleton::preferences().connectionsVector.clear();
        ReadWriteFileSingleton::preferences().variable1 = false;
        // Called for its side effect: it fills the emptied list, and the returned value is not
        // used. Clearing comes first because earlier tests have left their own definitions behind.
        ReadWriteFileSingleton::getConnectionList();
        // Points the demo directory at the fixture's host and its plain and TLS ports. It has to
        // be in place before the connect, or the session would go elsewhere.
        shell::DemoDirectory::apply(
            {SlapdFixture::host(), QString::number(slapd.port()), QString::number(slapd.ldapsPort())});
        OmbrelMainAppWindow window(OmbrelMainAppWindow::shellHeading);
        // The action shows the dialog and returns while it is still open, so the next line can
        // pick up the open instance.
        window.action("openConnectionAction")->trigger();
        QPointer<ConnectionDialogWindow> dialog = ConnectionDialogWindow::openInstance();
        QVERIFY(dialog);
        // If the name is not found, the failure prints the names that are in the table, which
        // tells a seeding problem from a selection problem.
        QVERIFY2(dialog->selectConnection("VelmironTest-NonSSL"), qPrintable(dialog->shownNames().join(",")));
        dialog->connectSelected();
        QTRY_VERIFY_WITH_TIMEOUT(!dialog, 10000);
        // A failed connect would leave a note. Checking for it here prints the reason, where a
        // missing browser on the next line would not.
        QVERIFY2(interaction->notes().isEmpty(), qPrintable(interaction->told().join('\n')));
        QVERIFY(OmbrelMainApp::findBrowser("VelmironTest-NonSSL"));
        window.closeAllConnections();
    }
};

// Widgets need a QApplication, which this macro creates; the guiless variant would not do for
// these tests.
QTEST_MAIN(tst_OpenConnectionDialog)
#include "tst_OpenConnectionDialog.moc"

// test-labels: ldap gui
// The "Ldif Import" and "SQL Import" dialogs opened through the Import commands of the main
// window for a real slapd tab, driven through their widgets: rows, counts, the stop at a
// refused record with Skip and Skip All Errors, batches of rows, log-only mode, the lines in
// the tab's log; and Copy Entry as LDIF.
#include "WidgetTexts.h"
#include "DialogDriver.h"
#include "RecordingPane.h"
#include "KeyStoreHome.h"
#include "ScriptedInteraction.h"
#include "DirectoryTestBed.h"
#include "browser/OmbrelBrowser.h"
#include "browser/ui/EntryTreeModel.h"
#include "browser/ui/OmbrelBrowserView.h"
#include "connection/ConnectionDO.h"
#include "export/LdifCopyProgress.h"
#include "export/ui/ImportCommands.h"
#include "export/ui/LdifToLdapDialog.h"
#include "export/ui/SQLToLdapDialog.h"
#include "ldap/LDAPConnection.h"
#include "log/LogListener.h"
#include "log/LogPane.h"
#include "messagebox/ui/LdifImportWarningDialog.h"
#include "shell/OmbrelMainApp.h"
#include "shell/ui/BrowserTabFrame.h"
#include "shell/ui/CommandRegistry.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "sql/colouring/CTextTools.h"
#include "util/tableeditor/EditorDescription.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeView>
#include <QToolButton>
#include <QtTest>

using namespace ombrel;
using export_::ui::ImportDialogBase;
using export_::ui::LdifToLdapDialog;
using export_::ui::SQLToLdapDialog;
using shell::ui::OmbrelMainAppWindow;
using ombrel::test::SlapdFixture;
using Store = singletons::ReadWriteFileSingleton;

namespace {

// A Messages pane of the tab's log that keeps what it is shown.
using test::RecordingPane;

} // namespace

// Drives the import dialogs against a live slapd and checks the outcome in the dialog's widgets,
// in the tab's log file and in the directory itself, read back with ldapsearch. initTestCase
// builds one server, one main window and one connection tab, and the tests share them; Qt Test
// runs the slots in the order they are declared. Entries added by one test stay for the next ones,
// so order matters: the refusals of l1 and l2 and the copied entry f1 depend on earlier imports. A
// typical test writes its input with write(), gets a dialog from open(), attaches a signal spy,
// clicks Start and waits for runEnded before it compares anything. Log checks count lines in a
// file that grows over the whole run, so a new test needs entry names that no other test uses.
class tst_ImportDialogs : public QObject
{
    Q_OBJECT
    test::DirectoryTestBed bed;
    // Bound to the bed's own server object, so bed has to stay declared before it: members are
    // initialised in declaration order.
    SlapdFixture &slapd = bed.slapd();
    // Holds the input files of the tests and is removed from disk together with the test object.
    QTemporaryDir files;
    // Owned here and reset in cleanupTestCase before the server is stopped.
    std::unique_ptr<OmbrelMainAppWindow> window;
    // The main tab's browser, which serves as the key for window->frameOf() wherever a test needs
    // the tab's log or tree.
    std::shared_ptr<browser::OmbrelBrowser> browser;

    // Returns the full path of the written file, or an empty string when it cannot be opened. The
    // text reaches the disk when f is destroyed on return, so a dialog can read the file straight
    // away. A second call with the same name replaces the old content, which the rows of
    // sqlImportKeepsTheServersResultCode rely on.
    QString write(const QString &name, const QByteArray &text)
    {
        QFile f(files.filePath(name));
        if (!f.open(QIODevice::WriteOnly))
            return {};
        f.write(text);
        return f.fileName();
    }
    bool exists(const QString &dn) const
    {
        // A base-scope search looks at this one entry, and the attribute list 1.1 asks for no
        // attributes. ldapsearch exits with 0 when the entry is found; another exit code, such as
        // the one for a missing entry, counts as absent.
        return slapd.ldapsearch({QStringLiteral("-LLL"), QStringLiteral("-b"), dn, QStringLiteral("-s"), QStringLiteral("base"),
                                 QStringLiteral("1.1")})
                   .exitCode == 0;
    }
    // Looked up through the frame at each call, so it needs the main tab to be open.
    log::LogListener *tabLog() const { return window->frameOf(browser)->logListener(); }
    QString logText() const
    {
        // Lines may still be on their way to the file when a run ends; waiting first lets the
        // callers count lines exactly.
        tabLog()->waitForBackgroundWork();
        QFile f(tabLog()->getFileName());
        // Gives the whole log since the tab was opened, not just the lines of the current test. A
        // file that cannot be opened reads as empty text.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // Triggers a menu action and finds the dialog it shows by type. The result is null when the
    // action is missing or disabled, or when no such dialog appears. This works because the dialog
    // is not modal: trigger() returns while it is open. The QPointer turns null once the dialog is
    // deleted, which several tests wait for.
    template<typename Dialog>
    QPointer<Dialog> open(const QString &command, const QString &file)
    {
        // The menu's own action (Import > Ldif / SQL), enabled while a connection tab is open.
        QAction *action = window->action(command);
        if (!action || !action->isEnabled())
            return {};
        action->trigger();
        QPointer<Dialog> dialog;
        // A dialog closed by an earlier test can remain among the top-level widgets until it is
        // deleted; the visibility check passes over it.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<Dialog *>(w); d && d->isVisible())
                dialog = d;
        // An empty file name leaves the box as the dialog filled it, so a test can look at the
        // remembered name. To get an empty box a test has to clear it itself.
        if (dialog && !file.isEmpty())
            dialog->fileCombo()->setEditText(file);
        return dialog;
    }
    // Runs an LDIF file through a new dialog to its end (errors skipped) and closes it.
    void importLdif(const QString &file)
    {
        // The checks in this helper return from the helper alone: after a failure the calling test
        // is marked as failed but still goes on with its next line.
        auto dialog = open<LdifToLdapDialog>(QStringLiteral("ldifImportAction"), file);
        QVERIFY(dialog);
        dialog->logOnlyBox()->setChecked(true);  // failures never stop the run
        // The spy has to exist before the click, or a signal sent early would be missed.
        QSignalSpy ended(dialog.data(), &LdifToLdapDialog::runEnded);
        QTest::mouseClick(dialog->startButton(), Qt::LeftButton);
        // wait() runs the event loop and returns true only for a signal that arrives during the
        // wait, so it relies on the run ending after the click has returned.
        QVERIFY(ended.wait(20000));
        // Takes the last two words of the message, which suits the longer text of log-only mode:
        // "Import Completed: 2 successfull - 0 error(s)" gives "0 error(s)". So the helper accepts
        // any number of records but no refused one.
        QCOMPARE(dialog->messageLabel()->text().section(QLatin1Char(' '), -2), QStringLiteral("0 error(s)"));
        dialog->close();
    }
private Q_SLOTS:
    // The steps build on each other: the server comes first, then the preferences and the import
    // commands, then the window, and last a tab over an administrator session of that server.
    void initTestCase()
    {
        QString error;
        // The Active Directory marker in the schema: a tab that does not ignore it counts as
        // Active Directory (ldifImportOnActiveDirectoryLeavesOutWhatTheSchemaKeeps); the main
        // tab ignores it.
        SlapdFixture::Options options;
        options.extraSchema = "attributetype ( 1.2.840.113556.1.4.221 NAME 'sAMAccountName' "
                              "SYNTAX 1.3.6.1.4.1.1466.115.121.1.15 SINGLE-VALUE )\n";
        QVERIFY2(bed.startInKeyStoreHome(&error, options), qPrintable(error));
        // Turns off the warning that would otherwise come up on Start and need an answer in each
        // LDIF test; cancelledWarningStartsNothing turns it on for itself.
        Store::preferences().showLdifTip = false;
        // logText() reads the tab's log from its file, so logging to a file has to be on.
        Store::preferences().logToFile = true;
        export_::ui::registerImportCommands();
        window = std::make_unique<OmbrelMainAppWindow>(OmbrelMainAppWindow::shellHeading);
        auto session = bed.administratorSession();
        auto definition = std::make_shared<connection::ConnectionDO>();
        // Remembered file names are stored under this connection name. The tests that call
        // saveSqlStatementFileName or read the names back use the same text, so a change here has
        // to be made there too.
        definition->setConnectionName(QStringLiteral("slapd-import"));
        definition->setBaseDn(SlapdFixture::baseDn());
        definition->setBindDN(SlapdFixture::rootDn());
        // The last argument is what sets this tab apart from the Active Directory tab made in the
        // last test, which passes false: with true the marker in the schema is ignored.
        browser = browser::OmbrelBrowser::create(definition, session, false, true);
        window->openBrowserTab(browser);
        QVERIFY(window->frameOf(browser));
    }
    void cleanupTestCase()
    {
        // The window and its tab go first, while the server they are connected to is still
        // running.
        window.reset();
        bed.finish();
    }

    // The records carry no changetype line, and the table shows them as adds. The three entries
    // stay in the directory: refusedRecordStopsUntilSkip needs l1 and l2 to exist.
    void ldifImportOfThreeEntries()
    {
        const QString file = write(QStringLiteral("three.ldif"),
                                   "dn: cn=l1,ou=People,dc=example,dc=com\nobjectClass: person\ncn: l1\nsn: a\n\n"
                                   "dn: cn=l2,ou=People,dc=example,dc=com\nobjectClass: person\ncn: l2\nsn: b\n\n"
                                   "dn: cn=l3,ou=People,dc=example,dc=com\nobjectClass: person\ncn: l3\nsn: c\n");
        auto dialog = open<LdifToLdapDialog>(QStringLiteral("ldifImportAction"), file);
        QVERIFY(dialog);
        QCOMPARE(window->action(QStringLiteral("ldifImportAction"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+I")));
        QCOMPARE(window->action(QStringLiteral("sqlImportAction"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+S")));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Ldif Import"));
        QVERIFY(!dialog->isModal());
        QCOMPARE(dialog->messageLabel()->text(), QStringLiteral("Please select a ldif file to import records from"));
        QSignalSpy ended(dialog.data(), &LdifToLdapDialog::runEnded);
        QTest::mouseClick(dialog->startButton(), Qt::LeftButton);
        QVERIFY(ended.wait(20000));
        // Column 1 of the LDIF table holds the DN and column 2 the kind of change, one row per
        // record in the file's order.
        QCOMPARE(test::columnTexts(dialog->table(), 2), QStringList({"ADD Entry", "ADD Entry", "ADD Entry"}));
        QCOMPARE(test::columnTexts(dialog->table(), 1).first(), QStringLiteral("cn=l1,ou=People,dc=example,dc=com"));
        QCOMPARE(dialog->messageLabel()->text(), QStringLiteral("3 successfull - 0 error(s)"));
        QCOMPARE(dialog->startButton()->text(), QStringLiteral("LDIF Import Finished"));
        // After a complete LDIF run the Start button stays visible but is disabled and carries the
        // final text; the SQL dialog hides its button instead.
        QVERIFY(!dialog->startButton()->isEnabled());
        QCOMPARE(dialog->closeButton()->text(), QStringLiteral("Close"));
        QCOMPARE(dialog->pane()->toPlainText().count(QStringLiteral(" Successfully Processed: ")), 3);
        QVERIFY(exists(QStringLiteral("cn=l3,ou=People,dc=example,dc=com")));
        // The newest name comes first in the remembered list. value(0) gives an empty string for
        // an empty list, so a name that was not stored shows up as a failed comparison and not as
        // a crash.
        QCOMPARE(Store::getLdifImportFileName(QStringLiteral("slapd-import")).value(0), file);
        QVERIFY(logText().contains(tabLog()->getPrefixString().left(1) + QStringLiteral("")));
        QVERIFY(logText().contains(QStringLiteral(" Successfully Processed: cn=l2,ou=People,dc=example,dc=com")));
        dialog->closeButton()->click();
        // Closing does not delete the dialog at once. QTRY_VERIFY keeps the event loop running
        // until the QPointer turns null, which shows that a closed dialog is not kept.
        QTRY_VERIFY(!dialog);
    }

    // The five records are chosen to alternate: r1 is added, l1 exists already, r3 is added, l2
    // exists already, and r5 is deleted though it was never added. The table therefore grows to 2
    // rows, to 4 after Skip and to 5 after Skip All Errors, with 2 successes and 3 errors at the
    // end.
    void refusedRecordStopsUntilSkip()
    {
        const QString file = write(QStringLiteral("refused.ldif"),
                                   "dn: cn=r1,ou=People,dc=example,dc=com\nchangetype: add\nobjectClass: person\ncn: r1\nsn: a\n\n"
                                   "dn: cn=l1,ou=People,dc=example,dc=com\nchangetype: add\nobjectClass: person\ncn: l1\nsn: a\n\n"
                                   "dn: cn=r3,ou=People,dc=example,dc=com\nchangetype: add\nobjectClass: person\ncn: r3\nsn: c\n\n"
                                   "dn: cn=l2,ou=People,dc=example,dc=com\nchangetype: add\nobjectClass: person\ncn: l2\nsn: a\n\n"
                                   "dn: cn=r5,ou=People,dc=example,dc=com\nchangetype: delete\n\n");
        auto dialog = open<LdifToLdapDialog>(QStringLiteral("ldifImportAction"), file);
        QVERIFY(dialog);
        QSignalSpy ended(dialog.data(), &LdifToLdapDialog::runEnded);
        QTest::mouseClick(dialog->startButton(), Qt::LeftButton);
        // runEnded is also sent when the import stops at a refused record, so the test waits for
        // it once per leg: after Start, after Skip and after Skip All Errors.
        QVERIFY(ended.wait(20000));
        QCOMPARE(dialog->table()->rowCount(), 2);
        // Column 3 of the LDIF table holds the outcome; row 1 is the refused l1.
        QCOMPARE(dialog->table()->item(1, 3)->text(), QStringLiteral("Entry Already Exists"));
        QVERIFY(dialog->skipButton()->isVisible());
        QCOMPARE(dialog->skipButton()->text(), QStringLiteral("S&kip"));
        QVERIFY(dialog->skipAllButton()->isVisible());
        // The button reads "Cancel" as long as records are left to process, and "Close" after a
        // finished run.
        QCOMPARE(dialog->closeButton()->text(), QStringLiteral("Cancel"));
        // r3 follows the refused record in the file; its absence shows that the import really
        // stopped and did not just report the error.
        QVERIFY(!exists(QStringLiteral("cn=r3,ou=People,dc=example,dc=com")));
        QVERIFY(dialog->pane()->toPlainText().contains(QStringLiteral(" - Unable to process cn=l1,ou=People,dc=example,dc=com")));

        QTest::mouseClick(dialog->skipButton(), Qt::LeftButton);
        QVERIFY(ended.wait(20000));
        QCOMPARE(dialog->table()->rowCount(), 4);  // r3 added, l2 refused again
        QVERIFY(exists(QStringLiteral("cn=r3,ou=People,dc=example,dc=com")));
        QTest::mouseClick(dialog->skipAllButton(), Qt::LeftButton);
        QVERIFY(ended.wait(20000));
        QCOMPARE(dialog->table()->rowCount(), 5);
        QCOMPARE(dialog->table()->item(4, 2)->text(), QStringLiteral("Delete Entry"));
        // This third error no longer stops the import, because Skip All Errors was pressed before
        // the record was reached.
        QCOMPARE(dialog->table()->item(4, 3)->text(), QStringLiteral("No Such Object"));
        QCOMPARE(dialog->messageLabel()->text(), QStringLiteral("2 successfull - 3 error(s)"));
        QCOMPARE(dialog->startButton()->text(), QStringLiteral("LDIF Import Finished"));
        dialog->close();
    }

    // Imports 120 entries twice, first with a table and then in log-only mode, and compares the
    // counts in the dialog with those in the log.
    void rowsArriveInBatchesAndLogOnlyModeCounts()
    {
        QByteArray many;
        for (int i = 0; i < 120; ++i)
            many += "dn: cn=b" + QByteArray::number(i) + ",ou=People,dc=example,dc=com\nobjectClass: person\ncn: b"
                    + QByteArray::number(i) + "\nsn: s\n\n";
        const QString file = write(QStringLiteral("many.ldif"), many);
        auto dialog = open<LdifToLdapDialog>(QStringLiteral("ldifImportAction"), file);
        QSignalSpy ended(dialog.data(), &LdifToLdapDialog::runEnded);
        QTest::mouseClick(dialog->startButton(), Qt::LeftButton);
        QVERIFY(ended.wait(30000));
        // A full batch has 51 rows, so 120 records arrive as 51 + 51 = 102 and a last batch of the
        // remaining 18.
        QCOMPARE(dialog->batchSizes(), QList<int>({51, 51, 18}));
        QCOMPARE(dialog->table()->rowCount(), 120);
        // Has to be counted before the second import, whose entries are also named cn=b0 to
        // cn=b119 and would be counted as well.
        QCOMPARE(logText().count(QStringLiteral(" Successfully Processed: cn=b")), 120);
        dialog->close();

        // The same file again in log-only mode into another branch of the tree.
        many.replace("ou=People", "ou=Groups");
        // Only the parent has changed, so the 120 DNs are new to the server and none is refused as
        // already existing.
        const QString again = write(QStringLiteral("many2.ldif"), many);
        auto logOnly = open<LdifToLdapDialog>(QStringLiteral("ldifImportAction"), again);
        logOnly->logOnlyBox()->setChecked(true);
        // There is no table once log-only mode is ticked: table() returns null, and a test must
        // not use it from here on.
        QVERIFY(!logOnly->table());
        QSignalSpy ended2(logOnly.data(), &LdifToLdapDialog::runEnded);
        QTest::mouseClick(logOnly->startButton(), Qt::LeftButton);
        QVERIFY(ended2.wait(30000));
        // Log-only mode puts "Import Completed: " in front of the usual counts.
        QCOMPARE(logOnly->messageLabel()->text(), QStringLiteral("Import Completed: 120 successfull - 0 error(s)"));
        // Counts by parent, since the cn=b names are in the log from the first import too.
        QCOMPARE(logText().count(QStringLiteral(",ou=Groups,dc=example,dc=com")), 120);
        logOnly->close();
    }

    // Cancels an import in the middle and then checks that log and directory agree: what the
    // server took has a line in the log, and nothing is logged that was not applied.
    void closingDuringARunLogsEveryAppliedRecord()
    {
        // The unit comes first because its children need it. Its own DN starts with "ou=Closing"
        // with no comma before it, so the log count of ",ou=Closing," further down leaves it out,
        // as the search for cn=c* does.
        QByteArray many = "dn: ou=Closing,dc=example,dc=com\nobjectClass: organizationalUnit\nou: Closing\n\n";
        for (int i = 0; i < 400; ++i)
            many += "dn: cn=c" + QByteArray::number(i) + ",ou=Closing,dc=example,dc=com\nobjectClass: person\ncn: c"
                    + QByteArray::number(i) + "\nsn: s\n\n";
        auto dialog = open<LdifToLdapDialog>(QStringLiteral("ldifImportAction"), write(QStringLiteral("closing.ldif"), many));
        QTest::mouseClick(dialog->startButton(), Qt::LeftButton);
        // Waits for the first rows so that the cancel falls into a run that has begun, with most
        // of the 400 records still to come.
        QTRY_VERIFY(dialog->table()->rowCount() > 0);
        QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);  // "Cancel" while the import runs
        // The dialog disappears at once, while the object itself may live on for a moment; the
        // next line waits for its deletion, and log and directory are compared only after that.
        QVERIFY(!dialog->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!dialog, 20000);
        const QByteArray found = slapd.ldapsearch({QStringLiteral("-LLL"), QStringLiteral("-b"), QStringLiteral("ou=Closing,dc=example,dc=com"),
                                                   QStringLiteral("(cn=c*)"), QStringLiteral("1.1")})
                                     .out;
        // With 1.1 as the attribute list the output has one "dn: " line per entry, so counting
        // them counts the entries.
        const int applied = int(found.count("dn: "));
        // With all 400 applied the cancel would have come too late, and the comparison below would
        // say nothing about an interrupted run.
        QVERIFY(applied < 400);
        QCOMPARE(int(logText().count(QStringLiteral(",ou=Closing,dc=example,dc=com"))), applied);
    }

    void cancelledWarningStartsNothing()
    {
        // Turns on the warning that initTestCase switched off.
        Store::preferences().showLdifTip = true;
        auto dialog = open<LdifToLdapDialog>(QStringLiteral("ldifImportAction"),
                                             write(QStringLiteral("warned.ldif"), "dn: cn=w1,ou=People,dc=example,dc=com\nobjectClass: person\ncn: w1\nsn: a\n"));
        // The answer is arranged before the click, because the checks after the click do not wait:
        // the warning has to come up and be cancelled while mouseClick is still running.
        test::whenShown<messagebox::ui::LdifImportWarningDialog>([](messagebox::ui::LdifImportWarningDialog *w) {
            test::click(w, QStringLiteral("Cancel"));
        });
        QTest::mouseClick(dialog->startButton(), Qt::LeftButton);
        // Put back before the first check, as a failing check leaves the test at once and the
        // later tests would then meet the warning.
        Store::preferences().showLdifTip = false;
        QCOMPARE(dialog->messageLabel()->text(), QStringLiteral("Operation Cancelled"));
        QCOMPARE(dialog->messageType(), LdifToLdapDialog::MessageType::Error);
        // A cancelled start leaves the button as it was, so the second half of the test can go on
        // with the same dialog.
        QVERIFY(dialog->startButton()->isEnabled());
        QCOMPARE(dialog->startButton()->text(), QStringLiteral("Start Importing..."));
        QCOMPARE(dialog->table()->rowCount(), 0);
        QVERIFY(!exists(QStringLiteral("cn=w1,ou=People,dc=example,dc=com")));

        // A later import that runs to its end says so: the cancel's message does not stay.
        // Shown for the import of a file whose last record belongs to no row (a reader error).
        dialog->fileCombo()->setEditText(write(QStringLiteral("warned-later.ldif"),
                                               "dn: cn=w2,ou=People,dc=example,dc=com\nobjectClass: person\ncn: w2\nsn: a\n\n"
                                               "no colon on this line\n"));
        dialog->logOnlyBox()->setChecked(false);
        QSignalSpy ended(dialog.data(), &LdifToLdapDialog::runEnded);
        QTest::mouseClick(dialog->startButton(), Qt::LeftButton);
        QVERIFY(ended.wait(20000));
        // The record before the unreadable line has been applied: a reader error ends the run but
        // takes nothing back.
        QVERIFY(exists(QStringLiteral("cn=w2,ou=People,dc=example,dc=com")));
        // The exact wording is left open; it just must not be the message of the cancelled
        // attempt.
        QVERIFY2(dialog->messageLabel()->text() != QStringLiteral("Operation Cancelled"),
                 qPrintable(dialog->messageLabel()->text()));
        QCOMPARE(dialog->messageType(), LdifToLdapDialog::MessageType::Information);
        QVERIFY2(dialog->pane()->toPlainText().contains(QStringLiteral(" Successfully Processed: cn=w2,")),
                 qPrintable(dialog->pane()->toPlainText()));
        dialog->close();
    }

    // Checks that a file that cannot be read is reported and that the same dialog can import
    // another one afterwards.
    void missingFileCanBeCorrected()
    {
        auto dialog = open<LdifToLdapDialog>(QStringLiteral("ldifImportAction"), files.filePath(QStringLiteral("nope.ldif")));
        QSignalSpy ended(dialog.data(), &LdifToLdapDialog::runEnded);
        QTest::mouseClick(dialog->startButton(), Qt::LeftButton);
        // runEnded also comes when the file could not be read, so the one spy serves both
        // attempts.
        QVERIFY(ended.wait(20000));
        QCOMPARE(dialog->table()->rowCount(), 0);
        // A local file's failure says what happened to the file, with no LDAP result code.
        const QString pane = dialog->pane()->toPlainText();
        // The message has to begin the pane and name the full path tried, followed by the system's
        // own reason.
        QVERIFY2(pane.startsWith(QStringLiteral("Error: Cannot read the file ") + files.filePath(QStringLiteral("nope.ldif"))
                                 + QStringLiteral(": No such file or directory")),
                 qPrintable(pane));
        QVERIFY2(!pane.contains(QStringLiteral("LDAPException")) && !pane.contains(QStringLiteral("(80)")), qPrintable(pane));
        QVERIFY(dialog->startButton()->isEnabled());
        // Entry f1 is also the one that copyEntryAsLdif copies near the end, so it must not be
        // renamed or removed on its own.
        dialog->fileCombo()->setEditText(write(QStringLiteral("one.ldif"),
                                               "dn: cn=f1,ou=People,dc=example,dc=com\nobjectClass: person\ncn: f1\nsn: a\n"));
        QTest::mouseClick(dialog->startButton(), Qt::LeftButton);
        QVERIFY(ended.wait(20000));
        // One row for one record: the failed attempt has left none behind.
        QCOMPARE(dialog->table()->rowCount(), 1);
        dialog->close();
    }

    // A run that could not start (no file chosen) leaves the dialog ready; the next import
    // counts only its own records.
    void runThatCouldNotStartLeavesTheDialogReady()
    {
        auto dialog = open<LdifToLdapDialog>(QStringLiteral("ldifImportAction"), QString());
        QVERIFY(dialog);
        // The box may already offer a remembered name, and open() leaves it alone when given an
        // empty one, so it is cleared here.
        dialog->fileCombo()->setEditText(QString());
        QSignalSpy ended(dialog.data(), &LdifToLdapDialog::runEnded);
        QTest::mouseClick(dialog->startButton(), Qt::LeftButton);
        // Even a run that cannot start for want of a file name reports its end.
        QVERIFY(ended.wait(20000));
        QCOMPARE(dialog->startButton()->text(), QStringLiteral("Start Importing..."));
        QVERIFY(dialog->startButton()->isEnabled());
        QCOMPARE(dialog->closeButton()->text(), QStringLiteral("Close"));
        QVERIFY(!dialog->skipButton()->isVisible());
        QVERIFY(!dialog->skipAllButton()->isVisible());
        QVERIFY(dialog->logOnlyBox()->isEnabled());

        // One record added, one refused (the entry exists): the import stops at it.
        dialog->fileCombo()->setEditText(
            write(QStringLiteral("ready.ldif"), "dn: cn=ready1,ou=People,dc=example,dc=com\nobjectClass: person\ncn: ready1\nsn: r\n\n"
                                                "dn: uid=user01,ou=People,dc=example,dc=com\nobjectClass: person\ncn: u\nsn: u\n"));
        // The same dialog and the same spy are used again, so anything left over from the failed
        // start would show in the counts below.
        QTest::mouseClick(dialog->startButton(), Qt::LeftButton);
        QVERIFY(ended.wait(20000));
        QCOMPARE(dialog->table()->rowCount(), 2);
        // ready1 is new and user01 is an entry the server already has, which gives one success and
        // one error.
        QCOMPARE(dialog->messageLabel()->text(), QStringLiteral("1 successfull - 1 error(s)"));
        QCOMPARE(dialog->successfullCount(), 1);
        QCOMPARE(dialog->errorCount(), 1);
        // The message of the failed start is gone from the pane once a new run has begun.
        QVERIFY(!dialog->pane()->toPlainText().contains(QStringLiteral("No file name specified")));
        dialog->close();
    }

    // The records of both imports reach the tab's operation log: its Messages pane as well
    // as its file. A statement's value for an attribute bound to a password editor is
    // masked everywhere the statement is shown.
    void importLinesReachTheMessagesPane()
    {
        // Declared before the scope guard below, so it is destroyed after the guard has run and
        // the log does not keep a pointer to a pane that no longer exists.
        RecordingPane pane;
        tabLog()->addToTheListenerList(&pane);
        // Lines of earlier tests may still be waiting. They are let through and then cleared, so
        // the checks below see nothing but this test's lines.
        tabLog()->waitForBackgroundWork();
        QCoreApplication::processEvents();
        pane.text.clear();
        const auto detach = qScopeGuard([&] { tabLog()->removeFromTheListnerList(&pane); });

        importLdif(write(QStringLiteral("logged.ldif"), "dn: cn=logged1,ou=People,dc=example,dc=com\nobjectClass: person\ncn: logged1\nsn: l\n"));
        // The log passes its lines on with a delay, hence the repeated check.
        QTRY_VERIFY2(pane.text.contains(QStringLiteral(" Successfully Processed: cn=logged1,ou=People,dc=example,dc=com")),
                     qPrintable(pane.text));

        // Binds carLicense to the password editor. The attribute is not a password by its name, so
        // it is this binding that has to cause the masking.
        Store::preferences().attributeEditors.insert(
            QStringLiteral("carLicense"),
            util::tableeditor::EditorDescription(QStringLiteral("carLicense"), QStringLiteral("carLicense"),
                                                 QStringLiteral("Password Editor"), true));
        // The preferences are shared by the tests, so the binding is removed even if a check
        // fails.
        const auto unbind = qScopeGuard([] { Store::preferences().attributeEditors.remove(QStringLiteral("carLicense")); });
        auto dialog = open<SQLToLdapDialog>(
            QStringLiteral("sqlImportAction"),
            write(QStringLiteral("bound.sql"), "UPDATE uid=user03,ou=People,dc=example,dc=com SET carLicense='car-s3cret' basescope;\n"));
        // Setting the text of the box does not read the file. reload() starts the reading, and the
        // row appears some time later.
        dialog->reload();
        QTRY_COMPARE(dialog->table()->rowCount(), 1);
        QSignalSpy ended(dialog.data(), &SQLToLdapDialog::runEnded);
        QTest::mouseClick(dialog->startButton(), Qt::LeftButton);
        QVERIFY(ended.wait(20000));
        QCOMPARE(dialog->messageLabel()->text(), QStringLiteral("1 successfull - 0 error(s)"));
        // The statement is shown up to its DN as it was written; just the value is masked.
        QTRY_VERIFY2(pane.text.contains(QStringLiteral(" Successfully Processed: UPDATE uid=user03,ou=People,dc=example,dc=com")),
                     qPrintable(pane.text));
        // The server must get the real value: masking belongs to the display and not to the
        // statement that is sent. The checks that follow look for the value in the Messages pane,
        // the dialog's pane, the table and the log file.
        QVERIFY(slapd.ldapsearch({QStringLiteral("-LLL"), QStringLiteral("-b"), QStringLiteral("uid=user03,ou=People,dc=example,dc=com"),
                                  QStringLiteral("carLicense")})
                    .out.contains("car-s3cret"));
        QVERIFY2(!pane.text.contains(QStringLiteral("car-s3cret")), qPrintable(pane.text));
        QVERIFY(!dialog->pane()->toPlainText().contains(QStringLiteral("car-s3cret")));
        QVERIFY(!dialog->table()->item(0, 2)->text().contains(QStringLiteral("car-s3cret")));
        QVERIFY(!logText().contains(QStringLiteral("car-s3cret")));
        dialog->close();
    }

    // Statements of a file that name no DN are refused with their line, before anything is
    // sent: a blank base would stand for the connection's base DN, which nobody sees here.
    void sqlStatementsWithoutDnAreRefusedWithTheirLine()
    {
        // The first three statements are an update, a delete and an insert without a DN; the
        // fourth names its entry and has to go through, which shows that the refusals do not end
        // the import.
        const QString file = write(QStringLiteral("nodn.sql"),
                                   "update set description='whole' basescope;\n"
                                   "delete from where cn=nobody basescope;\n"
                                   "insert into (objectClass, cn, sn) values ('person', 'nodn', 'x');\n"
                                   "UPDATE uid=user04,ou=People,dc=example,dc=com SET description='named' basescope;\n");
        auto dialog = open<SQLToLdapDialog>(QStringLiteral("sqlImportAction"), file);
        dialog->reload();
        QTRY_COMPARE(dialog->table()->rowCount(), 4);
        QSignalSpy ended(dialog.data(), &SQLToLdapDialog::runEnded);
        QTest::mouseClick(dialog->startButton(), Qt::LeftButton);
        QVERIFY(ended.wait(20000));
        // The first press stops at statement 1. Skip All Errors then takes the import past
        // statements 2 and 3 to the valid one.
        QTest::mouseClick(dialog->skipAllButton(), Qt::LeftButton);
        QVERIFY(ended.wait(20000));
        for (int r = 0; r < 3; ++r) {
            const QString expected = QStringLiteral("Line %1: No DN given: a statement from a file must name the entries it changes")
                                         .arg(dialog->table()->item(r, 1)->text());
            QVERIFY2(dialog->table()->item(r, 5)->text().contains(expected), qPrintable(dialog->table()->item(r, 5)->text()));
        }
        QCOMPARE(test::columnTexts(dialog->table(), 1), QStringList({"1", "2", "3", "4"}));
        QCOMPARE(dialog->messageLabel()->text(), QStringLiteral("1 successfull - 3 error(s)"));
        // With a blank base standing for the connection's base DN, the first statement would have
        // written "whole" to that very entry.
        QVERIFY(!slapd.ldapsearch({QStringLiteral("-LLL"), QStringLiteral("-b"), SlapdFixture::baseDn(), QStringLiteral("-s"),
                                   QStringLiteral("base"), QStringLiteral("description")})
                     .out.contains("whole"));
        QVERIFY(!exists(QStringLiteral("cn=nodn,dc=example,dc=com")));
        QVERIFY(slapd.ldapsearch({QStringLiteral("-LLL"), QStringLiteral("-b"), QStringLiteral("uid=user04,ou=People,dc=example,dc=com"),
                                  QStringLiteral("description")})
                    .out.contains("named"));
        dialog->close();
    }

    // A bare file name lies in the home folder, where the exports write such a name; typed
    // into the box it replaces the remembered name, and a file that is not there is named by
    // the path tried.
    void sqlImportReadsABareNameInTheHomeFolder()
    {
        const QString inHome = QDir::home().filePath(QStringLiteral("upd.sql"));
        {
            // The inner block closes the file before the dialog gets to read it.
            QFile f(inHome);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("UPDATE uid=user05,ou=People,dc=example,dc=com SET description='from home' basescope;\n");
        }
        const auto removeFile = qScopeGuard([&] { QFile::remove(inHome); });
        // A name is remembered on purpose, so that the box is not empty when the typing starts and
        // the typed text has something to replace.
        Store::saveSqlStatementFileName(QStringLiteral("slapd-import"),
                                        write(QStringLiteral("remembered.sql"), "delete from cn=x,dc=example,dc=com basescope;\n"));
        auto dialog = open<SQLToLdapDialog>(QStringLiteral("sqlImportAction"), QString());
        QVERIFY(dialog);
        // Waits until the remembered file has been read, so that the spy made next sees the
        // loading asked for by this test and not the first one.
        QTRY_COMPARE(dialog->rows().size(), 1);
        QSignalSpy loaded(dialog.data(), &SQLToLdapDialog::loaded);
        // Nothing is selected by the test beforehand: the typed characters have to take the place
        // of the remembered name as a whole.
        QTest::keyClicks(dialog->fileCombo()->lineEdit(), QStringLiteral("upd.sql"));
        QCOMPARE(dialog->fileCombo()->currentText(), QStringLiteral("upd.sql"));
        auto *reload = dialog->findChild<QToolButton *>(QStringLiteral("reloadFile"));
        QVERIFY(reload);
        QTest::mouseClick(reload, Qt::LeftButton);
        QVERIFY(loaded.wait(20000));
        QCOMPARE(dialog->rows().size(), 1);
        // Both files hold one statement, so the row count cannot tell them apart; the statement's
        // text can.
        QVERIFY2(dialog->rows().first().getAttributeName().contains(QStringLiteral("from home")),
                 qPrintable(dialog->rows().first().getAttributeName()));

        dialog->fileCombo()->setEditText(QStringLiteral("nope.sql"));
        QTest::mouseClick(reload, Qt::LeftButton);
        QVERIFY(loaded.wait(20000));
        QCOMPARE(dialog->messageLabel()->text(),
                 QDir::home().filePath(QStringLiteral("nope.sql")) + QStringLiteral(" cannot be opened: No such file or directory"));
        dialog->close();
    }

    // A click with the mouse on a column's header (its logical index) of a dialog's table.
    static void clickHeader(QTableWidget *table, int column)
    {
        // Takes the logical index, so the position stays right when the header is scrolled or its
        // columns are moved.
        QHeaderView *header = table->horizontalHeader();
        // The middle of the section keeps clear of its edges, where a press would start a resize.
        // A column at 40 that is 60 wide is clicked at x = 70.
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }

    // Every column but "SQL" sorts on a header click: ascending, descending, then the file's
    // order ("#": the larger number first, then the smaller); "SQL" takes 55 % of the
    // table's width and "Action" 12 %.
    void sqlImportTableSortsAndSizesItsColumns()
    {
        // The statements are, in file order, an UPDATE, an INSERT, a DELETE and another UPDATE, so
        // the file's order differs from the order by action and two rows tie.
        const QString file = write(QStringLiteral("mixed.sql"),
                                   "UPDATE uid=user05,ou=People,dc=example,dc=com SET description='b' basescope;\n"
                                   "insert into cn=sorted1,ou=People,dc=example,dc=com (objectClass, cn, sn) values "
                                   "('person', 'sorted1', 's');\n"
                                   "delete from cn=sorted0,ou=People,dc=example,dc=com basescope;\n"
                                   "UPDATE uid=user06,ou=People,dc=example,dc=com SET description='d' basescope;\n");
        auto dialog = open<SQLToLdapDialog>(QStringLiteral("sqlImportAction"), file);
        QVERIFY(dialog);
        dialog->reload();
        QTRY_COMPARE(dialog->table()->rowCount(), 4);
        QTableWidget *table = dialog->table();
        // Reads the "#" column from top to bottom; as these numbers belong to the statements, they
        // show the current order of the rows.
        const auto numbers = [table] { return test::columnTexts(table, 1); };
        const QStringList fileOrder{"1", "2", "3", "4"};

        // Three clicks go once through the cycle. The second and third results look alike, because
        // the smaller numbers first and the file's order are the same thing for this column.
        for (const QStringList &expected : {QStringList{"4", "3", "2", "1"}, fileOrder, fileOrder}) {
            clickHeader(table, 1);
            QCOMPARE(numbers(), expected);
        }
        // Action ignoring case: DELETE, INSERT, UPDATE (rows of one kind in the file's order).
        for (const QStringList &expected : {QStringList{"3", "2", "1", "4"}, QStringList{"1", "4", "2", "3"}, fileOrder,
                                            QStringList{"3", "2", "1", "4"}}) {
            // The two UPDATE rows keep the order 1, 4 in both directions: ascending gives 3, 2, 1,
            // 4 and descending 1, 4, 2, 3. The third click returns to the file's order, and the
            // fourth begins the cycle again and leaves the table sorted for the next check.
            clickHeader(table, 4);
            QCOMPARE(numbers(), expected);
        }
        clickHeader(table, 2); // SQL: no sort, the order stays
        QCOMPARE(numbers(), (QStringList{"3", "2", "1", "4"}));
        // Select: the unticked row first; ticks move with their rows.
        table->item(table->row(table->findItems(QStringLiteral("4"), Qt::MatchExactly).first()), 0)
            ->setCheckState(Qt::Unchecked);
        // The row of statement 4 was unticked just before, so the first click on this header has
        // to bring it to the top.
        clickHeader(table, 0);
        QCOMPARE(numbers().first(), QStringLiteral("4"));
        QCOMPARE(table->item(0, 0)->checkState(), Qt::Unchecked);
        // Two more clicks, descending and then the file's order, complete the cycle.
        clickHeader(table, 0);
        clickHeader(table, 0);
        QCOMPARE(numbers(), fileOrder);
        // Statement 4 is back in the last row and is still the unticked one.
        QCOMPARE(table->item(3, 0)->checkState(), Qt::Unchecked);

        dialog->resize(900, 700);
        // The widths are whole numbers rounded down: a viewport of 880 gives 484 for "SQL" and 105
        // for "Action". The check is repeated because the new size takes effect a little after
        // resize().
        QTRY_COMPARE(table->columnWidth(2), table->viewport()->width() * 55 / 100);
        QCOMPARE(table->columnWidth(4), table->viewport()->width() * 12 / 100);
        dialog->close();
    }

    // A run while the table is sorted: each outcome lands on its own statement's row, and an
    // UPDATE of an entry that does not exist finds no record, as a DELETE of it does.
    void sqlImportSortedRunMarksTheRightRows()
    {
        // Statements 2 and 4 address an entry that does not exist, 1 and 3 existing ones, so
        // outcomes written to the wrong rows of the reversed table would stand out.
        const QString file = write(QStringLiteral("sortedrun.sql"),
                                   "UPDATE uid=user07,ou=People,dc=example,dc=com SET description='first' basescope;\n"
                                   "UPDATE cn=nobody,ou=People,dc=example,dc=com SET description='x' basescope;\n"
                                   "UPDATE uid=user08,ou=People,dc=example,dc=com SET description='third' basescope;\n"
                                   "delete from cn=nobody,ou=People,dc=example,dc=com basescope;\n");
        auto dialog = open<SQLToLdapDialog>(QStringLiteral("sqlImportAction"), file);
        QVERIFY(dialog);
        dialog->reload();
        QTRY_COMPARE(dialog->table()->rowCount(), 4);
        QTableWidget *table = dialog->table();
        clickHeader(table, 1); // 4, 3, 2, 1
        QCOMPARE(test::columnTexts(table, 1), (QStringList{"4", "3", "2", "1"}));
        QSignalSpy ended(dialog.data(), &SQLToLdapDialog::runEnded);
        // The run stops at the first statement without a record; Skip All Errors then takes it
        // through the rest.
        QTest::mouseClick(dialog->startButton(), Qt::LeftButton);
        QVERIFY(ended.wait(20000));
        QTest::mouseClick(dialog->skipAllButton(), Qt::LeftButton);
        QVERIFY(ended.wait(20000));
        QCOMPARE(dialog->messageLabel()->text(), QStringLiteral("2 successfull - 2 error(s)"));
        // The expected text spans two lines, and an exact comparison with the Messages column
        // includes that line break.
        const QString noRecord = QStringLiteral(
            "No record found please check sql statement (1) Operations Error\nServer Message: No record found error");
        // The run must not change the order the user has chosen.
        QCOMPARE(test::columnTexts(table, 1), (QStringList{"4", "3", "2", "1"}));
        // Read from the top, the rows are statements 4, 3, 2 and 1: the error text belongs to 4
        // and 2, and the applied ones have no message.
        QCOMPARE(test::columnTexts(table, 5), (QStringList{noRecord, QString(), noRecord, QString()}));
        QStringList statuses;
        // The status column keeps its value in the item's user data and not in its text. An
        // applied statement ends with "Working".
        for (int r = 0; r < table->rowCount(); ++r)
            statuses << table->item(r, 3)->data(Qt::UserRole).toString();
        QCOMPARE(statuses, (QStringList{"Error", "Working", "Error", "Working"}));
        QVERIFY2(dialog->pane()->toPlainText().contains(
                     QStringLiteral(" Error Occured while processing: UPDATE cn=nobody,ou=People,dc=example,dc=com SET "
                                    "description='x' basescope; Message: ")
                     + noRecord),
                 qPrintable(dialog->pane()->toPlainText()));
        // A status sort takes the outcomes: errors before the applied statements.
        clickHeader(table, 3);
        QCOMPARE(test::columnTexts(table, 1), (QStringList{"2", "4", "1", "3"}));
        dialog->close();
    }

    // After an import the open levels of the tab's tree under which entries were added,
    // deleted or renamed are read again.
    void importReadsChangedOpenLevelsAgain()
    {
        browser::ui::OmbrelBrowserView *view = window->frameOf(browser)->browserView();
        browser::ui::EntryTreeModel *model = view->entryModel();
        const QString base = SlapdFixture::baseDn();
        const QString unit = QStringLiteral("ou=Tree,") + base;
        // Only open levels are read again after an import, so the level below the base DN has to
        // be loaded and expanded before the first one starts.
        QTRY_VERIFY_WITH_TIMEOUT(model->itemData(model->findDn(base), QStringLiteral("AlreadyExpanded")).toBool()
                                     && view->entryTree()->isExpanded(model->findDn(base)),
                                 20000);
        QVERIFY(!model->findDn(unit).isValid());

        // The unit stands before its child in the file, since the server refuses an entry whose
        // parent does not exist.
        importLdif(write(QStringLiteral("unit.ldif"), "dn: ou=Tree,dc=example,dc=com\nobjectClass: organizationalUnit\nou: Tree\n\n"
                                                      "dn: cn=t0,ou=Tree,dc=example,dc=com\nobjectClass: person\ncn: t0\nsn: t\n"));
        // The test itself asks for no refresh: the new unit can appear only through the import.
        QTRY_VERIFY_WITH_TIMEOUT(model->findDn(unit).isValid(), 20000);
        // The comma expression asks for the expansion at each attempt and then looks for the
        // child, so it is repeated until the unit's level has been read and stands open.
        QTRY_VERIFY_WITH_TIMEOUT((view->treeExpandItem(model->findDn(unit)), model->findDn(QStringLiteral("cn=t0,") + unit).isValid())
                                     && view->entryTree()->isExpanded(model->findDn(unit)),
                                 20000);

        importLdif(write(QStringLiteral("moves.ldif"), "dn: cn=t0,ou=Tree,dc=example,dc=com\nchangetype: delete\n\n"
                                                       "dn: cn=t1,ou=Tree,dc=example,dc=com\nchangetype: add\nobjectClass: person\ncn: t1\nsn: t\n"));
        // The add comes after the delete in the file; once t1 is in the tree, the level has been
        // read again and t0 can be checked without waiting.
        QTRY_VERIFY_WITH_TIMEOUT(model->findDn(QStringLiteral("cn=t1,") + unit).isValid(), 20000);
        QVERIFY(!model->findDn(QStringLiteral("cn=t0,") + unit).isValid());
        // Reading a level again must not fold it up.
        QVERIFY(view->entryTree()->isExpanded(model->findDn(unit)));
    }

    // Browse opens in the folder the program's file dialogs use, proposing the file in the
    // combo, with the dialog's own filter; a cancel changes nothing. The log pane is coloured.
    void browseStartsInTheSavedFolder()
    {
        const QString folder = files.filePath(QStringLiteral("dialogs"));
        QVERIFY(QDir().mkpath(folder));
        Store::preferences().saveDialog = folder;
        QStringList asked;
        QString answer;
        // Replaces the file dialog with a function that notes what it was asked and returns the
        // current value of answer. An empty answer means that the user cancelled. It works on
        // local variables of this test by reference, so answer can be changed between two clicks.
        export_::ui::ImportDialogBase::setFileChooser(
            [&](QWidget *, const QString &title, const QString &start, const QString &filters) {
                asked << title << start << filters;
                return answer;
            });
        auto ldif = open<LdifToLdapDialog>(QStringLiteral("ldifImportAction"), QStringLiteral("/elsewhere/in.ldif"));
        QVERIFY(ldif);
        QVERIFY(ldif->pane()->document()->findChild<sql::colouring::CTextTools *>());
        QTest::mouseClick(ldif->browseButton(), Qt::LeftButton);
        // Of the path in the box only the file name is kept: /elsewhere/in.ldif is proposed as
        // in.ldif inside the saved folder.
        QCOMPARE(asked, (QStringList{"   Open File   ", QDir(folder).filePath("in.ldif"),
                                     "Ldif File(*.ldif);;All Files (*.*)"}));
        QCOMPARE(ldif->fileCombo()->currentText(), QStringLiteral("/elsewhere/in.ldif"));
        answer = QDir(folder).filePath(QStringLiteral("chosen.ldif"));
        QTest::mouseClick(ldif->browseButton(), Qt::LeftButton);
        QCOMPARE(ldif->fileCombo()->currentText(), answer);
        ldif->close();

        // The lists are compared as a whole, so the questions of the LDIF dialog have to go first.
        asked.clear();
        answer.clear();
        auto sql = open<SQLToLdapDialog>(QStringLiteral("sqlImportAction"), QString());
        QVERIFY(sql);
        sql->fileCombo()->setEditText(QString());
        QTest::mouseClick(sql->browseButton(), Qt::LeftButton);
        // With an empty box there is no name to propose, and the start is the folder itself.
        QCOMPARE(asked, (QStringList{"   Open File   ", folder, "Sql File(*.sql);;All Files (*.*)"}));
        sql->close();
        // An empty function takes the recording chooser out again, as it refers to variables that
        // end with this test.
        export_::ui::ImportDialogBase::setFileChooser({});
        Store::preferences().saveDialog.clear();
    }

    void sqlImportSkipAllErrors()
    {
        // The file starts with a comment and breaks its statements over several lines, so the ten
        // rows expected below also show that neither is mistaken for a statement.
        QByteArray text = "//comment\n";
        for (int i = 0; i < 10; ++i) {
            // Statements 3, 6 and 9 update entries that do not exist.
            const QByteArray who = i % 3 == 2 ? "cn=missing" + QByteArray::number(i) : "uid=user0" + QByteArray::number(i % 9 + 1);
            text += "UPDATE " + who + ",ou=People,dc=example,dc=com SET \ndescription='run " + QByteArray::number(i)
                    + "'\nbasescope;\n\n";
        }
        const QString file = write(QStringLiteral("ten.sql"), text);
        Store::saveSqlStatementFileName(QStringLiteral("slapd-import"), file);
        auto dialog = open<SQLToLdapDialog>(QStringLiteral("sqlImportAction"), QString());
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("SQL Import"));
        // The remembered file may have been read before a spy could be attached. Waiting for
        // loaded in that case would run into the timeout, so the test waits only while there are
        // no rows.
        if (dialog->rows().isEmpty()) {
            QSignalSpy loaded(dialog.data(), &SQLToLdapDialog::loaded);
            QVERIFY(loaded.wait(20000));
        }
        QCOMPARE(dialog->table()->rowCount(), 10);
        QCOMPARE(dialog->table()->item(0, 4)->text(), QStringLiteral("UPDATE"));
        QCOMPARE(dialog->messageLabel()->text(), QStringLiteral("To import these records click the 'Start Importing..' button"));
        QSignalSpy ended(dialog.data(), &SQLToLdapDialog::runEnded);
        QTest::mouseClick(dialog->startButton(), Qt::LeftButton);
        QVERIFY(ended.wait(20000));
        QVERIFY(dialog->skipAllButton()->isVisible());
        // Statements 1 and 2 are applied before the third stops the run.
        QCOMPARE(dialog->pane()->toPlainText().count(QStringLiteral(" Successfully Processed: ")), 2);
        QTest::mouseClick(dialog->skipAllButton(), Qt::LeftButton);
        QVERIFY(ended.wait(20000));
        const QString pane = dialog->pane()->toPlainText();
        // The pane keeps its lines when the run goes on: the 2 from before plus 5 more make 7, and
        // with the 3 errors all ten statements are accounted for.
        QCOMPARE(pane.count(QStringLiteral(" Successfully Processed: ")), 7);
        QCOMPARE(pane.count(QStringLiteral(" Error Occured while processing: ")), 3);
        QVERIFY2(pane.contains(QStringLiteral("Message: No record found please check sql statement (1)")),
                 qPrintable(pane));
        const QString prefixStart = QStringLiteral("|");
        // Statements and messages contain line breaks, so some lines of the pane are
        // continuations. Only lines that begin with the prefix are checked for the bind DN.
        for (const QString &line : pane.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            if (line.startsWith(prefixStart))
                QVERIFY2(line.contains(QStringLiteral("|  cn=admin,dc=example,dc=com |  ")), qPrintable(line));
        QCOMPARE(dialog->messageLabel()->text(), QStringLiteral("7 successfull - 3 error(s)"));
        QCOMPARE(dialog->closeButton()->text(), QStringLiteral("Close"));
        QVERIFY(!dialog->startButton()->isVisible());
        dialog->close();
    }

    // A statement that the server refuses is told with the server's own result code, the
    // same text in the pane, the Messages column and the tab's log.
    void sqlImportKeepsTheServersResultCode_data()
    {
        // Each row pairs a statement with the complete error text. Where the server sends a
        // diagnostic message, it follows on a second line; the refused insert comes without one.
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("error");
        QTest::newRow("insert of an existing entry")
            << "insert into uid=user01,ou=People,dc=example,dc=com (objectClass, uid, cn, sn) "
               "values ('inetOrgPerson', 'user01', 'again', 'again');"
            << "Entry Already Exists (68)";
        QTest::newRow("delete of a non-leaf")
            << "delete from ou=People,dc=example,dc=com basescope;"
            << "Not Allowed On Non-leaf (66)\nServer Message: subordinate objects must be deleted first";
        QTest::newRow("update that breaks the schema")
            << "UPDATE uid=user01,ou=People,dc=example,dc=com SET objectClass='device' basescope;"
            << "Objectclass Modifications Prohibited (69)\nServer Message: "
               "structural "
               "object class modification from 'inetOrgPerson' to 'device' not allowed";
    }
    void sqlImportKeepsTheServersResultCode()
    {
        QFETCH(QString, statement);
        QFETCH(QString, error);
        // Each data row writes the same file anew, with its own statement as the only one.
        auto dialog = open<SQLToLdapDialog>(QStringLiteral("sqlImportAction"),
                                            write(QStringLiteral("refused.sql"), statement.toUtf8() + '\n'));
        QVERIFY(dialog);
        dialog->reload();
        QTRY_COMPARE(dialog->table()->rowCount(), 1);
        QSignalSpy ended(dialog.data(), &SQLToLdapDialog::runEnded);
        QTest::mouseClick(dialog->startButton(), Qt::LeftButton);
        QVERIFY(ended.wait(20000));
        // Pane and log put a prefix in front of this text, so they are searched for it, while the
        // Messages column has to equal the bare error.
        const QString told = QStringLiteral(" Error Occured while processing: ") + statement + QStringLiteral(" Message: ") + error;
        QCOMPARE(dialog->table()->item(0, 5)->text(), error);
        QVERIFY2(dialog->pane()->toPlainText().contains(told), qPrintable(dialog->pane()->toPlainText()));
        QVERIFY2(logText().contains(told), qPrintable(logText()));
        // user01 is the target of two of the statements and a child of the unit in the third, so
        // it must have survived each of them.
        QVERIFY(exists(QStringLiteral("uid=user01,ou=People,dc=example,dc=com")));
        dialog->close();
    }

    void sqlImportRunsOnlyTickedRowsAndMasksPasswords()
    {
        // This test makes no editor binding: userPassword has to be masked without one.
        const QString file = write(QStringLiteral("two.sql"),
                                   "UPDATE uid=user01,ou=People,dc=example,dc=com SET userPassword='s3cret-pw' basescope;\n"
                                   "UPDATE uid=user02,ou=People,dc=example,dc=com SET description='not run' basescope;\n");
        auto dialog = open<SQLToLdapDialog>(QStringLiteral("sqlImportAction"), file);
        dialog->reload();
        QTRY_COMPARE(dialog->table()->rowCount(), 2);
        // The value is already hidden when the rows are listed, before anything has run.
        QVERIFY(!dialog->table()->item(0, 2)->text().contains(QStringLiteral("s3cret")));
        dialog->table()->item(1, 0)->setCheckState(Qt::Unchecked);
        QSignalSpy ended(dialog.data(), &SQLToLdapDialog::runEnded);
        QTest::mouseClick(dialog->startButton(), Qt::LeftButton);
        QVERIFY(ended.wait(20000));
        // The unticked row counts neither as a success nor as an error.
        QCOMPARE(dialog->messageLabel()->text(), QStringLiteral("1 successfull - 0 error(s)"));
        QVERIFY(!dialog->pane()->toPlainText().contains(QStringLiteral("s3cret")));
        QVERIFY(!logText().contains(QStringLiteral("s3cret")));
        // The counts alone would not show it if the second statement had been sent after all; the
        // entry itself does.
        QVERIFY(!slapd.ldapsearch({QStringLiteral("-LLL"), QStringLiteral("-b"), QStringLiteral("uid=user02,ou=People,dc=example,dc=com"),
                                   QStringLiteral("description")})
                     .out.contains("not run"));
        dialog->close();
    }

    // Return in a field of an import dialog does that field's work and nothing more: in the
    // SQL import's file box it reads the file typed (its rows listed, a missing file named by
    // its path), in the LDIF import's it does nothing. Nothing is imported until Start itself
    // is pressed; then the file typed is.
    void returnInAFieldImportsNothing_data()
    {
        // The columns are the command, the file name, its text, the entry it changes and the line
        // ldapsearch prints for that entry once the import has run.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("dn");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("SQL Import, file box")
            << QStringLiteral("sqlImportAction") << QStringLiteral("typed.sql")
            << QByteArray("UPDATE uid=user11,ou=People,dc=example,dc=com SET description='typed over' basescope;\n")
            << QStringLiteral("uid=user11,ou=People,dc=example,dc=com") << QByteArray("description: typed over");
        QTest::newRow("Ldif Import, file box")
            << QStringLiteral("ldifImportAction") << QStringLiteral("typed.ldif")
            << QByteArray("dn: cn=enter1,ou=People,dc=example,dc=com\nobjectClass: person\ncn: enter1\nsn: typed\n")
            << QStringLiteral("cn=enter1,ou=People,dc=example,dc=com") << QByteArray("sn: typed");
    }
    void returnInAFieldImportsNothing()
    {
        QFETCH(QString, command);
        QFETCH(QString, file);
        QFETCH(QByteArray, text);
        QFETCH(QString, dn);
        QFETCH(QByteArray, written);
        const bool sql = command == QLatin1String("sqlImportAction");
        // Reads the entry with its values. In the LDIF row the entry does not exist before the
        // import, so the output holds no such line until then.
        const auto readBack = [&] {
            return slapd.ldapsearch({QStringLiteral("-LLL"), QStringLiteral("-b"), dn, QStringLiteral("-s"), QStringLiteral("base")}).out;
        };
        // A file already loaded (the SQL import lists its rows and offers Start).
        const QString first = write(QStringLiteral("first-") + file,
                                    sql ? "UPDATE uid=user12,ou=People,dc=example,dc=com SET description='not chosen' basescope;\n"
                                        : "dn: cn=enter0,ou=People,dc=example,dc=com\nobjectClass: person\ncn: enter0\nsn: a\n");
        const QString typed = write(file, text);
        // The SQL dialog gets the first file through the remembered name, the LDIF dialog through
        // its box, as their open() calls below show.
        if (sql)
            Store::saveSqlStatementFileName(QStringLiteral("slapd-import"), first);
        // The pointer to the common base lets both dialogs share the steps that follow.
        QPointer<ImportDialogBase> dialog = sql ? QPointer<ImportDialogBase>(open<SQLToLdapDialog>(command, QString()))
                                                : QPointer<ImportDialogBase>(open<LdifToLdapDialog>(command, first));
        QVERIFY(dialog);
        // Closes the dialog on every way out, including a failed check; the QPointer tells whether
        // it still exists.
        const auto closeDialog = qScopeGuard([&] {
            if (dialog)
                dialog->close();
        });
        // The SQL dialog shows Start only when it has rows to import, so this waits for the first
        // file to be read.
        if (sql)
            QTRY_VERIFY(dialog->startButton()->isVisible());
        QSignalSpy ended(dialog.data(), &ImportDialogBase::runEnded);
        QLineEdit *field = dialog->fileCombo()->lineEdit();
        // Selects the whole name so that the typed path replaces it.
        field->selectAll();
        QTest::keyClicks(field, typed);
        QTest::keyClick(field, Qt::Key_Return);
        // A pressed Start changes its own text at once.
        QCOMPARE(dialog->startButton()->text(), QStringLiteral("Start Importing..."));
        if (sql) {
            // The cast is right because the same flag decided above which dialog was opened.
            auto *sqlDialog = static_cast<SQLToLdapDialog *>(dialog.data());
            QTRY_COMPARE(sqlDialog->rows().size(), 1);
            QVERIFY2(sqlDialog->rows().first().getAttributeName().contains(QStringLiteral("typed over")),
                     qPrintable(sqlDialog->rows().first().getAttributeName()));
            QTRY_VERIFY(dialog->startButton()->isVisible());
        }
        // No run has ended, neither through the Return key nor through reading the file.
        QCOMPARE(ended.count(), 0);
        QVERIFY2(!readBack().contains(written), readBack().constData());
        QVERIFY(!readBack().contains("not chosen"));

        QTest::mouseClick(dialog->startButton(), Qt::LeftButton);
        QVERIFY(ended.wait(20000));
        QCOMPARE(dialog->messageLabel()->text(), QStringLiteral("1 successfull - 0 error(s)"));
        QVERIFY2(readBack().contains(written), readBack().constData());

        if (sql) {
            // A missing name typed and Return: the reason and the full path tried, no run.
            auto *sqlDialog = static_cast<SQLToLdapDialog *>(dialog.data());
            QSignalSpy loaded(sqlDialog, &SQLToLdapDialog::loaded);
            field->selectAll();
            QTest::keyClicks(field, files.filePath(QStringLiteral("absent.sql")));
            QTest::keyClick(field, Qt::Key_Return);
            QVERIFY(loaded.wait(20000));
            QCOMPARE(dialog->messageLabel()->text(),
                     files.filePath(QStringLiteral("absent.sql")) + QStringLiteral(" cannot be opened: No such file or directory"));
            // With no file read there are no rows, and the button to import them is hidden.
            QVERIFY(!dialog->startButton()->isVisible());
            // The one run is the import started by the click above; the spy keeps its earlier
            // signals, so a further run would make this 2.
            QCOMPARE(ended.count(), 1);
        }
    }

    // A name typed over the listed file and Start pressed without reading it: Start reads the
    // file named and lists its rows, importing nothing; the next press imports those rows.
    void startOnATypedNameReadsThatFileFirst()
    {
        const auto readBack = [&](const QString &uid) {
            return slapd.ldapsearch({QStringLiteral("-LLL"), QStringLiteral("-b"),
                                     QStringLiteral("uid=%1,ou=People,dc=example,dc=com").arg(uid),
                                     QStringLiteral("-s"), QStringLiteral("base"), QStringLiteral("description")}).out;
        };
        // The two files change different users and use different texts, so reading the entries
        // back shows which of them was imported.
        const QString listed = write(QStringLiteral("listed.sql"),
                                     "UPDATE uid=user09,ou=People,dc=example,dc=com SET description='listed rows' basescope;\n");
        const QString typed = write(QStringLiteral("named.sql"),
                                    "UPDATE uid=user10,ou=People,dc=example,dc=com SET description='named rows' basescope;\n");
        Store::saveSqlStatementFileName(QStringLiteral("slapd-import"), listed);
        QPointer<SQLToLdapDialog> dialog = open<SQLToLdapDialog>(QStringLiteral("sqlImportAction"), QString());
        QVERIFY(dialog);
        const auto closeDialog = qScopeGuard([&] {
            if (dialog)
                dialog->close();
        });
        QTRY_VERIFY(dialog->startButton()->isVisible());
        QSignalSpy ended(dialog.data(), &ImportDialogBase::runEnded);
        // Attached after the remembered file has been read, so it sees just the loading that Start
        // sets off.
        QSignalSpy loaded(dialog.data(), &SQLToLdapDialog::loaded);
        QLineEdit *field = dialog->fileCombo()->lineEdit();
        field->selectAll();
        QTest::keyClicks(field, typed);
        // The box names one file while the rows still come from the other: this press has to read
        // the file and not import the listed rows.
        QTest::mouseClick(dialog->startButton(), Qt::LeftButton);
        QVERIFY(loaded.wait(20000));
        QCOMPARE(dialog->rows().size(), 1);
        QVERIFY2(dialog->rows().first().getAttributeName().contains(QStringLiteral("named rows")),
                 qPrintable(dialog->rows().first().getAttributeName()));
        QTRY_VERIFY(dialog->startButton()->isVisible());
        // The first press has read a file but run nothing; the two entries below are still as they
        // were.
        QCOMPARE(ended.count(), 0);
        QVERIFY(!readBack(QStringLiteral("user09")).contains("listed rows"));
        QVERIFY(!readBack(QStringLiteral("user10")).contains("named rows"));

        QTest::mouseClick(dialog->startButton(), Qt::LeftButton);
        QVERIFY(ended.wait(20000));
        QCOMPARE(dialog->messageLabel()->text(), QStringLiteral("1 successfull - 0 error(s)"));
        QVERIFY2(readBack(QStringLiteral("user10")).contains("description: named rows"), readBack(QStringLiteral("user10")).constData());
        QVERIFY(!readBack(QStringLiteral("user09")).contains("listed rows"));
        // The typed file is now the newest remembered name.
        QCOMPARE(Store::getSqlStatementFileName(QStringLiteral("slapd-import")).value(0), typed);
    }

    void copyEntryAsLdif()
    {
        // Puts a known text on the clipboard, so that something left there earlier cannot pass for
        // the copied entry.
        QApplication::clipboard()->setText(QStringLiteral("before"));
        export_::ui::copyEntryAsLdif(*window, QStringLiteral("cn=f1,ou=People,dc=example,dc=com"));
        const QString text = QApplication::clipboard()->text();
        QVERIFY2(text.startsWith(QStringLiteral("dn: cn=f1,ou=People,dc=example,dc=com\n")), qPrintable(text));
        // The record ends with an empty line, which separates LDIF records, so several copies can
        // be pasted one after the other.
        QVERIFY(text.endsWith(QStringLiteral("\n\n")));
        QCOMPARE(text.count(QStringLiteral("dn:")), 1);
        // Attributes that the server keeps for itself are not part of the copy.
        QVERIFY(!text.contains(QStringLiteral("createTimestamp")));

        export_::ui::copyEntryAsLdif(*window, QStringLiteral("cn=vanished,ou=People,dc=example,dc=com"));
        // A failed copy leaves the clipboard as it was and reports itself in the window's status
        // label, in red.
        QCOMPARE(QApplication::clipboard()->text(), text);
        QCOMPARE(window->leftLabel()->text(), QStringLiteral("Copy Entry as LDIF Operation Failed"));
        QCOMPARE(window->leftLabel()->palette().color(QPalette::Text), QColor(Qt::red));
    }

    // An LDIF file written by another tool carries attributes the server keeps itself
    // (entryUUID, createTimestamp: NO-USER-MODIFICATION in the server's own schema). On an
    // Active Directory tab the import leaves out what the schema marks so, in any letter case
    // and with options, and the entry is added with the rest of its values.
    void ldifImportOnActiveDirectoryLeavesOutWhatTheSchemaKeeps()
    {
        auto definition = std::make_shared<connection::ConnectionDO>();
        definition->setConnectionName(QStringLiteral("slapd-ad-import"));
        definition->setBaseDn(SlapdFixture::baseDn());
        definition->setBindDN(SlapdFixture::rootDn());
        // The last argument is false here, so the sAMAccountName marker added to the schema in
        // initTestCase makes this tab count as Active Directory.
        const auto adTab = browser::OmbrelBrowser::create(definition, bed.administratorSession(), false, false);
        // Makes the main tab's browser the current one again, however the test ends.
        const auto restore = qScopeGuard([this] { shell::OmbrelMainApp::setCurrentOmbrelBrowser(browser); });
        window->openBrowserTab(adTab);
        QVERIFY(adTab->checkIfActiveDirectory());
        // Of the three attributes the server keeps itself, one is written in capitals to check
        // that letter case does not matter; sn and description are ordinary values that must
        // arrive.
        const QString file = write(QStringLiteral("operational.ldif"),
                                   "dn: cn=op1,ou=People,dc=example,dc=com\nobjectClass: person\ncn: op1\nsn: kept\n"
                                   "entryUUID: 0b8e6ec2-1f1b-4a47-9a4c-8a3c6b2d9e01\ncreateTimestamp: 20200101000000Z\n"
                                   "ENTRYCSN: 20200101000000.000000Z#000000#000#000000\n"
                                   "description: from another tool\n");
        auto dialog = open<LdifToLdapDialog>(QStringLiteral("ldifImportAction"), file);
        QVERIFY(dialog);
        QCOMPARE(dialog->messageLabel()->text(),
                 QStringLiteral("Active Directory system attributes are not imported \n Please select a ldif file to "
                                "import records from"));
        QSignalSpy ended(dialog.data(), &LdifToLdapDialog::runEnded);
        QTest::mouseClick(dialog->startButton(), Qt::LeftButton);
        QVERIFY(ended.wait(20000));
        // slapd refuses an add that sets such attributes, so a success means that they were left
        // out. On failure the pane is printed, as it holds the reason.
        QVERIFY2(dialog->messageLabel()->text() == QStringLiteral("1 successfull - 0 error(s)"),
                 qPrintable(dialog->pane()->toPlainText()));
        // Operational attributes such as entryUUID are returned only when they are asked for by
        // name.
        const auto back = slapd.ldapsearch({QStringLiteral("-LLL"), QStringLiteral("-b"),
                                            QStringLiteral("cn=op1,ou=People,dc=example,dc=com"), QStringLiteral("-s"),
                                            QStringLiteral("base"), QStringLiteral("sn"), QStringLiteral("description"),
                                            QStringLiteral("entryUUID"), QStringLiteral("createTimestamp")});
        QCOMPARE(back.exitCode, 0);
        // The line breaks on both sides make this match the complete line.
        QVERIFY(back.out.contains("\nsn: kept\n"));
        QVERIFY(back.out.contains("\ndescription: from another tool\n"));
        // The entry does have a UUID, but the server has given it its own and not the one from the
        // file.
        QVERIFY(back.out.contains("\nentryUUID: "));
        QVERIFY(!back.out.contains("0b8e6ec2-1f1b-4a47-9a4c-8a3c6b2d9e01"));
        QVERIFY(!back.out.contains("createTimestamp: 20200101000000Z"));
        dialog->close();
    }
};

// Provides main() with a QApplication, which the widgets need. The .moc file is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(tst_ImportDialogs)
#include "tst_ImportDialogs.moc"

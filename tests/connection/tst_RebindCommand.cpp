// test-labels: gui ldap
// File > Rebind on a tab that Open Connection opened with a DN and a password typed into its
// fields, against slapd: a password the server refuses leaves the tab bound as it was, the
// error names that identity, a line reaches the Messages pane and the log file, and the Rebind
// window stays open with the DN as typed; a good password then binds and closes it. A
// certificate accepted for the tab's session alone holds for its rebinds and reconnects.
#include "DialogDriver.h"
#include "DirectoryTestBed.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "connection/ui/ConnectionCommands.h"
#include "connection/ui/ConnectionDialogWindow.h"
#include "ldap/LDAPConnection.h"
#include "log/LogListener.h"
#include "messagebox/ui/ErrorDialog.h"
#include "messagebox/ui/RebindDialog.h"
#include "shell/OmbrelMainApp.h"
#include "shell/ui/BrowserTabFrame.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <QtTest>

using namespace ombrel;
using messagebox::ui::ErrorDialog;
using messagebox::ui::RebindDialog;
using shell::ui::OmbrelMainAppWindow;
using singletons::ReadWriteFileSingleton;
using test::SlapdFixture;

namespace {

// An unreadable file and an empty one both give an empty string, so a missing log file shows up as
// a failed contains() check with blank output.
QString fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// Qt Test runs the private slots in declaration order on one object, so both tests share the bed,
// its server and the main window. Each test therefore sets its own saved connections and closes
// its tabs through a scope guard.
class tst_RebindCommand : public QObject
{
    Q_OBJECT

    test::DirectoryTestBed bed;
    // Set in initTestCase() from the window the bed hands out, and read by every test and its
    // tab-closing guard.
    OmbrelMainAppWindow *window = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(bed.startInKeyStoreHome(&error), qPrintable(error));
        bed.keyStoreHome()->trustOnly(bed.slapd().pki().rootCaCert());
        // The first test reads the refusal back from the log file, so file logging is switched on
        // before any tab is opened.
        ReadWriteFileSingleton::preferences().logToFile = true;
        connection::ui::registerConnectionCommands();
        window = &bed.mainWindow();
    }

    void cleanupTestCase() { bed.finish(); }

    // The same steps run over plain LDAP and over TLS; the flag picks both the transport and the
    // port.
    void refusedRebindKeepsIdentityAndDialog_data()
    {
        QTest::addColumn<bool>("ssl");
        QTest::newRow("ldap") << false;
        QTest::newRow("ldaps") << true;
    }

    // Handlers registered up front drive the dialogs while the triggered action runs and put what
    // they see into a shared record. The comparisons come afterwards, in the test function itself,
    // because a failing QCOMPARE inside a lambda would only return from that lambda.
    void refusedRebindKeepsIdentityAndDialog()
    {
        QFETCH(bool, ssl);
        // A saved definition without credentials; the DN and password are typed in Open
        // Connection.
        auto fields = bed.fields(QStringLiteral("Typed"));
        fields.ssl = ssl;
        // The port has to follow the flag, as slapd listens for TLS on a separate port.
        fields.port = QString::number(ssl ? bed.slapd().ldapsPort() : bed.slapd().port());
        ReadWriteFileSingleton::preferences().connectionsVector = {bed.definition(fields)};
        // Runs on early returns from failed checks too. Both rows name their tab "Typed", so a
        // leftover tab could be found by findBrowser() in the next row.
        const auto closeTabs = qScopeGuard([this] { window->closeAllConnections(); });
        // The QPointer turns null when the dialog is deleted, which is what the wait after the
        // Connect click looks for.
        QPointer<connection::ui::ConnectionDialogWindow> open = connection::ui::ConnectionDialogWindow::openDialog(window);
        QVERIFY(open);
        QVERIFY(open->selectConnection(QStringLiteral("Typed")));
        // keyClicks() inserts into the existing text, so the field is emptied first.
        open->userDNField()->clear();
        QTest::keyClicks(open->userDNField(), SlapdFixture::rootDn());
        QTest::keyClicks(open->passwordField(), SlapdFixture::rootPassword());
        QTest::mouseClick(open->findChild<QPushButton *>(QStringLiteral("bottomConnect")), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!open, 10000);
        const auto browser = shell::OmbrelMainApp::findBrowser(QStringLiteral("Typed"));
        QVERIFY(browser);
        QCOMPARE(browser->getConn()->getAuthenticationDN(), SlapdFixture::rootDn());
        auto *frame = window->frameOf(browser);
        QVERIFY(frame);
        frame->createErrorLogTab();
        QPlainTextEdit *messages = frame->consoleText();
        QVERIFY(messages);
        log::LogListener *log = frame->logListener();
        QVERIFY(log);

        const QString typedDn = SlapdFixture::rootDn();
        // The defaults count as failure: if a handler never runs or returns early, the checks at
        // the end fail.
        struct Seen
        {
            QString error;
            bool stayedOpen = false;
            QString dnAfterRefusal;
            bool closedAfterGoodBind = false;
        };
        // Shared ownership keeps the record alive for a handler that fires after the test function
        // has already returned.
        auto seen = std::make_shared<Seen>();
        test::whenShown<RebindDialog>([seen, typedDn](RebindDialog *d) {
            auto *dnField = d->findChild<QLineEdit *>(QStringLiteral("userDNText"));
            auto *passwordField = d->findChild<QLineEdit *>(QStringLiteral("passwordText"));
            dnField->clear();
            QTest::keyClicks(dnField, typedDn);
            QTest::keyClicks(passwordField, QStringLiteral("wrong"));
            // Registered before OK is clicked, since the click starts the bind whose refusal
            // brings up the error window.
            test::whenShown<ErrorDialog>([seen](ErrorDialog *e) {
                seen->error = e->getMessage().value_or(QString());
                QTest::mouseClick(test::pushButtonWithText(e, QStringLiteral("OK")), Qt::LeftButton);
            });
            QTest::mouseClick(test::pushButtonWithText(d, QStringLiteral("OK")), Qt::LeftButton);
            // The bind runs as a job: the refusal comes back through the event loop.
            if (!QTest::qWaitFor([&seen] { return !seen->error.isEmpty(); }, 10000))
                return;
            // Taken between the two attempts, because the good bind closes the window and this
            // state would be gone.
            seen->stayedOpen = d->isVisible();
            seen->dnAfterRefusal = dnField->text();
            if (!d->isVisible())
                return;
            // Without clearing, the good password would be added to "wrong" and refused as well.
            passwordField->clear();
            QTest::keyClicks(passwordField, SlapdFixture::rootPassword());
            QTest::mouseClick(test::pushButtonWithText(d, QStringLiteral("OK")), Qt::LeftButton);
            seen->closedAfterGoodBind = QTest::qWaitFor([d] { return !d->isVisible(); }, 10000);
            // A window still open is dismissed so that the triggered action can end and the test
            // fails on its checks instead of hanging.
            if (d->isVisible())
                d->reject();
        });
        // The record is read right after this call without waiting, so the handlers must have
        // finished by the time it returns.
        window->action(connection::ui::commands::rebind)->trigger();

        // A wrong password: the server sends no text of its own, so no "Reason:" line repeats the result.
        QCOMPARE(seen->error, QStringLiteral("Invalid Credentials\nThe connection is still bound as ") + SlapdFixture::rootDn()
                              + QStringLiteral("."));
        // One arg() call fills both %1 markers: the refused DN and the DN the tab keeps are the
        // same here.
        const QString refusal = QStringLiteral("Error: Rebind as %1 failed: Invalid Credentials. The connection is bound as %1")
                                    .arg(SlapdFixture::rootDn());
        QTRY_VERIFY2(messages->toPlainText().contains(refusal), qPrintable(messages->toPlainText()));
        // The log file is read only after pending log work is done, or the line might not be there
        // yet.
        log->waitForBackgroundWork();
        QVERIFY2(fileText(log->getFileName()).contains(refusal), qPrintable(fileText(log->getFileName())));

        QVERIFY(seen->stayedOpen);
        QCOMPARE(seen->dnAfterRefusal, typedDn);
        QVERIFY(seen->closedAfterGoodBind);
        QCOMPARE(browser->getConn()->getAuthenticationDN(), SlapdFixture::rootDn());
    }

    // An ldaps tab whose unknown certificate was accepted with "This Session Only": each
    // Rebind and File > Reconnect accept exactly that certificate without asking again, and
    // each leaves its line in the Messages pane.
    void sessionOnlyCertificateHoldsForRebindAndReconnect()
    {
        // With only an unrelated CA trusted, the server's certificate is unknown and connecting
        // has to ask.
        bed.keyStoreHome()->trustOnly(bed.slapd().pki().otherCaCert());
        // Puts back the trust that initTestCase() set up, also when a check fails.
        const auto trustAgain = qScopeGuard([this] { bed.keyStoreHome()->trustOnly(bed.slapd().pki().rootCaCert()); });
        auto fields = bed.fields(QStringLiteral("Once"), test::DirectoryTestBed::Bind::Administrator);
        fields.ssl = true;
        fields.port = QString::number(bed.slapd().ldapsPort());
        ReadWriteFileSingleton::preferences().connectionsVector = {bed.definition(fields)};
        const auto closeTabs = qScopeGuard([this] { window->closeAllConnections(); });
        // Starts the recorded questions and messages from nothing, so the counts below belong to
        // this test alone.
        bed.interaction().clear();
        bed.interaction().answerCertificate(messagebox::CertificateTrust::TrustAnswer::AcceptOnce);
        QPointer<connection::ui::ConnectionDialogWindow> open = connection::ui::ConnectionDialogWindow::openDialog(window);
        QVERIFY(open);
        QVERIFY(open->selectConnection(QStringLiteral("Once")));
        QTest::mouseClick(open->findChild<QPushButton *>(QStringLiteral("bottomConnect")), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!open, 10000);
        const auto browser = shell::OmbrelMainApp::findBrowser(QStringLiteral("Once"));
        QVERIFY(browser && browser->getConn());
        // One question shows the certificate really was unknown; the count must stay at 1 through
        // both rebinds and the reconnect.
        QCOMPARE(bed.interaction().certificateQuestions().size(), 1);
        auto *frame = window->frameOf(browser);
        QVERIFY(frame);
        frame->createErrorLogTab();
        QPlainTextEdit *messages = frame->consoleText();
        QVERIFY(messages);

        // The pane keeps earlier lines, so round 0 expects one success line and round 1 expects
        // two.
        for (int round = 0; round < 2; ++round) {
            auto closed = std::make_shared<bool>(false);
            test::whenShown<RebindDialog>([closed](RebindDialog *d) {
                // Only the password is typed; the success line checked below shows that the DN
                // already in the window was used.
                QTest::keyClicks(d->findChild<QLineEdit *>(QStringLiteral("passwordText")), SlapdFixture::rootPassword());
                QTest::mouseClick(test::pushButtonWithText(d, QStringLiteral("OK")), Qt::LeftButton);
                *closed = QTest::qWaitFor([d] { return !d->isVisible(); }, 10000);
                if (d->isVisible())
                    d->reject();
            });
            window->action(connection::ui::commands::rebind)->trigger();
            // On failure, prints the messages the user would have been told.
            QVERIFY2(*closed, qPrintable(bed.interaction().told().join(QLatin1Char('\n'))));
            QCOMPARE(bed.interaction().certificateQuestions().size(), 1);
            QTRY_COMPARE(messages->toPlainText().count(QStringLiteral("Rebind as %1 succeeded\n").arg(SlapdFixture::rootDn())),
                         round + 1);
        }
        window->action(connection::ui::commands::reconnect)->trigger();
        QVERIFY(browser->getConn());
        QCOMPARE(bed.interaction().certificateQuestions().size(), 1);
        // endsWith() requires the reconnect line to be the last one in the pane, after both rebind
        // lines.
        QTRY_VERIFY2(messages->toPlainText().endsWith(QStringLiteral("Reconnected to %1:%2\n")
                                                          .arg(SlapdFixture::host())
                                                          .arg(bed.slapd().ldapsPort())),
                     qPrintable(messages->toPlainText()));
        // Nothing was reported to the user from the first connect to the reconnect.
        QCOMPARE(bed.interaction().told(), QStringList());
    }
};

// QTEST_MAIN sets up a QApplication, which the widgets need.
QTEST_MAIN(tst_RebindCommand)
#include "tst_RebindCommand.moc"

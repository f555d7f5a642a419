// test-labels: ldap
// The short connect operations against a real slapd: connection test, base-DN fetch,
// credentials check, connect into a new browser and the test-server connection, each with
// the texts it leaves on its button and progress display.
#include "KeyStoreHome.h"
#include "RecordingMonitor.h"
#include "SilentListener.h"
#include "SlapdFixture.h"
#include "StoppedProcess.h"
#include "TestPki.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "ldap/LDAPConnection.h"
#include "ScriptedInteraction.h"
#include "progressmonitor/BaseDNOperation.h"
#include "progressmonitor/CreateConnectionOperation.h"
#include "progressmonitor/CreateTestConnection.h"
#include "progressmonitor/InterruptedException.h"
#include "progressmonitor/JobRunner.h"
#include "progressmonitor/ProgressDisplay.h"
#include "progressmonitor/ResultButton.h"
#include "progressmonitor/SessionGuard.h"
#include "progressmonitor/TestConnectionOperation.h"
#include "progressmonitor/TestCredentials.h"
#include "shell/OmbrelMainApp.h"

#include <QtTest>

using namespace ombrel::progressmonitor;
using ombrel::browser::OmbrelBrowser;
using ombrel::connection::ConnectionDO;
using ombrel::shell::OmbrelMainApp;
using ombrel::test::SlapdFixture;
using ombrel::test::TestPki;

namespace {

using Monitor = ombrel::test::RecordingMonitor;
using Button = ombrel::test::RecordingButton;
using ombrel::test::RecordingDisplay;

} // namespace

// Runs each operation against one slapd that starts once for the whole class, then compares what
// the recording monitor, button and display collected. Connection definitions come from
// definition(), which points at slapd's plain or TLS port unless a test names another. init()
// hands each test a fresh scripted interaction, and told() on it shows which message boxes the
// operation raised. Operations are run directly where the outcome matters, and through JobRunner
// where a cancel has to arrive from another thread while the connect is blocked.
class tst_ConnectionOperations : public QObject
{
    Q_OBJECT

    SlapdFixture slapd;
    // Replaced by init() before each test, so the counts of told() start anew there. The
    // declined-certificate test puts an answering one in its place and must read its messages from
    // that one.
    std::shared_ptr<ombrel::test::ScriptedInteraction> interaction;
    ombrel::test::KeyStoreHome home;

    // A definition of the kind the dialogs build; `port` 0: a port where nothing listens.
    std::shared_ptr<ConnectionDO> definition(const QString &bindDn = {}, const QString &password = {},
                                             bool ssl = false, const QString &port = {}) const
    {
        // An empty port means the listener that fits `ssl`. A port that is given goes in as plain
        // text, unchecked, which lets rows pass "38x9" or pair TLS with the plain port.
        const QString p = !port.isEmpty() ? port : QString::number(ssl ? slapd.ldapsPort() : slapd.port());
        // A new object on each call, so a test that changes the timeout or the name of its
        // definition does not affect another one. The 20 s timeout is the yardstick for the bounds
        // in the cancel tests.
        return std::make_shared<ConnectionDO>(ConnectionDO::Fields{
            .connectionName = QStringLiteral("Operations"),
            .hostName = SlapdFixture::host(),
            .baseDn = SlapdFixture::baseDn(),
            .port = p,
            .protocol = QStringLiteral("LDAP v3"),
            .bindDN = bindDn,
            .password = password,
            .entryCountLimit = QStringLiteral("1"),
            .timeout = QStringLiteral("20"),
            .filter = QStringLiteral("(objectClass=*)"),
            .ssl = ssl});
    }

private Q_SLOTS:
    // The key store home comes before slapd. A failed check here ends the run, because QtTest then
    // executes none of the test functions.
    void initTestCase()
    {
        // Two suffixes besides dc=example,dc=com make three base DNs. The "(3)" in the captions of
        // the base-DN fetch depends on this number.
        SlapdFixture::Options options;
        options.extraSuffixes = {QStringLiteral("o=Second"), QStringLiteral("o=Third")};
        QString error;
        QVERIFY2(home.create(&error), qPrintable(error));
        QVERIFY2(slapd.start(options, &error), qPrintable(error));
    }
    // QtTest calls this before each test function and again before each data row. The TLS rows
    // that expect success need the root CA given here.
    void init() { interaction = home.startTest(slapd.pki().rootCaCert()); }
    void cleanup() { home.finishTest(); }

    // QtTest calls a data function after initTestCase() but before the init() of its first row.
    // The ports of slapd are known by then, while `interaction` must not be used here.
    void connectionTest_data()
    {
        QTest::addColumn<std::shared_ptr<ConnectionDO>>("d");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("taskName");
        QTest::newRow("anonymous") << definition() << "Successfull" << "Connection Successfull";
        // The result says only whether the server can be reached, so a refused password still
        // counts as success. The same definition gives "Invalid Credentials - Retry?" in
        // credentialsCheck.
        QTest::newRow("wrong password: the server answers") << definition(SlapdFixture::userDn(), "wrong")
                                                            << "Successfull" << "Connection Successfull";
        QTest::newRow("TLS, trusted") << definition({}, {}, true) << "Successfull" << "Connection Successfull";
        QTest::newRow("nothing listens") << definition({}, {}, false, QString::number(ombrel::test::freeLoopbackPort()))
                                         << "Failed - Retry?" << "Unable to Connect due to: Connect Error";
        QTest::newRow("port not a number") << definition({}, {}, false, "38x9") << "Failed - Retry?"
                                           << "Unable to Connect due to: Invalid port: \"38x9\" is not a number";
        // The TLS failure's own text is the TLS set-up's business: only its start is pinned.
        QTest::newRow("TLS on the plain port") << definition({}, {}, true, QString::number(slapd.port()))
                                               << "Failed - Retry?" << "Unable to Connect due to: ";
    }
    // Each definition goes through both ways of running the operation: first under a job monitor,
    // then without one on a progress display. Both have to leave the same caption, and neither
    // throws for a connection that fails.
    void connectionTest()
    {
        QFETCH(std::shared_ptr<ConnectionDO>, d);
        QFETCH(QString, caption);
        QFETCH(QString, taskName);
        Monitor monitor;
        Button button;
        TestConnectionOperation(d, &button).run(monitor);
        QCOMPARE(monitor.task, QStringLiteral("Testing Connection"));
        // The run announces 400 units and reports 300 of them, whether the connection succeeds or
        // fails. `finished` is therefore checked on its own: the count never reaches the total.
        QCOMPARE(monitor.total, 400);
        QCOMPARE(monitor.done_, 300);
        QCOMPARE(monitor.taskNames.size(), 1);
        // A blank at the end of the expected text marks a prefix. "Unable to Connect due to: " is
        // compared with startsWith, whereas "Connection Successfull" has to match in full.
        if (taskName.endsWith(QLatin1Char(' ')))
            QVERIFY2(monitor.taskNames.first().startsWith(taskName), qPrintable(monitor.taskNames.first()));
        else
            QCOMPARE(monitor.taskNames.first(), taskName);
        QCOMPARE(button.texts, QStringList{caption});
        QVERIFY(monitor.finished);

        // A second button, because `texts` keeps every caption: on the first one the list would
        // hold two entries and the comparison with a single caption would fail.
        Button own;
        RecordingDisplay display;
        TestConnectionOperation(d, &own, &display).runNoMonitor();
        QCOMPARE(own.texts, QStringList{caption});
        QCOMPARE(display.events.first(), QStringLiteral("shown"));
        // Holds for the failing rows too: the display must be taken down after an error, not just
        // after a success.
        QCOMPARE(display.events.last(), QStringLiteral("hidden"));
        QVERIFY(display.events.contains(QStringLiteral("Connecting, please wait..")));
        QVERIFY(display.events.contains(QStringLiteral("max 3")));
    }

    // The only trusted CA is now one that did not sign slapd's certificate. The operation has to
    // turn that into its ordinary failure caption, without a message box.
    void untrustedCertificateFailsWithoutAsking()
    {
        home.trustOnly(slapd.pki().otherCaCert());
        Monitor monitor;
        Button button;
        TestConnectionOperation(definition({}, {}, true), &button).run(monitor);
        QCOMPARE(button.texts, QStringList{"Failed - Retry?"});
        QVERIFY(interaction->told().isEmpty());
    }

    void cancelledTest()
    {
        Monitor monitor;
        // The monitor turns to cancelled once 100 units are reported. The warm-up would go on to
        // 300, so the count of 100 checked below shows that it broke off there. The connect still
        // runs and sets the caption, and only then does run() throw.
        monitor.cancelAfter = 100;
        Button button;
        try {
            TestConnectionOperation(definition(), &button).run(monitor);
            QFAIL("a cancelled test ended normally");
        } catch (const InterruptedException &e) {
            QCOMPARE(e.getMessage(), QStringLiteral("Operation Cancelled"));
        }
        QCOMPARE(monitor.done_, 100);  // the warm-up stopped at the cancel
        QCOMPARE(button.texts, QStringList{"Successfull"});  // cancelled after the start: still tested
    }

    void cancelEndsAConnectToAServerThatNeverAnswers()
    {
        // The connect runs as a job on a worker; the caller's thread stays free, and Cancel
        // breaks off the TLS handshake that the server never answers.
        ombrel::test::SilentListener silent;
        // The listener speaks no TLS, so with `ssl` on the worker stays in the handshake until
        // something ends it.
        auto d = definition({}, {}, true, QString::number(silent.port()));
        // Raised from the 20 s of definition(). With 20 s the connect could time out by itself
        // within the 30 s bound below, and the test would no longer tell a working cancel from an
        // expired limit.
        d->setTimeout(QStringLiteral("60"));
        auto monitor = std::make_shared<Monitor>();
        Button button;
        QElapsedTimer clock;
        clock.start();
        auto run = JobRunner::start(std::make_shared<TestConnectionOperation>(d, &button), monitor);
        // Waits on the condition and not for a fixed time, as the warm-up takes as long as the
        // machine needs. The further 200 ms give the worker time to get from the warm-up into the
        // handshake.
        QTRY_VERIFY(monitor->done_ >= 300);  // the warm-up is over: the connect is under way
        QTest::qWait(200);
        monitor->cancel();
        QCOMPARE(run->wait(), JobRun::Outcome::Cancelled);
        // Ended by the cancel, not by the connection's 60 s (a backstop far below it).
        QVERIFY2(clock.elapsed() < 30000, qPrintable(QString::number(clock.elapsed())));
        // Unlike in cancelledTest(), the cancel hits the connect itself, so the caption is the
        // failure one and the monitor names the user's cancel as the reason.
        QCOMPARE(button.texts, QStringList{"Failed - Retry?"});
        QCOMPARE(monitor->taskNames, QStringList{"Unable to Connect due to: User Cancelled"});
    }

    // A cancel that comes after the connect, between two reads of the operation on the new
    // session (a new tab's schema is read in several requests), ends the next read as well:
    // it fails at once instead of waiting for a server that stopped answering.
    void cancelAfterTheConnectEndsTheNextRead()
    {
        Monitor monitor;
        // The guard ties the session it opens to the monitor. That is why monitor.cancel() further
        // down can end a read although the search is called on the session and is given no
        // monitor.
        SessionGuard guard(&monitor);
        const auto session = guard.connect(definition(), {});
        QVERIFY(session && session->isConnected());
        // Stopped only after the connect, which needs slapd to answer, and before the cancel. If
        // slapd were still running, the search might be answered and the test would prove nothing,
        // hence the check of stopped().
        const ombrel::test::StoppedProcess frozen(
            ombrel::test::StoppedProcess::fromPidFile(slapd.dir() + QStringLiteral("/slapd.pid")));
        QVERIFY(frozen.stopped());
        monitor.cancel();
        QElapsedTimer clock;
        clock.start();
        try {
            // A base-scope search for "1.1", which in LDAP asks for no attributes, is about the
            // smallest read there is. It has no special path of its own for a cancel.
            auto results = session->search(SlapdFixture::baseDn(), ombrel::ldap::LDAPConnection::SCOPE_BASE,
                                           QStringLiteral("(objectClass=*)"), {QStringLiteral("1.1")}, false);
            // The results are drained inside the try block because the error may come from
            // search() itself or only when the first result is fetched. Either one counts as the
            // read having ended.
            while (results->hasMore())
                results->next();
            QFAIL("a read after the cancel was answered by a stopped server");
        } catch (const ombrel::ldap::LDAPException &) {
        }
        // At once, not after the definition's 20 s time limit: the bound is a backstop no loaded
        // machine reaches, half of that limit.
        QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
    }

    void baseDnFetch()
    {
        Monitor monitor;
        Button button;
        // A named object, not a temporary as in the connection test: the fetched list stays in the
        // operation and is read after run() has returned.
        BaseDNOperation fetch(definition(), &button);
        fetch.run(monitor);
        QCOMPARE(monitor.task, QStringLiteral("Fetch Base DNs"));
        QCOMPARE(button.texts, QStringList{"Successfull (3)"});
        QVERIFY(fetch.baseDNList);
        QStringList dns;
        for (const auto &item : *fetch.baseDNList) {
            // Base DNs are the roots of the tree, so none of them has a parent.
            QCOMPARE(item.getParentDn(), QString());
            dns << item.getDn();
        }
        // Under a monitor the list arrives in alphabetical order, with dc=example,dc=com first.
        // The run without a monitor gives the same three DNs with that one last.
        QCOMPARE(dns, (QStringList{"dc=example,dc=com", "o=Second", "o=Third"}));

        // The properties dialog's form keeps the server's order (it selects the first).
        Button own;
        RecordingDisplay display;
        BaseDNOperation second(definition({}, {}, true), &own, &display);
        second.runNoMonitor();
        QCOMPARE(own.texts, QStringList{"Successfull (3)"});
        // The whole sequence is pinned here, where connectionTest() looks only at its ends and two
        // of its texts. The texts and the steps alternate: "Connecting" stands before step 1,
        // "Fetch Base DNs" between steps 1 and 2.
        QCOMPARE(display.events, (QStringList{"shown", "max 3", "Connecting, please wait..", "at 1", "Fetch Base DNs",
                                              "at 2", "at 3", "hidden"}));
        QVERIFY(second.baseDNList);
        QStringList serverOrder;
        for (const auto &item : *second.baseDNList)
            serverOrder << item.getDn();
        QCOMPARE(serverOrder, (QStringList{"o=Second", "o=Third", "dc=example,dc=com"}));
    }

    void failedBaseDnFetch()
    {
        const auto unreachable = definition({}, {}, false, QString::number(ombrel::test::freeLoopbackPort()));
        Monitor monitor;
        Button button;
        // Declared outside the try block so that baseDNList can still be looked at after the
        // exception. A failure leaves it null, which a caller can tell from a list that is empty.
        BaseDNOperation fetch(unreachable, &button);
        try {
            fetch.run(monitor);
            QFAIL("a failed fetch ended normally");
        } catch (const InterruptedException &e) {
            // Only the start is compared, since the port after the colon is a different free one
            // on each run.
            QVERIFY2(e.getMessage().startsWith(QStringLiteral("Unable to connect to 127.0.0.1:")),
                     qPrintable(e.getMessage()));
        }
        QCOMPARE(button.texts, QStringList{"Failed - Retry?"});
        QVERIFY(!fetch.baseDNList);

        // A definition with a bind DN gives a closed session: the read fails.
        RecordingDisplay display;
        // The button already carries the caption of the fetch before, so only its latest text is
        // compared from here on, not the list of all texts.
        BaseDNOperation bound(definition(SlapdFixture::userDn(), SlapdFixture::userPassword()), &button, &display);
        // Without a monitor the operation throws nothing. The caller learns of the failure from
        // the caption and from the null list, and the display is hidden all the same.
        bound.runNoMonitor();
        QCOMPARE(button.text(), QStringLiteral("Failed - Retry?"));
        QVERIFY(!bound.baseDNList);
        QCOMPARE(display.events.last(), QStringLiteral("hidden"));
    }

    // The caption alone does not tell success from failure for every row, so the image is pinned
    // with it: the tick for an accepted or unneeded check, the error image for the rest.
    void credentialsCheck_data()
    {
        QTest::addColumn<std::shared_ptr<ConnectionDO>>("d");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("image");
        QTest::addColumn<QString>("taskName");
        const QString tick = TestCredentials::TICK_IMAGE;
        const QString error = TestCredentials::ERROR_IMAGE;
        const QString ok = QStringLiteral("Connection Successfull");
        const QString refused = QStringLiteral("Unable to Connect due to: ");
        QTest::newRow("valid") << definition(SlapdFixture::userDn(), SlapdFixture::userPassword()) << "Valid Credentials"
                               << tick << ok;
        QTest::newRow("valid over TLS") << definition(SlapdFixture::userDn(), SlapdFixture::userPassword(), true)
                                        << "Valid Credentials" << tick << ok;
        QTest::newRow("wrong password") << definition(SlapdFixture::userDn(), "wrong")
                                        << "Invalid Credentials - Retry?" << error << refused + "Invalid Credentials";
        QTest::newRow("wrong password over TLS") << definition(SlapdFixture::userDn(), "wrong", true)
                                                 << "Invalid Credentials - Retry?" << error
                                                 << refused + "Invalid Credentials";
        // A DN that is not in the directory gives the same texts as a wrong password; the user is
        // not told which of the two was wrong.
        QTest::newRow("unknown bind DN") << definition("uid=nobody,ou=People,dc=example,dc=com", "x")
                                         << "Invalid Credentials - Retry?" << error << refused + "Invalid Credentials";
        // In LDAP a simple bind with a DN and an empty password is an unauthenticated bind, which
        // a server may accept without checking anything. It must not be shown as valid
        // credentials, so this row expects a refusal.
        QTest::newRow("bind DN without password") << definition(SlapdFixture::userDn(), QString())
                                                  << "Password must be specified" << error
                                                  << refused + "Password must be specified";
        QTest::newRow("no bind DN: nothing to check") << definition() << "Successfull" << tick << ok;
        // The reason itself becomes the caption here, where the connection test shows "Failed -
        // Retry?" for the same unreachable port.
        QTest::newRow("nothing listens") << definition({}, {}, false, QString::number(ombrel::test::freeLoopbackPort()))
                                         << "Connect Error" << error << refused + "Connect Error";
    }
    // A refused check is a normal end for this operation: run() returns, `finished` is set and the
    // reason goes to the button and the task name. Only a cancel makes it throw, as the next test
    // shows.
    void credentialsCheck()
    {
        QFETCH(std::shared_ptr<ConnectionDO>, d);
        QFETCH(QString, caption);
        QFETCH(QString, image);
        QFETCH(QString, taskName);
        Monitor monitor;
        Button button;
        TestCredentials(d, &button).run(monitor);
        QCOMPARE(button.text(), caption);
        QCOMPARE(button.image, image);
        QCOMPARE(monitor.taskNames, QStringList{taskName});
        QVERIFY(monitor.finished);
    }

    void credentialsCheckCancelledDuringTheWarmUp()
    {
        Monitor monitor;
        monitor.cancelAfter = 100;
        Button button;
        try {
            TestCredentials(definition(SlapdFixture::userDn(), SlapdFixture::userPassword()), &button).run(monitor);
            QFAIL("a cancelled check ended normally");
        } catch (const InterruptedException &e) {
            QCOMPARE(e.getMessage(), QStringLiteral("Operation Cancelled"));
        }
        QCOMPARE(monitor.done_, 100);
        // The bind was still carried out after the cancel, so the caption holds a true result even
        // though run() ended with the exception.
        QCOMPARE(button.text(), QStringLiteral("Valid Credentials"));
    }

    // The last three rows fix how the name is read: the marker counts only in capitals and only at
    // the very end. "Dir-IGNOREAUTODETECTION-x" is therefore an ordinary name.
    void connectIntoANewBrowser_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("ssl");
        QTest::addColumn<bool>("ignoreAutoDetection");
        QTest::newRow("plain") << "Directory" << false << false;
        QTest::newRow("TLS") << "Secure" << true << false;
        QTest::newRow("detection off") << "Directory-IGNOREAUTODETECTION" << false << true;
        QTest::newRow("marker in other letter case") << "Directory-ignoreautodetection" << false << false;
        QTest::newRow("marker not at the end") << "Dir-IGNOREAUTODETECTION-x" << false << false;
    }
    void connectIntoANewBrowser()
    {
        QFETCH(QString, name);
        QFETCH(bool, ssl);
        QFETCH(bool, ignoreAutoDetection);
        auto d = definition(SlapdFixture::userDn(), SlapdFixture::userPassword(), ssl);
        d->setConnectionName(name);
        Monitor monitor;
        CreateConnectionOperation operation(d);
        operation.run(monitor);
        const auto browser = OmbrelMainApp::currentOmbrelBrowser();
        QVERIFY(browser);
        QCOMPARE(browser, operation.browser());
        // Exactly one browser in every row, which holds only if the browser of the row before is
        // gone from the list by now.
        QCOMPARE(OmbrelMainApp::browserList().size(), 1);
        // The marker switches detection off but is not cut from the name: the browser is still
        // called "Directory-IGNOREAUTODETECTION".
        QCOMPARE(browser->connectionName(), name);
        QCOMPARE(browser->ignoreAutoDetection(), ignoreAutoDetection);
        QVERIFY(browser->getConn()->isBound());
        QCOMPARE(browser->getConn()->isTLS(), ssl);
        // Over TLS the browser has to hold slapd's own certificate, compared in DER form. A plain
        // connection has none, so the comparison is left out there.
        QCOMPARE(browser->certGuiShowed(), ssl);
        if (ssl)
            QCOMPARE(browser->cert(), TestPki::derOf(slapd.pki().serverCert()));
    }

    // Here the exception carries the bare reason, "Invalid Credentials", without the "Unable to
    // Connect due to: " that the check operations put in front. A browser must appear neither in
    // the list nor as the current one.
    void failedConnectOpensNoBrowser()
    {
        Monitor monitor;
        try {
            CreateConnectionOperation(definition(SlapdFixture::userDn(), QStringLiteral("wrong"))).run(monitor);
            QFAIL("a failed connect ended normally");
        } catch (const InterruptedException &e) {
            QCOMPARE(e.getMessage(), QStringLiteral("Invalid Credentials"));
        }
        QVERIFY(OmbrelMainApp::browserList().isEmpty());
        QVERIFY(!OmbrelMainApp::currentOmbrelBrowser());
    }

    void testServerConnection()
    {
        const QString port = QString::number(slapd.port());
        CreateTestConnection first(SlapdFixture::host(), port, false);
        // The definition is built by the class itself from host, port and the TLS flag. Its
        // limits, "0" and "1000", differ from the "20" and "1" of this test's own definition().
        const auto d = first.testDefinition();
        QCOMPARE(d->getConnectionName(), QStringLiteral("public Server - 127.0.0.1:") + port);
        QCOMPARE(d->getTimeout(), QStringLiteral("0"));
        QCOMPARE(d->getEntryCountLimit(), QStringLiteral("1000"));
        QVERIFY(d->isConnectNow());
        QVERIFY(d->getBindDN().isEmpty());
        const auto browser = first.createConnection();
        QVERIFY(browser && browser->getConn() && browser->getConn()->isConnected());

        // A second time, with another browser in front: the open one comes to the front.
        OmbrelBrowser::create(definition(), nullptr, false, false);
        CreateTestConnection second(SlapdFixture::host(), port, false);
        // Compares pointers: the second object has to find the browser that is already open for
        // this host and port. The list then holds two, that one and the browser put in front of
        // it, and not three.
        QCOMPARE(second.createConnection(), browser);
        QCOMPARE(OmbrelMainApp::currentOmbrelBrowser(), browser);
        QCOMPARE(OmbrelMainApp::browserList().size(), 2);

        const auto tls = CreateTestConnection(SlapdFixture::host(), QString::number(slapd.ldapsPort()), true)
                             .createConnection();
        QVERIFY(tls && tls->getConn()->isTLS());
        QVERIFY(interaction->told().isEmpty());
    }

    void testServerConnectionFailures()
    {
        // Failures do not leave createConnection() as exceptions. It returns null and shows one
        // box, which is what told() holds.
        CreateTestConnection notANumber(SlapdFixture::host(), QStringLiteral("x"), false);
        QVERIFY(!notANumber.createConnection());
        QCOMPARE(interaction->told(),
                 QStringList{"Connection Error: Connection Error\nInvalid port: \"x\" is not a number"});

        CreateTestConnection cancelled(SlapdFixture::host(), QString::number(slapd.port()), false);
        // Cancelled before it starts, the connection gives null and no box: told() stays at the
        // one message of the bad port through the rest of the test.
        cancelled.processCancel();
        QVERIFY(!cancelled.createConnection());
        QVERIFY(OmbrelMainApp::browserList().isEmpty());
        QVERIFY(cancelled.finalStep);
        cancelled.processCancel();  // after the final step: nothing
        QCOMPARE(interaction->told().size(), 1);

        // Cancel from the window's thread while a worker waits for a server that never
        // answers the TLS handshake: the connect ends at once, without a browser or an error.
        ombrel::test::SilentListener silent;
        CreateTestConnection waiting(SlapdFixture::host(), QString::number(silent.port()), true);
        QElapsedTimer clock;
        clock.start();
        // Starts as true, so a job that never ran its function would fail the check below. It is
        // atomic because the worker writes it and this thread reads it.
        std::atomic<bool> gotBrowser{true};
        auto run = JobRunner::start(Job::fromFunction(QStringLiteral("Test server"), [&](JobMonitor &) {
            gotBrowser = waiting.createConnection() != nullptr;
        }));
        QTest::qWait(300);
        waiting.processCancel();
        // Succeeded and not Cancelled: the cancel went to the connection object, not to the job's
        // monitor, so the function just returned with null. The wait also keeps the locals
        // captured by reference alive until the worker is done with them.
        QCOMPARE(run->wait(), JobRun::Outcome::Succeeded);
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(!gotBrowser.load());
        QVERIFY(OmbrelMainApp::browserList().isEmpty());
        QCOMPARE(interaction->told().size(), 1);
    }

    // The Welcome tab's TLS test link on a server whose certificate the user declines: the box
    // says so, and nothing reaches the error output (the test's warning handler would fail
    // it), as for a server that cannot be reached.
    void declinedTestConnectionIsShownNotPrinted()
    {
        home.trustOnly(slapd.pki().otherCaCert());
        // The pattern matches any warning that does not begin with "This plugin does not support",
        // so such a message from the platform plugin is let through and any other warning fails
        // the test.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support)")));
        // A user to ask, who presses "End Connection".
        interaction = ombrel::test::ScriptedInteraction::install(ombrel::test::ScriptedInteraction::Mode::Answering);
        // The answer is set before the connect, which asks in the middle of the handshake. One
        // question and one box are expected: the user is not asked again after declining.
        interaction->answerCertificate(ombrel::messagebox::CertificateTrust::TrustAnswer::Reject);
        CreateTestConnection declined(SlapdFixture::host(), QString::number(slapd.ldapsPort()), true);
        QVERIFY(!declined.createConnection());
        QCOMPARE(interaction->certificateQuestions().size(), 1);
        QCOMPARE(interaction->told().size(), 1);
        QVERIFY2(interaction->told().first().startsWith(
                     "Connection Error: Connection Error\nuser chose not to trust unknown certificate"),
                 qPrintable(interaction->told().first()));
        CreateTestConnection closed(SlapdFixture::host(), QString::number(ombrel::test::freeLoopbackPort()), false);
        QVERIFY(!closed.createConnection());
        // The count runs on from the declined certificate: one box for that and one for the closed
        // port.
        QCOMPARE(interaction->told().size(), 2);
        QVERIFY(OmbrelMainApp::browserList().isEmpty());
    }
};

// No widgets are used, so a core application is enough and no display platform is needed. It still
// provides the event loop that the waiting macros run.
QTEST_GUILESS_MAIN(tst_ConnectionOperations)
#include "tst_ConnectionOperations.moc"

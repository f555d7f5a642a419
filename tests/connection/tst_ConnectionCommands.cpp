// test-labels: gui ldap
// The connection commands of the main window and the Connections pane against slapd: one
// Open Connection dialog at a time, copy and paste names, opening a saved connection behind
// "Ldap Server Connection - <name>" (and Cancel while the server does not answer), the
// directory-kind marker, the reconnect window, the switch to another controller, and the
// domain link without a Kerberos ticket.
#include "AnsweringInteraction.h"
#include "DialogDriver.h"
#include "KeyStoreHome.h"
#include "SlapdFixture.h"
#include "StoppedProcess.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "connection/ui/ConnectionCommands.h"
#include "connection/ui/ConnectionDialogWindow.h"
#include "connection/ui/LdapConnectionWizard.h"
#include "ldap/LDAPConnection.h"
#include "progressmonitor/ui/CreateConnectionBottomProgress.h"
#include "progressmonitor/ui/RefereshConnection.h"
#include "shell/OmbrelMainApp.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTcpServer>
#include <QTemporaryDir>
#include "util/WorkerPool.h"

#include <QtTest>

using namespace ombrel;
using connection::ConnectionDO;
using shell::OmbrelMainApp;
using shell::ui::OmbrelMainAppWindow;
using singletons::ReadWriteFileSingleton;
using test::SlapdFixture;

class tst_ConnectionCommands : public QObject
{
    Q_OBJECT

    SlapdFixture slapd;
    test::KeyStoreHome home;
    std::shared_ptr<test::AnsweringInteraction> interaction;
    QTemporaryDir krb5;

    std::shared_ptr<ConnectionDO> definition(const QString &name, const QString &host, quint16 port)
    {
        return std::make_shared<ConnectionDO>(ConnectionDO::Fields{.connectionName = name,
                                                                   .hostName = host,
                                                                   .baseDn = SlapdFixture::baseDn(),
                                                                   .port = QString::number(port),
                                                                   .protocol = "LDAP v3",
                                                                   .bindDN = SlapdFixture::userDn(),
                                                                   .password = SlapdFixture::userPassword(),
                                                                   .entryCountLimit = "1000",
                                                                   // Far longer than any wait of a test, so that
                                                                   // "Cancel, not the time-out, ended it" holds
                                                                   // on a loaded machine too.
                                                                   .timeout = "120",
                                                                   .filter = "(objectclass=*)",
                                                                   .simpleAuthentication = true});
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(home.create(&error), qPrintable(error));
        QVERIFY2(slapd.start(&error), qPrintable(error));
        ReadWriteFileSingleton::resetForTesting();
        interaction = test::AnsweringInteraction::install();
        connection::ui::registerConnectionCommands();
        // Nobody is logged on to a domain here.
        qputenv("KRB5CCNAME", ("FILE:" + krb5.filePath("empty")).toUtf8());
    }

    void init() { interaction->clearAll(); }

    void testOpenConnectionOnce()
    {
        OmbrelMainAppWindow window(OmbrelMainAppWindow::shellHeading);
        window.action("openConnectionAction")->trigger();
        QPointer<connection::ui::ConnectionDialogWindow> first = connection::ui::ConnectionDialogWindow::openInstance();
        QVERIFY(first && first->isVisible());
        window.action("openConnectionAction")->trigger();
        QCOMPARE(connection::ui::ConnectionDialogWindow::openInstance(), first.data());
        first->close();
        QTRY_VERIFY_WITH_TIMEOUT(!first, 30000);
        window.action("openConnectionAction")->trigger();
        QVERIFY(connection::ui::ConnectionDialogWindow::openInstance());
        connection::ui::ConnectionDialogWindow::openInstance()->close();
    }

    void testCopyAndPaste()
    {
        ReadWriteFileSingleton::preferences().connectionsVector = {definition("Lab", "h", 389)};
        connection::ui::copyConnection(ReadWriteFileSingleton::getConnectionDOOrNull("Lab"));
        QCOMPARE(connection::ui::pasteConnection()->getConnectionName(), "Copy of Lab");
        QCOMPARE(connection::ui::pasteConnection()->getConnectionName(), "Copy of Copy of Lab");
        QCOMPARE(connection::ui::pasteConnection()->getConnectionName(), "Copy of Copy of Copy of Lab");
        QVERIFY(ReadWriteFileSingleton::getConnectionDOOrNull("Copy of Lab"));
        QCOMPARE(ReadWriteFileSingleton::getConnectionList().size(), 4);
    }

    // From the Connections pane: the window titled after the connection opens the tab; the
    // marker suffix opens it with directory-kind detection off.
    void testOpenSavedConnection()
    {
        OmbrelMainAppWindow window(OmbrelMainAppWindow::shellHeading);
        const auto marked = definition("Lab-IGNOREAUTODETECTION", "127.0.0.1", slapd.port());
        QCOMPARE(progressmonitor::ui::CreateConnectionBottomProgress(&window, marked).windowTitle(),
                 "Ldap Server Connection - Lab-IGNOREAUTODETECTION");
        connection::ui::openSavedConnection(&window, marked);
        const auto browser = OmbrelMainApp::findBrowser("Lab-IGNOREAUTODETECTION");
        QVERIFY(browser && browser->ignoreAutoDetection());
        QVERIFY(browser->getConn()->isBound());
        connection::ui::openSavedConnection(&window, definition("Lab", "127.0.0.1", slapd.port()));
        QVERIFY(!OmbrelMainApp::findBrowser("Lab")->ignoreAutoDetection());
        window.closeAllConnections();
        QVERIFY(OmbrelMainApp::browserList().isEmpty());
    }

    // Cancel while the server does not answer ends the attempt: no tab, no session kept.
    void testCancelWhileConnecting()
    {
        QTcpServer silent;  // accepts and never answers
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        OmbrelMainAppWindow window(OmbrelMainAppWindow::shellHeading);
        progressmonitor::ui::CreateConnectionBottomProgress progress(&window,
                                                                     definition("Silent", "127.0.0.1", silent.serverPort()));
        QTimer::singleShot(300, &progress, [&progress] { progress.reject(); });
        progress.start();
        QElapsedTimer clock;
        clock.start();
        progress.exec();
        QVERIFY2(clock.elapsed() < 60000, "Cancel must not wait for the time-out");
        QVERIFY(!progress.browser());
        QVERIFY(!OmbrelMainApp::findBrowser("Silent"));
        QVERIFY(interaction->notes().isEmpty());
    }

    // Cancel of a connect to a server that takes the connection and then never answers (a
    // stopped slapd), at a moment in the bind or in the reads that follow it: the attempt ends
    // without a word (no "Unable to read schema!!", no error), and what prints afterwards is
    // the tab in front, never the cancelled connection.
    void testCancelWhileServerFrozen_data()
    {
        QTest::addColumn<bool>("anonymous");
        QTest::addColumn<int>("cancelAfterMs");
        QTest::addColumn<bool>("welcomeInFront");
        QTest::newRow("anonymous, early, Welcome tab") << true << 200 << true;
        QTest::newRow("anonymous, late, connection tab") << true << 1500 << false;
        QTest::newRow("bound, early, connection tab") << false << 200 << false;
        QTest::newRow("bound, late, Welcome tab") << false << 1500 << true;
    }
    void testCancelWhileServerFrozen()
    {
        QFETCH(bool, anonymous);
        QFETCH(int, cancelAfterMs);
        QFETCH(bool, welcomeInFront);
        OmbrelMainAppWindow window(OmbrelMainAppWindow::shellHeading);
        window.showWelcomeTab();
        if (!welcomeInFront) {
            connection::ui::openSavedConnection(&window, definition("Front", "127.0.0.1", slapd.port()));
            QVERIFY(OmbrelMainApp::findBrowser("Front"));
        }
        const QWidget *front = window.tabFolder()->currentWidget();
        QVERIFY(front);
        interaction->clearAll();

        auto frozenDefinition = definition("Frozen", "127.0.0.1", slapd.port());
        if (anonymous) {
            frozenDefinition->setBindDN(QString());
            frozenDefinition->setPassword(QString());
        }
        {
            const test::StoppedProcess stopped(test::StoppedProcess::fromPidFile(slapd.dir() + "/slapd.pid"));
            QVERIFY(stopped.stopped());
            progressmonitor::ui::CreateConnectionBottomProgress progress(&window, frozenDefinition);
            auto *cancel = progress.findChild<QPushButton *>();
            QVERIFY(cancel);
            QTimer::singleShot(cancelAfterMs, cancel, [cancel] { QTest::mouseClick(cancel, Qt::LeftButton); });
            progress.start();
            QElapsedTimer clock;
            clock.start();
            progress.exec();
            QVERIFY2(clock.elapsed() < 60000, "Cancel must not wait for the time-out");
            QVERIFY(!progress.browser());
        }
        QVERIFY(!OmbrelMainApp::findBrowser("Frozen"));
        QCOMPARE(interaction->told(), QStringList());
        QCOMPARE(window.tabFolder()->currentWidget(), front);

        QTemporaryDir dir;
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath("front.pdf"));
        if (welcomeInFront) {
            QVERIFY(!window.printCurrentView(printer));  // the Welcome tab prints nothing
            QVERIFY(!QFileInfo::exists(dir.filePath("front.pdf")));
        } else {
            QCOMPARE(OmbrelMainApp::currentOmbrelBrowser(), OmbrelMainApp::findBrowser("Front"));
            QVERIFY(window.printCurrentView(printer));
            QCOMPARE(printer.docName(), "Front");
        }
        window.closeAllConnections();
        QVERIFY(OmbrelMainApp::browserList().isEmpty());
    }

    void testReconnectAndControllerSwitch()
    {
        OmbrelMainAppWindow window(OmbrelMainAppWindow::shellHeading);
        connection::ui::openSavedConnection(&window, definition("Switch", "localhost", slapd.port()));
        const auto browser = OmbrelMainApp::findBrowser("Switch");
        QVERIFY(browser);
        const auto before = browser->getConn();

        using progressmonitor::ui::RefereshConnection;
        QCOMPARE(RefereshConnection(&window, browser, {.showDialog = true, .connectionDO = nullptr, .fromAction = false})
                     .windowTitle(),
                 "Reconnecting, please wait..");
        QCOMPARE(RefereshConnection(&window, browser, {}).windowTitle(), "Connection Lost, reconnecting..");
        QCOMPARE(RefereshConnection(&window, browser, {}).cancelButton()->text(), "   Cancel   ");
        window.action("reconnectAction")->trigger();
        QVERIFY(browser->getConn() && browser->getConn() != before && browser->getConn()->isBound());
        // The tab has read its tree again before the user switches controllers (a read still
        // running on a session that the switch closes would offer its own reconnect).
        QTRY_VERIFY_WITH_TIMEOUT(util::windowTaskPool().activeThreadCount() == 0
                                     && util::workerPool().activeThreadCount() == 0,
                                 10000);

        // The domain-controller bar's "Connect.." with the caption entry shown.
        QCOMPARE(window.domainControllerCombo()->currentText(), "--Domain Controllers--");
        QAction *connectAction = window.action("connectDomainControllerAction");
        connectAction->setEnabled(true);
        connectAction->trigger();
        QCOMPARE(interaction->told(),
                 QStringList{"Select a Domain Controller: Please Select a Domain Controller to connect"});
        interaction->clearAll();
        QSignalSpy domainChanged(browser.get(), &browser::OmbrelBrowser::domainChanged);
        QCOMPARE(connection::ui::connectToDomainController(&window, "127.0.0.1"), "127.0.0.1");
        // The tab reads its tree again from the controller it is now connected to.
        QCOMPARE(domainChanged.count(), 1);
        QCOMPARE(interaction->told(),
                 QStringList{"Connection Succeeded: Connection Succeeded. Now connected to\n127.0.0.1"});
        QCOMPARE(browser->getConnectionDO()->getHostName(), "127.0.0.1");
        QCOMPARE(browser->domainControllerConnected(), "127.0.0.1");
        QVERIFY(browser->getConn()->isBound());

        // A controller that does not answer: the error, and the tab keeps no session. (The
        // tree's reading from the first controller has ended first, as it has for a user who
        // sees the tree: a read still running when its session is closed tells its own error.)
        QTRY_VERIFY_WITH_TIMEOUT(util::windowTaskPool().activeThreadCount() == 0
                                     && util::workerPool().activeThreadCount() == 0,
                                 10000);
        interaction->clearAll();
        // The box tells why; the error output stays quiet (the test's warning handler).
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support)")));
        connection::ui::connectToDomainController(&window, "127.0.0.2");
        QCOMPARE(interaction->notes().value(0).title, "Connection Error");
        QVERIFY2(interaction->notes().value(0).text.startsWith("Connection Error\n")
                     && interaction->notes().value(0).text.size() > 17,
                 qPrintable(interaction->notes().value(0).text));
        QVERIFY(!browser->getConn());
        window.closeAllConnections();
    }

    // Cancel in the reconnect window while the server does not answer: the tab keeps no
    // session, and no error is shown.
    void testReconnectCancelled()
    {
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        auto browser = browser::OmbrelBrowser::create(definition("Lost", "127.0.0.1", silent.serverPort()), nullptr,
                                                      false, false);
        progressmonitor::ui::RefereshConnection window(nullptr, browser, {});
        QTimer::singleShot(300, &window, [&window] { window.reject(); });
        window.start();
        QElapsedTimer clock;
        clock.start();
        window.exec();
        QVERIFY2(clock.elapsed() < 60000, "Cancel must not wait for the time-out");
        QVERIFY(!browser->getConn());
        QVERIFY(interaction->notes().isEmpty());
        OmbrelMainApp::removeBrowser(browser);
    }

    // The Welcome tab's links run the registered commands.
    void testWelcomeLinks()
    {
        OmbrelMainAppWindow window(OmbrelMainAppWindow::shellHeading);
        window.showWelcomeTab();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QString title;
        test::whenShown<connection::ui::LdapConnectionWizard>([&title](connection::ui::LdapConnectionWizard *w) {
            title = w->windowTitle();
            w->reject();
        });
        auto *create = window.findChild<QLabel *>("Create a new Connection");
        QVERIFY(create);
        QVERIFY(test::clickLink(create));
        QCOMPARE(title, "New Ldap Connection");
        QVERIFY(test::clickLink(window.findChild<QLabel *>("Open an existing connection")));
        QVERIFY(connection::ui::ConnectionDialogWindow::openInstance());
        connection::ui::ConnectionDialogWindow::openInstance()->close();
    }

    // File > New Connection and the Welcome tab's link open the wizard without blocking the
    // main window: no modal window while it is open, the window's commands stay usable.
    void testNewConnectionWizardIsNotModal()
    {
        OmbrelMainAppWindow window(OmbrelMainAppWindow::shellHeading);
        window.showWelcomeTab();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto open = [&](const std::function<void()> &road) {
            bool shown = false;
            Qt::WindowModality modality = Qt::ApplicationModal;
            QWidget *modal = &window;
            test::whenShown<connection::ui::LdapConnectionWizard>([&](connection::ui::LdapConnectionWizard *w) {
                shown = true;
                modality = w->windowModality();
                modal = QApplication::activeModalWidget();
                w->reject();
            });
            road();
            QVERIFY(shown);
            QCOMPARE(modality, Qt::NonModal);
            QVERIFY(modal == nullptr);
        };
        open([&] { window.action(QStringLiteral("newConnectionAction"))->trigger(); });
        open([&] { QVERIFY(test::clickLink(window.findChild<QLabel *>("Create a new Connection"))); });
        QTRY_VERIFY(test::shownWindows<connection::ui::LdapConnectionWizard>().isEmpty());
    }

    void testDomainLinkWithoutTicket()
    {
        OmbrelMainAppWindow window(OmbrelMainAppWindow::shellHeading);
        connection::ui::connectToLoggedOnDomain(&window);
        QTRY_COMPARE_WITH_TIMEOUT(interaction->told(),
                                  QStringList{"Domain not found: This computer must be connected to a domain in order to use "
                                              "auto option.\nPlease use New Connection button on the tool bar to create a "
                                              "new connection"},
                                  30000);
    }

    // The Welcome tab keeps the domain row on this platform: the domain comes from the
    // user's Kerberos ticket, not from the computer's membership of a domain. Its link,
    // clicked, runs the domain look-up (without a ticket: "Domain not found").
    void testWelcomeDomainRowClicked()
    {
        interaction->clearAll();
        OmbrelMainAppWindow window(OmbrelMainAppWindow::shellHeading);
        window.showWelcomeTab();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *domain = window.findChild<QLabel *>(QStringLiteral("Connect to Active Directory® or Domain Directory"));
        QVERIFY(domain);
        QVERIFY(domain->isVisible());
        QTest::mouseClick(domain, Qt::LeftButton, {}, QPoint(8, domain->height() / 2));
        QTRY_COMPARE_WITH_TIMEOUT(interaction->told(),
                                  QStringList{"Domain not found: This computer must be connected to a domain in order to use "
                                              "auto option.\nPlease use New Connection button on the tool bar to create a "
                                              "new connection"},
                                  30000);
    }
};

QTEST_MAIN(tst_ConnectionCommands)
#include "tst_ConnectionCommands.moc"

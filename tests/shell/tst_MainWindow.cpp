// test-labels: gui ldap
// The main window against a real slapd: start-up into the Welcome tab, the demo directory's
// ports written into the test connections, test-server tabs (plain and TLS), the browser in
// front, closing tabs, the bottom panes, help links, and pictures of the window.
#include "BuildConfig.h"
#include "DialogDriver.h"
#include "UrlRecorder.h"
#include "KeyStoreHome.h"
#include "ScriptedInteraction.h"
#include "SlapdFixture.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "log/LogListener.h"
#include "preferences/Preferences.h"
#include "shell/DemoDirectory.h"
#include "shell/OmbrelMainApp.h"
#include "shell/StaticVersion.h"
#include "shell/ui/BrowserTabFrame.h"
#include "shell/ui/ConnectionsTable.h"
#include "shell/ui/HelpLinks.h"
#include "shell/ui/HelpViewer.h"
#include "shell/ui/OmbrelAdminReportsSplashWindow.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "shell/ui/WelcomeTab.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QStandardPaths>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using namespace ombrel;
using shell::OmbrelMainApp;
using shell::ui::BrowserTabFrame;
using shell::ui::OmbrelMainAppWindow;
using singletons::ReadWriteFileSingleton;
using test::SlapdFixture;

// Records the pages the program asks the desktop to open.
using test::UrlRecorder;

class tst_MainWindow : public QObject
{
    Q_OBJECT

    SlapdFixture slapd;
    test::KeyStoreHome home;
    std::shared_ptr<test::ScriptedInteraction> interaction;
    QTemporaryDir workDir;
    UrlRecorder recorder;
    QString pictures;

    QString plainName() const { return "public Server - 127.0.0.1:" + QString::number(slapd.port()); }
    QString tlsName() const { return "public Server - 127.0.0.1:" + QString::number(slapd.ldapsPort()); }

    // Brings the tab that holds the link to the front, as a user would, and clicks the link.
    static void clickLink(OmbrelMainAppWindow *window, const QString &objectName)
    {
        auto *link = window->findChild<QLabel *>(objectName);
        QVERIFY2(link, qPrintable(objectName));
        QTabWidget *tabs = window->tabFolder();
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->widget(i)->isAncestorOf(link))
                tabs->setCurrentIndex(i);
        }
        QVERIFY2(test::clickLink(link), qPrintable(objectName));
    }

    static QStringList tabTexts(QTabWidget *folder)
    {
        QStringList texts;
        for (int i = 0; i < folder->count(); ++i)
            texts << folder->tabText(i);
        return texts;
    }

    void savePicture(QWidget *window, const QString &name)
    {
        const QString file = pictures + QLatin1Char('/') + name;
        QVERIFY(window->grab().save(file));
        qInfo("picture: %s", qPrintable(file));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(home.create(&error), qPrintable(error));
        QVERIFY2(slapd.start(&error), qPrintable(error));
        // Help pages are found beside the working folder.
        QVERIFY(QDir::setCurrent(workDir.path()));
        pictures = QDir::currentPath();
        if (const QByteArray out = qgetenv("OMBREL_TEST_PICTURES"); !out.isEmpty())
            pictures = QString::fromLocal8Bit(out);
        interaction = test::ScriptedInteraction::install();
        ReadWriteFileSingleton::resetForTesting();
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "openUrl");
    }

    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    }

    // The demo directory's ports reach the test-server settings and the built-in test
    // connections while they hold program-written values; a user's edit stays.
    void testDemoPortsFollowOnlyProgramValues()
    {
        auto &p = ReadWriteFileSingleton::preferences();
        const auto connection = [](const QString &name) { return ReadWriteFileSingleton::getConnectionDOOrNull(name); };
        ReadWriteFileSingleton::getConnectionList();
        QCOMPARE(connection("VelmironTest-NonSSL")->getPort(), "389");

        // First run: everything still seeded.
        shell::DemoDirectory::apply({"127.0.0.1", "20389", "20636"});
        QCOMPARE((QStringList{p.testServer1HostName, p.testServer1Port, p.testServer2HostName, p.testServer2Port}),
                 (QStringList{"127.0.0.1", "20389", "127.0.0.1", "20636"}));
        QCOMPARE(connection("VelmironTest-NonSSL")->getPort(), "20389");
        QCOMPARE(connection("VelmironTest-SSL")->getPort(), "20636");

        // The user edits two values; the next run moves only the others.
        connection("VelmironTest-SSL")->setPort("10636");
        p.testServer1HostName = QStringLiteral("ldap.example.org");
        const QString plainPort = QString::number(slapd.port());
        const QString tlsPort = QString::number(slapd.ldapsPort());
        shell::DemoDirectory::apply({"127.0.0.1", plainPort, tlsPort});
        QCOMPARE((QStringList{p.testServer1HostName, p.testServer1Port, p.testServer2HostName, p.testServer2Port}),
                 (QStringList{"ldap.example.org", plainPort, "127.0.0.1", tlsPort}));
        QCOMPARE(connection("VelmironTest-NonSSL")->getPort(), plainPort);
        QCOMPARE(connection("VelmironTest-SSL")->getPort(), "10636");
        QCOMPARE(shell::DemoDirectory::lastWritten()->ldapPort, plainPort);

        // Back to a plain set-up for the window tests.
        p.testServer1HostName = QStringLiteral("127.0.0.1");
        connection("VelmironTest-SSL")->setPort(tlsPort);
    }

    // The start-up: splash with its progress, then the window on the Welcome tab, grey
    // nowhere, every connection-dependent command disabled. Closing asks nothing and saves.
    void testStartUpIntoWelcome()
    {
        shell::ui::OmbrelAdminReportsSplashWindow splash(shell::StaticVersion::thisEdition().splashImagePath);
        QCOMPARE(splash.progressBar()->value(), 1);
        QCOMPARE(splash.image().size(), QSize(602, 454));
        splash.start();
        QTRY_VERIFY(OmbrelMainAppWindow::instance() && OmbrelMainAppWindow::instance()->isVisible());
        QPointer<OmbrelMainAppWindow> window = OmbrelMainAppWindow::instance();
        QCOMPARE(splash.progressBar()->value(), 3);
        QTRY_VERIFY(!splash.isVisible());
        QVERIFY(OmbrelMainApp::ombrelAdminReportsFlag);
        QVERIFY(!OmbrelMainApp::ombrelAdminFlag);

        QCOMPARE(window->windowTitle(), "Velmiron Ombrel Admin & Reports");
        QVERIFY(window->isMaximized());
        QCOMPARE(tabTexts(window->tabFolder()), QStringList{"  Welcome"});
        QCOMPARE(window->sslToolItem()->toolTip(), "SSL");
        QCOMPARE(window->showBottomPaneToolItem()->toolTip(), "Show Bottom Tabs");
        QVERIFY(window->findChild<QToolButton *>("messagesToolItem"));
        QCOMPARE(window->findChild<QToolButton *>("messagesToolItem")->toolTip(), "Messages");
        QCOMPARE(window->findChild<QToolButton *>("connectionsToolItem")->toolTip(), "List of Connections");
        for (QAction *a : window->connectionActions())
            QVERIFY2(!a->isEnabled(), qPrintable(a->text()));
        QVERIFY(window->action("newConnectionAction")->isEnabled());

        auto *link = window->findChild<QLabel *>("testConnection1Link");
        QCOMPARE(link->property("linkText").toString(),
                 "Test Connection to Velmiron test server (127.0.0.1:" + QString::number(slapd.port()) + ")");
        QCOMPARE(window->findChild<QLabel *>("testConnection2Link")->property("linkText").toString(),
                 "Test SSL Connection to Velmiron test server (127.0.0.1:" + QString::number(slapd.ldapsPort()) + ")");
        QCOMPARE(window->findChild<QLabel *>("runAWizardText_6")->text(),
                 "Creates a non-ssl connection to 127.0.0.1 , if the server is available.");
        savePicture(window, "main-window-welcome.png");

        QFile::remove(ReadWriteFileSingleton::fileName());
        QVERIFY(window->close());
        QVERIFY(QFile::exists(ReadWriteFileSingleton::fileName()));
        QTRY_VERIFY(window.isNull());
    }

    // Tabs on the test servers: plain at once, TLS after the certificate question; a second
    // click selects the open tab; the status bar and the browser in front follow the tab. The
    // main window's Welcome tab goes when the first connection tab opens; the connection tab
    // shows its own when asked.
    void testTestServerTabs()
    {
        OmbrelMainAppWindow window(OmbrelMainAppWindow::shellHeading);
        window.open();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTabWidget *tabs = window.tabFolder();

        clickLink(&window, "testConnection1Link");
        QTRY_COMPARE(tabTexts(tabs), QStringList{plainName()});
        QTRY_VERIFY(window.findChildren<shell::ui::WelcomeTab *>().isEmpty());
        const auto plain = OmbrelMainApp::currentOmbrelBrowser();
        QVERIFY(plain && plain->getConn());
        QCOMPARE(plain->connectionName(), plainName());
        QCOMPARE(window.middleLeft()->text(), "Anonymous");
        // The test connection writes no line to its tab's log, and leaves no empty file of
        // the day for it; the first line makes the file.
        log::LogListener *log = window.frameOf(plain)->logListener();
        QVERIFY(log);
        log->waitForBackgroundWork();
        QVERIFY(!log->getFileName().isEmpty());
        QVERIFY2(!QFileInfo::exists(log->getFileName()), qPrintable(log->getFileName()));
        log->publishMessage(QStringLiteral("first line"));
        QVERIFY2(QFileInfo::exists(log->getFileName()), qPrintable(log->getFileName()));
        QCOMPARE(OmbrelMainApp::maxResultsText(), "1000");
        QVERIFY(!window.sslToolItem()->isEnabled());
        QVERIFY(window.action("closeAllConnectionAction")->isEnabled());
        QVERIFY(window.action("printAction")->isEnabled());

        interaction->answerCertificate(messagebox::CertificateTrust::TrustAnswer::AcceptOnce);
        window.action("welcomeAction")->trigger();
        QCOMPARE(tabTexts(tabs), QStringList{plainName()});
        clickLink(&window, "testConnection2Link");
        QTRY_COMPARE(tabs->count(), 2);
        QCOMPARE(tabs->tabText(1), tlsName());
        QCOMPARE(interaction->certificateQuestions().size(), 1);
        const auto tls = OmbrelMainApp::currentOmbrelBrowser();
        QCOMPARE(tls->connectionName(), tlsName());
        QVERIFY(window.sslToolItem()->isEnabled());
        QVERIFY(!window.sslToolItem()->icon().isNull());
        savePicture(&window, "main-window-connection-tab.png");

        // A second click on the plain link selects its tab and opens nothing.
        clickLink(&window, "testConnection1Link");
        QCOMPARE(tabs->count(), 2);
        QCOMPARE(tabs->currentIndex(), 0);
        QCOMPARE(OmbrelMainApp::currentOmbrelBrowser(), plain);
        QVERIFY(!window.sslToolItem()->isEnabled());
        QVERIFY(window.sslToolItem()->icon().isNull());
        QCOMPARE(OmbrelMainApp::browserList().size(), 2);

        // Look-ups: names with their exact case; host ignoring case with the exact transport.
        QVERIFY(OmbrelMainApp::getConnectionByConnectionName(plainName()));
        QVERIFY(!OmbrelMainApp::getConnectionByConnectionName(plainName().toUpper()));
        QVERIFY(!window.compareConnectionExists(plainName().toLower()));
        QCOMPARE(OmbrelMainApp::getConnectionByHostAndSSLName("127.0.0.1", true), tls->getConn());
        QCOMPARE(OmbrelMainApp::getConnectionByHostAndSSLName("127.0.0.1", false), plain->getConn());

        // Closing the tab in front: the neighbour's browser comes to the front, never the
        // closed one.
        tabs->setCurrentIndex(1);
        QCOMPARE(OmbrelMainApp::currentOmbrelBrowser(), tls);
        window.closeSelectedConnectionTab();
        QCOMPARE(tabTexts(tabs), QStringList{plainName()});
        QCOMPARE(OmbrelMainApp::currentOmbrelBrowser(), plain);
        QVERIFY(!tls->getConn() || !OmbrelMainApp::findBrowser(tlsName()));

        // Close All closes every tab, the Welcome tab too: grey area, no current browser,
        // commands disabled, status cleared.
        window.closeAllConnections();
        QCOMPARE(tabs->count(), 0);
        QVERIFY(tabs->isHidden());
        QCOMPARE(window.workArea()->palette().color(QPalette::Window), QColor(128, 128, 128));
        QVERIFY(!OmbrelMainApp::currentOmbrelBrowser());
        QVERIFY(OmbrelMainApp::browserList().isEmpty());
        for (QAction *a : window.connectionActions())
            QVERIFY2(!a->isEnabled(), qPrintable(a->text()));
        QCOMPARE(window.middleLeft()->text(), QString());
        QCOMPARE(window.leftLabel()->text(), QString());
    }

    // The bottom panes of a connection tab: the toggle shows both (Console selected) and
    // hides both; the pane toggles never show the two together; the connection list is
    // sorted by name ignoring case and follows the saved connections.
    void testBottomPanes()
    {
        ReadWriteFileSingleton::getConnectionList();
        auto &list = ReadWriteFileSingleton::preferences().connectionsVector;
        const auto lower = std::make_shared<connection::ConnectionDO>(*list.first());
        lower->setConnectionName("beta");
        const auto upper = std::make_shared<connection::ConnectionDO>(*list.first());
        upper->setConnectionName("Alpha");
        list << lower << upper;

        OmbrelMainAppWindow window(OmbrelMainAppWindow::shellHeading);
        window.open();
        clickLink(&window, "testConnection1Link");
        QTRY_VERIFY(window.currentFrame());
        QCOMPARE(window.tabFolder()->count(), 1);  // the Welcome tab gave way to the connection tab
        BrowserTabFrame *frame = window.currentFrame();
        QVERIFY(frame && frame->isBottomHidden());

        window.showHideBottomWindow();
        QVERIFY(!frame->isBottomHidden());
        QCOMPARE(tabTexts(frame->bottomFolder()), (QStringList{" Messages  ", " Connections  "}));
        QCOMPARE(frame->bottomFolder()->currentIndex(), 0);
        QCOMPARE(window.showBottomPaneToolItem()->toolTip(), "Hide Bottom Tabs");
        QCOMPARE(frame->connectionsTable()->shownNames(),
                 (QStringList{"Alpha", "beta", "VelmironTest-NonSSL", "VelmironTest-SSL"}));
        // The open list follows the saved connections: one saved after the tab opened shows,
        // a removed one goes, and the selected row stays selected.
        QVERIFY(frame->connectionsTable()->selectName("beta"));
        const auto later = std::make_shared<connection::ConnectionDO>(*list.first());
        later->setConnectionName("Gamma");
        ReadWriteFileSingleton::saveConnectionToFile(later);
        QTRY_COMPARE(frame->connectionsTable()->shownNames(),
                     (QStringList{"Alpha", "beta", "Gamma", "VelmironTest-NonSSL", "VelmironTest-SSL"}));
        QCOMPARE(frame->connectionsTable()->selectedConnection(), lower);
        QVERIFY(ReadWriteFileSingleton::removeConnectionName("Gamma"));
        QTRY_COMPARE(frame->connectionsTable()->shownNames(),
                     (QStringList{"Alpha", "beta", "VelmironTest-NonSSL", "VelmironTest-SSL"}));
        window.showHideBottomWindow();
        QVERIFY(frame->isBottomHidden());
        QCOMPARE(frame->bottomFolder()->count(), 0);
        QCOMPARE(window.showBottomPaneToolItem()->toolTip(), "Show Bottom Tabs");

        frame->showHideConsoleWindow();
        QCOMPARE(tabTexts(frame->bottomFolder()), QStringList{" Messages  "});
        frame->showHideConnectionsWindow();
        QCOMPARE(tabTexts(frame->bottomFolder()), QStringList{" Connections  "});
        QVERIFY(frame->connectionsConsoleShown && !frame->errorConsoleShown);
        // Empty space of the list: only "New Connection" enabled (nothing copied yet).
        frame->connectionsTable()->clearSelection();
        QMenu *menu = frame->connectionsTable()->createTableMenu();
        QStringList enabled;
        for (QAction *a : menu->actions())
            if (!a->isSeparator() && a->isEnabled())
                enabled << a->text();
        QCOMPARE(enabled, QStringList{"New Connection"});
        delete menu;

        // The Console pane shows the connection's log lines.
        frame->showHideConsoleWindow();
        frame->logListener()->publishMessage(QStringLiteral("|line for the console"));
        QTRY_VERIFY(frame->consoleText()->toPlainText().contains("line for the console"));
        window.closeAllConnections();
        list.removeAll(lower);
        list.removeAll(upper);
    }

    // The connection tab's two pane toggles say what a press does next, with their images, as
    // the panes come and go (pressed as a user presses them, and through the bottom-tabs toggle).
    // A press of the console toggle itself names the connection after its tip.
    void testPaneTogglesFollowThePanes()
    {
        OmbrelMainAppWindow window(OmbrelMainAppWindow::shellHeading);
        window.open();
        clickLink(&window, "testConnection1Link");
        QTRY_VERIFY(window.currentFrame());
        QCOMPARE(window.tabFolder()->count(), 1);  // the Welcome tab gave way to the connection tab
        BrowserTabFrame *frame = window.currentFrame();
        QVERIFY(frame);
        const auto item = [frame](const char *name) { return frame->findChild<QAction *>(QString::fromLatin1(name)); };
        const auto press = [&item](const char *name) {
            QAction *action = item(name);
            auto *bar = qobject_cast<QToolBar *>(action->parent());
            QVERIFY(bar && bar->widgetForAction(action));
            QTest::mouseClick(bar->widgetForAction(action), Qt::LeftButton);
        };
        const auto shows = [&item](const char *name) {
            QAction *action = item(name);
            return QStringList{action->toolTip(), action->property("imagePath").toString()};
        };
        QCOMPARE(shows("showHideConnectionsToolItem").value(0), "Show list of Connections");
        const QString name = frame->browser()->connectionName();
        QVERIFY(!name.isEmpty());
        const QStringList consoleShown{"Hide log window ", "images/HideConsole_9x9.gif"};
        const QStringList consoleHidden{"Show log window ", "images/Console_9x9.gif"};
        const QStringList consoleShownNamed{"Hide log window " + name, "images/HideConsole_9x9.gif"};
        const QStringList consoleHiddenNamed{"Show log window " + name, "images/Console_9x9.gif"};
        const QStringList connectionsShown{"Hide Connections List", "images/CloseConnections9x9.gif"};
        const QStringList connectionsHidden{"Show Connections List", "images/Connections_9x9.gif"};
        struct Step
        {
            std::function<void()> act;
            QStringList console;
            QStringList connections;
        };
        const QList<Step> steps{
            {[&] { press("showHideConsoleToolItem"); }, consoleShownNamed, connectionsHidden},
            {[&] { press("showHideConnectionsToolItem"); }, consoleHidden, connectionsShown},
            {[&] { press("showHideConnectionsToolItem"); }, consoleHidden, connectionsHidden},
            {[&] { press("showHideConsoleToolItem"); }, consoleShownNamed, connectionsHidden},
            {[&] { press("showHideConsoleToolItem"); }, consoleHiddenNamed, connectionsHidden},
            {[&] { window.showHideBottomWindow(); }, consoleShown, connectionsShown},
            {[&] { window.showHideBottomWindow(); }, consoleHidden, connectionsHidden},
        };
        for (qsizetype i = 0; i < steps.size(); ++i) {
            steps[i].act();
            QCOMPARE(frame->errorConsoleShown, steps[i].console.value(1) == consoleShown.value(1));
            QCOMPARE(shows("showHideConsoleToolItem"), steps[i].console);
            QCOMPARE(shows("showHideConnectionsToolItem"), steps[i].connections);
        }
        window.closeAllConnections();
    }

    // "Don't Start in Full Screen Mode" stored as "true" (any letter case) keeps the normal size.
    void testNormalSizeSetting()
    {
        auto &p = ReadWriteFileSingleton::preferences();
        p.string_variable_8 = QStringLiteral("TRUE");
        {
            OmbrelMainAppWindow window(OmbrelMainAppWindow::shellHeading);
            window.open();
            QVERIFY(window.isVisible());
            QVERIFY(!window.isMaximized());
        }
        p.string_variable_8 = QStringLiteral("false");
    }

    // "Don't show this next time": the Welcome start page goes; the Open Connection dialog
    // becomes the start page unless the wizard is chosen or nothing is to be shown.
    void testDontShowWelcomeAgain_data()
    {
        QTest::addColumn<bool>("wizard");
        QTest::addColumn<bool>("nothing");
        QTest::addColumn<bool>("connectionDialog");
        QTest::newRow("default") << false << false << true;
        QTest::newRow("wizard chosen") << true << false << false;
        QTest::newRow("show nothing") << false << true << false;
    }
    void testDontShowWelcomeAgain()
    {
        QFETCH(bool, wizard);
        QFETCH(bool, nothing);
        QFETCH(bool, connectionDialog);
        auto &p = ReadWriteFileSingleton::preferences();
        p.showWelcomeScreen = true;
        p.showNewConnectionWizard = wizard;
        p.showNothing = nothing;
        p.showConnectionDialog = false;
        OmbrelMainAppWindow window(OmbrelMainAppWindow::shellHeading);
        auto *box = window.findChild<QCheckBox *>("dontShowCheckBox");
        QCOMPARE(box->toolTip(), "You can always open this screen from the menu Help --> Welcome ");
        box->click();
        box->click();
        QVERIFY(!p.showWelcomeScreen);
        QCOMPARE(p.showConnectionDialog, connectionDialog);
        p.showWelcomeScreen = true;
        p.showConnectionDialog = false;
        p.showNewConnectionWizard = false;
        p.showNothing = false;
    }

    // Help: the general topic shows the index page, others their page under helpsources/, in
    // the help window; a page that does not exist is named in a message.
    void testHelpLinks()
    {
        OmbrelMainAppWindow window(OmbrelMainAppWindow::shellHeading);
        recorder.urls.clear();
        window.action("helpAction_2")->trigger();
        QVERIFY(shell::ui::HelpViewer::current());
        QCOMPARE(shell::ui::HelpViewer::current()->page(), QUrl("file://" OMBREL_BUILD_HELP_DIR "/index.html"));
        delete shell::ui::HelpViewer::current();

        QString message;
        test::whenShown<QMessageBox>([&](QMessageBox *box) {
            message = box->text();
            box->accept();
        });
        window.action("helpAction_2")->setData(QString());
        const bool opened = shell::ui::HelpLinks::openHelpUrl("nosuchtopic.html", &window);
        QVERIFY(!opened);
        QCOMPARE(message, "The help page \"" OMBREL_BUILD_HELP_DIR "/helpsources/nosuchtopic.html\" does not exist.");
        QVERIFY(!shell::ui::HelpViewer::current());
        QVERIFY(recorder.urls.isEmpty());
    }

    // A picture of the whole screen under a virtual X server with the xcb platform.
    void testScreenGrabUnderXvfb()
    {
        const QString xvfb = QStandardPaths::findExecutable("Xvfb");
        if (xvfb.isEmpty())
            QSKIP("Xvfb is not installed (scripts/install-deps installs the package xvfb)");
        QProcess server;
        // The server picks a free display and tells its number on its output.
        server.start(xvfb, {"-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp"});
        QVERIFY(server.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(server.canReadLine(), 10000);
        const QString display = ":" + QString::fromLatin1(server.readLine()).trimmed();
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("DISPLAY", display);
        env.insert("OMBREL_XCB_GRAB", pictures + "/main-window-xvfb.png");
        // Under the address sanitizer: the X keyboard library calls strndup on atom names that
        // are not NUL-terminated within the length it passes, which is valid, but the strict
        // string checks read on to a NUL and report it. That check stays on for our own code in
        // every other test; the X platform only loads here.
        if (env.contains("ASAN_OPTIONS"))
            env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":strict_string_checks=0");
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {"xcbChild"});
        const bool finished = child.waitForFinished(60000);
        server.terminate();
        server.waitForFinished(5000);
        QVERIFY2(finished, "the window under Xvfb did not finish");
        QVERIFY2(child.exitCode() == 0, child.readAll().constData());
        QVERIFY(QFile::exists(pictures + "/main-window-xvfb.png"));
        QImage picture(pictures + "/main-window-xvfb.png");
        QCOMPARE(picture.size(), QSize(1280, 800));
    }

    // Run only as the child of the test above.
    void xcbChild()
    {
        const QString out = qEnvironmentVariable("OMBREL_XCB_GRAB");
        if (out.isEmpty())
            QSKIP("runs only under the Xvfb test");
        OmbrelMainAppWindow window(OmbrelMainAppWindow::shellHeading);
        window.open();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(300);
        QVERIFY(QGuiApplication::primaryScreen()->grabWindow(0).save(out));
    }
};

QTEST_MAIN(tst_MainWindow)
#include "tst_MainWindow.moc"

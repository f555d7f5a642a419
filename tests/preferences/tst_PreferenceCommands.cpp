// test-labels: gui
// The main window's preferences, help and Welcome commands with a URL handler of the test:
// "Preferences", "Help", "Online Help", F1, the Welcome tab's links and configure icon,
// "Product Home" and "Get Support" with and without a configured address, and "Welcome"
// without a connection.
#include "BuildConfig.h"
#include "DialogDriver.h"
#include "UrlRecorder.h"
#include "ScriptedInteraction.h"
#include "SettingsHome.h"

#include "preferences/Preferences.h"
#include "preferences/ui/MainPreferences.h"
#include "preferences/ui/TestConnectionsPage.h"
#include "shell/ui/HelpViewer.h"
#include "shell/OmbrelMainApp.h"
#include "shell/StaticVersion.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "shell/ui/WelcomeTab.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QAction>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

using namespace ombrel;
using preferences::ui::MainPreferences;
using shell::ui::OmbrelMainAppWindow;
using shell::ui::WelcomeTab;
using singletons::ReadWriteFileSingleton;

using test::UrlRecorder;

namespace {

// Opens nothing itself: it looks for a window that a command has already shown, so callers check
// the result before using it.
MainPreferences *openPreferencesWindow()
{
    return ombrel::test::shownWindow<MainPreferences>();
}

void closePreferencesWindows()
{
    // The windows are gathered before any is deleted, since deleting changes the list of top-level
    // widgets. A QPointer turns null if its window goes away together with another one, and
    // deleting null does nothing.
    QList<QPointer<MainPreferences>> windows;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *p = qobject_cast<MainPreferences *>(w))
            windows << p;
    for (const QPointer<MainPreferences> &p : windows)
        delete p.data();
}

QList<WelcomeTab *> welcomeTabs(QTabWidget *tabs)
{
    QList<WelcomeTab *> found;
    for (int i = 0; i < tabs->count(); ++i)
        if (auto *w = qobject_cast<WelcomeTab *>(tabs->widget(i)))
            found << w;
    return found;
}

} // namespace

// All tests work on one main window, built in initTestCase, so tabs and settings changed by one
// test are seen by the next unless it puts them back.
class tst_PreferenceCommands : public QObject
{
    Q_OBJECT
    test::SettingsHome home;
    QTemporaryDir work;
    std::shared_ptr<test::ScriptedInteraction> interaction;
    // The desktop services keep only a pointer to this object, so the handler must be removed
    // before the object goes away.
    UrlRecorder recorder;
    std::unique_ptr<OmbrelMainAppWindow> window;

    // The macro must be a string literal, as the compiler joins it with its neighbours. The final
    // slash matters because page names are appended directly.
    static QString helpBase() { return QStringLiteral("file://" OMBREL_BUILD_HELP_DIR "/"); }

    // The URLs the next command opens: web addresses handed to the desktop, help pages shown in
    // the help window.
    QList<QUrl> opened(const std::function<void()> &command)
    {
        // Old records and an old help window are removed first, so that what is returned comes
        // from this command alone. The command must do its work before it returns: the result is
        // read straight afterwards, web addresses first and then the help page.
        recorder.urls.clear();
        if (auto *help = shell::ui::HelpViewer::current())
            delete help;
        command();
        QList<QUrl> urls = recorder.urls;
        if (auto *help = shell::ui::HelpViewer::current(); help && help->isVisible())
            urls << help->page();
        return urls;
    }

    WelcomeTab *welcome() const
    {
        // The tab is looked up on each call because it can be closed and made anew, which would
        // leave a stored pointer dangling. Without a Welcome tab the result is null.
        const auto tabs = welcomeTabs(window->tabFolder());
        return tabs.isEmpty() ? nullptr : tabs.first();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The help lies where the build put it, not in the working folder.
        QVERIFY(work.isValid());
        // The working folder is now an empty temporary one, so a help path relative to it would
        // not lead to the pages.
        QDir::setCurrent(work.path());
        QCOMPARE(shell::StaticVersion::helpPrefixDirect(), helpBase());

        interaction = test::ScriptedInteraction::install();
        ReadWriteFileSingleton::resetForTesting();
        // This must be set after the reset and before the window is built, since the check at the
        // end expects the Welcome tab to be there from the start.
        ReadWriteFileSingleton::preferences().showWelcomeScreen = true;
        // Only https addresses are diverted to the recorder. The help pages have file URLs and are
        // read from the help window instead.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "openUrl");
        window = std::make_unique<OmbrelMainAppWindow>(OmbrelMainAppWindow::shellHeading);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QVERIFY(welcome());
    }

    void cleanupTestCase()
    {
        closePreferencesWindows();
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        window.reset();
        shell::OmbrelMainApp::reset();
    }

    void cleanup()
    {
        // A failed check leaves its test at once, perhaps with a preferences window still open.
        // Closing it here keeps the next test from finding that window instead of its own.
        closePreferencesWindows();
    }

    void helpCommands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("page");
        QTest::newRow("Help") << "helpAction" << "helpsources/about.html";
        QTest::newRow("Online Help") << "helpAction_1" << "index.html";
        QTest::newRow("F1") << "helpAction_2" << "index.html";
    }

    // The help pages show in the program's help window, never through a shell.
    void helpCommands()
    {
        QFETCH(QString, command);
        QFETCH(QString, page);
        const auto urls = opened([&] { window->action(command)->trigger(); });
        // The whole list is compared, so a second page or an additional web address would fail the
        // test as well.
        QCOMPARE(urls, QList<QUrl>{QUrl(helpBase() + page)});
    }

    void welcomeOnlineHelp()
    {
        // Emitting the tab's signal stands in for a click on its link, so this tests what the main
        // window does with the request, not the link itself.
        const auto urls = opened([&] { Q_EMIT welcome()->onlineHelpRequested(); });
        QCOMPARE(urls, QList<QUrl>{QUrl(helpBase() + QStringLiteral("index.html"))});
    }

    // "Preferences" and the Welcome tab's "Options" open the last page shown; the configure
    // icon opens "Test Connections" with its item selected.
    void preferencesOpeners()
    {
        ReadWriteFileSingleton::preferences().lastPreferenceScreen = MainPreferences::CREATE_STARTUP_SCREEN;
        window->action(QStringLiteral("preferencesAction"))->trigger();
        MainPreferences *prefs = openPreferencesWindow();
        QVERIFY(prefs);
        QCOMPARE(prefs->page()->id(), MainPreferences::CREATE_STARTUP_SCREEN);
        QCOMPARE(prefs->parentWidget(), window.get());
        // Each opener needs a clean start, or the lookup could return the window of the previous
        // one and pass without anything being opened.
        closePreferencesWindows();

        Q_EMIT welcome()->optionsRequested();
        QVERIFY(openPreferencesWindow());
        QCOMPARE(openPreferencesWindow()->page()->id(), MainPreferences::CREATE_STARTUP_SCREEN);
        closePreferencesWindows();

        // The last page shown is still the startup screen at this point, so the configure icon has
        // to override it.
        Q_EMIT welcome()->configureTestServerRequested();
        prefs = openPreferencesWindow();
        QVERIFY(prefs);
        QVERIFY(qobject_cast<preferences::ui::TestConnectionsPage *>(prefs->page()));
        QCOMPARE(prefs->tree()->currentItem(), prefs->testConnectionTreeItem());
        QCOMPARE(prefs->tree()->currentItem()->text(0), "Test Connections");
    }

    // The Welcome tab's test-server rows follow the setting: a new host typed into
    // Test Connections and OK pressed shows in the open tab's link and its description.
    void testServerLinksFollowTheSetting()
    {
        auto &p = ReadWriteFileSingleton::preferences();
        const QString host = p.testServer1HostName;
        // The settings object is shared, so the old host is put back on every way out, including a
        // failed check. The guard holds its own copy of the host, because the setting itself is
        // overwritten in between.
        const auto restore = qScopeGuard([&p, host] { p.testServer1HostName = host; });
        auto *link = welcome()->findChild<QLabel *>(QStringLiteral("testConnection1Link"));
        QVERIFY(link);
        QCOMPARE(link->property("linkText").toString(),
                 shell::ui::WelcomeTab::testConnection1Text(host, p.testServer1Port));

        Q_EMIT welcome()->configureTestServerRequested();
        MainPreferences *prefs = openPreferencesWindow();
        QVERIFY(prefs);
        auto *page = qobject_cast<preferences::ui::TestConnectionsPage *>(prefs->page());
        QVERIFY(page);
        // With the old host selected, the first key typed replaces it; otherwise the new name
        // would be added to the old one.
        page->host1()->selectAll();
        QTest::keyClicks(page->host1(), QStringLiteral("ldap.changed.example"));
        QPushButton *ok = nullptr;
        for (QPushButton *b : prefs->findChildren<QPushButton *>())
            if (b->text() == MainPreferences::okCaption)
                ok = b;
        QVERIFY(ok);
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(p.testServer1HostName, QStringLiteral("ldap.changed.example"));
        // Closing and the update of the link may need the event loop, so these checks are retried
        // until they hold or time out. The setting itself must have changed as soon as the click
        // returns.
        QTRY_VERIFY(!prefs->isVisible());
        QTRY_COMPARE(link->property("linkText").toString(),
                     "Test Connection to Velmiron test server (ldap.changed.example:" + p.testServer1Port + ")");
        // The property holds the plain wording only, so the label's own text is checked as well to
        // prove that the new host is displayed.
        QCOMPARE(link->text().contains(QLatin1String("ldap.changed.example")), true);
        QCOMPARE(welcome()->findChild<QLabel *>(QStringLiteral("runAWizardText_6"))->text(),
                 "Creates a non-ssl connection to ldap.changed.example , if the server is available.");
    }

    void makerPages_data()
    {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("caption");
        QTest::newRow("Product Home") << "OMBREL_PRODUCT_HOME_URL" << "Product Home";
        QTest::newRow("Get Support") << "OMBREL_SUPPORT_URL" << "Get Support";
    }

    // No address ships: the link says so. A configured address opens in the web browser.
    void makerPages()
    {
        QFETCH(QString, variable);
        QFETCH(QString, caption);
        const auto click = [&] {
            if (caption == QLatin1String("Product Home"))
                Q_EMIT welcome()->productHomeRequested();
            else
                Q_EMIT welcome()->supportRequested();
        };
        // The variable could be set in the environment the test is started from, which would hide
        // the case without an address.
        qunsetenv(qPrintable(variable));
        QString title;
        QString text;
        // The handler is set up before the command, so that it can note the texts and accept the
        // message box while the command is still running.
        test::whenShown<QMessageBox>([&](QMessageBox *box) {
            title = box->windowTitle();
            text = box->text();
            box->accept();
        });
        QVERIFY(opened(click).isEmpty());
        QCOMPARE(title, caption);
        QCOMPARE(text, QStringLiteral("No address is configured for \"%1\" in this build.").arg(caption));

        // The main window has existed since initTestCase, so this also shows that the address is
        // looked up at the click and not once at startup.
        qputenv(qPrintable(variable), "https://maker.example/page");
        QCOMPARE(opened(click), QList<QUrl>{QUrl(QStringLiteral("https://maker.example/page"))});
        qunsetenv(qPrintable(variable));
    }

    // "Welcome" with no connection keeps one Welcome tab, made again after it was closed.
    void welcomeWithoutConnection()
    {
        QTabWidget *tabs = window->tabFolder();
        window->action(QStringLiteral("welcomeAction"))->trigger();
        window->action(QStringLiteral("welcomeAction"))->trigger();
        QCOMPARE(welcomeTabs(tabs).size(), 1);
        // Closing goes by tab index, so the index is worked out from the current tab just before.
        window->closeTab(tabs->indexOf(welcome()));
        QCOMPARE(welcomeTabs(tabs).size(), 0);
        window->action(QStringLiteral("welcomeAction"))->trigger();
        QCOMPARE(welcomeTabs(tabs).size(), 1);
        // The new tab must also be brought to the front, not just added.
        QCOMPARE(tabs->currentWidget(), welcome());
    }
};

// The test class with Q_OBJECT is declared in a .cpp file, so the moc output has to be included
// after it; without that the program would not link.
QTEST_MAIN(tst_PreferenceCommands)
#include "tst_PreferenceCommands.moc"

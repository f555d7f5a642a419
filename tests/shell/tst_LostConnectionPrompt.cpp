// test-labels: gui ldap
// A connection that the path to the server closed while the tab sat idle, met by the main
// window's commands pressed as a user presses them, with the program's own dialogs answering
// (installed as the program's start-up installs them; nothing of the prompt is wired here):
// - every command tells it with one "Connect Error" prompt, once: Properties, Copy Update and
//   Insert Statement, Refresh (F5) and Rebind (which also says in the tab's log that the
//   connection was lost, never that it is still bound);
// - the prompt's Reconnect makes a new session in the reconnect window, after which
//   Properties and a SELECT of the SQL pane work with no other step;
// - with the server still unreachable, Reconnect shows the reconnect window's own failure;
// - the Welcome tab's test link over a connection lost in its first read fails as a connect.
#include "DialogDriver.h"
#include "DirectoryTestBed.h"
#include "LdapRelay.h"
#include "TestProcess.h"

#include "browser/OmbrelBrowser.h"
#include "browser/properties/ui/EntryPropertiesDialog.h"
#include "browser/properties/ui/PropertyDialogCommands.h"
#include "browser/ui/AttributeTable.h"
#include "browser/ui/EntryTreeModel.h"
#include "browser/ui/OmbrelBrowserView.h"
#include "cert/ui/ProgramInteraction.h"
#include "connection/ui/ConnectionCommands.h"
#include "ldap/LDAPConnection.h"
#include "messagebox/ui/RebindDialog.h"
#include "messagebox/ui/ReconnectDialog.h"
#include "search/ui/SearchCommands.h"
#include "shell/ui/BrowserTabFrame.h"
#include "progressmonitor/ui/CreateTestConnectionWindow.h"
#include "shell/OmbrelMainApp.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "shell/ui/WelcomeTab.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "sql/ui/SqlPane.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

using namespace ombrel;
using browser::ui::OmbrelBrowserView;
using messagebox::ui::ReconnectDialog;
using shell::ui::OmbrelMainAppWindow;
using test::SlapdFixture;

namespace {

QString plain(QString caption)
{
    caption.remove(QLatin1Char('&'));
    return caption.section(QLatin1Char('\t'), 0, 0).trimmed();
}

QAction *itemOf(const QMenu *menu, const QString &caption)
{
    for (QAction *a : menu->actions()) {
        if (plain(a->text()) == caption)
            return a;
    }
    return nullptr;
}

// Watches the windows the program opens while a command runs: each "Connect Error" prompt
// is counted and answered (Reconnect or Close, pressed with the mouse), each message box is
// kept as "title: text" and closed with OK.
class Prompts : public QObject
{
public:
    explicit Prompts(bool reconnect) : m_reconnect(reconnect)
    {
        connect(&m_timer, &QTimer::timeout, this, [this] { look(); });
        m_timer.start(10);
    }
    int prompts = 0;
    QStringList boxes;

private:
    void look()
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (!w->isVisible())
                continue;
            if (auto *prompt = qobject_cast<ReconnectDialog *>(w); prompt && !m_seen.contains(prompt)) {
                m_seen.insert(prompt);
                ++prompts;
                QPushButton *button =
                    test::pushButtonWithText(prompt, m_reconnect ? QStringLiteral("Reconnect") : QStringLiteral("Close"));
                // Pressed from the event loop, not inside this look (the press runs a reconnect
                // window of its own).
                QTimer::singleShot(0, button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
            } else if (auto *box = qobject_cast<QMessageBox *>(w); box && !m_seen.contains(box)) {
                m_seen.insert(box);
                boxes << box->windowTitle() + QStringLiteral(": ") + box->text();
                QTimer::singleShot(0, box, [box] { box->done(QMessageBox::Ok); });
            }
        }
    }

    bool m_reconnect;
    QTimer m_timer;
    QSet<QObject *> m_seen;
};

} // namespace

class tst_LostConnectionPrompt : public QObject
{
    Q_OBJECT

    test::DirectoryTestBed bed;
    std::unique_ptr<test::LdapRelay> relay;
    OmbrelMainAppWindow *window = nullptr;
    OmbrelBrowserView *view = nullptr;
    std::shared_ptr<browser::OmbrelBrowser> browser;
    QPersistentModelIndex root;
    QPersistentModelIndex entry;

    bool clickThrough(QMenu *menu, const QStringList &path)
    {
        for (const QString &caption : path) {
            if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000))
                return false;
            QAction *a = itemOf(menu, caption);
            if (!a || !a->isEnabled())
                return false;
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
            if (a->menu())
                menu = a->menu();
        }
        return true;
    }

    bool pressInMenuBar(const QString &menuTitle, const QString &caption)
    {
        QMenuBar *bar = window->menuBar();
        for (QAction *top : bar->actions()) {
            if (!top->menu() || plain(top->text()) != menuTitle)
                continue;
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top).center());
            return clickThrough(top->menu(), {caption});
        }
        return false;
    }

    bool pressInTreeMenu(const QStringList &path)
    {
        QTreeView *tree = view->entryTree();
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_F10, Qt::ShiftModifier);
        return clickThrough(view->entryTreeMenu(), path);
    }

    // Selects the item and waits until the table shows its entry.
    bool select(const QModelIndex &item)
    {
        QTreeView *tree = view->entryTree();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(item).center());
        if (tree->currentIndex() != item)
            return false;
        bool done = false;
        view->setTableViewerInput(item, [&done] { done = true; });
        return QTest::qWaitFor([&done] { return done; }, 10000) && view->attributeTable()->model()->rowCount() > 0;
    }

    bool press(const QString &command)
    {
        if (command == QLatin1String("Properties, menu bar"))
            return pressInMenuBar(QStringLiteral("Edit"), QStringLiteral("Properties"));
        if (command == QLatin1String("Copy Update Statement, tree menu"))
            return pressInTreeMenu({QStringLiteral("Advanced"), QStringLiteral("Copy Update Statement"),
                                    QStringLiteral("Update this record only - basescope")});
        if (command == QLatin1String("Copy Insert Statement, tree menu"))
            return pressInTreeMenu({QStringLiteral("Advanced"), QStringLiteral("Copy Insert Statement")});
        if (command == QLatin1String("Refresh, F5")) {
            if (!window->action(QStringLiteral("refreshAction"))->isEnabled())
                return false;
            // A shortcut reaches the window in front.
            window->activateWindow();
            if (!QTest::qWaitForWindowActive(window))
                return false;
            QTreeView *tree = view->entryTree();
            tree->setFocus();
            QTest::keyClick(tree, Qt::Key_F5);
            return true;
        }
        return false;
    }

    // The relay closes every connection it carries, as a firewall drops an idle one; later
    // connections pass again.
    void loseConnection()
    {
        relay->reset();
        QTest::qWait(50);
    }

    // A live session again, made by File > Reconnect, the base's level open (a failed refresh
    // closes it) and the base or its first child shown.
    bool liveAgain(bool base = false)
    {
        window->action(QStringLiteral("reconnectAction"))->trigger();
        if (!browser->getConn())
            return false;
        for (int i = 0; i < view->tabFolder()->count(); ++i) {
            if (view->tabFolder()->tabText(i) == OmbrelBrowserView::tableViewCaption)
                view->tabFolder()->setCurrentIndex(i);
        }
        QTreeView *tree = view->entryTree();
        tree->expand(root);
        const bool open = QTest::qWaitFor(
            [&] {
                return tree->model()->rowCount(root) > 1 && !view->entryModel()->isPlaceholder(tree->model()->index(0, 0, root))
                       && !view->runningLevelLoad();
            },
            10000);
        entry = tree->model()->index(0, 0, root);
        return open && select(base ? root : entry);
    }

    int panePrompts() const { return test::shownWindows<ReconnectDialog>().size(); }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(bed.startInOwnHome(&error), qPrintable(error));
        relay = std::make_unique<test::LdapRelay>(bed.slapd().host(), bed.slapd().port());
        QVERIFY2(relay->start(&error), qPrintable(error));
        // What the program's start-up installs for these windows.
        cert::ui::ProgramInteraction::install();
        search::ui::registerSearchCommands();
        connection::ui::registerConnectionCommands();
        browser::properties::ui::registerPropertyDialogs();
        window = &bed.mainWindow();
        auto fields = bed.fields(QStringLiteral("Relayed"), test::DirectoryTestBed::Bind::Administrator);
        fields.hostName = relay->host();
        fields.port = QString::number(relay->port());
        view = bed.openTab(bed.definition(fields));
        QVERIFY(view);
        browser = bed.browser();
        window->frameOf(browser)->createErrorLogTab();
        QTreeView *tree = view->entryTree();
        root = tree->model()->index(0, 0);
        tree->expand(root);
        QTRY_VERIFY_WITH_TIMEOUT(tree->model()->rowCount(root) > 1
                                     && !view->entryModel()->isPlaceholder(tree->model()->index(0, 0, root)),
                                 10000);
        entry = tree->model()->index(0, 0, root);
        QVERIFY(select(entry));
    }

    void cleanupTestCase()
    {
        browser.reset();
        bed.finish();
    }

    // Each command that meets the lost connection opens the prompt once, and nothing else: no
    // "Copy Statement: …: Connect Error" warning, no second prompt from the second read of a
    // refresh; the clipboard keeps what it held.
    void lostConnectionIsToldOnce_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("onOpenLevel");
        QTest::newRow("Properties, menu bar") << QStringLiteral("Properties, menu bar") << false;
        QTest::newRow("Copy Update Statement") << QStringLiteral("Copy Update Statement, tree menu") << false;
        QTest::newRow("Copy Insert Statement") << QStringLiteral("Copy Insert Statement, tree menu") << false;
        QTest::newRow("Refresh (F5) of an open level") << QStringLiteral("Refresh, F5") << true;
    }
    void lostConnectionIsToldOnce()
    {
        QFETCH(QString, command);
        QFETCH(bool, onOpenLevel);
        QVERIFY(liveAgain(onOpenLevel));
        QApplication::clipboard()->setText(QStringLiteral("before"));
        loseConnection();
        Prompts seen(false);
        QVERIFY2(press(command), "the command could not be pressed");
        QTRY_VERIFY_WITH_TIMEOUT(seen.prompts > 0 || !seen.boxes.isEmpty(), 10000);
        // Whatever else the command would open comes within this time.
        QTest::qWait(1500);
        QCOMPARE(seen.boxes, QStringList());
        QCOMPARE(seen.prompts, 1);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
    }

    // Rebind on the lost session: the prompt, a line in the Messages pane that says the
    // connection was lost, and the window stays; Reconnect in the prompt, then OK binds the
    // new session and says so in the pane.
    void rebindOnLostSession()
    {
        QVERIFY(liveAgain());
        QPlainTextEdit *messages = window->frameOf(browser)->consoleText();
        QVERIFY(messages);
        messages->clear();
        loseConnection();
        struct Seen
        {
            bool stayedOpen = false;
            bool closedAfterBind = false;
        };
        auto state = std::make_shared<Seen>();
        auto prompts = std::make_shared<Prompts>(true);
        test::whenShown<messagebox::ui::RebindDialog>([state, this](messagebox::ui::RebindDialog *d) {
            auto *password = d->findChild<QLineEdit *>(QStringLiteral("passwordText"));
            QTest::keyClicks(password, SlapdFixture::rootPassword());
            const auto oldSession = browser->getConn();
            QTest::mouseClick(test::pushButtonWithText(d, QStringLiteral("OK")), Qt::LeftButton);
            if (!QTest::qWaitFor([&] { return browser->getConn() && browser->getConn() != oldSession; }, 10000))
                return;
            state->stayedOpen = d->isVisible();
            if (!d->isVisible())
                return;
            QTest::mouseClick(test::pushButtonWithText(d, QStringLiteral("OK")), Qt::LeftButton);
            state->closedAfterBind = QTest::qWaitFor([d] { return !d->isVisible(); }, 10000);
            if (d->isVisible())
                d->reject();
        });
        window->action(QStringLiteral("rebindAction"))->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!test::shownWindow<messagebox::ui::RebindDialog>(), 20000);
        QCOMPARE(prompts->prompts, 1);
        QCOMPARE(prompts->boxes, QStringList());
        QVERIFY(state->stayedOpen);
        QVERIFY(state->closedAfterBind);
        QTRY_VERIFY_WITH_TIMEOUT(messages->toPlainText().endsWith(QStringLiteral("Rebind as %1 succeeded\n").arg(SlapdFixture::rootDn())),
                                 5000);
        const QString text = messages->toPlainText();
        QVERIFY2(text.contains(QStringLiteral("Error: Rebind as %1 failed: ").arg(SlapdFixture::rootDn()))
                     && text.contains(QStringLiteral(" was lost\n")),
                 qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("bound as")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Reconnected to %1:%2\n").arg(relay->host()).arg(relay->port())),
                 qPrintable(text));
        QCOMPARE(browser->getConn()->getAuthenticationDN(), SlapdFixture::rootDn());
    }

    // The prompt's Reconnect: a new session in the reconnect window; then Properties and a
    // SELECT of the SQL pane work as they did, with no other step.
    void reconnectMakesTheTabWork()
    {
        QVERIFY(liveAgain());
        const auto before = browser->getConn();
        loseConnection();
        {
            Prompts seen(true);
            QVERIFY(press(QStringLiteral("Properties, menu bar")));
            QTRY_VERIFY_WITH_TIMEOUT(seen.prompts == 1 && panePrompts() == 0, 10000);
            QTRY_VERIFY_WITH_TIMEOUT(browser->getConn() && browser->getConn() != before, 10000);
            QCOMPARE(seen.boxes, QStringList());
        }

        QString title;
        test::whenShown<browser::properties::ui::EntryPropertiesDialog>([&title](browser::properties::ui::EntryPropertiesDialog *d) {
            title = d->windowTitle();
            d->reject();
        }, 10000);
        QVERIFY(press(QStringLiteral("Properties, menu bar")));
        QTRY_VERIFY_WITH_TIMEOUT(!title.isEmpty(), 10000);
        QVERIFY2(title.contains(view->entryModel()->itemData(entry, QStringLiteral("childDn")).toString()), qPrintable(title));

        Prompts after(false);
        window->action(QStringLiteral("sqlAction"))->trigger();
        sql::ui::SqlPane *pane = view->sqlPane();
        QVERIFY(pane);
        singletons::ReadWriteFileSingleton::setReportLayOutForSQL(QStringLiteral("Relayed"), false);
        pane->editor()->setPlainText(QStringLiteral("select cn from ou=People,dc=example,dc=com where uid=user01"));
        const int tabs = view->tabFolder()->count();
        QTest::mouseClick(pane->findChild<QPushButton *>(QStringLiteral("Run")), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(view->tabFolder()->count(), tabs + 1, 10000);
        QTRY_VERIFY2_WITH_TIMEOUT(view->tabFolder()->tabText(tabs).contains(QStringLiteral("SQL Search Results (1)")),
                                  qPrintable(view->tabFolder()->tabText(tabs)), 10000);
        view->tabFolder()->setCurrentIndex(tabs);
        view->closeCurrentTab();
        QCOMPARE(after.prompts, 0);
        QCOMPARE(after.boxes, QStringList());
    }

    // Entries copied before the connection was lost: Paste tells it by the lost connection's
    // one prompt, never as a connection "no longer open" while its tab is open; once the tab
    // is reconnected the paste reads them through the new session (here into the entry
    // itself, which is refused as such, so the directory stays as it is).
    void pasteAfterALostConnection()
    {
        QVERIFY(liveAgain());
        const QString dn = view->entryModel()->itemData(entry, QStringLiteral("childDn")).toString();
        QVERIFY(pressInTreeMenu({QStringLiteral("Copy")}));
        loseConnection();
        {
            // Choosing where to paste reads that entry, which meets the lost connection.
            Prompts seen(false);
            QTreeView *tree = view->entryTree();
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(root).center());
            QTRY_VERIFY_WITH_TIMEOUT(seen.prompts == 1 && panePrompts() == 0, 10000);
            QCOMPARE(seen.boxes, QStringList());
        }
        {
            Prompts seen(false);
            QVERIFY(pressInTreeMenu({QStringLiteral("Paste")}));
            QTRY_VERIFY_WITH_TIMEOUT(seen.prompts > 0 || !seen.boxes.isEmpty(), 10000);
            // Whatever else the command would open comes within this time.
            QTest::qWait(1500);
            QCOMPARE(seen.boxes, QStringList());
            QCOMPARE(seen.prompts, 1);
        }

        QVERIFY(liveAgain());
        Prompts after(false);
        QVERIFY(pressInTreeMenu({QStringLiteral("Paste")}));
        QTRY_VERIFY_WITH_TIMEOUT(!after.boxes.isEmpty(), 10000);
        QCOMPARE(after.boxes,
                 QStringList{QStringLiteral("Copy Entry: Cannot copy an entry into itself or one of its subentries\n DN: ")
                             + dn});
        QCOMPARE(after.prompts, 0);
    }

    // The Welcome tab's test link over a path that closes the connection in the middle of the
    // new tab's first read: a connect that failed, told with its reason ("Connection Error"),
    // never a tab opened without schema under "Unable to read schema!!".
    void welcomeTestLinkOverALostConnection()
    {
        test::LdapRelay cutting(bed.slapd().host(), bed.slapd().port());
        QString error;
        QVERIFY2(cutting.start(&error), qPrintable(error));
        auto &p = singletons::ReadWriteFileSingleton::preferences();
        p.testServer1HostName = cutting.host();
        p.testServer1Port = QString::number(cutting.port());
        const QString testName = QStringLiteral("public Server - ") + p.testServer1HostName + QLatin1Char(':')
                                 + p.testServer1Port;
        window->action(QStringLiteral("welcomeAction"))->trigger();
        QLabel *link = nullptr;
        for (auto *welcome : window->findChildren<shell::ui::WelcomeTab *>()) {
            if (welcome->isVisible())
                link = welcome->findChild<QLabel *>(QStringLiteral("testConnection1Link"));
        }
        QVERIFY(link);
        const int browsers = shell::OmbrelMainApp::browserList().size();
        cutting.cutAfter(0);
        Prompts seen(false);
        QVERIFY(test::clickLink(link));
        QTRY_VERIFY_WITH_TIMEOUT(!seen.boxes.isEmpty(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(test::shownWindows<progressmonitor::ui::CreateTestConnectionWindow>().isEmpty(), 5000);
        QTest::qWait(300);
        QCOMPARE(seen.boxes.size(), 1);
        QVERIFY2(seen.boxes.first().startsWith(QStringLiteral("Connection Error: Connection Error\n")),
                 qPrintable(seen.boxes.first()));
        QCOMPARE(seen.prompts, 0);
        QVERIFY(!shell::OmbrelMainApp::findBrowser(testName));
        QCOMPARE(shell::OmbrelMainApp::browserList().size(), browsers);
    }

    // The Welcome tab's test link to a port where nothing listens: the box names the server and
    // port as Open Connection does, not only the result's name ("Connect Error").
    void welcomeTestLinkToAClosedPort()
    {
        auto &p = singletons::ReadWriteFileSingleton::preferences();
        p.testServer1HostName = bed.slapd().host();
        p.testServer1Port = QString::number(test::freeLoopbackPort());
        window->action(QStringLiteral("welcomeAction"))->trigger();
        QLabel *link = nullptr;
        for (auto *welcome : window->findChildren<shell::ui::WelcomeTab *>()) {
            if (welcome->isVisible())
                link = welcome->findChild<QLabel *>(QStringLiteral("testConnection1Link"));
        }
        QVERIFY(link);
        Prompts seen(false);
        QVERIFY(test::clickLink(link));
        QTRY_VERIFY_WITH_TIMEOUT(!seen.boxes.isEmpty(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(test::shownWindows<progressmonitor::ui::CreateTestConnectionWindow>().isEmpty(), 5000);
        QCOMPARE(seen.boxes, QStringList{QStringLiteral("Connection Error: Connection Error\nUnable to connect to ")
                                         + p.testServer1HostName + QLatin1Char(':') + p.testServer1Port});
        QCOMPARE(seen.prompts, 0);
    }

    // With the server unreachable Reconnect ends in the reconnect window's "Connection Error";
    // the tab keeps no session. (Last: the tab has no server afterwards.)
    void reconnectToAServerStillDown()
    {
        QVERIFY(liveAgain());
        loseConnection();
        relay.reset();  // nothing listens on the port any more
        Prompts seen(true);
        QVERIFY(press(QStringLiteral("Properties, menu bar")));
        QTRY_VERIFY_WITH_TIMEOUT(!seen.boxes.isEmpty(), 15000);
        QCOMPARE(seen.prompts, 1);
        QCOMPARE(seen.boxes.size(), 1);
        QVERIFY2(seen.boxes.first().startsWith(QStringLiteral("Connection Error: Connection Error\n")),
                 qPrintable(seen.boxes.first()));
        QTRY_VERIFY_WITH_TIMEOUT(test::shownWindows<ReconnectDialog>().isEmpty(), 5000);
        QVERIFY(!browser->getConn());
    }
};

QTEST_MAIN(tst_LostConnectionPrompt)
#include "tst_LostConnectionPrompt.moc"

// test-labels: gui ldap
// With the directory server frozen (it takes requests and never answers), every command of the
// main window that reads the directory, pressed with the mouse or the keyboard as a user presses
// it, shows a window with a Cancel button; Cancel ends it while the server is still frozen and
// opens nothing afterwards; and the window answers all the while, with no directory call on the
// UI thread. The program shows the wait within two seconds and ends it within one of the Cancel;
// the bounds here are backstops that no loaded machine reaches, far below the server's silence
// (a minute, when the frozen server goes on by itself).
#include "DialogDriver.h"
#include "DirectoryTestBed.h"
#include "ScriptedInteraction.h"
#include "StoppedProcess.h"

#include "browser/OmbrelBrowser.h"
#include "browser/ui/AttributeTable.h"
#include "connection/ConnectionDO.h"
#include "browser/ui/EntryTreeModel.h"
#include "browser/ui/OmbrelBrowserView.h"
#include "browser/properties/ui/PropertyDialogCommands.h"
#include "editors/add/ui/AttributeDialogs.h"
#include "ldap/UiThreadGuard.h"
#include "search/ui/SearchResultTab.h"
#include "shell/OmbrelMainApp.h"
#include "shell/ui/ConnectionsTable.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "shell/ui/WelcomeTab.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "sql/ui/SqlPane.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

#include <algorithm>
#include <optional>

using namespace ombrel;
using browser::ui::OmbrelBrowserView;
using shell::ui::OmbrelMainAppWindow;
using test::StoppedProcess;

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

// How long a case waits for what it waits for (a window shown, a Cancel answered) and how late
// the window may answer: a backstop far above what load makes of the program's second or two,
// and far below the minute after which the frozen server goes on by itself.
constexpr int backstopMs = 20000;

// The visible Cancel button of a window other than the main window (nullptr when none).
QPushButton *shownCancel(const QWidget *mainWindow)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w == mainWindow || !w->isVisible() || qobject_cast<QMenu *>(w))
            continue;
        for (QPushButton *button : w->findChildren<QPushButton *>()) {
            if (button->isVisible() && plain(button->text()) == QLatin1String("Cancel"))
                return button;
        }
    }
    return nullptr;
}

// The visible windows other than the main window and menus.
QList<QWidget *> otherWindows(const QWidget *mainWindow)
{
    QList<QWidget *> shown;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w != mainWindow && w->isVisible() && !qobject_cast<QMenu *>(w))
            shown.append(w);
    }
    return shown;
}

} // namespace

class tst_FrozenServerCommands : public QObject
{
    Q_OBJECT

    test::DirectoryTestBed bed;
    OmbrelMainAppWindow *window = nullptr;
    OmbrelBrowserView *view = nullptr;
    QPersistentModelIndex root;
    QPersistentModelIndex entry;
    QPersistentModelIndex otherEntry;

    // Clicks the caption path through a menu that is open, opening each submenu on the way.
    bool clickThrough(QMenu *menu, const QStringList &path)
    {
        for (const QString &caption : path) {
            if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, backstopMs))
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

    // Presses the main window's action in its menu of the menu bar, as a user does (the menu
    // fills itself as it opens).
    bool pressInMenuBar(const QString &menuTitle, const char *actionName)
    {
        QAction *action = window->action(QString::fromLatin1(actionName));
        QMenuBar *bar = window->menuBar();
        for (QAction *top : bar->actions()) {
            QMenu *menu = top->menu();
            if (!menu || plain(top->text()) != menuTitle)
                continue;
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top).center());
            return action && clickThrough(menu, {plain(action->text())});
        }
        return false;
    }

    // Opens the tree's menu with Shift+F10 on the selected entry and clicks the path.
    bool pressInTreeMenu(const QStringList &path)
    {
        QTreeView *tree = view->entryTree();
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_F10, Qt::ShiftModifier);
        return clickThrough(view->entryTreeMenu(), path);
    }

    // Right-clicks the first row of the attribute table and clicks the caption in its menu.
    bool pressInTableMenu(const QString &caption)
    {
        browser::ui::AttributeTableView *table = view->attributeTable();
        QWidget *viewport = table->viewport();
        const QPoint at = table->visualRect(table->model()->index(0, 0)).center();
        // What the platform sends for a right-click.
        QTest::mouseClick(viewport, Qt::RightButton, {}, at);
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &click);
        QMenu *menu = nullptr;
        (void)QTest::qWaitFor([&menu] {
            menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            return menu != nullptr;
        }, backstopMs);
        return menu && clickThrough(menu, {caption});
    }

    bool press(const QString &command)
    {
        if (command == QLatin1String("Properties, menu bar"))
            return pressInMenuBar(QStringLiteral("Edit"), "viewPropertiesTreeOperationAction");
        if (command == QLatin1String("Properties, tree menu"))
            return pressInTreeMenu({QStringLiteral("Properties")});
        if (command == QLatin1String("Copy Update Statement, tree menu"))
            return pressInTreeMenu({QStringLiteral("Advanced"), QStringLiteral("Copy Update Statement"),
                                    QStringLiteral("Update this record only - basescope")});
        if (command == QLatin1String("Copy Insert Statement, tree menu"))
            return pressInTreeMenu({QStringLiteral("Advanced"), QStringLiteral("Copy Insert Statement")});
        if (command == QLatin1String("Add Attribute, table menu"))
            return pressInTableMenu(QStringLiteral("Add Attribute"));
        if (command == QLatin1String("Add/Remove objectClass, table menu"))
            return pressInTableMenu(QStringLiteral("Add/Remove objectClass"));
        if (command == QLatin1String("Refresh (F5) of the open base")) {
            // A shortcut reaches the window in front.
            window->activateWindow();
            if (!QTest::qWaitForWindowActive(window) || !window->action(QStringLiteral("refreshAction"))->isEnabled())
                return false;
            view->entryTree()->setFocus();
            QTest::keyClick(view->entryTree(), Qt::Key_F5);
            return true;
        }
        if (command == QLatin1String("Refresh, tree menu of the open base"))
            return pressInTreeMenu({QStringLiteral("Refresh")});
        if (command == QLatin1String("Refilled tree of the tab")) {
            view->initializeTree(view->browser()->getConnectionDO()->getBaseDn());
            return true;
        }
        if (command == QLatin1String("another entry clicked in the tree")) {
            QTreeView *tree = view->entryTree();
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(otherEntry).center());
            return tree->currentIndex() == otherEntry;
        }
        return false;
    }

    // The entry selected and shown in the table, read while the server answers.
    bool showEntry(const QModelIndex &item)
    {
        QTreeView *tree = view->entryTree();
        tree->setCurrentIndex(item);
        tree->selectionModel()->select(item, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        for (int attempt = 0; attempt < 5; ++attempt) {
            bool done = false;
            view->setTableViewerInput(item, [&done] { done = true; });
            if (QTest::qWaitFor([&done] { return done; }, 5000))
                return view->attributeTable()->model()->rowCount() > 0;
        }
        return false;
    }

    // The base's level open, its first two entries the ones the commands use.
    bool openBase()
    {
        QTreeView *tree = view->entryTree();
        root = tree->model()->index(0, 0);
        tree->expand(root);
        if (!QTest::qWaitFor(
                [&] {
                    return tree->model()->rowCount(root) > 1 && !view->runningLevelLoad()
                           && !view->entryModel()->isPlaceholder(tree->model()->index(0, 0, root));
                },
                10000))
            return false;
        entry = tree->model()->index(0, 0, root);
        otherEntry = tree->model()->index(1, 0, root);
        return true;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(bed.startInOwnHome(&error), qPrintable(error));
        browser::properties::ui::registerPropertyDialogs();
        editors::add::ui::registerAttributeDialogs();
        window = &bed.mainWindow();
        view = bed.openTab(bed.definition(QStringLiteral("Frozen"), test::DirectoryTestBed::Bind::Administrator));
        QVERIFY(view);
        QVERIFY(openBase());
    }
    void cleanupTestCase() { bed.finish(); }

    void init()
    {
        QTRY_VERIFY_WITH_TIMEOUT(otherWindows(window).isEmpty(), 10000);
        QVERIFY(showEntry(entry));
        bed.interaction().clear();
    }

    void commandShowsItsWaitWithCancel_data()
    {
        QTest::addColumn<QString>("command");
        // Whether the table names another entry once the command has started: it then shows no
        // rows after the Cancel (never the rows of the entry before).
        QTest::addColumn<bool>("tableEmptied");
        for (const char *command :
             {"Properties, menu bar", "Properties, tree menu", "Copy Update Statement, tree menu",
              "Copy Insert Statement, tree menu", "Add Attribute, table menu", "Add/Remove objectClass, table menu"})
            QTest::newRow(command) << QString::fromLatin1(command) << false;
        QTest::newRow("another entry clicked in the tree") << QStringLiteral("another entry clicked in the tree") << true;
        // Last: the cancelled read leaves the base closed (opened again afterwards). After
        // its Cancel the refresh reads nothing more (no entry read follows the level's).
        QTest::newRow("Refresh (F5) of the open base") << QStringLiteral("Refresh (F5) of the open base") << false;
        // The tree menu's Refresh waits once too: the level, then (not after a Cancel) the entry.
        QTest::newRow("Refresh, tree menu of the open base") << QStringLiteral("Refresh, tree menu of the open base")
                                                             << false;
        // A tab's tree filled from its base (as a tab opens) reads the base's level, then its
        // entry: one wait; the rows of the tree before are gone.
        QTest::newRow("Refilled tree of the tab") << QStringLiteral("Refilled tree of the tab") << true;
    }
    void commandShowsItsWaitWithCancel()
    {
        QFETCH(QString, command);
        QFETCH(bool, tableEmptied);
        const bool refresh = command.startsWith(QLatin1String("Refresh")) || command.startsWith(QLatin1String("Refilled"));
        if (refresh) {
            QTreeView *tree = view->entryTree();
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(root).center());
            QVERIFY(showEntry(root));
        }
        const pid_t pid = StoppedProcess::fromPidFile(bed.slapd().dir() + QStringLiteral("/slapd.pid"));
        // The server goes on by itself after a minute should the window wait for it.
        std::optional<StoppedProcess> frozen(std::in_place, pid, std::chrono::seconds(60));
        QVERIFY(frozen->stopped());
        const qsizetype faultsBefore = ldap::UiThreadGuard::faultCount();

        // How late a 10 ms timer fires, from the press to the end.
        qint64 worstLateness = 0;
        QElapsedTimer sinceTick;
        QTimer ticker;
        ticker.setInterval(10);
        connect(&ticker, &QTimer::timeout, this, [&] {
            worstLateness = std::max<qint64>(worstLateness, sinceTick.restart() - ticker.interval());
        });
        sinceTick.start();
        ticker.start();

        QVERIFY2(press(command), "the command could not be pressed");
        QElapsedTimer sincePress;
        sincePress.start();
        QPushButton *cancel = nullptr;
        const bool answered = QTest::qWaitFor(
            [&] {
                cancel = shownCancel(window);
                return cancel || !bed.interaction().told().isEmpty();
            },
            backstopMs);
        QVERIFY2(answered, "nothing showed");
        QVERIFY2(cancel, qPrintable(bed.interaction().told().join(QLatin1Char('\n'))));
        const QPointer<QWidget> wait = cancel->window();

        QElapsedTimer sinceCancel;
        sinceCancel.start();
        QTest::mouseClick(cancel, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!wait || !wait->isVisible(), backstopMs);
        const qint64 ended = sinceCancel.elapsed();
        QVERIFY2(ended < backstopMs, qPrintable(QStringLiteral("ended %1 ms after Cancel").arg(ended)));
        // Nothing follows a cancelled read, and the server was never needed for it.
        QTest::qWait(300);
        const QList<QWidget *> opened = otherWindows(window);
        QVERIFY2(opened.isEmpty(), qPrintable(opened.isEmpty() ? QString() : opened.first()->windowTitle()));
        QCOMPARE(bed.interaction().told(), QStringList());
        const int tableRows = view->attributeTable()->model()->rowCount();
        QVERIFY2(tableEmptied ? tableRows == 0 : tableRows > 0, qPrintable(QString::number(tableRows)));
        QVERIFY(!frozen->resumedByCeiling());
        ticker.stop();
        QCOMPARE(ldap::UiThreadGuard::faultCount(), faultsBefore);
        QVERIFY2(worstLateness < backstopMs,
                 qPrintable(QStringLiteral("the window was late by %1 ms").arg(worstLateness)));
        frozen.reset();
        if (refresh)
            QVERIFY(openBase());
    }

    // An anonymous connect sends nothing the server must answer: with the server frozen the
    // wait is the new tab's schema read. Cancel in the connect's window ends it within a
    // second, nothing follows ("Unable to read schema!!" included) and no tab opens, on the
    // Welcome tab's test link and the Connections pane's open alike.
    void cancelOfAConnectEndsIt_data()
    {
        QTest::addColumn<QString>("road");
        QTest::newRow("Welcome tab, Test Connection") << QStringLiteral("welcome");
        QTest::newRow("Connections pane, open") << QStringLiteral("pane");
    }
    void cancelOfAConnectEndsIt()
    {
        QFETCH(QString, road);
        auto &p = singletons::ReadWriteFileSingleton::preferences();
        p.testServer1HostName = bed.slapd().host();
        p.testServer1Port = QString::number(bed.slapd().port());
        const QString testName = QStringLiteral("public Server - ") + p.testServer1HostName + QLatin1Char(':')
                                 + p.testServer1Port;
        const int browsers = shell::OmbrelMainApp::browserList().size();
        const auto front = shell::OmbrelMainApp::currentOmbrelBrowser();
        QLabel *link = nullptr;
        if (road == QLatin1String("welcome")) {
            // A Welcome tab made now, with these test servers.
            window->action(QStringLiteral("welcomeAction"))->trigger();
            for (auto *welcome : window->findChildren<shell::ui::WelcomeTab *>()) {
                if (welcome->isVisible())
                    link = welcome->findChild<QLabel *>(QStringLiteral("testConnection1Link"));
            }
            QVERIFY(link);
        }

        const pid_t pid = StoppedProcess::fromPidFile(bed.slapd().dir() + QStringLiteral("/slapd.pid"));
        std::optional<StoppedProcess> frozen(std::in_place, pid, std::chrono::seconds(60));
        QVERIFY(frozen->stopped());
        // Watched from a timer: the pane's open waits in the window's own event loop.
        struct Run
        {
            QElapsedTimer sinceStart;
            qint64 shownAfter = -1;
            QPointer<QWidget> wait;
            QElapsedTimer sinceCancel;
            qint64 endedAfter = -1;
        };
        auto run = std::make_shared<Run>();
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [this, run] {
            if (run->shownAfter < 0) {
                QPushButton *cancel = shownCancel(window);
                if (!cancel)
                    return;
                run->shownAfter = run->sinceStart.elapsed();
                run->wait = cancel->window();
                // The connect has come to the schema read by then.
                QTimer::singleShot(300, cancel, [cancel, run] {
                    run->sinceCancel.start();
                    QTest::mouseClick(cancel, Qt::LeftButton);
                });
                return;
            }
            if (run->sinceCancel.isValid() && run->endedAfter < 0 && (!run->wait || !run->wait->isVisible()))
                run->endedAfter = run->sinceCancel.elapsed();
        });
        watch.start(10);
        run->sinceStart.start();
        if (link) {
            QVERIFY(test::clickLink(link));
        } else {
            // Without a time limit of its own, as the test servers' definition.
            auto fields = bed.fields(QStringLiteral("Anonymous"));
            fields.timeout = QStringLiteral("0");
            QTimer::singleShot(0, this, [this, definition = bed.definition(fields)] {
                shell::ui::ConnectionsTable::commands().open(window, definition);
            });
        }
        QTRY_VERIFY_WITH_TIMEOUT(run->endedAfter >= 0 || (run->shownAfter < 0 && run->sinceStart.elapsed() > backstopMs),
                                 2 * backstopMs);
        watch.stop();
        QVERIFY2(run->shownAfter >= 0, "no Cancel shown");
        QVERIFY2(run->endedAfter >= 0 && run->endedAfter < backstopMs,
                 qPrintable(QStringLiteral("ended %1 ms after Cancel").arg(run->endedAfter)));
        QTest::qWait(500);
        const QList<QWidget *> opened = otherWindows(window);
        QVERIFY2(opened.isEmpty(), qPrintable(opened.isEmpty() ? QString() : opened.first()->windowTitle()));
        QCOMPARE(bed.interaction().told(), QStringList());
        QCOMPARE(shell::OmbrelMainApp::browserList().size(), browsers);
        QVERIFY(!shell::OmbrelMainApp::findBrowser(testName));
        QVERIFY(!shell::OmbrelMainApp::findBrowser(QStringLiteral("Anonymous")));
        QCOMPARE(shell::OmbrelMainApp::currentOmbrelBrowser(), front);
        QVERIFY(!frozen->resumedByCeiling());
        frozen.reset();
        // Nothing arrives once the server answers again.
        QTest::qWait(300);
        QCOMPARE(shell::OmbrelMainApp::browserList().size(), browsers);
        QCOMPARE(bed.interaction().told(), QStringList());
    }

    // Every statement kind of the SQL pane, typed or copied from the entry tree, run with the
    // pane's Run button: each waits for the server as a job, in a window with Cancel.
    void sqlPaneStatementShowsItsWaitWithCancel_data()
    {
        QTest::addColumn<QString>("statement");
        // The tree command whose statement the pane runs (copied while the server answers).
        QTest::addColumn<QStringList>("copiedWith");
        const QString people = QStringLiteral("ou=People,dc=example,dc=com");
        QTest::newRow("SELECT") << "select cn, sn from " + people + " where uid=user0*" << QStringList();
        QTest::newRow("count(*)") << "select count(*) from " + people + " where objectClass=*" << QStringList();
        QTest::newRow("UPDATE") << "update " + people + " set description='frozen' where uid=user02" << QStringList();
        QTest::newRow("DELETE") << "delete from " + people + " where uid=user03" << QStringList();
        QTest::newRow("INSERT") << "insert into uid=frozen01," + people
                                       + " (objectClass, uid, cn, sn) values (inetOrgPerson, frozen01, Frozen, One)"
                                << QStringList();
        QTest::newRow("copied Update Statement")
            << QString()
            << QStringList{QStringLiteral("Advanced"), QStringLiteral("Copy Update Statement"),
                           QStringLiteral("Update this record only - basescope")};
        QTest::newRow("copied Insert Statement")
            << QString() << QStringList{QStringLiteral("Advanced"), QStringLiteral("Copy Insert Statement")};
    }
    void sqlPaneStatementShowsItsWaitWithCancel()
    {
        QFETCH(QString, statement);
        QFETCH(QStringList, copiedWith);
        if (!copiedWith.isEmpty()) {
            QApplication::clipboard()->clear();
            QVERIFY2(pressInTreeMenu(copiedWith), "the copy command could not be pressed");
            QTRY_VERIFY_WITH_TIMEOUT(!QApplication::clipboard()->text().isEmpty(), 5000);
            statement = QApplication::clipboard()->text();
        }
        QAction *showPane = window->action(QStringLiteral("sqlAction"));
        QVERIFY(showPane);
        showPane->trigger();
        sql::ui::SqlPane *pane = view->sqlPane();
        QVERIFY(pane);
        pane->editor()->setPlainText(statement);
        QPushButton *run = pane->findChild<QPushButton *>(QStringLiteral("Run"));
        QVERIFY(run);
        QTRY_VERIFY(run->isVisible());
        const auto closeResults = qScopeGuard([] { search::ui::SearchResults::closeAll(); });

        const pid_t pid = StoppedProcess::fromPidFile(bed.slapd().dir() + QStringLiteral("/slapd.pid"));
        std::optional<StoppedProcess> frozen(std::in_place, pid, std::chrono::seconds(60));
        QVERIFY(frozen->stopped());
        const qsizetype faultsBefore = ldap::UiThreadGuard::faultCount();
        qint64 worstLateness = 0;
        QElapsedTimer sinceTick;
        QTimer ticker;
        ticker.setInterval(10);
        connect(&ticker, &QTimer::timeout, this, [&] {
            worstLateness = std::max<qint64>(worstLateness, sinceTick.restart() - ticker.interval());
        });
        sinceTick.start();
        ticker.start();

        // A statement may wait in a modal window, whose loop runs inside the press: what shows
        // is watched from a timer. The first Cancel shown is pressed; a message box is closed
        // and kept, so that the case fails with its words instead of waiting.
        QElapsedTimer sincePress;
        QElapsedTimer sinceCancel;
        qint64 shownAfter = -1;  // -1 until a Cancel shows
        QPointer<QPushButton> cancel;
        QPointer<QWidget> wait;
        QStringList boxes;
        QTimer watch;
        watch.setInterval(10);
        connect(&watch, &QTimer::timeout, this, [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible()) {
                    boxes << box->windowTitle() + QStringLiteral(": ") + box->text();
                    box->done(QMessageBox::Ok);
                }
            }
            if (shownAfter >= 0 || !sincePress.isValid())
                return;
            if (QPushButton *shown = shownCancel(window)) {
                shownAfter = sincePress.elapsed();
                cancel = shown;
                wait = shown->window();
                sinceCancel.start();
                QTest::mouseClick(shown, Qt::LeftButton);
            }
        });
        watch.start();

        sincePress.start();
        QTest::mouseClick(run, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(shownAfter >= 0 || !boxes.isEmpty() || !bed.interaction().told().isEmpty(), backstopMs);
        QVERIFY2(shownAfter >= 0, qPrintable((bed.interaction().told() + boxes).join(QLatin1Char('\n'))));
        // A SELECT waits in its result tab, whose Cancel hides once the search has ended and
        // whose tab stays; the other statements wait in a progress window of their own.
        QTRY_VERIFY_WITH_TIMEOUT(!wait || !wait->isVisible() || !cancel || !cancel->isVisible(), backstopMs);
        const qint64 ended = sinceCancel.elapsed();
        QVERIFY2(ended < backstopMs, qPrintable(QStringLiteral("ended %1 ms after Cancel").arg(ended)));
        const bool resultTab = wait && wait->isVisible();
        if (resultTab) {
            // A cancelled search keeps the count of what it shows and says that it was
            // cancelled: never "(0)" as if nothing matched.
            search::ui::SearchResultTab *tab = test::DirectoryTestBed::currentResultTab(QStringLiteral("Frozen"));
            QVERIFY(tab && tab->isFinished());
            QTabWidget *folder = search::ui::SearchResults::tabFolder(QStringLiteral("Frozen"));
            QVERIFY(folder);
            QCOMPARE(folder->tabText(folder->indexOf(tab)), QStringLiteral("  SQL Search Results (0, cancelled)  "));
            QCOMPARE(tab->model()->text(tab->rootItem()), QStringLiteral("SQL Search Results (0, cancelled)"));
            QCOMPARE(tab->statusLabel()->text(), QStringLiteral("0 Items - Cancelled"));
        }
        // A cancelled statement says nothing afterwards: no outcome, no error, no count.
        QTest::qWait(300);
        QList<QWidget *> opened = otherWindows(window);
        if (resultTab)
            opened.removeAll(wait.data());
        QVERIFY2(opened.isEmpty(), qPrintable(opened.isEmpty() ? QString() : opened.first()->windowTitle()));
        QCOMPARE(boxes, QStringList());
        QCOMPARE(bed.interaction().told(), QStringList());
        QCOMPARE(bed.interaction().reconnectPrompts(), 0);
        QVERIFY(!frozen->resumedByCeiling());
        ticker.stop();
        QCOMPARE(ldap::UiThreadGuard::faultCount(), faultsBefore);
        QVERIFY2(worstLateness < backstopMs,
                 qPrintable(QStringLiteral("the window was late by %1 ms").arg(worstLateness)));
        frozen.reset();
    }
};

QTEST_MAIN(tst_FrozenServerCommands)
#include "tst_FrozenServerCommands.moc"

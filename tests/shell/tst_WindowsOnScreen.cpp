// test-labels: gui ldap
// Windows on a 1024 x 768 screen: each opens with its frame inside the screen's available area,
// also when the window it is centred on is smaller than itself, with the buttons of its window
// wholly on the screen, and none asks for a minimum size larger than 1024 x 700. The screen is
// a virtual X server with a window manager, so that windows have real frames (title bars);
// where either program is missing the windows are placed on the offscreen platform, which has
// no frames, and the framed check is skipped. The main window's checks run on both.
#include "DialogDriver.h"
#include "DirectoryTestBed.h"
#include "SettingsHome.h"
#include "VirtualDisplay.h"

#include "browser/properties/ui/EntryPropertiesDialog.h"
#include "browser/OmbrelBrowser.h"
#include "browser/ui/EntryTreeModel.h"
#include "browser/ui/OmbrelBrowserView.h"
#include "cert/ui/ProgramInteraction.h"
#include "connection/OmbrelConnection.h"
#include "connection/ui/ConnectionCommands.h"
#include "connection/ui/LdapConnectionWizard.h"
#include "editors/newentry/NewEntryRules.h"
#include "editors/newentry/ui/NewEntry.h"
#include "export/wizards/ui/ExportCommands.h"
#include "export/wizards/ui/ExportWizard.h"
#include "export/wizards/ui/ExportWizardPage1.h"
#include "export/ui/LdifToLdapDialog.h"
#include "groups/ui/UserGroupMemberShip.h"
#include "preferences/ui/MainPreferences.h"
#include "schedulerjobs/ui/ScheduleJobs.h"
#include "shell/ui/BrowserTabFrame.h"
#include "ldap/LDAPConnection.h"
#include "messagebox/ui/DialogBase.h"
#include "messagebox/ui/ErrorDialog.h"
#include "messagebox/ui/RebindDialog.h"
#include "shell/ui/HelpLinks.h"
#include "shell/ui/HelpViewer.h"
#include "shell/StaticVersion.h"
#include "shell/ui/OmbrelAdminReportsSplashWindow.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "sql/ui/SQLExportWizard.h"
#include "sql/ui/SqlPane.h"
#include "util/ui/ScreenFit.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

extern char **environ;

using namespace ombrel;

namespace {

const QSize largestMinimum(1024, 700);

// A virtual X server of 1024 x 768 with a window manager in it, stopped when it goes out of scope.
//
// The window manager runs in a process group of its own. The tests stop it for a while
// (SIGSTOP), and the kernel ends a stopped process's pause with SIGHUP (then SIGCONT) when its
// process group becomes orphaned: in this process's group that happens whenever the shell that
// started the test exits meanwhile, and the window manager quits on SIGHUP, leaving every later
// window unframed. Its own group stays tied to this process, which lives on; should this
// process end while the window manager is stopped, the same rule ends the window manager.
class FramedDisplay
{
public:
    FramedDisplay() = default;
    FramedDisplay(const FramedDisplay &) = delete;
    FramedDisplay &operator=(const FramedDisplay &) = delete;
    ~FramedDisplay()
    {
        pauseWindowManager(false);
        if (windowManagerEnded().isEmpty())
            stop(m_windowManager);
    }

    void pauseWindowManager(bool paused) const
    {
        if (m_windowManager > 0)
            kill(m_windowManager, paused ? SIGSTOP : SIGCONT);
    }

    // Starts both and sets DISPLAY; false when either program is missing or does not start.
    bool start()
    {
        m_openbox = QFile::encodeName(QStandardPaths::findExecutable(QStringLiteral("openbox")));
        if (m_openbox.isEmpty() || !m_dir.isValid() || !m_server.start())
            return false;
        return startWindowManager();
    }

    // Empty while the window manager runs; once it has ended, how (its exit status or signal)
    // and the last line it wrote to its error output.
    QString windowManagerEnded()
    {
        int status = 0;
        if (m_windowManager > 0 && waitpid(m_windowManager, &status, WNOHANG) == m_windowManager) {
            m_windowManager = -1;
            m_ending = WIFEXITED(status)     ? QStringLiteral("exited with status %1").arg(WEXITSTATUS(status))
                       : WIFSIGNALED(status) ? QStringLiteral("was killed by signal %1").arg(WTERMSIG(status))
                                             : QStringLiteral("ended");
            QFile log(m_dir.filePath(QStringLiteral("openbox.err")));
            if (log.open(QIODevice::ReadOnly)) {
                const QStringList lines = QString::fromLocal8Bit(log.readAll()).trimmed().split(QLatin1Char('\n'));
                if (!lines.last().isEmpty())
                    m_ending += QStringLiteral(" (") + lines.last() + QLatin1Char(')');
            }
        }
        return m_windowManager > 0 ? QString() : QStringLiteral("the window manager ") + m_ending;
    }

    // Starts the window manager again once it has ended.
    bool startWindowManager()
    {
        if (m_windowManager > 0)
            return true;
        const QByteArray log = QFile::encodeName(m_dir.filePath(QStringLiteral("openbox.err")));
        m_windowManager = spawn(m_openbox, {"--sm-disable"}, log.constData(), true);
        m_ending = QStringLiteral("did not start");
        return m_windowManager > 0;
    }

private:
    // Output goes to /dev/null, error output to `errors` where given; `ownGroup` puts the program
    // in a process group of its own.
    static pid_t spawn(const QByteArray &program, std::initializer_list<const char *> arguments,
                       const char *errors = nullptr, bool ownGroup = false)
    {
        std::vector<char *> argv{const_cast<char *>(program.constData())};
        for (const char *a : arguments)
            argv.push_back(const_cast<char *>(a));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, errors ? errors : "/dev/null", O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        if (ownGroup) {
            posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
            posix_spawnattr_setpgroup(&attributes, 0);
        }
        pid_t pid = -1;
        if (posix_spawn(&pid, program.constData(), &actions, &attributes, argv.data(), environ) != 0)
            pid = -1;
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }
    static void stop(pid_t pid)
    {
        if (pid <= 0)
            return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }

    QTemporaryDir m_dir;
    QByteArray m_openbox;
    QString m_ending;
    pid_t m_windowManager = -1;
    // Declared last: stopped after the window manager.
    test::VirtualDisplay m_server;
};

// Set by main() when the tests run under the X server with a window manager.
bool g_framed = false;
FramedDisplay *g_display = nullptr;

// The frame the window manager has put round the window, as it records it itself: the
// window's _NET_FRAME_EXTENTS (left, right, top, bottom), set when it frames the window, once
// the window is mapped (viewable); no margins before that. Qt's own frameGeometry() is no
// measure of it: the platform reads the property again only on the window's next
// ConfigureNotify, so a property set after the last one (openbox on a loaded machine) leaves
// Qt's frame without its title bar until the window happens to be configured again, which may
// be never. Offscreen windows have no frame.
QMargins frameMarginsOf(const QWidget *window)
{
    if (!g_framed)
        return {};
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !window->windowHandle())
        return {};
    xcb_connection_t *connection = x11->connection();
    const auto id = xcb_window_t(window->winId());
    static const xcb_atom_t extents = [connection] {
        const char name[] = "_NET_FRAME_EXTENTS";
        xcb_intern_atom_reply_t *reply =
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return atom;
    }();
    xcb_get_window_attributes_reply_t *attributes =
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, id), nullptr);
    const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    free(attributes);
    if (!viewable || extents == XCB_ATOM_NONE)
        return {};
    xcb_get_property_reply_t *property = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, id, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr);
    QMargins margins;
    if (property && property->type == XCB_ATOM_CARDINAL && property->format == 32
        && xcb_get_property_value_length(property) == 16) {
        const auto *value = static_cast<const quint32 *>(xcb_get_property_value(property));
        margins = QMargins(int(value[0]), int(value[2]), int(value[1]), int(value[3]));
    }
    free(property);
    return margins;
}

// The window with the window manager's frame round it (the window alone offscreen).
QRect frameOf(const QWidget *window)
{
    return window->geometry().marginsAdded(frameMarginsOf(window));
}

// How long a framing may take before a test gives up: a backstop far above what a loaded
// machine reaches, never the measure (each wait ends on the window manager's own record, or at
// once when the window manager has ended).
constexpr int frameBackstopMs = 20000;

// Waits until the window manager has framed the window: empty once it has, otherwise why not.
QString waitUntilFramed(const QWidget *window, int backstopMs = frameBackstopMs)
{
    QString ended;
    const bool framed = QTest::qWaitFor(
        [&] {
            ended = g_display->windowManagerEnded();
            return !ended.isEmpty() || frameMarginsOf(window).top() > 0;
        },
        backstopMs);
    if (!ended.isEmpty())
        return ended;
    return framed ? QString() : QStringLiteral("not framed within %1 ms").arg(backstopMs);
}

// The window manager frames a new window; one that has ended (the case it ended in failed on
// that) is started again first, so that each case starts with one that frames windows. A window
// shown before the window manager has started may stay unframed: a new one is shown each second.
QString windowManagerFramesWindows()
{
    if (const QString ended = g_display->windowManagerEnded(); !ended.isEmpty()) {
        qWarning("%s: started again", qPrintable(ended));
        if (!g_display->startWindowManager())
            return g_display->windowManagerEnded();
    }
    QElapsedTimer clock;
    clock.start();
    QString problem;
    do {
        QWidget probe;
        probe.setGeometry(100, 100, 200, 100);
        probe.show();
        problem = waitUntilFramed(&probe, 1000);
        if (const QString ended = g_display->windowManagerEnded(); !ended.isEmpty())
            return ended;
    } while (!problem.isEmpty() && clock.elapsed() < frameBackstopMs);
    return problem.isEmpty() ? problem : QStringLiteral("the window manager frames no window");
}

QString rectText(const QRect &r)
{
    return QStringLiteral("%1,%2 %3 x %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Empty when the window's frame lies centred over the reference window's frame (moved into
// the screen's available area at most), otherwise where both are. A window the window manager
// places by itself lands in the screen's top-left corner (or wherever room is left), never on
// the window it was asked from; a few pixels of leeway cover a frame's sides.
QString placedOver(const QWidget *window, const QWidget *reference)
{
    const QRect frame = frameOf(window);
    const QRect over = frameOf(reference);
    const QRect available = window->screen()->availableGeometry();
    QRect expected(QPoint(0, 0), frame.size());
    expected.moveCenter(over.center());
    expected.moveLeft(std::clamp(expected.left(), available.left(), std::max(available.left(), available.right() + 1 - expected.width())));
    expected.moveTop(std::clamp(expected.top(), available.top(), std::max(available.top(), available.bottom() + 1 - expected.height())));
    const QPoint off = frame.topLeft() - expected.topLeft();
    if (available.contains(frame) && qAbs(off.x()) <= 12 && qAbs(off.y()) <= 30)
        return QString();
    return QStringLiteral("frame %1, expected about %2 over %3")
        .arg(rectText(frame), rectText(expected), rectText(over));
}

// Reports a passing place of the window as the window system does while a window manager
// frames it: a synthetic ConfigureNotify with the client area at `at` (root coordinates).
void reportPassingPlace(QWidget *window, const QPoint &at)
{
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !window->windowHandle())
        return;
    xcb_connection_t *connection = x11->connection();
    xcb_configure_notify_event_t event{};
    event.response_type = XCB_CONFIGURE_NOTIFY;
    event.event = xcb_window_t(window->winId());
    event.window = event.event;
    event.x = qint16(at.x());
    event.y = qint16(at.y());
    event.width = quint16(window->width());
    event.height = quint16(window->height());
    xcb_send_event(connection, 0, event.window, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char *>(&event));
    xcb_flush(connection);
}

// The push buttons a user can see in the window, outside scrolled areas (the window's own rows
// of buttons), that do not lie wholly on the screen inside the window.
QStringList buttonsOutOfReach(QWidget *window, const QRect &available)
{
    QStringList out;
    const QRect client = window->geometry();
    for (QPushButton *button : window->findChildren<QPushButton *>()) {
        if (!button->isVisible() || button->window() != window)
            continue;
        bool scrolled = false;
        for (QWidget *w = button->parentWidget(); w && w != window; w = w->parentWidget())
            scrolled = scrolled || qobject_cast<QAbstractScrollArea *>(w);
        if (scrolled)
            continue;
        const QRect at(button->mapToGlobal(QPoint(0, 0)), button->size());
        if (!available.contains(at) || !client.contains(at))
            out << button->text() + QStringLiteral(" at ") + rectText(at);
    }
    return out;
}

// The widgets that are hidden (a tool bar's control in its extension menu) or cut: a part of
// them lies outside one of their parents (a scrolled area's view, the window).
QStringList notWhollyShown(const QList<QWidget *> &widgets)
{
    QStringList out;
    for (QWidget *w : widgets) {
        const QString name = w->objectName().isEmpty() && qobject_cast<QToolButton *>(w)
                                 ? qobject_cast<QToolButton *>(w)->text()
                                 : w->objectName();
        if (!w->isVisible()) {
            out << name + QStringLiteral(" hidden");
            continue;
        }
        QWidget *window = w->window();
        const QRect at(w->mapTo(window, QPoint(0, 0)), w->size());
        QRect shown = at;
        for (QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
            shown &= QRect(p->mapTo(window, QPoint(0, 0)), p->size());
        shown &= window->rect();
        if (shown != at)
            out << name + QStringLiteral(" at ") + rectText(at) + QStringLiteral(", shown ") + rectText(shown);
    }
    return out;
}

// Opens one window the way the program does; the window is shown and owned by the caller.
using Opener = std::function<QWidget *(QWidget *reference)>;

} // namespace

Q_DECLARE_METATYPE(Opener)

class tst_WindowsOnScreen : public QObject
{
    Q_OBJECT
    std::unique_ptr<test::SettingsHome> home;
    test::DirectoryTestBed bed;
    std::unique_ptr<shell::ui::OmbrelAdminReportsSplashWindow> programSplash;
    QPointer<shell::ui::OmbrelMainAppWindow> programWindow;
    std::shared_ptr<browser::OmbrelBrowser> programBrowser;

private Q_SLOTS:
    void initTestCase()
    {
        QScreen *screen = QGuiApplication::primaryScreen();
        QVERIFY(screen);
        QCOMPARE(screen->geometry().size(), QSize(1024, 768));
        if (g_framed) {
            const QString problem = windowManagerFramesWindows();
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
        }
        util::ui::installScreenFit(*qApp);
        home = std::make_unique<test::SettingsHome>();
        QVERIFY(home->isValid());
        QString error;
        QVERIFY2(bed.start(&error), qPrintable(error));
        singletons::ReadWriteFileSingleton::setValuesCreatedAfter2Release();
    }

    void cleanupTestCase()
    {
        programBrowser.reset();
        programSplash.reset();
        bed.finish();
    }

    void init()
    {
        if (g_framed) {
            const QString problem = windowManagerFramesWindows();
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
        }
    }

    // The main window with a connection tab open, then with its SQL pane in front: its
    // minimum size stays within 1024 x 700 and it fits the screen.
    void mainWindowWithTabAndSqlPane()
    {
        browser::ui::OmbrelBrowserView *view = bed.openTab(bed.definition(QStringLiteral("Screen")));
        QVERIFY(view);
        shell::ui::OmbrelMainAppWindow &window = bed.mainWindow();
        const auto check = [&window](const char *when) {
            const QSize minimum = window.minimumSizeHint().expandedTo(window.minimumSize());
            QVERIFY2(minimum.width() <= largestMinimum.width() && minimum.height() <= largestMinimum.height(),
                     qPrintable(QStringLiteral("%1: minimum size %2 x %3").arg(QLatin1String(when)).arg(minimum.width()).arg(minimum.height())));
        };
        check("tab");
        QAction *sql = window.action(QStringLiteral("sqlAction"));
        QVERIFY(sql);
        sql->trigger();
        QApplication::processEvents();
        check("SQL pane");
        window.resize(1024, 768);
        util::ui::fitIntoScreen(&window);
        QTRY_VERIFY(window.screen()->availableGeometry().contains(frameOf(&window)));
    }

    // At 1024 x 768 the main window's tool bars leave no control in a bar's extension menu
    // ("»"), and with the Messages pane open the SQL pane shows Run, Export and Show History
    // whole and its right column uncut.
    void mainWindowControlsFitTheScreen()
    {
        browser::ui::OmbrelBrowserView *view = bed.openTab(bed.definition(QStringLiteral("Fit")));
        QVERIFY(view);
        shell::ui::OmbrelMainAppWindow &window = bed.mainWindow();
        window.show();
        window.resize(1024, 768);
        util::ui::fitIntoScreen(&window);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY2_WITH_TIMEOUT(window.screen()->availableGeometry().contains(frameOf(&window)),
                                  qPrintable(rectText(frameOf(&window))), 5000);
        QList<QWidget *> bars{window.findChild<QComboBox *>(QStringLiteral("lookForCombo")),
                              window.findChild<QLineEdit *>(QStringLiteral("searchInText")),
                              window.findChild<QLabel *>(QStringLiteral("maxLabel")),
                              window.findChild<QLineEdit *>(QStringLiteral("maxResults"))};
        for (const char *name : {"findNowAction", "clearAction"}) {
            QAction *action = window.action(QString::fromLatin1(name));
            QVERIFY(action);
            for (QToolBar *bar : window.findChildren<QToolBar *>())
                if (QWidget *button = bar->widgetForAction(action); button && bar->isVisible())
                    bars << button;
        }
        QCOMPARE(bars.size(), 6);
        QTRY_VERIFY2_WITH_TIMEOUT(notWhollyShown(bars).isEmpty(),
                                  qPrintable(notWhollyShown(bars).join(QStringLiteral("; "))), 5000);

        window.action(QStringLiteral("sqlAction"))->trigger();
        shell::ui::BrowserTabFrame *frame = window.currentFrame();
        QVERIFY(frame);
        if (!frame->errorConsoleShown)
            frame->showHideConsoleWindow();
        QVERIFY(frame->bottomFolder()->isVisible());
        sql::ui::SqlPane *pane = view->sqlPane();
        QVERIFY(pane);
        QList<QWidget *> sql;
        for (const char *name : {"Run", "Export", "Show History"})
            sql << pane->findChild<QPushButton *>(QString::fromLatin1(name));
        for (const char *name : {"sqlAttributeList", "sqlValueList"})
            sql << pane->findChild<QWidget *>(QString::fromLatin1(name));
        QVERIFY(!sql.contains(nullptr));
        QTRY_VERIFY2_WITH_TIMEOUT(notWhollyShown(sql).isEmpty(),
                                  qPrintable(notWhollyShown(sql).join(QStringLiteral("; "))), 5000);
    }

    // Under the window manager a shown window gets a frame with a title bar; offscreen none.
    void windowsAreFramed()
    {
        if (!g_framed)
            QSKIP("no X server with a window manager (scripts/install-deps installs xvfb and openbox)");
        QWidget probe;
        probe.setGeometry(100, 100, 200, 100);
        probe.show();
        QVERIFY(QTest::qWaitForWindowExposed(&probe));
        const QString problem = waitUntilFramed(&probe);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    void windowFitsTheScreen_data()
    {
        QTest::addColumn<Opener>("open");
        QTest::newRow("SQL Export") << Opener([this](QWidget *reference) -> QWidget * {
            return sql::ui::openSqlExportWizard(bed.browser(), QString(),
                                                QStringLiteral("select cn,sn from ou=People,") + test::SlapdFixture::baseDn(),
                                                QString(), 0, reference);
        });
        QTest::newRow("Create User") << Opener([this](QWidget *reference) -> QWidget * {
            auto *window = new editors::newentry::ui::NewEntry(reference, bed.browser(), std::nullopt,
                                                               QStringLiteral("ou=People,") + test::SlapdFixture::baseDn(),
                                                               QString(), editors::newentry::NewEntryRules::user_screen);
            window->show();
            return window;
        });
        QTest::newRow("Entry Properties") << Opener([this](QWidget *reference) -> QWidget * {
            browser::properties::ui::EntryPropertiesDialog::Entry entry;
            entry.dn = test::SlapdFixture::userDn();
            auto *window = new browser::properties::ui::EntryPropertiesDialog(reference, entry, bed.browser());
            window->show();
            return window;
        });
        QTest::newRow("Member Of") << Opener([this](QWidget *reference) -> QWidget * {
            auto *window = new groups::ui::UserGroupMemberShip(reference, bed.browser(), test::SlapdFixture::userDn(),
                                                               std::nullopt, {});
            window->show();
            return window;
        });
        QTest::newRow("Ldif Import") << Opener([this](QWidget *reference) -> QWidget * {
            auto *window = new export_::ui::LdifToLdapDialog(reference, bed.browser(), nullptr);
            window->show();
            return window;
        });
        QTest::newRow("Preferences") << Opener([](QWidget *reference) -> QWidget * {
            return preferences::ui::MainPreferences::open(reference, nullptr, QString());
        });
        QTest::newRow("New Ldap Connection") << Opener([](QWidget *reference) -> QWidget * {
            auto *wizard = new connection::ui::LdapConnectionWizard(reference);
            wizard->show();
            return wizard;
        });
        QTest::newRow("Export Scheduler") << Opener([](QWidget *reference) -> QWidget * {
            auto *wizard = schedulerjobs::ui::ScheduleJobs::create(reference, QString(), nullptr, false, nullptr,
                                                                   QStringLiteral("CSVEXPORT"));
            wizard->show();
            return wizard;
        });
        QTest::newRow("main window") << Opener([](QWidget *) -> QWidget * {
            auto *window = new shell::ui::OmbrelMainAppWindow(shell::ui::OmbrelMainAppWindow::shellHeading);
            window->show();
            return window;
        });
    }

    // "Schedule this CSV Export" in the CSV export wizard opens the Export Scheduler over the
    // wizard (and waits until it closes): its frame lies on the screen, also when the window
    // manager frames it only after the program has stopped looking for the frame (the window
    // manager is held meanwhile) and keeps its client area where it was.
    void exportSchedulerFromTheCsvExport()
    {
        QTemporaryDir files;
        export_::wizards::ui::ExportWizardPage1::Setup setup;
        setup.kind = export_::wizards::ExportKind::Csv;
        setup.parentShell = &bed.mainWindow();
        setup.browser = bed.browser();
        QPointer<export_::wizards::ui::ExportWizard> wizard =
            export_::wizards::ui::openExportWizard(setup, QStringLiteral("Csv Export"), &bed.mainWindow());
        QVERIFY(wizard);
        const auto closeWizard = qScopeGuard([wizard] { delete wizard.data(); });
        QVERIFY(QTest::qWaitForWindowExposed(wizard));
        wizard->page1()->fileNameCombo()->setEditText(files.filePath(QStringLiteral("people.csv")));
        QPushButton *schedule = wizard->page1()->scheduleButton();
        QVERIFY(schedule->isEnabled());
        QString placed;
        bool seen = false;
        // The scheduler waits in its own event loop: it is looked at from a timer meanwhile.
        QTimer look;
        connect(&look, &QTimer::timeout, this, [&] {
            schedulerjobs::ui::ScheduleJobs *scheduler = nullptr;
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (auto *s = dynamic_cast<schedulerjobs::ui::ScheduleJobs *>(w); s && s->isVisible())
                    scheduler = s;
            }
            if (!scheduler || seen)
                return;
            look.stop();
            seen = true;
            const auto done = qScopeGuard([scheduler] { scheduler->reject(); });
            if (g_framed) {
                QTest::qWait(2500);
                g_display->pauseWindowManager(false);
                if (const QString problem = waitUntilFramed(scheduler); !problem.isEmpty()) {
                    placed = problem;
                    return;
                }
            }
            const QRect available = scheduler->screen()->availableGeometry();
            // A window made smaller to fit lays its buttons out again a moment later.
            if (!QTest::qWaitFor([&] { return available.contains(frameOf(scheduler)); }, 5000))
                placed = QStringLiteral("frame ") + rectText(frameOf(scheduler));
            else if (!QTest::qWaitFor([&] { return buttonsOutOfReach(scheduler, available).isEmpty(); }, 5000))
                placed = buttonsOutOfReach(scheduler, available).join(QStringLiteral("; "));
        });
        look.start(10);
        // Should the window never show, the wait in it is not left waiting for ever.
        QTimer::singleShot(30000, wizard, [&seen] {
            if (!seen) {
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (auto *s = dynamic_cast<QDialog *>(w); s && s->isVisible() && dynamic_cast<schedulerjobs::ui::ScheduleJobs *>(w))
                        s->reject();
            }
        });
        if (g_framed)
            g_display->pauseWindowManager(true);
        const auto resume = qScopeGuard([] {
            if (g_framed)
                g_display->pauseWindowManager(false);
        });
        QTest::mouseClick(schedule, Qt::LeftButton);
        QVERIFY(seen);
        QVERIFY2(placed.isEmpty(), qPrintable(placed));
    }

    // The reference window is small and sits near the screen's lower right corner: a window
    // centred on it would reach past the screen's edges.
    void windowFitsTheScreen()
    {
        QFETCH(Opener, open);
        QWidget reference;
        reference.setGeometry(900, 650, 120, 100);
        reference.show();
        QVERIFY(QTest::qWaitForWindowExposed(&reference));

        QPointer<QWidget> window = open(&reference);
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QSize minimum = window->minimumSizeHint().expandedTo(window->minimumSize());
        QVERIFY2(minimum.width() <= largestMinimum.width() && minimum.height() <= largestMinimum.height(),
                 qPrintable(QStringLiteral("minimum size %1 x %2").arg(minimum.width()).arg(minimum.height())));
        if (g_framed) {
            const QString problem = waitUntilFramed(window);
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
        }
        const QRect available = window->screen()->availableGeometry();
        // Under the window manager the window settles once it is framed and fitted again.
        QTRY_VERIFY2_WITH_TIMEOUT(available.contains(frameOf(window)),
                                  qPrintable(QStringLiteral("frame ") + rectText(frameOf(window))), 5000);
        QTRY_VERIFY2_WITH_TIMEOUT(buttonsOutOfReach(window, available).isEmpty(),
                                  qPrintable(buttonsOutOfReach(window, available).join(QStringLiteral("; "))), 5000);
        delete window.data();
    }

    // The program as its start-up makes it: the splash opens the main window (a child of the
    // splash, maximised as the preferences say by default) with the ports and commands the
    // start-up registers. Made once, after the cases that use the bed's own window.
    shell::ui::OmbrelMainAppWindow *program()
    {
        if (!programSplash) {
            cert::ui::ProgramInteraction::install();
            connection::ui::registerConnectionCommands();
            const QPointer<shell::ui::OmbrelMainAppWindow> before = shell::ui::OmbrelMainAppWindow::instance();
            programSplash = std::make_unique<shell::ui::OmbrelAdminReportsSplashWindow>(
                shell::StaticVersion::thisEdition().splashImagePath);
            programSplash->setAttribute(Qt::WA_DeleteOnClose, false);
            programSplash->start();
            if (!QTest::qWaitFor([&] {
                    auto *w = shell::ui::OmbrelMainAppWindow::instance();
                    return w && w != before && w->isVisible() && !programSplash->isVisible();
                }, 20000))
                return nullptr;
            programWindow = shell::ui::OmbrelMainAppWindow::instance();
        }
        if (!programWindow || !QTest::qWaitForWindowExposed(programWindow))
            return nullptr;
        if (g_framed && !waitUntilFramed(programWindow).isEmpty())
            return nullptr;
        return programWindow;
    }

    // The program's window with a connection tab open on the server (the tab itself is opened
    // as the connection commands open it; what is pressed afterwards is pressed as a user does).
    shell::ui::OmbrelMainAppWindow *programWithTab()
    {
        shell::ui::OmbrelMainAppWindow *window = program();
        if (!window || programBrowser)
            return window;
        const auto definition = bed.definition(QStringLiteral("Program"));
        auto session = connection::OmbrelConnection().CreateLdapConnection(definition, {});
        if (!session)
            return nullptr;
        programBrowser = browser::OmbrelBrowser::create(definition, session, false, false);
        programBrowser->loadSchema();
        window->openBrowserTab(programBrowser);
        shell::ui::BrowserTabFrame *frame = window->frameOf(programBrowser);
        browser::ui::OmbrelBrowserView *view = frame ? frame->browserView() : nullptr;
        if (!view || !QTest::qWaitFor([view] { return view->entryModel()->rowCount() > 0 && !view->runningLevelLoad()
                                                      && !view->runningEntryRead(); }, 30000))
            return nullptr;
        return window;
    }

    // Presses the menu bar's menu and then its item with the mouse, as a user does.
    static bool pressMenuItem(QMainWindow *window, const QString &menuTitle, const QString &actionName)
    {
        QMenuBar *bar = window->menuBar();
        for (QAction *top : bar->actions()) {
            if (!top->menu() || top->text().remove(QLatin1Char('&')) != menuTitle)
                continue;
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top).center());
            QMenu *menu = top->menu();
            if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 5000))
                return false;
            for (QAction *a : menu->actions()) {
                if (a->objectName() == actionName && a->isEnabled()) {
                    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
                    return true;
                }
            }
            menu->close();
        }
        return false;
    }

    // Help pressed in a wizard that the main window's menus opened shows the help window
    // centred over that wizard, not where the window manager puts a window of its own (the
    // screen's top-left corner beside a maximised main window); also when the help window was
    // already open from the main window's Help menu.
    void helpOpensOverItsWizard_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("helpOpenBefore");
        // The window system reports a passing place in the screen's corner while the window
        // manager frames the help window (held meanwhile, so that the report comes first).
        QTest::addColumn<bool>("passingPlace");
        const QString file = QStringLiteral("File");
        const QString connection = QStringLiteral("newConnectionAction");
        const QString exportMenu = QStringLiteral("Export");
        const QString csv = QStringLiteral("exportCsvAction");
        QTest::newRow("File, New Connection") << file << connection << false << false;
        QTest::newRow("File, New Connection, help open") << file << connection << true << false;
        QTest::newRow("File, New Connection, passing place") << file << connection << false << true;
        QTest::newRow("Export, Csv") << exportMenu << csv << false << false;
        QTest::newRow("Export, Csv, help open") << exportMenu << csv << true << false;
        QTest::newRow("Export, Csv, passing place") << exportMenu << csv << false << true;
    }
    void helpOpensOverItsWizard()
    {
        QFETCH(QString, menu);
        QFETCH(QString, item);
        QFETCH(bool, helpOpenBefore);
        QFETCH(bool, passingPlace);
        if (passingPlace && !g_framed)
            QSKIP("no X server with a window manager (scripts/install-deps installs xvfb and openbox)");
        shell::ui::OmbrelMainAppWindow *window = programWithTab();
        QVERIFY(window);
        const auto closeHelp = qScopeGuard([] { delete shell::ui::HelpViewer::current(); });
        if (helpOpenBefore) {
            QVERIFY(pressMenuItem(window, QStringLiteral("Help"), QStringLiteral("helpAction_2")));
            QTRY_VERIFY(shell::ui::HelpViewer::current() && shell::ui::HelpViewer::current()->isVisible());
            if (g_framed) {
                const QString problem = waitUntilFramed(shell::ui::HelpViewer::current());
                QVERIFY2(problem.isEmpty(), qPrintable(problem));
            }
        }
        // New Connection waits in its own event loop until its wizard closes: the wizard is
        // driven from a timer meanwhile.
        QString placed;
        bool seen = false;
        const auto drive = [&](QWizard *wizard) {
            seen = true;
            const auto done = qScopeGuard([wizard] { wizard->reject(); });
            if (!QTest::qWaitForWindowExposed(wizard)) {
                placed = QStringLiteral("the wizard was not shown");
                return;
            }
            if (g_framed) {
                if (const QString problem = waitUntilFramed(wizard); !problem.isEmpty()) {
                    placed = problem;
                    return;
                }
            }
            QAbstractButton *help = wizard->button(QWizard::HelpButton);
            if (!help || !help->isVisible()) {
                placed = QStringLiteral("no Help button");
                return;
            }
            if (passingPlace)
                g_display->pauseWindowManager(true);
            const auto resume = qScopeGuard([] { g_display->pauseWindowManager(false); });
            QTest::mouseClick(help, Qt::LeftButton);
            shell::ui::HelpViewer *viewer = nullptr;
            if (!QTest::qWaitFor([&] {
                    viewer = shell::ui::HelpViewer::current();
                    return viewer && viewer->isVisible() && viewer->parentWidget() == wizard;
                }, 5000)) {
                placed = QStringLiteral("no help window for the wizard");
                return;
            }
            if (passingPlace) {
                const QPoint corner(1, 20);
                reportPassingPlace(viewer, corner);
                if (!QTest::qWaitFor([&] { return viewer->geometry().topLeft() == corner; }, 5000)) {
                    placed = QStringLiteral("the passing place was not reported");
                    return;
                }
                // What the program does on that report runs from the event loop.
                QTest::qWait(100);
                g_display->pauseWindowManager(false);
            }
            if (g_framed) {
                if (const QString problem = waitUntilFramed(viewer); !problem.isEmpty()) {
                    placed = problem;
                    return;
                }
            }
            // Settled where it was placed (fitted to the screen at most).
            (void)QTest::qWaitFor([&] { return placedOver(viewer, wizard).isEmpty(); }, 5000);
            placed = placedOver(viewer, wizard);
        };
        QTimer look;
        connect(&look, &QTimer::timeout, this, [&] {
            if (seen)
                return;
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (auto *wizard = qobject_cast<QWizard *>(w); wizard && wizard->isVisible()) {
                    look.stop();
                    drive(wizard);
                    return;
                }
            }
        });
        look.start(10);
        QVERIFY(pressMenuItem(window, menu, item));
        QTRY_VERIFY_WITH_TIMEOUT(seen, 10000);
        QVERIFY2(placed.isEmpty(), qPrintable(placed));
    }

    // A wrong password typed into the Rebind window of a connection tab (its tool bar button
    // pressed): the error box opens centred over the Rebind window, not in the screen's
    // top-left corner; also when the window system reports a passing place in the corner while
    // the window manager frames the box.
    void rebindErrorOpensOverTheRebindWindow_data()
    {
        QTest::addColumn<bool>("passingPlace");
        QTest::newRow("framed") << false;
        QTest::newRow("passing place") << true;
    }
    void rebindErrorOpensOverTheRebindWindow()
    {
        QFETCH(bool, passingPlace);
        if (passingPlace && !g_framed)
            QSKIP("no X server with a window manager (scripts/install-deps installs xvfb and openbox)");
        shell::ui::OmbrelMainAppWindow *window = programWithTab();
        QVERIFY(window);
        QAction *rebind = window->action(QStringLiteral("rebindAction"));
        QVERIFY(rebind && rebind->isEnabled());
        QWidget *button = nullptr;
        for (QToolBar *bar : window->findChildren<QToolBar *>())
            if (QWidget *b = bar->widgetForAction(rebind); b && b->isVisible())
                button = b;
        QVERIFY(button);
        QString placed;
        bool seen = false;
        test::whenShown<messagebox::ui::RebindDialog>([&](messagebox::ui::RebindDialog *d) {
            const auto done = qScopeGuard([d] {
                if (d->isVisible())
                    d->reject();
            });
            if (g_framed) {
                if (const QString problem = waitUntilFramed(d); !problem.isEmpty()) {
                    placed = problem;
                    return;
                }
            }
            test::whenShown<messagebox::ui::ErrorDialog>([&](messagebox::ui::ErrorDialog *e) {
                seen = true;
                const auto ok = qScopeGuard([e] { test::click(e, QStringLiteral("OK")); });
                if (passingPlace) {
                    const QPoint corner(1, 20);
                    reportPassingPlace(e, corner);
                    const bool reported = QTest::qWaitFor([&] { return e->geometry().topLeft() == corner; }, 5000);
                    // What the program does on that report runs from the event loop.
                    QTest::qWait(100);
                    g_display->pauseWindowManager(false);
                    if (!reported) {
                        placed = QStringLiteral("the passing place was not reported");
                        return;
                    }
                }
                if (g_framed) {
                    if (const QString problem = waitUntilFramed(e); !problem.isEmpty()) {
                        placed = problem;
                        return;
                    }
                }
                (void)QTest::qWaitFor([&] { return placedOver(e, d).isEmpty(); }, 5000);
                placed = placedOver(e, d);
            }, 20000);
            auto *dn = d->findChild<QLineEdit *>(QStringLiteral("userDNText"));
            dn->selectAll();
            QTest::keyClicks(dn, test::SlapdFixture::userDn());
            QTest::keyClicks(d->findChild<QLineEdit *>(QStringLiteral("passwordText")), QStringLiteral("wrong"));
            if (passingPlace)
                g_display->pauseWindowManager(true);
            test::click(d, QStringLiteral("OK"));
        });
        const auto resume = qScopeGuard([] {
            if (g_framed)
                g_display->pauseWindowManager(false);
        });
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(seen);
        QVERIFY2(placed.isEmpty(), qPrintable(placed));
    }
};

int main(int argc, char **argv)
{
    // Under the address sanitizer the X keyboard library calls strndup on names that are not
    // NUL-terminated within the length it passes, which is valid, but the strict string checks
    // read on to a NUL: this test, which loads the X platform, runs again without them.
    const QByteArray asan = qgetenv("ASAN_OPTIONS");
    if (asan.contains("strict_string_checks=1") && !asan.endsWith(":strict_string_checks=0")) {
        qputenv("ASAN_OPTIONS", asan + ":strict_string_checks=0");
        execv("/proc/self/exe", argv);
    }
    // Set for the second run of the main window's checks (below): the offscreen platform alone.
    const bool offscreenRun = qEnvironmentVariableIsSet("OMBREL_SCREEN_OFFSCREEN");
    FramedDisplay display;
    QTemporaryDir dir;
    if (!offscreenRun && display.start()) {
        g_framed = true;
        g_display = &display;
        qputenv("QT_QPA_PLATFORM", "xcb");
    } else {
        // The offscreen platform reads its screens from a file named in the platform's arguments.
        const QString config = dir.filePath(QStringLiteral("screens.json"));
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write(R"({"screens": [{"name": "screen1024", "x": 0, "y": 0, "width": 1024, "height": 768,
                      "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        file.close();
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QFile::encodeName(config));
    }
    int status = 0;
    {
        QApplication app(argc, argv);
        tst_WindowsOnScreen test;
        status = QTest::qExec(&test, argc, argv);
    }
    // After a run under the X server the main window's checks run once more on the offscreen
    // platform with a screen of the same size: both must hold.
    if (g_framed && argc == 1) {
        std::vector<char *> args{argv[0], const_cast<char *>("mainWindowWithTabAndSqlPane"),
                                 const_cast<char *>("mainWindowControlsFitTheScreen"), nullptr};
        std::vector<char *> env;
        for (char **e = environ; *e; ++e)
            env.push_back(*e);
        env.push_back(const_cast<char *>("OMBREL_SCREEN_OFFSCREEN=1"));
        env.push_back(nullptr);
        pid_t child = -1;
        int childStatus = 0;
        if (posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, args.data(), env.data()) != 0
            || waitpid(child, &childStatus, 0) != child || !WIFEXITED(childStatus) || WEXITSTATUS(childStatus) != 0)
            status = status ? status : 1;
    }
    return status;
}

#include "tst_WindowsOnScreen.moc"

// test-labels: gui ldap
// Windows on a 1024 x 768 screen: each opens with its frame inside the screen's available area,
// also when the window it is centred on is smaller than itself, and none asks for a minimum
// size larger than 1024 x 700.
#include "DirectoryTestBed.h"
#include "SettingsHome.h"

#include "browser/ui/OmbrelBrowserView.h"
#include "connection/ui/LdapConnectionWizard.h"
#include "preferences/ui/MainPreferences.h"
#include "schedulerjobs/ui/ScheduleJobs.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/ui/ScreenFit.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

using namespace ombrel;

namespace {

const QSize largestMinimum(1024, 700);

// Opens one window the way the program does; the window is shown and owned by the caller.
using Opener = std::function<QWidget *(QWidget *reference)>;

} // namespace

Q_DECLARE_METATYPE(Opener)

class tst_WindowsOnScreen : public QObject
{
    Q_OBJECT
    std::unique_ptr<test::SettingsHome> home;
    test::DirectoryTestBed bed;

private Q_SLOTS:
    void initTestCase()
    {
        QScreen *screen = QGuiApplication::primaryScreen();
        QVERIFY(screen);
        QCOMPARE(screen->geometry().size(), QSize(1024, 768));
        util::ui::installScreenFit(*qApp);
        home = std::make_unique<test::SettingsHome>();
        QVERIFY(home->isValid());
        QString error;
        QVERIFY2(bed.start(&error), qPrintable(error));
        singletons::ReadWriteFileSingleton::setValuesCreatedAfter2Release();
    }

    void cleanupTestCase() { bed.finish(); }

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
        QTRY_VERIFY(window.screen()->availableGeometry().contains(window.frameGeometry()));
    }

    void windowFitsTheScreen_data()
    {
        QTest::addColumn<Opener>("open");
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
        const QRect available = window->screen()->availableGeometry();
        QVERIFY2(available.contains(window->frameGeometry()),
                 qPrintable(QStringLiteral("frame %1,%2 %3 x %4")
                                .arg(window->frameGeometry().x())
                                .arg(window->frameGeometry().y())
                                .arg(window->frameGeometry().width())
                                .arg(window->frameGeometry().height())));
        delete window.data();
    }
};

// The tests need a screen of a known size: the offscreen platform reads its screens from a
// file named in the platform's arguments.
int main(int argc, char **argv)
{
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(R"({"screens": [{"name": "screen1024", "x": 0, "y": 0, "width": 1024, "height": 768,
                  "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QFile::encodeName(config));
    QApplication app(argc, argv);
    tst_WindowsOnScreen test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_WindowsOnScreen.moc"

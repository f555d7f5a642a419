// Opening a connection whose base DN holds many children, in the real main window (offscreen):
// from the connect (the connection job, the browser's server checks, the tab) until the tree
// shows the base's children (its level read, sorted and added, the root expanded); next to
// ldapsearch -s one on the same base for the tree's attributes with 1000-entry pages (connect
// and bind included on both sides), alternated in pairs (BenchHarness.h). Each run of ours
// opens the connection tab anew and closes it again untimed after the run; the peak memory is
// that of the run (the tree holds every child).
// Beside those runs (the second open of a process and later), the first open of a process, as a
// user meets it after the window opened: this program started again with --first 1, which
// shows the window as here, times its one open and ends; alternated in pairs with the same
// ldapsearch. Its times are the open's alone (the start of the process and the window before
// it are not counted).
//   build/bench/bench_open_container [--server URL] [--scale 100000] [--warmups 1] [--pairs 5] [--first 0]
#include "BenchServer.h"
#include "WindowBench.h"
#include "ScriptedInteraction.h"
#include "SettingsHome.h"
#include "SlapdFixture.h"

#include "browser/OmbrelBrowser.h"
#include "browser/ui/EntryTreeModel.h"
#include "browser/ui/LevelLoadOperation.h"
#include "browser/ui/OmbrelBrowserView.h"
#include "connection/ConnectionDO.h"
#include "connection/ui/ConnectionOpener.h"
#include "shell/OmbrelMainApp.h"
#include "shell/ui/FrontView.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <QTreeView>

#include <malloc.h>
// The profile of the first open under callgrind (the macros do nothing otherwise).
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(name)
#endif

using namespace ombrel;
using namespace ombrel::bench;

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LDAPNOINIT", "1");
    QApplication app(argc, argv);
    const BenchArgs args(argc, argv, 100000);
    QTextStream out(stdout);

    BenchServer server;
    WindowBench bench;
    QString error;
    if (!server.open(args.server(), args.server().isEmpty() ? benchData({args.scale()}, {}) : QByteArray(), &error)) {
        out << "slapd fixture failed: " << error << Qt::endl;
        return 1;
    }
    const QString base = searchBase(args.scale());

    if (!bench.showWindow(out))
        return 1;
    auto &window = bench.window;
    const auto &interaction = bench.interaction;
    // No result limit: the whole level is read.
    shell::OmbrelMainApp::updateMaximumText(QStringLiteral("0"));
    const QString name = QStringLiteral("bench");

    const auto openRun = [&]() -> Done {
        const auto definition = WindowBench::definition(server, name, base);
        definition->setSimpleAuthentication(true);
        definition->setBindDN(test::SlapdFixture::rootDn());
        definition->setPassword(test::SlapdFixture::rootPassword());

        QEventLoop loop;
        QString failure;
        int children = -1;
        QString how;
        const auto levelRead = [&](browser::ui::OmbrelBrowserView *view) {
            browser::ui::LevelLoadOperation *operation = view->runningLevelLoad();
            const QModelIndex root = view->entryModel()->index(0, 0);
            if (!operation) {
                how = QStringLiteral("no level read running");
                children = view->entryModel()->rowCount(root);
                loop.quit();
                return;
            }
            QObject::connect(operation, &browser::ui::LevelLoadOperation::finished, &loop,
                             [&, view](const QPersistentModelIndex &, int count) {
                                 // The tab's own handler (connected first) has expanded the root.
                                 const bool expanded = view->entryTree()->isExpanded(view->entryModel()->index(0, 0));
                                 how = QStringLiteral("level read with %1 children, root %2")
                                           .arg(count)
                                           .arg(expanded ? QStringLiteral("expanded") : QStringLiteral("closed"));
                                 children = expanded ? count : 0;
                                 loop.quit();
                             });
        };
        connection::ui::ConnectionOpener::open(window.get(), definition, {},
                                               [&](const std::shared_ptr<browser::OmbrelBrowser> &browser) {
                                                   if (!browser) {
                                                       failure = QStringLiteral("the connection was not opened: ")
                                                                 + interaction->told().join(QLatin1String("; "));
                                                       loop.quit();
                                                       return;
                                                   }
                                                   connection::ui::ConnectionOpener::showBrowser(browser);
                                                   auto *view = browser::ui::OmbrelBrowserView::findView(name);
                                                   if (!view) {
                                                       failure = QStringLiteral("the connection tab was not opened");
                                                       loop.quit();
                                                       return;
                                                   }
                                                   // The tab starts its tree from a queued call: this one
                                                   // comes after it.
                                                   QMetaObject::invokeMethod(
                                                       &loop, [&, view] { levelRead(view); }, Qt::QueuedConnection);
                                               });
        QTimer::singleShot(600000, &loop, [&] {
            failure = QStringLiteral("the tree did not show the level within 10 minutes");
            loop.quit();
        });
        if (failure.isEmpty() && children < 0)
            loop.exec();
        if (!failure.isEmpty())
            return Done::failed(failure);
        // The tree painted once with its first rows.
        QCoreApplication::processEvents();
        if (children != args.scale())
            return Done::failed(QStringLiteral("%1 children shown, %2 expected (%3; %4)")
                                    .arg(children)
                                    .arg(args.scale())
                                    .arg(how, interaction->told().join(QLatin1String("; "))));
        return Done::handled(children);
    };

    const auto closeAll = [&] {
        window->closeAllConnections();
        window.reset();
        shell::ui::setFrontViewProvider({});
        shell::OmbrelMainApp::reset();
        test::ScriptedInteraction::uninstall();
    };
    if (args.number(QStringLiteral("first"), 0) != 0) {
        // The first open of this process: its figures on one line for the parent. Under
        // valgrind --tool=callgrind the profile dumped as "first open" holds the open alone.
        CALLGRIND_ZERO_STATS;
        const Sample s = measureHere(openRun);
        CALLGRIND_DUMP_STATS_AT("first open");
        writeRun(out, s);
        closeAll();
        return s.ok ? 0 : 1;
    }

    QStringList toolArgs = QStringList{QStringLiteral("ldapsearch"), QStringLiteral("-LLL")} + server.toolArgs()
                           + QStringList{QStringLiteral("-s"), QStringLiteral("one"), QStringLiteral("-b"), base,
                                         QStringLiteral("-E"), QStringLiteral("pr=1000/noprompt"),
                                         QStringLiteral("(objectClass=*)")};
    toolArgs += browser::OmbrelBrowser::subAttr;

    Series series({.job = QStringLiteral("open container"),
                   .scale = args.scale(),
                   .peer = QStringLiteral("ldapsearch -s one"),
                   .targets = {.wall = 1.1, .cpu = 1.2},
                   .streamed = false});
    alternate(
        args.plan(), series, [&] { return measureHere(openRun); }, [&] { return measureChild(Command(toolArgs)); },
        [&] {
            window->closeAllConnections();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QTest::qWait(200);
            malloc_trim(0);
        });
    series.report(out);
    closeAll();

    // The first open of a process: this program again, one open, its figures read back.
    QTemporaryDir dir;
    const Command firstOpen(QStringList{QCoreApplication::applicationFilePath(), QStringLiteral("--server"), server.url(),
                                        QStringLiteral("--scale"), QString::number(args.scale()),
                                        QStringLiteral("--first"), QStringLiteral("1")},
                            dir.filePath(QStringLiteral("first.txt")));
    Series first({.job = QStringLiteral("open container, first of a process"),
                  .scale = args.scale(),
                  .peer = QStringLiteral("ldapsearch -s one"),
                  .targets = {.wall = 1.1, .cpu = 1.2},
                  .streamed = false,
                  .expectedItems = args.scale()});
    alternate(
        args.plan(), first, [&] { return firstOfProcess(firstOpen); }, [&] { return measureChild(Command(toolArgs)); });
    first.report(out);
    return series.failed() || first.failed() ? 1 : 0;
}

// The members window ("View/Edit Members") of a group with many members, in the real main
// window (offscreen) with a connection tab: from the window made until its members list holds
// every member (the read on a worker, the rows added on the UI thread, the table shown); next
// to ldapsearch -s base of the group's member attribute, alternated in pairs
// (BenchHarness.h). Each run of ours opens a new window, closed again untimed after the run;
// the peak memory is that of the run.
// Beside those runs (the second window of a process and later), the first window of a process,
// as a user meets it after the main window and the connection tab opened: this program started
// again with --first 1, which opens them as here, times its one window and ends; alternated in
// pairs with the same ldapsearch. Its times are the window's alone.
//   build/bench/bench_members_window [--server URL] [--scale 50000] [--warmups 1] [--pairs 5] [--first 0]
// --scale: the members of the group (cn=Members<scale>,ou=Groups; see BenchServer.h);
// scripts/bench runs it at 5,000 and 50,000. Targets: 1.2 times the tool's wall time, and 1.5
// times its CPU time for the later windows, 1.3 times for the first.
#include "BenchServer.h"
#include "WindowBench.h"
#include "ScriptedInteraction.h"
#include "SettingsHome.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "groups/ui/GroupMemberShipDialog.h"
#include "groups/ui/GroupMemberShipTabItem.h"
#include "groups/ui/MembershipTable.h"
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

#include <malloc.h>

using namespace ombrel;
using namespace ombrel::bench;

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LDAPNOINIT", "1");
    QApplication app(argc, argv);
    const BenchArgs args(argc, argv, 50000);
    QTextStream out(stdout);

    BenchServer server;
    WindowBench bench;
    QString error;
    if (!server.open(args.server(), args.server().isEmpty() ? benchData({}, {}, {args.scale()}) : QByteArray(), &error)) {
        out << "slapd fixture failed: " << error << Qt::endl;
        return 1;
    }
    const QString group = memberGroup(args.scale());

    if (!bench.showWindow(out))
        return 1;
    auto &window = bench.window;
    const auto &interaction = bench.interaction;
    const auto definition = WindowBench::definition(server, QStringLiteral("bench"), baseDn());
    const auto browser = browser::OmbrelBrowser::create(definition, server.connect(), false, false);
    browser->loadSchema();
    window->openBrowserTab(browser);
    // What the connection tab reads on its own ends before a run.
    QTest::qWait(1000);

    std::unique_ptr<groups::ui::GroupMemberShipDialog> dialog;
    const auto membersRun = [&]() -> Done {
        QEventLoop loop;
        QString failure;
        dialog = std::make_unique<groups::ui::GroupMemberShipDialog>(window.get(), browser, group);
        groups::ui::GroupMemberShipTabItem *tab = dialog->tabItem();
        QObject::connect(tab, &groups::ui::GroupMemberShipTabItem::readFinished, &loop, &QEventLoop::quit);
        dialog->show();
        QTimer::singleShot(600000, &loop, [&] {
            failure = QStringLiteral("the members were not read within 10 minutes");
            loop.quit();
        });
        if (tab->isReading())
            loop.exec();
        if (!failure.isEmpty())
            return Done::failed(failure);
        // The list painted once with its first rows.
        QCoreApplication::processEvents();
        const int rows = tab->table()->rowsModel()->rowCount();
        if (rows != args.scale())
            return Done::failed(QStringLiteral("%1 members shown, %2 expected: %3")
                                    .arg(rows)
                                    .arg(args.scale())
                                    .arg(interaction->told().join(QLatin1String("; "))));
        return Done::handled(rows);
    };

    const auto closeAll = [&] {
        dialog.reset();
        window->closeAllConnections();
        window.reset();
        shell::ui::setFrontViewProvider({});
        shell::OmbrelMainApp::reset();
        test::ScriptedInteraction::uninstall();
    };
    if (args.number(QStringLiteral("first"), 0) != 0) {
        // The first members window of this process: its figures on one line for the parent.
        const Sample s = measureHere(membersRun);
        writeRun(out, s);
        closeAll();
        return s.ok ? 0 : 1;
    }

    const Command peer(QStringList{QStringLiteral("ldapsearch"), QStringLiteral("-LLL")} + server.toolArgs()
                       + QStringList{QStringLiteral("-s"), QStringLiteral("base"), QStringLiteral("-b"), group,
                                     QStringLiteral("(objectClass=*)"), QStringLiteral("member")});

    Series series({.job = QStringLiteral("members window"),
                   .scale = args.scale(),
                   .peer = QStringLiteral("ldapsearch -s base member"),
                   .targets = {.wall = 1.2, .cpu = 1.5},
                   .streamed = false});
    alternate(
        args.plan(), series, [&] { return measureHere(membersRun); }, [&] { return measureChild(peer); },
        [&] {
            dialog.reset();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            malloc_trim(0);
        });
    series.report(out);
    closeAll();

    // The first window of a process: this program again, one window, its figures read back.
    QTemporaryDir dir;
    const Command firstWindow(QStringList{QCoreApplication::applicationFilePath(), QStringLiteral("--server"),
                                          server.url(), QStringLiteral("--scale"), QString::number(args.scale()),
                                          QStringLiteral("--first"), QStringLiteral("1")},
                              dir.filePath(QStringLiteral("first.txt")));
    Series first({.job = QStringLiteral("members window, first of a process"),
                  .scale = args.scale(),
                  .peer = QStringLiteral("ldapsearch -s base member"),
                  .targets = {.wall = 1.2, .cpu = 1.3},
                  .streamed = false,
                  .expectedItems = args.scale()});
    alternate(
        args.plan(), first, [&] { return firstOfProcess(firstWindow); }, [&] { return measureChild(peer); });
    first.report(out);
    return series.failed() || first.failed() ? 1 : 0;
}

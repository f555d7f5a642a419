// A SELECT of 13 attributes into a report tab, in the real main window (offscreen) with a
// connection tab: from the statement handed to the tab's statement runner (what the SQL pane
// and the Reports menu do) until the tab's run has ended and its table model holds the rows;
// next to ldapsearch > file for the same attributes with 1000-entry pages, alternated in pairs
// (BenchHarness.h). Each run of ours opens a new report tab, closed again untimed after the
// run; the peak memory is that of the run (the tab keeps every row, so it grows with the
// entries: the target is at most 1.5 KB a row).
// Beside those warm runs (the second report of a process and later), the first report of a
// process, as a user meets it after the window opened: this program started again with
// --first 1, which opens the window and the connection tab as here, times its one report and
// ends; alternated in pairs with the same ldapsearch. Its times are the report's alone (the
// start of the process and the window before it are not counted), so that the row says what
// the first report costs next to the warm ones.
// Beside the first report's row stands how many of the first reports' next-page requests went
// out more than 20 ms after the page's end had come in (LDAPSearchResults::lateEnds: time the
// client lost between two pages), counted over 20 first reports (--late-reports): those timed
// and more untimed; target none.
//   build/bench/bench_report_tab [--server URL] [--scale 10000] [--warmups 1] [--pairs 5] [--first 0]
//                                [--late-reports 20]
#include "BenchServer.h"
#include "WindowBench.h"
#include "ScriptedInteraction.h"
#include "SettingsHome.h"

#include "browser/OmbrelBrowser.h"
#include "browser/ui/OmbrelBrowserView.h"
#include "browser/ui/ReportTab.h"
#include "browser/ui/ReportTable.h"
#include "browser/ui/ReportTableModel.h"
#include "connection/ConnectionDO.h"
#include "ldap/LDAPSearchResults.h"
#include "shell/OmbrelMainApp.h"
#include "shell/ui/FrontView.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "sql/SqlStatementRunner.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include <malloc.h>

using namespace ombrel;
using namespace ombrel::bench;

namespace {

// The attributes of the select: thirteen short values of every bench user.
const QStringList selected{QStringLiteral("uid"),         QStringLiteral("cn"),
                           QStringLiteral("sn"),          QStringLiteral("givenName"),
                           QStringLiteral("displayName"), QStringLiteral("initials"),
                           QStringLiteral("mail"),        QStringLiteral("telephoneNumber"),
                           QStringLiteral("mobile"),      QStringLiteral("title"),
                           QStringLiteral("departmentNumber"), QStringLiteral("employeeNumber"),
                           QStringLiteral("l")};

QList<browser::ui::ReportTab *> reportTabs(browser::ui::OmbrelBrowserView *view)
{
    QList<browser::ui::ReportTab *> tabs;
    for (int i = 0; i < view->tabFolder()->count(); ++i) {
        if (auto *tab = qobject_cast<browser::ui::ReportTab *>(view->tabFolder()->widget(i)))
            tabs << tab;
    }
    return tabs;
}

void closeReportTabs(browser::ui::OmbrelBrowserView *view)
{
    for (browser::ui::ReportTab *tab : reportTabs(view)) {
        view->tabFolder()->removeTab(view->tabFolder()->indexOf(tab));
        delete tab;
    }
    // The progress windows go with deleteLater.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The freed rows go back to the system, so that the next run's growth is its own.
    malloc_trim(0);
}

// What the connection tab reads on its own (the tree's levels, the entry shown) ends before a
// run: a paged search of the report must not meet another one on the same session.
void settle()
{
    QTest::qWait(1000);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LDAPNOINIT", "1");
    QApplication app(argc, argv);
    const BenchArgs args(argc, argv, 10000);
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
    const auto definition = WindowBench::definition(server, QStringLiteral("bench"), baseDn());
    const auto browser = browser::OmbrelBrowser::create(definition, server.connect(), false, false);
    browser->loadSchema();
    window->openBrowserTab(browser);
    browser::ui::OmbrelBrowserView *view = browser::ui::OmbrelBrowserView::findView(QStringLiteral("bench"));
    if (!view) {
        out << "the connection tab was not opened" << Qt::endl;
        return 1;
    }
    settle();
    const QString statement =
        QStringLiteral("select ") + selected.join(QLatin1Char(',')) + QStringLiteral(" from ") + base + QStringLiteral(" subTreeScope");

    const auto reportRun = [&]() -> Done {
        QEventLoop loop;
        qint64 rows = -1;
        QString failure;
        // The tab opens inside runSql; its run ends on the event loop.
        QMetaObject::Connection added = QObject::connect(
            view->tabFolder(), &QTabWidget::currentChanged, &loop, [&](int index) {
                auto *tab = qobject_cast<browser::ui::ReportTab *>(view->tabFolder()->widget(index));
                if (!tab)
                    return;
                QObject::connect(tab, &browser::ui::ReportTab::runEnded, &loop, [&, tab] {
                    rows = tab->reportTable()->rowsModel()->rowCount();
                    loop.quit();
                });
            });
        view->sqlRunner().runSql(statement, QStringLiteral("Bench Report"), true, false);
        QObject::disconnect(added);
        if (reportTabs(view).isEmpty())
            return Done::failed(QStringLiteral("no report tab was opened: ") + interaction->told().join(QLatin1String("; ")));
        QTimer::singleShot(600000, &loop, [&] {
            failure = QStringLiteral("the report did not end within 10 minutes");
            loop.quit();
        });
        if (rows < 0)
            loop.exec();
        if (!failure.isEmpty())
            return Done::failed(failure);
        // The table painted once with its first rows.
        QCoreApplication::processEvents();
        if (rows != args.scale() + 1)  // the ou entry and its users
            return Done::failed(QStringLiteral("%1 rows shown, %2 expected").arg(rows).arg(args.scale() + 1));
        return Done::handled(rows);
    };

    const auto closeAll = [&] {
        closeReportTabs(view);
        window->closeAllConnections();
        window.reset();
        shell::ui::setFrontViewProvider({});
        shell::OmbrelMainApp::reset();
        test::ScriptedInteraction::uninstall();
    };
    if (args.number(QStringLiteral("first"), 0) != 0) {
        // The first report of this process: its figures on one line for the parent, with its
        // next-page requests that went out longer than LDAPSearchResults::lateEndMs after the
        // page's end had come in.
        const quint64 lateBefore = ldap::LDAPSearchResults::lateEnds();
        const Sample s = measureHere(reportRun);
        writeRun(out, s, QString::number(ldap::LDAPSearchResults::lateEnds() - lateBefore));
        closeAll();
        return s.ok ? 0 : 1;
    }

    QTemporaryDir dir;
    const Command peer(QStringList{QStringLiteral("ldapsearch"), QStringLiteral("-LLL")} + server.toolArgs()
                           + QStringList{QStringLiteral("-E"), QStringLiteral("pr=1000/noprompt"), QStringLiteral("-b"),
                                         base, QStringLiteral("(objectClass=*)")}
                           + selected + QStringList{QStringLiteral("objectClass")},
                       dir.filePath(QStringLiteral("tool.ldif")));

    Series series({.job = QStringLiteral("report tab"),
                   .scale = args.scale(),
                   .peer = QStringLiteral("ldapsearch -E pr=1000/noprompt > file"),
                   .targets = {.wall = 1.3, .cpu = 1.5},
                   .streamed = false});
    alternate(
        args.plan(), series, [&] { return measureHere(reportRun); }, [&] { return measureChild(peer); },
        [&] {
            closeReportTabs(view);
            settle();
        });
    series.report(out);
    closeAll();

    // The first report of a process: this program again, one report, its figures read back.
    const QString runFile = dir.filePath(QStringLiteral("first.txt"));
    const Command firstReport(QStringList{QCoreApplication::applicationFilePath(), QStringLiteral("--server"), server.url(),
                                          QStringLiteral("--scale"), QString::number(args.scale()),
                                          QStringLiteral("--first"), QStringLiteral("1")},
                              runFile);
    // The late next-page requests of the first reports, and the reports that had any.
    qint64 lateEnds = 0;
    int reportsWithLateEnds = 0;
    int firstReports = 0;
    const auto firstRun = [&] {
        QString extra;
        const Sample s = firstOfProcess(firstReport, &extra);
        if (s.ok) {
            const qint64 late = extra.toLongLong();
            lateEnds += late;
            reportsWithLateEnds += late > 0 ? 1 : 0;
            ++firstReports;
        }
        return s;
    };
    Series first({.job = QStringLiteral("report tab, first of a process"),
                  .scale = args.scale(),
                  .peer = QStringLiteral("ldapsearch -E pr=1000/noprompt > file"),
                  .targets = {.wall = 1.3, .cpu = 1.5},
                  .streamed = false,
                  .expectedItems = args.scale() + 1});
    alternate(args.plan(), first, firstRun, [&] { return measureChild(peer); });
    // The count's target (none late) holds over --late-reports first reports: those of the
    // pairs and the warm-up, and more of them untimed up to that number.
    const int lateReports = int(args.number(QStringLiteral("late-reports"), 20));
    while (!first.failed() && firstReports < lateReports) {
        if (const Sample s = firstRun(); !s.ok) {
            out << "a first report for the late ends failed: " << s.failure << Qt::endl;
            break;
        }
    }
    first.setNote(QStringLiteral("next pages asked > %1 ms after the page's end: %2 in %3 of %4 first reports (target 0)")
                      .arg(ldap::LDAPSearchResults::lateEndMs)
                      .arg(lateEnds)
                      .arg(reportsWithLateEnds)
                      .arg(firstReports));
    if (lateEnds > 0)
        first.setAbove(QStringLiteral("above (late ends)"));
    first.report(out);
    return series.failed() || first.failed() ? 1 : 0;
}

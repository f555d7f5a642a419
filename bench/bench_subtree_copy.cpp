// Copying a large subtree to another ou and deleting it again through the real operations
// (worker thread, their window on the offscreen platform), next to the command-line pair on
// the same server: ldapsearch piped through a DN rewrite into ldapadd, and ldapdelete -r.
// Ours copies ou=Copy<N> under ou=T1 and deletes it there, the tools under ou=T2; the copies
// and the deletes are alternated in pairs (BenchHarness.h), one round of each side being its
// copy and then its delete. Prints wall and CPU time, ratios, peak memory, and how often
// progress was posted to the window.
//   build/bench/bench_subtree_copy [--server URL] [--scale 5000] [--warmups 1] [--pairs 5]
#include "BenchServer.h"

#include "ldap/LDAPConnection.h"
#include "progressmonitor/LdapCopyPasteEntryProgress.h"
#include "progressmonitor/LdapDeleteEntryProgress.h"
#include "progressmonitor/ui/EntryOperationWindow.h"

#include <QApplication>
#include <QEventLoop>
#include <QTextStream>

#include <atomic>

using namespace ombrel::progressmonitor;
using namespace ombrel::bench;
using ombrel::ldap::LDAPConnection;

namespace {

std::atomic<int> progressPosts{0};

// Runs the operation in its window and the event loop until it has ended (the loop sleeps
// between events: polling it would add the poll's CPU to ours).
bool runInWindow(const std::shared_ptr<EntryOperationJob> &job)
{
    QEventLoop loop;
    EntryOperationWindow *window =
        EntryOperationWindow::start(nullptr, job, false, &loop, [&loop](const JobRun &) { loop.quit(); });
    window->monitor().setProgressListener([](const JobMonitor::Progress &) { ++progressPosts; });
    const auto run = window->run();
    if (run->outcome() == JobRun::Outcome::Running)
        loop.exec();
    return run->outcome() == JobRun::Outcome::Succeeded;
}

EntryOperationTarget targetOf(const std::shared_ptr<LDAPConnection> &conn, std::atomic<int> &lines)
{
    EntryOperationTarget t;
    t.session = conn;
    t.hostName = conn->getHost();
    t.port = conn->getPort();
    t.prefix = [] { return QStringLiteral("|"); };
    t.publish = [&lines](const QString &text) { lines += int(text.count(QLatin1Char('\n'))); };
    return t;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LDAPNOINIT", "1");
    QApplication app(argc, argv);
    const BenchArgs args(argc, argv, 5000);
    QTextStream out(stdout);

    BenchServer server;
    QString error;
    if (!server.open(args.server(), benchData({}, {args.scale()}), &error)) {
        out << "slapd fixture failed: " << error << Qt::endl;
        return 1;
    }
    const auto conn = server.connect();
    const QString source = copySource(args.scale());
    const QString sourceRdn = source.section(QLatin1Char(','), 0, 0);
    const QString oursCopy = sourceRdn + QLatin1Char(',') + copyTarget(true);
    const QString toolCopy = sourceRdn + QLatin1Char(',') + copyTarget(false);
    // What an earlier run that did not finish left behind.
    deleteSubtree(server, oursCopy);
    deleteSubtree(server, toolCopy);

    std::atomic<int> lines{0};
    int copyPosts = 0, deletePosts = 0;
    const auto oursCopyRun = [&] {
        return measureHere([&] {
            progressPosts = 0;
            auto copy = std::make_shared<LdapCopyPasteEntryProgress>(
                targetOf(conn, lines), targetOf(conn, lines), LdapCopyPasteEntryProgress::defaultTexts(),
                QList<LdapCopyPasteEntryProgress::Selected>{{source, baseDn()}}, copyTarget(true), nullptr);
            const bool ok = runInWindow(copy);
            copyPosts = progressPosts;
            return ok ? Done::handled(copy->copiedCount()) : Done::failed(QStringLiteral("the copy did not succeed"));
        });
    };
    const auto oursDeleteRun = [&] {
        return measureHere([&] {
            progressPosts = 0;
            auto del = std::make_shared<LdapDeleteEntryProgress>(targetOf(conn, lines), LdapDeleteEntryProgress::defaultTexts(),
                                                                 QStringList{oursCopy}, nullptr);
            const bool ok = runInWindow(del);
            deletePosts = progressPosts;
            return ok ? Done::handled(del->deletedCount()) : Done::failed(QStringLiteral("the delete did not succeed"));
        });
    };
    const QString bind = server.toolArgsForShell();
    const QString base = baseDn();
    const Command toolCopyCommand = shellCommand(
        QStringLiteral("ldapsearch %1 -LLL -o ldif-wrap=no -b '%2' '(objectClass=*)' "
                       "| sed -E '/^dn: /s/,%3$/,%4/' | ldapadd %1 > /dev/null")
            .arg(bind, source, base, copyTarget(false)));
    const Command toolDeleteCommand(QStringList{QStringLiteral("ldapdelete")} + server.toolArgs()
                                    + QStringList{QStringLiteral("-r"), toolCopy});

    Series copies({.job = QStringLiteral("subtree copy"),
                   .scale = args.scale(),
                   .peer = QStringLiteral("ldapsearch | sed | ldapadd"),
                   .targets = {.wall = 1.2},
                   .streamed = false});
    Series deletes({.job = QStringLiteral("subtree delete"),
                    .scale = args.scale(),
                    .peer = QStringLiteral("ldapdelete -r"),
                    .targets = {.wall = 1.2},
                    .streamed = false});
    const Plan plan = args.plan();
    for (int round = 0; round < plan.warmups + plan.pairs && !copies.failed() && !deletes.failed(); ++round) {
        // Each side's delete needs its copy, so a round is: both copies, then both deletes,
        // the side that goes first changing from round to round.
        const bool oursFirst = round % 2 == 0;
        Sample oursCopied, toolCopied, oursDeleted, toolDeleted;
        if (oursFirst) {
            oursCopied = oursCopyRun();
            toolCopied = measureChild(toolCopyCommand);
            oursDeleted = oursDeleteRun();
            toolDeleted = measureChild(toolDeleteCommand);
        } else {
            toolCopied = measureChild(toolCopyCommand);
            oursCopied = oursCopyRun();
            toolDeleted = measureChild(toolDeleteCommand);
            oursDeleted = oursDeleteRun();
        }
        if (round >= plan.warmups || !oursCopied.ok || !toolCopied.ok || !oursDeleted.ok || !toolDeleted.ok) {
            copies.add(oursCopied, toolCopied);
            deletes.add(oursDeleted, toolDeleted);
        }
    }
    copies.report(out);
    deletes.report(out);
    out << "progress posts of the last round: copy " << copyPosts << ", delete " << deletePosts << Qt::endl;
    return copies.failed() || deletes.failed() ? 1 : 0;
}

// Copying a large subtree to another ou and deleting it again through the real operations
// (worker thread, their window on the offscreen platform), next to the command-line pair in
// the same run on the same server: ldapsearch piped through a DN rewrite into ldapadd, and
// ldapdelete -r. Prints each time, the ratio, how often progress was posted and the peak
// memory of this process during the copy.
//   build/bench/bench_subtree_copy [entries] [rounds]
#include "SlapdFixture.h"

#include "ldap/LDAPConnection.h"
#include "progressmonitor/LdapCopyPasteEntryProgress.h"
#include "progressmonitor/LdapDeleteEntryProgress.h"
#include "progressmonitor/ui/EntryOperationWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTextStream>

#include <algorithm>
#include <atomic>
#include <fcntl.h>
#include <unistd.h>

using namespace ombrel::progressmonitor;
using ombrel::ldap::LDAPConnection;
using ombrel::test::SlapdFixture;

namespace {

const QString kBase = QStringLiteral("dc=example,dc=com");

qint64 statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

bool resetPeak()
{
    const int fd = open("/proc/self/clear_refs", O_WRONLY);
    if (fd < 0)
        return false;
    const bool written = write(fd, "5", 1) == 1;
    close(fd);
    return written;
}

std::atomic<int> progressPosts{0};

// Runs the operation in its window and keeps the event loop going until it has ended.
double runInWindow(const std::shared_ptr<EntryOperationJob> &job)
{
    QElapsedTimer t;
    t.start();
    EntryOperationWindow *window = EntryOperationWindow::start(nullptr, job);
    window->monitor().setProgressListener([](const JobMonitor::Progress &) { ++progressPosts; });
    auto run = window->run();
    while (run->outcome() == JobRun::Outcome::Running)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return double(t.nsecsElapsed()) / 1e9;
}

double runShell(const QString &script)
{
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(QStringLiteral("/bin/bash"), {QStringLiteral("-o"), QStringLiteral("pipefail"), QStringLiteral("-c"), script});
    p.waitForFinished(-1);
    if (p.exitCode() != 0)
        qFatal("command failed: %s\n%s", qPrintable(script), p.readAllStandardError().constData());
    return double(t.nsecsElapsed()) / 1e9;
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
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 10000;
    const int rounds = argc > 2 ? QByteArray(argv[2]).toInt() : 3;
    QTextStream out(stdout);

    SlapdFixture slapd;
    {
        SlapdFixture::Options options;
        options.data = SlapdFixture::largeTree(count);
        options.onlineData = "dn: ou=T1,dc=example,dc=com\nobjectClass: organizationalUnit\nou: T1\n\n"
                             "dn: ou=T2,dc=example,dc=com\nobjectClass: organizationalUnit\nou: T2\n\n";
        QString error;
        if (!slapd.start(options, &error)) {
            out << "slapd fixture failed: " << error << Qt::endl;
            return 1;
        }
    }
    auto conn = std::make_shared<LDAPConnection>();
    conn->connect(slapd.host(), slapd.port());
    conn->bind(3, SlapdFixture::rootDn(), SlapdFixture::rootPassword().toUtf8());

    const QString bind = QStringLiteral("-x -H %1 -D '%2' -w '%3'")
                             .arg(slapd.ldapUrl(), SlapdFixture::rootDn(), SlapdFixture::rootPassword());
    const QString copyScript =
        QStringLiteral("ldapsearch %1 -LLL -o ldif-wrap=no -b ou=Bulk,%2 '(objectClass=*)' "
                       "| sed -E '/^dn: /s/,%2$/,ou=T2,%2/' | ldapadd %1 > /dev/null")
            .arg(bind, kBase);
    const QString deleteScript = QStringLiteral("ldapdelete %1 -r ou=Bulk,ou=T2,%2").arg(bind, kBase);

    double bestCopy = 1e18, bestDelete = 1e18, bestToolCopy = 1e18, bestToolDelete = 1e18;
    qint64 peakKb = -1, baseKb = -1;
    int copied = 0, deleted = 0, copyPosts = 0, deletePosts = 0;
    for (int round = 0; round < rounds; ++round) {
        std::atomic<int> lines{0};
        const bool reset = resetPeak();
        const qint64 before = statusKb("VmRSS");
        progressPosts = 0;
        auto copy = std::make_shared<LdapCopyPasteEntryProgress>(
            targetOf(conn, lines), targetOf(conn, lines), LdapCopyPasteEntryProgress::defaultTexts(),
            QList<LdapCopyPasteEntryProgress::Selected>{{QStringLiteral("ou=Bulk,") + kBase, kBase}},
            QStringLiteral("ou=T1,") + kBase, nullptr);
        bestCopy = std::min(bestCopy, runInWindow(copy));
        copyPosts = progressPosts;
        copied = copy->copiedCount();
        if (reset) {
            const qint64 peak = statusKb("VmHWM");
            if (peak - before > peakKb - baseKb) {
                peakKb = peak;
                baseKb = before;
            }
        }
        progressPosts = 0;
        auto del = std::make_shared<LdapDeleteEntryProgress>(targetOf(conn, lines), LdapDeleteEntryProgress::defaultTexts(),
                                                             QStringList{QStringLiteral("ou=Bulk,ou=T1,") + kBase}, nullptr);
        bestDelete = std::min(bestDelete, runInWindow(del));
        deletePosts = progressPosts;
        deleted = del->deletedCount();

        bestToolCopy = std::min(bestToolCopy, runShell(copyScript));
        bestToolDelete = std::min(bestToolDelete, runShell(deleteScript));
    }
    out << "entries: " << copied << " copied, " << deleted << " deleted (best of " << rounds << " rounds)\n"
        << "copy:   ours " << QString::number(bestCopy, 'f', 2) << " s, ldapsearch | rewrite | ldapadd "
        << QString::number(bestToolCopy, 'f', 2) << " s, ratio " << QString::number(bestCopy / bestToolCopy, 'f', 2) << "\n"
        << "delete: ours " << QString::number(bestDelete, 'f', 2) << " s, ldapdelete -r "
        << QString::number(bestToolDelete, 'f', 2) << " s, ratio " << QString::number(bestDelete / bestToolDelete, 'f', 2)
        << "\n"
        << "progress posts: copy " << copyPosts << ", delete " << deletePosts << "\n"
        << "peak memory during the copy: " << QString::number(double(peakKb) / 1024.0, 'f', 1) << " MB (+"
        << QString::number(double(peakKb - baseKb) / 1024.0, 'f', 1) << " MB over "
        << QString::number(double(baseKb) / 1024.0, 'f', 1) << " MB before it)" << Qt::endl;
    return 0;
}

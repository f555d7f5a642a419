// Streaming paged search of a large slapd tree through the session class, next to ldapsearch
// with the same page size on the same server, in one run: the time of each (best of the
// rounds) and the peak memory of each search.
//   build/bench/bench_ldap_search [entries] [rounds]
//
// The peak memory of our search is the peak resident size of this process while the search
// runs (the peak is reset before it through /proc/self/clear_refs), next to the resident size
// before it: a streamed search holds one entry at a time, so the difference must not grow
// with the number of entries. The peak of ldapsearch is its own maximum resident size; its
// output goes to /dev/null so that neither process holds it.
#include "SlapdFixture.h"

#include "ldap/LDAPConnection.h"
#include "ldap/LDAPPagedResultsControl.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace ombrel::ldap;
using ombrel::test::SlapdFixture;

namespace {

int pagedSearch(LDAPConnection &conn, int pageSize)
{
    int entries = 0;
    QByteArray cookie;
    do {
        LDAPSearchConstraints c;
        c.maxResults = 0;
        c.controls = {LDAPPagedResultsControl(pageSize, cookie).toControl()};
        auto results = conn.search(QStringLiteral("ou=Bulk,dc=example,dc=com"), LDAPConnection::SCOPE_SUB,
                                   QStringLiteral("(objectClass=*)"), {}, false, &c);
        while (results->hasMore()) {
            const LDAPEntry e = results->next();
            entries += e.getAttributeSet().isEmpty() ? 0 : 1;
        }
        const auto response = LDAPPagedResultsControl::findResponse(results->getResponseControls());
        cookie = response ? response->cookie : QByteArray();
    } while (!cookie.isEmpty());
    return entries;
}

// A field of /proc/self/status in kB ("VmRSS", "VmHWM"), -1 when it cannot be read.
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

// Sets the peak resident size of this process back to its current resident size.
bool resetPeak()
{
    const int fd = open("/proc/self/clear_refs", O_WRONLY);
    if (fd < 0)
        return false;
    const bool written = write(fd, "5", 1) == 1;
    close(fd);
    return written;
}

struct ToolRun
{
    bool ok = false;
    qint64 maxRssKb = 0;
};

// Runs the program with its output discarded; its own peak memory from wait4.
ToolRun runTool(const QStringList &command)
{
    QList<QByteArray> args;
    for (const QString &a : command)
        args.append(a.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, STDOUT_FILENO);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    ToolRun run;
    int status = 0;
    struct rusage usage = {};
    if (pid > 0 && wait4(pid, &status, 0, &usage) == pid) {
        run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        run.maxRssKb = usage.ru_maxrss;
    }
    return run;
}

QString megabytes(qint64 kb)
{
    return QString::number(double(kb) / 1024.0, 'f', 1) + QStringLiteral(" MB");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qputenv("LDAPNOINIT", "1");
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 10000;
    const int rounds = argc > 2 ? QByteArray(argv[2]).toInt() : 5;
    QTextStream out(stdout);

    SlapdFixture slapd;
    {
        // The generated tree is handed to slapadd and not kept.
        SlapdFixture::Options options;
        options.data = SlapdFixture::largeTree(count);
        QString error;
        if (!slapd.start(options, &error)) {
            out << "slapd fixture failed: " << error << Qt::endl;
            return 1;
        }
    }

    LDAPConnection conn;
    conn.connect(slapd.host(), slapd.port());
    conn.bind(3, SlapdFixture::rootDn(), SlapdFixture::rootPassword().toUtf8());

    // Everything before the searches: the generated tree, the fixture's start-up.
    const qint64 setUpPeakKb = statusKb("VmHWM");
    double bestOurs = 1e18;
    double bestTool = 1e18;
    qint64 ourBaseKb = -1;
    qint64 ourPeakKb = -1;
    qint64 toolPeakKb = 0;
    int found = 0;
    for (int round = 0; round < rounds; ++round) {
        const bool peakReset = resetPeak();
        const qint64 baseKb = statusKb("VmRSS");
        QElapsedTimer t;
        t.start();
        found = pagedSearch(conn, 1000);
        bestOurs = std::min(bestOurs, double(t.nsecsElapsed()) / 1e9);
        if (peakReset) {
            const qint64 peakKb = statusKb("VmHWM");
            if (peakKb - baseKb > ourPeakKb - ourBaseKb) {
                ourBaseKb = baseKb;
                ourPeakKb = peakKb;
            }
        }

        t.restart();
        const ToolRun tool = runTool({QStringLiteral("ldapsearch"), QStringLiteral("-x"), QStringLiteral("-LLL"),
                                      QStringLiteral("-H"), slapd.ldapUrl(), QStringLiteral("-D"),
                                      SlapdFixture::rootDn(), QStringLiteral("-w"), SlapdFixture::rootPassword(),
                                      QStringLiteral("-b"), QStringLiteral("ou=Bulk,dc=example,dc=com"),
                                      QStringLiteral("-E"), QStringLiteral("pr=1000/noprompt"),
                                      QStringLiteral("(objectClass=*)")});
        bestTool = std::min(bestTool, double(t.nsecsElapsed()) / 1e9);
        if (!tool.ok) {
            out << "ldapsearch failed" << Qt::endl;
            return 1;
        }
        toolPeakKb = std::max(toolPeakKb, tool.maxRssKb);
    }
    const double ours = found / bestOurs;
    const double tool = found / bestTool;
    out << "entries: " << found << " (best of " << rounds << " rounds)\n"
        << "session class: " << qRound(ours) << " entries/s\n"
        << "ldapsearch:    " << qRound(tool) << " entries/s\n"
        << "ratio (ours / ldapsearch): " << QString::number(ours / tool, 'f', 2) << "\n";
    if (ourPeakKb >= 0) {
        out << "peak memory of the search, session class: " << megabytes(ourPeakKb) << " (" << megabytes(ourBaseKb)
            << " before it, +" << megabytes(ourPeakKb - ourBaseKb) << ")\n";
    } else {
        out << "peak memory of the search, session class: not measurable (no /proc/self/clear_refs)\n";
    }
    out << "peak memory of this process before the searches (tree generation, server start): "
        << megabytes(setUpPeakKb) << "\n";
    out << "peak memory of the search, ldapsearch:    " << megabytes(toolPeakKb) << "\n"
        << "peak memory ratio (ours / ldapsearch): "
        << (ourPeakKb >= 0 && toolPeakKb > 0 ? QString::number(double(ourPeakKb) / double(toolPeakKb), 'f', 2)
                                              : QStringLiteral("-"))
        << Qt::endl;
    return 0;
}

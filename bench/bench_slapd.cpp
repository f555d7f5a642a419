// The one server scripts/bench runs every benchmark against: a slapd fixture loaded with the
// benchmark data of the scales given, its URL printed as "url=ldap://127.0.0.1:<port>" once it
// answers, then kept until SIGTERM, SIGINT or SIGHUP (its folder removed on the way out).
//   build/bench/bench_slapd [--scales 10000,100000] [--copy 5000] [--members 50000] [--rows ""]
// --scales: the ou=Bench<n> trees for the searches; --copy: the ou=Copy<n> trees; --members:
// the groups cn=Members<m> of m members; --rows: the ou=Rows<r> trees of short rows (none unless
// asked for).
#include "BenchServer.h"

#include <QCoreApplication>
#include <QTextStream>
#include <QThread>

#include <csignal>
#include <cstdio>

#include <unistd.h>

using namespace ombrel::bench;

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void requestStop(int)
{
    stopRequested = 1;
}

QList<qint64> counts(const QString &list)
{
    QList<qint64> result;
    for (const QString &part : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 n = part.toLongLong(&ok);
        if (!ok || n <= 0) {
            std::fprintf(stderr, "bench_slapd: not a count: %s\n", qPrintable(part));
            std::exit(2);
        }
        result << n;
    }
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    // A stop signal only sets a flag, so that main() returns and the fixture stops the server
    // and removes its folder. The flag is polled: whichever thread takes the signal, it is seen.
    for (const int sig : {SIGTERM, SIGINT, SIGHUP})
        std::signal(sig, requestStop);

    QCoreApplication app(argc, argv);
    qputenv("LDAPNOINIT", "1");
    QString scales = QStringLiteral("10000,100000");
    QString copies = QStringLiteral("5000");
    QString members = QStringLiteral("50000");
    QString rows;
    for (int i = 1; i < argc; i += 2) {
        // An option without its value is no option.
        const QByteArray option = i + 1 < argc ? QByteArray(argv[i]) : QByteArray();
        if (option == "--scales")
            scales = QString::fromLocal8Bit(argv[i + 1]);
        else if (option == "--copy")
            copies = QString::fromLocal8Bit(argv[i + 1]);
        else if (option == "--members")
            members = QString::fromLocal8Bit(argv[i + 1]);
        else if (option == "--rows")
            rows = QString::fromLocal8Bit(argv[i + 1]);
        else {
            std::fprintf(stderr, "usage: %s [--scales N,N...] [--copy N,N...] [--members N,N...] [--rows N,N...]\n", argv[0]);
            return 2;
        }
    }

    BenchServer server;
    QString error;
    if (!server.open({}, benchData(counts(scales), counts(copies), counts(members), counts(rows)), &error)) {
        std::fprintf(stderr, "bench_slapd: %s\n", qPrintable(error));
        return 1;
    }
    // The server's database was just written without syncs (for speed): it goes to the disk
    // now, before the first benchmark, so that its writeback cannot fall inside timed runs.
    ::sync();
    QTextStream(stdout) << "url=" << server.url() << Qt::endl;
    while (!stopRequested)
        QThread::msleep(100);
    return 0;
}

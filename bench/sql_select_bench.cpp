// "select * from subTreeScope;ou=..." through the SQL engine, rows unpacked one entry at a
// time and dropped as read, next to ldapsearch with 1000-entry pages on the same base of the
// same server, in one run; with the engine's peak memory after a base of a tenth of the
// entries and after the full base, which should be about the same.
//   build/bench/bench_sql_select [entries] [rounds]
#include "SlapdFixture.h"
#include "TestProcess.h"

#include "ldap/LDAPConnection.h"
#include "ldap/LDAPSearchResults.h"
#include "sql/JdbcLdapSelect.h"
#include "sql/JndiLdapConnection.h"
#include "sql/UnpackResults.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#include <algorithm>

using namespace ombrel::sql;
using ombrel::ldap::LDAPConnection;
using ombrel::test::SlapdFixture;

namespace {

// A line of /proc/self/status in MiB ("VmHWM": the peak resident size so far).
double statusMiB(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(line.indexOf(':') + 1).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

int selectAll(JndiLdapConnection &con, const QString &ou)
{
    JdbcLdapSelect select;
    select.init(&con, QStringLiteral("select * from subTreeScope;ou=%1,dc=example,dc=com").arg(ou));
    UnpackResults unpack(&con);
    unpack.unpackJldap(select.executeQuery(), select.getRetrieveDN(), select.getSqlStore().getFrom(), con.getBaseDN(),
                       select.getSqlStore().getRevFieldMap());
    int rows = 0;
    while (unpack.moveNext(rows)) {
        ++rows;
        unpack.dropRows();
    }
    return rows;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qputenv("LDAPNOINIT", "1");
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    const int rounds = argc > 2 ? QByteArray(argv[2]).toInt() : 3;
    const int small = std::max(1, count / 10);
    QTextStream out(stdout);

    SlapdFixture slapd;
    SlapdFixture::Options options;
    options.data = SlapdFixture::largeTree(count, QStringLiteral("Bulk"))
                   + SlapdFixture::largeTree(small, QStringLiteral("Small")).mid(SlapdFixture::smallTree().size());
    QString error;
    if (!slapd.start(options, &error)) {
        out << "slapd fixture failed: " << error << Qt::endl;
        return 1;
    }
    auto session = std::make_shared<LDAPConnection>();
    session->connect(slapd.host(), slapd.port());
    session->bind(3, SlapdFixture::rootDn(), SlapdFixture::rootPassword().toUtf8());
    JndiLdapConnection con(session);
    con.setScope(QStringLiteral("subTreeScope"));

    // The engine's runs come first, so that the peak memory figures are the engine's own
    // (ldapsearch's output is collected in this process afterwards).
    const QStringList ous = {QStringLiteral("Small"), QStringLiteral("Bulk")};
    QList<double> ours;
    QList<int> rows;
    QList<double> peaks;
    for (const QString &ou : ous) {
        double best = 1e18;
        int n = 0;
        for (int round = 0; round < rounds; ++round) {
            QElapsedTimer t;
            t.start();
            n = selectAll(con, ou);
            best = std::min(best, double(t.nsecsElapsed()) / 1e9);
        }
        ours << best;
        rows << n;
        peaks << statusMiB("VmHWM");
    }
    for (int i = 0; i < ous.size(); ++i) {
        double bestTool = 1e18;
        for (int round = 0; round < rounds; ++round) {
            QElapsedTimer t;
            t.start();
            const auto r = ombrel::test::runProcess(
                QStringLiteral("ldapsearch"),
                {"-x", "-LLL", "-H", slapd.ldapUrl(), "-D", SlapdFixture::rootDn(), "-w", SlapdFixture::rootPassword(),
                 "-b", QStringLiteral("ou=%1,dc=example,dc=com").arg(ous.at(i)), "-E", "pr=1000/noprompt",
                 "(objectClass=*)"},
                {}, 300000);
            bestTool = std::min(bestTool, double(t.nsecsElapsed()) / 1e9);
            if (!r.finished || r.exitCode != 0) {
                out << r.describe(QStringLiteral("ldapsearch")) << Qt::endl;
                return 1;
            }
        }
        out << "ou=" << ous.at(i) << ": " << rows.at(i) << " rows (best of " << rounds << " rounds)\n"
            << "  SQL engine: " << QString::number(ours.at(i), 'f', 3) << " s\n"
            << "  ldapsearch: " << QString::number(bestTool, 'f', 3) << " s\n"
            << "  ratio (ours / ldapsearch): " << QString::number(ours.at(i) / bestTool, 'f', 2) << "\n"
            << "  engine's peak memory after this base: " << QString::number(peaks.at(i), 'f', 1) << " MiB"
            << Qt::endl;
    }
    return 0;
}

// "select * from subTreeScope;ou=..." through the SQL engine, rows unpacked one entry at a
// time and dropped as read, next to ldapsearch with 1000-entry pages on the same base of the
// same server, alternated in pairs (BenchHarness.h): wall and CPU time, their ratios, and the
// engine's peak memory over the resident size before the select (rows are dropped as read, so
// that must not grow with the entries).
//   build/bench/bench_sql_select [--server URL] [--scale 10000] [--warmups 1] [--pairs 5]
#include "BenchServer.h"

#include "ldap/LDAPConnection.h"
#include "ldap/LDAPSearchResults.h"
#include "sql/JdbcLdapSelect.h"
#include "sql/JndiLdapConnection.h"
#include "sql/UnpackResults.h"

#include <QCoreApplication>
#include <QTextStream>

using namespace ombrel::bench;
using namespace ombrel::sql;

namespace {

qint64 selectAll(JndiLdapConnection &con, const QString &base)
{
    JdbcLdapSelect select;
    select.init(&con, QStringLiteral("select * from subTreeScope;") + base);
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
    const BenchArgs args(argc, argv, 10000);
    QTextStream out(stdout);

    BenchServer server;
    QString error;
    if (!server.open(args.server(), benchData({args.scale()}, {}), &error)) {
        out << "slapd fixture failed: " << error << Qt::endl;
        return 1;
    }
    JndiLdapConnection con(server.connect());
    con.setScope(QStringLiteral("subTreeScope"));
    const QString base = searchBase(args.scale());

    Series series({.job = QStringLiteral("SQL select"),
                   .scale = args.scale(),
                   .peer = QStringLiteral("ldapsearch -E pr=1000/noprompt"),
                   .targets = {.wall = 1.2, .cpu = 1.5},
                   .streamed = true});
    alternate(
        args.plan(), series, [&] { return measureHere([&] { return Done::handled(selectAll(con, base)); }); },
        [&] {
            return measureChild(Command(QStringList{QStringLiteral("ldapsearch"), QStringLiteral("-LLL")} + server.toolArgs()
                                         + QStringList{QStringLiteral("-b"), base, QStringLiteral("-E"),
                                                       QStringLiteral("pr=1000/noprompt"), QStringLiteral("(objectClass=*)")}));
        });
    series.report(out);
    return series.failed() ? 1 : 0;
}

// Streaming paged search of a large tree through the session class, next to ldapsearch with
// the same page size on the same server, alternated in pairs (BenchHarness.h): wall and CPU
// time of each, their ratios, and the peak memory of our search over the resident size before
// it (a streamed search holds one entry at a time, so that must not grow with the entries).
// ldapsearch writes to /dev/null, so that neither side holds the output.
//   build/bench/bench_ldap_search [--server URL] [--scale 10000] [--warmups 1] [--pairs 5]
#include "BenchServer.h"

#include "ldap/LDAPConnection.h"
#include "ldap/LDAPPagedResultsControl.h"

#include <QCoreApplication>
#include <QTextStream>

using namespace ombrel::bench;
using ombrel::ldap::LDAPConnection;
using ombrel::ldap::LDAPPagedResultsControl;
using ombrel::ldap::LDAPSearchConstraints;

namespace {

qint64 pagedSearch(LDAPConnection &conn, const QString &base, int pageSize)
{
    qint64 entries = 0;
    QByteArray cookie;
    do {
        LDAPSearchConstraints c;
        c.maxResults = 0;
        c.controls = {LDAPPagedResultsControl(pageSize, cookie).toControl()};
        auto results = conn.search(base, LDAPConnection::SCOPE_SUB, QStringLiteral("(objectClass=*)"), {}, false, &c);
        while (results->hasMore()) {
            const auto e = results->next();
            entries += e.getAttributeSet().isEmpty() ? 0 : 1;
        }
        const auto response = LDAPPagedResultsControl::findResponse(results->getResponseControls());
        cookie = response ? response->cookie : QByteArray();
    } while (!cookie.isEmpty());
    return entries;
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
    const auto conn = server.connect();
    const QString base = searchBase(args.scale());

    Series series({.job = QStringLiteral("streamed search"),
                   .scale = args.scale(),
                   .peer = QStringLiteral("ldapsearch -E pr=1000/noprompt"),
                   .targets = {.wall = 1.2, .cpu = 1.5},
                   .streamed = true});
    alternate(
        args.plan(), series,
        [&] { return measureHere([&] { return Done::handled(pagedSearch(*conn, base, 1000)); }); },
        [&] {
            return measureChild(Command(QStringList{QStringLiteral("ldapsearch"), QStringLiteral("-LLL")} + server.toolArgs()
                                         + QStringList{QStringLiteral("-b"), base, QStringLiteral("-E"),
                                                       QStringLiteral("pr=1000/noprompt"), QStringLiteral("(objectClass=*)")}));
        });
    series.report(out);
    return series.failed() ? 1 : 0;
}

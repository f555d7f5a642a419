// Streaming paged search of a 10,000-entry slapd tree through the session class, next to
// ldapsearch with the same page size on the same server, in one run.
//   build/bench/bench_ldap_search [entries] [rounds]
#include "SlapdFixture.h"
#include "TestProcess.h"

#include "ldap/LDAPConnection.h"
#include "ldap/LDAPPagedResultsControl.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>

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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qputenv("LDAPNOINIT", "1");
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 10000;
    const int rounds = argc > 2 ? QByteArray(argv[2]).toInt() : 5;
    QTextStream out(stdout);

    SlapdFixture slapd;
    SlapdFixture::Options options;
    options.data = SlapdFixture::largeTree(count);
    QString error;
    if (!slapd.start(options, &error)) {
        out << "slapd fixture failed: " << error << Qt::endl;
        return 1;
    }

    LDAPConnection conn;
    conn.connect(slapd.host(), slapd.port());
    conn.bind(3, SlapdFixture::rootDn(), SlapdFixture::rootPassword().toUtf8());

    double bestOurs = 1e18;
    double bestTool = 1e18;
    int found = 0;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer t;
        t.start();
        found = pagedSearch(conn, 1000);
        bestOurs = std::min(bestOurs, double(t.nsecsElapsed()) / 1e9);

        t.restart();
        const auto r = ombrel::test::runProcess(
            QStringLiteral("ldapsearch"),
            {"-x", "-LLL", "-H", slapd.ldapUrl(), "-D", SlapdFixture::rootDn(), "-w",
             SlapdFixture::rootPassword(), "-b", "ou=Bulk,dc=example,dc=com", "-E", "pr=1000/noprompt",
             "(objectClass=*)"},
            {}, 120000);
        bestTool = std::min(bestTool, double(t.nsecsElapsed()) / 1e9);
        if (!r.finished || r.exitCode != 0) {
            out << r.describe(QStringLiteral("ldapsearch")) << Qt::endl;
            return 1;
        }
    }
    const double ours = found / bestOurs;
    const double tool = found / bestTool;
    out << "entries: " << found << " (best of " << rounds << " rounds)\n"
        << "session class: " << qRound(ours) << " entries/s\n"
        << "ldapsearch:    " << qRound(tool) << " entries/s\n"
        << "ratio (ours / ldapsearch): " << QString::number(ours / tool, 'f', 2) << Qt::endl;
    return 0;
}

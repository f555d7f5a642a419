/*
 * Gives the benchmarks their arguments, their test data and their server. The functions that
 * return DNs and those that build LDIF are two halves of one naming scheme: benchData writes the
 * trees that searchBase, copySource, copyTarget, memberGroup and rowsBase later name, so a changed
 * prefix has to change in both. Entries are computed from their index alone, so the same counts
 * give the same entries in each run. BenchServer::open has to succeed before connect or toolArgs
 * are used, since they rely on the address it stores.
 */
#include "BenchServer.h"

#include "SlapdFixture.h"

#include "ldap/LDAPConnection.h"

#include <QUrl>

#include <cstdio>
#include <cstdlib>

namespace ombrel::bench {

namespace {

// Does not return, so the constructor of BenchArgs can go on after a check as if the value were
// good.
[[noreturn]] void usage(const char *program, const QString &problem)
{
    std::fprintf(stderr, "%s: %s\nusage: %s [--server ldap://host:port] [--scale N] [--warmups N] [--pairs N] [--<option> N]\n",
                 program, qPrintable(problem), program);
    std::exit(2);
}

// Within single quotes the shell takes everything literally except the quote itself, which is
// closed, escaped and reopened: it's becomes 'it'\''s'.
QString shellQuoted(const QString &value)
{
    return QLatin1Char('\'') + QString(value).replace(QLatin1Char('\''), QStringLiteral("'\\''")) + QLatin1Char('\'');
}

} // namespace

BenchArgs::BenchArgs(int argc, char **argv, qint64 defaultScale) : m_scale(defaultScale)
{
    for (int i = 1; i < argc; ++i) {
        const QString option = QString::fromLocal8Bit(argv[i]);
        // Options come strictly in pairs, so a name at the very end, with no value after it, is
        // refused as well.
        if (!option.startsWith(QStringLiteral("--")) || i + 1 >= argc)
            usage(argv[0], QStringLiteral("\"%1\" needs a value").arg(option));
        m_values.insert(option.mid(2), QString::fromLocal8Bit(argv[++i]));
    }
    m_server = m_values.value(QStringLiteral("server"));
    // An option that was not given falls back to the benchmark's default scale or to the defaults
    // of Plan.
    m_scale = number(QStringLiteral("scale"), defaultScale);
    m_plan.warmups = int(number(QStringLiteral("warmups"), m_plan.warmups));
    m_plan.pairs = int(number(QStringLiteral("pairs"), m_plan.pairs));
    if (m_scale <= 0 || m_plan.warmups < 0 || m_plan.pairs <= 0)
        usage(argv[0], QStringLiteral("the scale and the pairs must be positive"));
    // Text that is no number reads as 0, so "--warmups abc" passes the range check above and is
    // caught only here. The loop also covers options that only the single benchmark knows and asks
    // for through number().
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it) {
        bool isNumber = false;
        it.value().toLongLong(&isNumber);
        if (it.key() != QStringLiteral("server") && !isNumber)
            usage(argv[0], QStringLiteral("--%1 takes a number, not \"%2\"").arg(it.key(), it.value()));
    }
}

qint64 BenchArgs::number(const QString &option, qint64 fallback) const
{
    const auto it = m_values.constFind(option);
    return it == m_values.cend() ? fallback : it.value().toLongLong();
}

QString baseDn()
{
    return test::SlapdFixture::baseDn();
}

// The count is part of the name, so trees of several sizes can stand side by side in one server.
QString searchBase(qint64 count)
{
    return QStringLiteral("ou=Bench%1,").arg(count) + baseDn();
}

QString copySource(qint64 count)
{
    return QStringLiteral("ou=Copy%1,").arg(count) + baseDn();
}

// The two sides copy into subtrees of their own, so neither finds entries the other has made.
QString copyTarget(bool ours)
{
    return (ours ? QStringLiteral("ou=T1,") : QStringLiteral("ou=T2,")) + baseDn();
}

QString memberGroup(qint64 count)
{
    return QStringLiteral("cn=Members%1,ou=Groups,").arg(count) + baseDn();
}

QString rowsBase(qint64 count)
{
    return QStringLiteral("ou=Rows%1,").arg(count) + baseDn();
}

// These are the attributes rowsTree writes, except objectClass; LDAP ignores case in attribute
// names, so the lower-case forms match.
QStringList rowsColumns()
{
    return {QStringLiteral("uid"),        QStringLiteral("cn"),           QStringLiteral("sn"),
            QStringLiteral("givenname"),  QStringLiteral("initials"),     QStringLiteral("mail"),
            QStringLiteral("telephonenumber"), QStringLiteral("title"),   QStringLiteral("departmentnumber"),
            QStringLiteral("employeenumber"),  QStringLiteral("l"),       QStringLiteral("postalcode"),
            QStringLiteral("roomnumber")};
}

// Entry 8 becomes uid=r000008 with given name Brian (8 % 7 = 1), town Graz (8 % 5 = 3) and
// department 18. The organizational unit comes first, as a parent must exist before its children
// are added.
QByteArray rowsTree(const QString &ou, qint64 count)
{
    static const char *const givenNames[] = {"Ada", "Brian", "Carla", "Emma", "Greta", "Hugo", "Ines"};
    static const char *const towns[] = {"Lyon", "Porto", "Oslo", "Graz", "Turin"};
    const QByteArray o = ou.toUtf8();
    const QByteArray suffix = ",ou=" + o + "," + baseDn().toUtf8();
    QByteArray ldif = "dn: ou=" + o + "," + baseDn().toUtf8() + "\nobjectClass: organizationalUnit\nou: " + o + "\n\n";
    // The bytes per entry are an estimate that saves repeated reallocation while appending; a
    // larger entry still fits, as the array grows.
    ldif.reserve(ldif.size() + count * 480);
    for (qint64 i = 0; i < count; ++i) {
        // Every value at most 13 characters: one line of a column.
        const QByteArray n = QByteArray::number(i).rightJustified(6, '0');
        const QByteArray given = givenNames[i % 7];
        ldif += "dn: uid=r" + n + suffix + "\n"
                "objectClass: inetOrgPerson\n"
                "uid: r" + n + "\n"
                "cn: " + given.left(1) + " R" + n + "\n"
                "sn: R" + n + "\n"
                "givenName: " + given + "\n"
                "initials: " + given.left(1) + "R\n"
                "mail: r" + n + "@e.com\n";
        // Gives each entry one attribute with several values: for 000123 the numbers run from +1
        // 555 0123 to +1 555 5123.
        for (int k = 0; k < 6; ++k)
            ldif += "telephoneNumber: +1 555 " + QByteArray::number(k) + n.right(3) + "\n";
        ldif += "title: Clerk\n"
                "departmentNumber: " + QByteArray::number(10 + i % 40) + "\n"
                "employeeNumber: " + QByteArray::number(800000 + i) + "\n"
                "l: " + towns[i % 5] + "\n"
                "postalCode: " + QByteArray::number(10000 + i % 89999) + "\n"
                "roomNumber: " + QByteArray::number(100 + i % 500) + "\n\n";
    }
    return ldif;
}

// The members are named as userTree names the entries of ou=Bench100000, so they point to real
// entries only if that tree is loaded and count is at most 100000. The count must be at least 1,
// because groupOfNames requires a member.
QByteArray memberGroupEntry(qint64 count)
{
    const QByteArray suffix = ",ou=Bench100000," + baseDn().toUtf8() + "\n";
    QByteArray ldif = "dn: " + memberGroup(count).toUtf8() + "\nobjectClass: groupOfNames\ncn: Members"
                      + QByteArray::number(count) + "\n";
    ldif.reserve(ldif.size() + count * 48);
    for (qint64 i = 0; i < count; ++i)
        ldif += "member: uid=b" + QByteArray::number(i).rightJustified(6, '0') + suffix;
    return ldif + "\n";
}

// Entry 13 becomes uid=b000013, Brian User000013 (13 % 12 = 1), in Leeds (13 % 7 = 6), a
// Technician (13 % 5 = 3) of department 113. The number in the surname keeps names distinct
// although the given names repeat every 12 entries.
QByteArray userTree(const QString &ou, qint64 count)
{
    static const char *const givenNames[] = {"Ada", "Brian", "Carla", "Dieter", "Emma", "Farid",
                                             "Greta", "Hugo", "Ines", "Jonas", "Klara", "Luis"};
    static const char *const titles[] = {"Engineer", "Accountant", "Sales Manager", "Technician", "Analyst"};
    static const char *const towns[] = {"Hamburg", "Lyon", "Porto", "Oslo", "Graz", "Turin", "Leeds"};
    const QByteArray o = ou.toUtf8();
    const QByteArray suffix = ",ou=" + o + "," + baseDn().toUtf8();
    QByteArray ldif = "dn: ou=" + o + "," + baseDn().toUtf8() + "\nobjectClass: organizationalUnit\nou: " + o + "\n\n";
    ldif.reserve(ldif.size() + count * 560);
    for (qint64 i = 0; i < count; ++i) {
        // Six digits keep the values at one width up to entry 999999, which also makes text order
        // equal to number order.
        const QByteArray n = QByteArray::number(i).rightJustified(6, '0');
        const QByteArray given = givenNames[i % 12];
        const QByteArray sn = "User" + n;
        ldif += "dn: uid=b" + n + suffix + "\n"
                "objectClass: top\nobjectClass: person\nobjectClass: organizationalPerson\nobjectClass: inetOrgPerson\n"
                "uid: b" + n + "\n"
                "cn: " + given + " " + sn + "\n"
                "sn: " + sn + "\n"
                "givenName: " + given + "\n"
                "displayName: " + given + " " + sn + " (" + towns[i % 7] + ")\n"
                "initials: " + given.left(1) + "U\n"
                "mail: b" + n + "@example.com\n"
                "telephoneNumber: +1 555 " + n + "\n"
                "mobile: +1 555 9" + n + "\n"
                "title: " + titles[i % 5] + "\n"
                "departmentNumber: " + QByteArray::number(100 + i % 40) + "\n"
                "employeeNumber: " + QByteArray::number(700000 + i) + "\n"
                "l: " + towns[i % 7] + "\n"
                "postalCode: " + QByteArray::number(10000 + i % 89999) + "\n"
                "description: Bench user " + n + " of the " + titles[i % 5] + " team\n\n";
    }
    return ldif;
}

QByteArray benchData(const QList<qint64> &searchCounts, const QList<qint64> &copyCounts,
                     const QList<qint64> &memberCounts, const QList<qint64> &rowsCounts)
{
    // The small tree goes first: the builders below write no entry for the base DN they hang their
    // units on.
    QByteArray ldif = test::SlapdFixture::smallTree();
    for (const bool ours : {true, false}) {
        const QByteArray ou = ours ? "T1" : "T2";
        ldif += "dn: " + copyTarget(ours).toUtf8() + "\nobjectClass: organizationalUnit\nou: " + ou + "\n\n";
    }
    // A count listed twice would write the same DNs twice, and a directory holds a DN only once. A
    // count of 0 gives a unit without entries.
    for (const qint64 n : searchCounts)
        ldif += userTree(QStringLiteral("Bench%1").arg(n), n);
    for (const qint64 n : copyCounts)
        ldif += userTree(QStringLiteral("Copy%1").arg(n), n);
    for (const qint64 n : memberCounts)
        ldif += memberGroupEntry(n);
    for (const qint64 n : rowsCounts)
        ldif += rowsTree(QStringLiteral("Rows%1").arg(n), n);
    return ldif;
}

// Defaulted here, where SlapdFixture is a complete type, which destroying the object behind m_own
// needs.
BenchServer::BenchServer() = default;
BenchServer::~BenchServer() = default;

// With a URL given, data is not loaded: that server must already hold the trees the benchmark asks
// for. error must not be null, since a URL that is refused writes to it.
bool BenchServer::open(const QString &url, const QByteArray &data, QString *error)
{
    if (url.isEmpty()) {
        m_own = std::make_unique<test::SlapdFixture>();
        test::SlapdFixture::Options options;
        options.data = data;
        if (!m_own->start(options, error))
            return false;
        m_url = m_own->ldapUrl();
    } else {
        m_url = url;
    }
    const QUrl parsed(m_url);
    m_host = parsed.host();
    m_port = quint16(parsed.port(389));
    if (parsed.scheme() != QStringLiteral("ldap") || m_host.isEmpty()) {
        *error = QStringLiteral("not an ldap:// URL: %1").arg(m_url);
        return false;
    }
    return true;
}

// Opens a new connection at each call and binds as the fixture's root DN, the same identity
// toolArgs gives the peer tools, so both sides work with the same rights. A server named by URL
// has to accept that login too.
std::shared_ptr<ldap::LDAPConnection> BenchServer::connect() const
{
    auto conn = std::make_shared<ldap::LDAPConnection>();
    conn->connect(m_host, m_port);
    conn->bind(3, test::SlapdFixture::rootDn(), test::SlapdFixture::rootPassword().toUtf8());
    return conn;
}

// These are the options the OpenLDAP client tools share: simple bind, server URL, bind DN and
// password. The caller puts the program name before them.
QStringList BenchServer::toolArgs() const
{
    return {QStringLiteral("-x"), QStringLiteral("-H"), m_url, QStringLiteral("-D"), test::SlapdFixture::rootDn(),
            QStringLiteral("-w"), test::SlapdFixture::rootPassword()};
}

// The same arguments as one string for a shellCommand script; with each one quoted, a DN or
// password with blanks stays a single word.
QString BenchServer::toolArgsForShell() const
{
    QStringList quoted;
    for (const QString &a : toolArgs())
        quoted << shellQuoted(a);
    return quoted.join(QLatin1Char(' '));
}

void deleteSubtree(const BenchServer &server, const QString &dn)
{
    // Exit code 32 (no such object): nothing to delete.
    const Command command(QStringList{QStringLiteral("ldapdelete")} + server.toolArgs() + QStringList{QStringLiteral("-r"), dn},
                          {}, {}, QStringLiteral("/dev/null"));
    // The tool's error output is discarded because a missing subtree is a normal case here and
    // would print a message each time.
    const Sample s = measureChild(command);
    // Matches the end of the text measureChild builds for a non-zero exit, "ldapdelete exited with
    // 32", so the wording there must not change alone. Other failures are printed, but the
    // benchmark goes on.
    if (!s.ok && !s.failure.endsWith(QStringLiteral("exited with 32")))
        std::fprintf(stderr, "deleting %s: %s\n", qPrintable(dn), qPrintable(s.failure));
}

} // namespace ombrel::bench

#pragma once

// The directory the LDAP benchmarks run against, the data in it, and the command line they
// share.
//
// scripts/bench starts one slapd (bench_slapd) with the data of every scale and hands its URL
// to each benchmark (--server); a benchmark run by hand without --server starts a slapd fixture
// of its own with just the data it needs. Either way the data are the same: the fixture's small
// tree, then per scale N an ou=BenchN of N users (the searches, exports, SQL select and tree
// level read it) and, for the copy, an ou=CopyN of N users, with two empty targets ou=T1 (ours)
// and ou=T2 (the peer's); per member count M a group cn=MembersM,ou=Groups of M members (the
// members window reads it); per rows count R an ou=RowsR of R users of short values (the PDF
// rows on a directory of many short rows read it).

#include "BenchHarness.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>

namespace ombrel::ldap {
class LDAPConnection;
}
namespace ombrel::test {
class SlapdFixture;
}

namespace ombrel::bench {

// The options every benchmark takes:
//   --server URL   the shared server (ldap://host:port) with the data; none: a server of its own
//   --scale N      entries (or octets) to work on
//   --warmups N    warm-up runs of each side (1)
//   --pairs N      measured pairs (5)
// and options of its own (--name value), read with number().
class BenchArgs
{
public:
    // Exits with a usage message on an option without a value or a value that is no number.
    BenchArgs(int argc, char **argv, qint64 defaultScale);

    QString server() const { return m_server; }
    qint64 scale() const { return m_scale; }
    Plan plan() const { return m_plan; }
    qint64 number(const QString &option, qint64 fallback) const;

private:
    QString m_server;
    qint64 m_scale = 0;
    Plan m_plan;
    QMap<QString, QString> m_values;
};

// dc=example,dc=com and its ou's for the benchmarks.
QString baseDn();
QString searchBase(qint64 count);  // ou=Bench<count>,dc=example,dc=com
QString copySource(qint64 count);  // ou=Copy<count>,dc=example,dc=com
QString copyTarget(bool ours);     // ou=T1 (ours) or ou=T2 (the peer's),dc=example,dc=com
QString memberGroup(qint64 count); // cn=Members<count>,ou=Groups,dc=example,dc=com
QString rowsBase(qint64 count);    // ou=Rows<count>,dc=example,dc=com

// count users uid=bNNNNNN under ou=<ou>,dc=example,dc=com, the ou entry first. Each user is an
// inetOrgPerson of sixteen attributes, the shape of the directories the program's speed is
// judged on (the fixture's largeTree has five).
QByteArray userTree(const QString &ou, qint64 count);

// count users uid=rNNNNNN under ou=<ou>,dc=example,dc=com, the ou entry first: inetOrgPersons
// whose thirteen attributes of rowsColumns() hold short values, each of them one line in a
// column of a PDF report, but for the six telephone numbers, one a line. A row of the report
// is then six lines high: ten rows a page of the PDF page setup's defaults.
QByteArray rowsTree(const QString &ou, qint64 count);
// The thirteen attributes of those users, in the report's column order.
QStringList rowsColumns();

// A groupOfNames cn=Members<count>,ou=Groups of count member DNs (users of ou=Bench100000,
// whether or not that ou is loaded: the group's values are what is read).
QByteArray memberGroupEntry(qint64 count);

// The whole LDIF for slapadd: the small tree, the targets, ou=Bench<n> for each search count,
// ou=Copy<n> for each copy count, cn=Members<m> for each member count and ou=Rows<r> for each
// rows count.
QByteArray benchData(const QList<qint64> &searchCounts, const QList<qint64> &copyCounts,
                     const QList<qint64> &memberCounts = {}, const QList<qint64> &rowsCounts = {});

class BenchServer
{
public:
    BenchServer();
    ~BenchServer();
    BenchServer(const BenchServer &) = delete;
    BenchServer &operator=(const BenchServer &) = delete;

    // Uses the server at url, or (url empty) starts a fixture with data. False with *error set
    // when it cannot.
    bool open(const QString &url, const QByteArray &data, QString *error);

    QString url() const { return m_url; }
    QString host() const { return m_host; }
    quint16 port() const { return m_port; }

    // A new session bound as the root DN; throws the session's exception when it cannot.
    std::shared_ptr<ldap::LDAPConnection> connect() const;

    // "-x -H <url> -D <root DN> -w <password>" for ldap-utils.
    QStringList toolArgs() const;
    // The same as one line for a shell (values quoted).
    QString toolArgsForShell() const;

private:
    std::unique_ptr<test::SlapdFixture> m_own;
    QString m_url;
    QString m_host;
    quint16 m_port = 0;
};

// Deletes a subtree with ldapdelete -r, untimed; a subtree that does not exist is no failure.
void deleteSubtree(const BenchServer &server, const QString &dn);

} // namespace ombrel::bench

// The Member Of search of other directories: every group below the group container with all
// its member values, split into the groups that hold one entry and the others, next to
// ldapsearch reading the same groups with their member attributes, alternated in pairs
// (BenchHarness.h). Default scale: 5,000 groups of 50 members.
//   build/bench/bench_member_of [--scale 5000] [--members 50] [--warmups 1] [--pairs 5]
#include "BenchServer.h"
#include "SettingsHome.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "groups/GroupReaders.h"
#include "groups/GroupSearchState.h"
#include "groups/MembershipRules.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QCoreApplication>
#include <QTextStream>

using namespace ombrel;
using namespace ombrel::bench;

namespace {

// Used as parent DN of the generated groups, as the browser's group container and as the base of
// ldapsearch, so all three stay on the same entries.
const QString groupsBase = QStringLiteral("ou=BenchGroups,dc=example,dc=com");

// The number is zero-padded to six digits: 3 gives uid=b000003,ou=Bench1000,dc=example,dc=com.
QString memberDn(qint64 i)
{
    return QStringLiteral("uid=b%1,").arg(i, 6, 10, QLatin1Char('0')) + searchBase(1000);
}

// LDIF with the ou entry first, as the parent of the groups, and a blank line ending each record.
// members must be at least 1, since groupOfNames requires a member value, and at most 1000, beyond
// which the modulo repeats a DN within a group.
QByteArray groupTree(qint64 groups, qint64 members)
{
    QByteArray ldif = "dn: " + groupsBase.toUtf8() + "\nobjectClass: organizationalUnit\nou: BenchGroups\n\n";
    for (qint64 g = 0; g < groups; ++g) {
        ldif += "dn: cn=g" + QByteArray::number(g) + "," + groupsBase.toUtf8() + "\nobjectClass: groupOfNames\ncn: g"
                + QByteArray::number(g) + "\n";
        // Each group's window of users starts 7 further on and wraps at 1000: with 50 members,
        // group 0 holds 0 to 49, group 1 holds 7 to 56, group 142 holds 994 to 999 and then 0 to
        // 43.
        for (qint64 m = 0; m < members; ++m)
            ldif += "member: " + memberDn((g * 7 + m) % 1000).toUtf8() + "\n";
        ldif += "\n";
    }
    return ldif;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Keeps libldap from reading ldap.conf and its environment defaults; it has to be set before
    // the library initializes.
    qputenv("LDAPNOINIT", "1");
    const BenchArgs args(argc, argv, 5000);
    const qint64 members = args.number(QStringLiteral("members"), 50);
    QTextStream out(stdout);
    test::SettingsHome home;
    singletons::ReadWriteFileSingleton::resetForTesting();

    BenchServer server;
    QString error;
    // benchData has no ou=BenchGroups, so the groups are appended here. With --server this data is
    // not loaded, and that server must already hold them.
    if (!server.open(args.server(), benchData({1000}, {}) + groupTree(args.scale(), members), &error)) {
        out << "slapd fixture failed: " << error << Qt::endl;
        return 1;
    }
    auto definition = std::make_shared<connection::ConnectionDO>();
    definition->setConnectionName(QStringLiteral("bench"));
    definition->setHostName(server.host());
    definition->setPort(QString::number(server.port()));
    definition->setBaseDn(baseDn());
    definition->setEntryCountLimit(QStringLiteral("0"));
    definition->setTimeout(QStringLiteral("300"));
    const auto browser = browser::OmbrelBrowser::create(definition, server.connect(), false, false);
    // Both sides read the same base: the connection's one group container.
    singletons::ReadWriteFileSingleton::setSpecificGroupContainers(QStringLiteral("bench"), QStringList{groupsBase});
    singletons::ReadWriteFileSingleton::setSearchSpecificContainer(QStringLiteral("bench"), true);
    // 7 and 1000 share no factor, so 1000 consecutive groups start at 1000 different users and 50
    // of them hold this entry: 250 of the default 5,000 groups.
    const QString entry = memberDn(3);

    Series series({.job = QStringLiteral("member-of search and split"),
                   .scale = args.scale(),
                   .peer = QStringLiteral("ldapsearch of the groups' member values"),
                   .targets = {.wall = 1.5},
                   .streamed = false});
    alternate(
        args.plan(), series,
        [&] {
            return measureHere([&] {
                // Made inside the timed run, so their set-up counts towards our side.
                groups::GroupReaders readers(browser, groups::GroupSearchState::of(*browser)->newRun());
                const auto split = groups::MembershipRules::split(readers.ChildListForAllGroups(groups::GroupReaders::groupFilter),
                                                                  entry, std::nullopt);
                return Done::handled(split.memberOf.size() + split.available.size());
            });
        },
        [&] {
            // No paging is asked for: the bind as root DN is exempt from slapd's size limit, so
            // one search can return all the groups.
            return measureChild(Command(QStringList{QStringLiteral("ldapsearch"), QStringLiteral("-LLL")} + server.toolArgs()
                                        + QStringList{QStringLiteral("-b"), groupsBase,
                                                      groups::GroupReaders::groupFilter, QStringLiteral("member"),
                                                      QStringLiteral("uniqueMember"), QStringLiteral("memberURL")}));
        });
    series.report(out);
    return series.failed() ? 1 : 0;
}

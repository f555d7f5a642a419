// The rules the membership views share, without a server: display names of member values,
// the natural order of the row records, the primary-group names, CSV copies, the member-of
// split on parsed DNs, and the walk on a small graph of groups.
#include "browser/OmbrelAttribute.h"
#include "browser/OmbrelBrowser.h"
#include "export/reports/NestedMembership.h"
#include "groups/MembershipRules.h"
#include "groups/NestedMembershipWalk.h"
#include "groups/ShowNestedMemberOfListDialog.h"
#include "groups/util/GroupsDO.h"
#include "groups/util/MemberOfDO.h"

#include <QtTest>

using namespace ombrel;
using groups::MembershipRules;
using groups::NestedMembershipWalk;
using groups::util::MemberOfDO;
using groups::util::MemberOfDONested;
using groups::util::MembersDO;

namespace {

// A directory of groups in memory: who lists whom (member) and the reverse (memberOf), in
// the order given. Entries not listed as groups have no values (as the group filter gives).
class GraphReader : public export_::reports::GroupReader
{
public:
    QHash<QString, QStringList> memberOf;
    QHash<QString, QStringList> members;
    QStringList reads;

    // Both list methods go through of(), so one reader serves both walk kinds: Members follows the
    // members map and MemberOf the memberOf map. A test fills just the map its kind needs.
    QList<MembersDO> MemberListForGroupsNoPrc(const QString &dn) override { return of(members, dn); }
    QList<MembersDO> MemberOfListForGroupsNoPrc(const QString &dn) override { return of(memberOf, dn); }
    // Gives no values, so the rows in these tests come from the two maps and the direct list
    // alone.
    QStringList allValues(const QString &, const QString &) override { return {}; }

private:
    // A DN without an entry in the map gives an empty list, which ends the walk on that branch, as
    // for C and U below. The value order of the map is kept, because the walk's result depends on
    // it.
    QList<MembersDO> of(const QHash<QString, QStringList> &map, const QString &dn)
    {
        reads << dn;
        QList<MembersDO> rows;
        for (const QString &v : map.value(dn))
            rows.append(MembersDO(browser::OmbrelBrowser::subStringDn(v), v));
        return rows;
    }
};

// Builds the first level of a walk in the same form as the reader's rows: display name from the
// DN, then the DN itself.
QList<MembersDO> direct(const QStringList &dns)
{
    QList<MembersDO> rows;
    for (const QString &d : dns)
        rows.append(MembersDO(browser::OmbrelBrowser::subStringDn(d), d));
    return rows;
}

// Flattens each row to "name|path|dup" so that a whole walk compares as one string list. A direct
// row has an empty path and reads "CN=A|"; C reached through A and B reads "CN=C|CN=A --> CN=B".
QStringList describe(const QList<MemberOfDONested> &rows)
{
    QStringList out;
    for (const MemberOfDONested &r : rows)
        out << r.groupName + "|" + export_::reports::NestedMembership::generateInheritedText(r.inheritedFrom)
                   + (r.duplicate ? "|dup" : "");
    return out;
}

// Full DNs whose first part is also their display name, so a row for A shows as "CN=A" in the
// expected lists.
const QString A = "CN=A,OU=G,O=Org", B = "CN=B,OU=G,O=Org", C = "CN=C,OU=G,O=Org", U = "CN=U,OU=P,O=Org";

} // namespace

// Qt Test runs each private slot as a test; a slot with the suffix _data runs before its namesake
// and fills the rows that QFETCH reads by column name.
class tst_MembershipRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void displayNames_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("name");
        // The name ends at the first comma that is not escaped, and the escape is then removed:
        // the comma after "Sales" stays in the name, the one before "OU=Groups" ends it.
        QTest::newRow("escaped comma") << "CN=Sales\\, East,OU=Groups,O=Org" << "CN=Sales, East";
        // The hex form \2C is also a comma inside the value: it is decoded, does not end the name,
        // and the letter case of "cn" is kept.
        QTest::newRow("hex comma") << "cn=Sales\\2C East,ou=Groups,o=Org" << "cn=Sales, East";
        // A URL value is not parsed as a URL; it is cut at its first comma like a DN, so the scope
        // and filter drop off.
        QTest::newRow("memberURL") << "ldap:///ou=Staff,o=Org??sub?(objectClass=person)" << "ldap:///ou=Staff";
        QTest::newRow("no comma") << "CN=Admins" << "CN=Admins";
        QTest::newRow("empty") << "" << "";
    }
    void displayNames()
    {
        QFETCH(QString, value);
        QFETCH(QString, name);
        QCOMPARE(browser::OmbrelBrowser::subStringDn(value), name);
    }

    void naturalOrder_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("sign");
        QTest::newRow("case only") << "CN=Sales" << "cn=sales" << 0;
        QTest::newRow("prefix first") << "CN=Sale" << "cn=sales" << -1;
        QTest::newRow("letters") << "CN=b" << "CN=A" << 1;
        // Pins the direction of the case folding: "_" is 95, which is below "a" (97) but above "A"
        // (65), so -1 comes out only when letters are folded to lower case.
        QTest::newRow("underscore before letters") << "CN=_" << "CN=A" << -1;
        // The Kelvin sign U+212A has the plain letter k as its lower case, so folding must use
        // Unicode and not just ASCII.
        QTest::newRow("kelvin sign folds to k") << QString::fromUtf8("CN=\u212A") << "cn=k" << 0;
        QTest::newRow("accented case only") << QString::fromUtf8("CN=\u00C9") << QString::fromUtf8("cn=\u00E9") << 0;
        // The order goes by character code, not by the language's alphabet: z is 122 and é is 233,
        // whereas a dictionary order would put é near e, before z.
        QTest::newRow("ascii before accented") << "CN=z" << QString::fromUtf8("CN=\u00E9") << -1;
    }
    void naturalOrder()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, sign);
        // compareTo may return a number of any size, so just its sign is compared.
        const auto s = [](int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; };
        // The DNs differ ("x" and "y") in every row, yet "case only" expects 0: the order rests on
        // the name alone. The three record types must agree, since lists of each are sorted by it.
        QCOMPARE(s(MemberOfDO(a, "x").compareTo(MemberOfDO(b, "y"))), sign);
        QCOMPARE(s(MembersDO(a, "x").compareTo(MembersDO(b, "y"))), sign);
        QCOMPARE(s(groups::util::GroupsDO(a, "x").compareTo(groups::util::GroupsDO(b, "y"))), sign);
        // A record made with two values has no path and is no duplicate.
        QVERIFY(!MemberOfDO(a, "x").inheritedFrom);
        QVERIFY(!MemberOfDO(a, "x").duplicate);
    }

    void accountFlags_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("expected");
        QTest::newRow("513") << "513" << true << "CN=Domain Users";
        QTest::newRow("516") << "516" << true << "CN=Domain Controllers";
        // A number without a built-in name comes back unchanged, not as an empty or missing value.
        QTest::newRow("1105") << "1105" << true << "1105";
        QTest::newRow("abc") << "abc" << true << "abc";
        // The number is matched exactly, without trimming, so a leading blank makes it plain text.
        QTest::newRow("blank 513") << " 513" << true << " 513";
        // The id is not used here: present is false, so the input is nullopt and the result must
        // have no value either, which differs from an empty string.
        QTest::newRow("none") << "" << false << "";
        // A value that is already a name passes through, and primaryGroupName must accept it too,
        // because the expected text starts with "CN=Domain".
        QTest::newRow("a name") << "CN=Domain Guests" << true << "CN=Domain Guests";
    }
    void accountFlags()
    {
        QFETCH(QString, id);
        QFETCH(bool, present);
        QFETCH(QString, expected);
        const std::optional<QString> in = present ? std::optional(id) : std::nullopt;
        const auto out = groups::ShowNestedMemberOfListDialog::getAccountFlags(in);
        QCOMPARE(out.has_value(), present);
        if (present)
            QCOMPARE(*out, expected);
        // Only the built-in numbers name a group of the Member Of tab.
        QCOMPARE(MembershipRules::primaryGroupName(in).has_value(), present && expected.startsWith("CN=Domain"));
    }

    void csvQuoting_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("quoted");
        QTest::newRow("plain") << "CN=A" << "," << "CN=A";
        QTest::newRow("comma") << "CN=A,O=Org" << "," << "\"CN=A,O=Org\"";
        // An inner quote is doubled and the field is then enclosed, so the four characters at the
        // end of the C++ text stand for two quotes from the value and one closing quote.
        QTest::newRow("quote doubled") << "say \"hi\"" << "," << "\"say \"\"hi\"\"\"";
        QTest::newRow("line break") << "a\nb" << "," << "\"a\nb\"";
        QTest::newRow("tab in tab copy") << "a\tb" << "\t" << "\"a\tb\"";
        // Only the separator in use forces quotes, so a DN stays bare in a tab copy although it
        // holds commas.
        QTest::newRow("comma in tab copy") << "a,b" << "\t" << "a,b";
    }
    void csvQuoting()
    {
        QFETCH(QString, value);
        QFETCH(QString, separator);
        QFETCH(QString, quoted);
        QCOMPARE(MembershipRules::quoteField(value, separator.at(0)), quoted);
    }

    // The copy: header, walk order, the duplicate left out with one path, no final line end.
    void copyText()
    {
        // "Self" marks a direct row and gives an empty last field. Longer paths hold full DNs
        // joined by "#45#", which the copy turns into display names joined by " --> ".
        QList<MemberOfDONested> rows{MemberOfDONested("CN=B", B, "Self"),
                                     MemberOfDONested("CN=C", C, A + "#45#" + B),
                                     MemberOfDONested("CN=B", B, A, true)};
        QCOMPARE(MembershipRules::copyAllText(rows, ',', true),
                 QStringLiteral("Group Name,Group DN,Inherited From\nCN=B,\"CN=B,OU=G,O=Org\",\n"
                                "CN=C,\"CN=C,OU=G,O=Org\",CN=A --> CN=B"));
        // With the duplicate kept there is a header and three rows: four lines, so three line
        // ends, as none follows the last line.
        QCOMPARE(MembershipRules::copyAllText(rows, ',', false).count('\n'), 3);
        QCOMPARE(MembershipRules::copyAllText({}, '\t', true), QStringLiteral("Group Name\tGroup DN\tInherited From"));
    }

    // Membership on other directories is decided on parsed DNs, letter case folded.
    void splitOnParsedDns()
    {
        const QString entry = "uid=Ann,ou=People,o=Org";
        groups::util::GroupsDO spaced("cn=spaced", "cn=spaced,o=Org");
        // Same entry as Ann's DN, but with other letter case and blanks after the commas; a plain
        // text comparison would miss it.
        spaced.setMemberList({"UID=ann, OU=people, O=org"});
        groups::util::GroupsDO escaped("cn=Escaped", "cn=Escaped,o=Org");
        // \41 is the hex escape for "A", so this value also names uid=Ann once it is parsed.
        escaped.setMemberList({"uid=\\41nn,ou=People,o=Org"});
        groups::util::GroupsDO other("cn=other", "cn=other,o=Org");
        // Neither value makes Ann a member: one names another person, and the URL is not
        // evaluated, although its base lies above her entry.
        other.setMemberList({"uid=Bob,ou=People,o=Org", "ldap:///ou=People,o=Org??sub"});
        // Has no member list at all; it lands on the member side because its name equals the
        // primary-group name passed to split.
        groups::util::GroupsDO users("CN=Domain Users", "CN=Domain Users,o=Org");
        // The groups go in out of order, and both result lists are expected sorted by name.
        const auto split = MembershipRules::split({spaced, other, escaped, users}, entry, QStringLiteral("CN=Domain Users"));
        QStringList member, available;
        for (const auto &r : split.memberOf)
            member << r.groupName;
        for (const auto &r : split.available)
            available << r.groupName;
        QCOMPARE(member, (QStringList{"CN=Domain Users", "cn=Escaped", "cn=spaced"}));
        QCOMPARE(available, QStringList{"cn=other"});
    }

    // The Active Directory list: the primary-group row, memberOf values (empty ones skipped),
    // sorted by name.
    void adMemberOfRows()
    {
        QList<browser::OmbrelAttribute> rows{browser::OmbrelAttribute("memberOf", QStringLiteral("CN=Zeta,O=Org")),
                                             browser::OmbrelAttribute("memberof", QStringLiteral("")),
                                             browser::OmbrelAttribute("cn", QStringLiteral("x")),
                                             browser::OmbrelAttribute("memberOf", QStringLiteral("CN=Sales\\, East,O=Org"))};
        // Four rows go in and three come out: the empty "memberof" value and the "cn" row drop
        // out, and the primary group is added. Attribute names match in any letter case.
        const auto list = MembershipRules::adMemberOfRows(rows, QStringLiteral("CN=Domain Users"));
        QCOMPARE(list.size(), 3);
        QCOMPARE(list.at(0).dn, QStringLiteral("Primary Group"));
        // The name is unescaped for display and sorting, while the DN keeps its escape so that it
        // can still address the entry.
        QCOMPARE(list.at(1).groupName, QStringLiteral("CN=Sales, East"));
        QCOMPARE(list.at(1).dn, QStringLiteral("CN=Sales\\, East,O=Org"));
        QCOMPARE(list.at(2).groupName, QStringLiteral("CN=Zeta"));
    }

    // The views' walk: a chain, a cycle, a duplicate by two paths, the primary-group row, the
    // progress per direct group, and a stopped walk.
    void walk_data()
    {
        QTest::addColumn<QStringList>("directGroups");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("duplicates");
        QTest::newRow("chain") << QStringList{A} << QStringList{"CN=A|", "CN=B|CN=A", "CN=C|CN=A --> CN=B"} << 0;
        // A is walked first and reaches B, which is direct as well, so the inherited B row is the
        // duplicate. C is listed once, through the path found first, A --> B.
        QTest::newRow("A before B") << QStringList{A, B}
                                    << QStringList{"CN=A|", "CN=B|", "CN=B|CN=A|dup", "CN=C|CN=A --> CN=B"} << 1;
        // The same groups in the other order: C is found through B first, and when A then leads to
        // B nothing new is added, so there is no duplicate row.
        QTest::newRow("B before A") << QStringList{B, A} << QStringList{"CN=A|", "CN=B|", "CN=C|CN=B"} << 0;
    }
    void walk()
    {
        QFETCH(QStringList, directGroups);
        QFETCH(QStringList, rows);
        QFETCH(int, duplicates);
        GraphReader graph;
        graph.memberOf = {{A, {B}}, {B, {C}}};
        NestedMembershipWalk::Reads reads;
        reads.direct = [&] { return direct(directGroups); };
        reads.levels = &graph;
        QList<int> positions;
        NestedMembershipWalk::Progress progress;
        progress.setPosition = [&](int p) { positions << p; };
        // No primary group is passed and no reader for one is set, so no such row appears. The
        // null pointer means that the walk cannot be stopped.
        const auto result = NestedMembershipWalk::run(NestedMembershipWalk::Kind::MemberOf, U, std::nullopt, reads, nullptr, progress);
        QCOMPARE(describe(result.sorted), rows);
        QCOMPARE(result.filteredCount, duplicates);
        // The total includes duplicate rows: for "A before B" it is 4, of which 1 is counted as
        // duplicate.
        QCOMPARE(result.totalCount, rows.size());
        QCOMPARE(positions.first(), 1);
        // One report at position 1 comes before the groups and then one for each direct group, so
        // two direct groups give three.
        QCOMPARE(positions.size(), directGroups.size() + 1);
    }

    void walkEndsCyclesAndStops()
    {
        GraphReader graph;
        // B lists A, which is where the walk starts. A must not come back as a member of itself,
        // and the walk must end, leaving B and U as direct rows.
        graph.members = {{A, {B, U}}, {B, {A}}};
        NestedMembershipWalk::Reads reads;
        reads.direct = [&] { return direct(graph.members.value(A)); };
        reads.levels = &graph;
        const auto cycle = NestedMembershipWalk::run(NestedMembershipWalk::Kind::Members, A, std::nullopt, reads, nullptr);
        QCOMPARE(describe(cycle.sorted), (QStringList{"CN=B|", "CN=U|"}));

        // The primary group leads the member-of walk and is never a duplicate.
        NestedMembershipWalk::Reads ofReads;
        // With no direct groups the one row can come from the primary group alone; its number 513
        // is shown by name, but reported back in adPrimaryGroup as read.
        ofReads.direct = [] { return QList<MembersDO>(); };
        ofReads.primaryGroup = [] { return std::optional<QString>("513"); };
        ofReads.levels = &graph;
        const auto primary = NestedMembershipWalk::run(NestedMembershipWalk::Kind::MemberOf, U, std::nullopt, ofReads, nullptr);
        QCOMPARE(primary.sorted.size(), 1);
        QCOMPARE(primary.sorted.first().groupName, QStringLiteral("CN=Domain Users"));
        QCOMPARE(primary.sorted.first().dn, QStringLiteral("Primary Group"));
        QCOMPARE(primary.adPrimaryGroup, std::optional<QString>("513"));

        // The flag is set before the walk starts, so it must end without rows and say that it was
        // cancelled, not look like an empty group.
        std::atomic<bool> cancel{true};
        const auto stopped = NestedMembershipWalk::run(NestedMembershipWalk::Kind::Members, A, std::nullopt, reads, &cancel);
        QVERIFY(stopped.cancelled);
        QVERIFY(stopped.sorted.isEmpty());
    }
};

// Needs no display, as no widget is used. The .moc file must be included below because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_MembershipRules)
#include "tst_MembershipRules.moc"

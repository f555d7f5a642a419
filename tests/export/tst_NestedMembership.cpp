// The nested-membership report on a group reader of the test's own: what each row lists,
// in which order, with which inheritance text and column keys; cycles, deep chains, the
// primary group and a cancelled walk.
#include "export/reports/NestedMembership.h"
#include "export/reports/ReportsDO.h"
#include "groups/ShowNestedMemberOfListDialog.h"

#include <QtTest>

using namespace ombrel;
using export_::reports::GroupReader;
using export_::reports::NestedMembership;
using export_::reports::ReportsDO;
using browser::OmbrelAttribute;
using groups::util::MembersDO;

namespace {

// Groups as a table: DN -> member DNs (members variant) or parent DNs (member-of variant).
// An entry not in the table is no group.
struct TableReader : GroupReader
{
    QHash<QString, QStringList> groups;
    // Every DN asked for through level(), in order. allValues() is not recorded here.
    QStringList reads;
    // Called after the DN is recorded and before the answer is built, so a test can act in the
    // middle of a read.
    std::function<void()> onRead;

    // Serves both directions, so a table means members or parents depending on the variant of the
    // walk. An unknown DN gives an empty list and is not added to the table.
    QList<MembersDO> level(const QString &dn)
    {
        reads << dn;
        if (onRead)
            onRead();
        QList<MembersDO> out;
        // The name is the text before the first comma, "cn=B" for "cn=B,ou=g". Escaped commas are
        // not considered, so DNs in these tables must not contain them.
        for (const QString &v : groups.value(dn))
            out.append(MembersDO(v.section(QLatin1Char(','), 0, 0), v));
        return out;
    }
    QList<MembersDO> MemberListForGroupsNoPrc(const QString &dn) override { return level(dn); }
    QList<MembersDO> MemberOfListForGroupsNoPrc(const QString &dn) override { return level(dn); }
    // Ignores the attribute name and returns the same table entry; aRangedRowIsReadInFull depends
    // on it.
    QStringList allValues(const QString &dn, const QString &) override { return groups.value(dn); }
};

// Builds a row whose first attribute is always its DN, followed by the given attributes in their
// order.
std::shared_ptr<ReportsDO> reportRow(const QString &dn, const QList<OmbrelAttribute> &attributes)
{
    QList<OmbrelAttribute> list{OmbrelAttribute(QStringLiteral("dn"), dn, true, QStringLiteral("AAACdn"))};
    list += attributes;
    return std::make_shared<ReportsDO>(dn, list, QStringLiteral("group"), 1);
}

// One attribute object per DN, all with the same name and none with a column key of its own.
QList<OmbrelAttribute> values(const QString &name, const QStringList &dns)
{
    QList<OmbrelAttribute> out;
    for (const QString &dn : dns)
        out.append(OmbrelAttribute(name, dn));
    return out;
}

// "key=text" of every attribute of that name, in row order.
QStringList cells(const ReportsDO &row, const QString &name)
{
    QStringList out;
    for (const OmbrelAttribute &a : row.ombrelAttributeArray) {
        // Matches on the attribute name but prints the column key, so "member" also collects the
        // cells keyed "member_$%$_Aa1" and onwards.
        if (a.attribute == name)
            out << a.reportingAttribute + QLatin1Char('=') + a.value.value_or(QString());
    }
    return out;
}

// The spelling makes nothing a group: an entry is one only where a test puts it in the table.
// Groups begin with "cn" and users with "uid", so groups sort first.
const QString A = QStringLiteral("cn=A,ou=g"), B = QStringLiteral("cn=B,ou=g"), C = QStringLiteral("cn=C,ou=g");
const QString U1 = QStringLiteral("uid=U1,ou=p"), U2 = QStringLiteral("uid=U2,ou=p"), U3 = QStringLiteral("uid=U3,ou=p");

} // namespace

class tst_NestedMembership : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void membersThreeDeep()
    {
        TableReader reader;
        reader.groups[A] = {U1, B};
        reader.groups[B] = {U2, C};
        reader.groups[C] = {U3};
        // The direct members come from the row's own attributes, which is why A itself does not
        // appear among the reads checked below.
        NestedMembership::Rows rows{reportRow(A, values(QStringLiteral("member"), {U1, B}))};
        // Holds leftovers of an earlier walk, a ranged key among them, next to memberOf, which
        // shares the prefix "member" but must not be removed with them.
        QStringList keys{QStringLiteral("AAACdn"), QStringLiteral("cn"), QStringLiteral("member"),
                         QStringLiteral("member_$%$_Aa1"), QStringLiteral("memberOf"), QStringLiteral("member;range=0-1499")};
        NestedMembership walk(reader, NestedMembership::Variant::Members);
        // Changes both arguments: the row gets the found members as cells and keys gets the
        // matching column keys. The first cell uses the bare name, later ones a suffix counted
        // from 1.
        const int columns = walk.ChildListForNestedGroupMembers(rows, keys);

        // Sorted by first RDN ignoring case; inherited ones carry the chain of groups.
        QCOMPARE(cells(*rows.first(), QStringLiteral("member")),
                 (QStringList{QStringLiteral("member=cn=B,ou=g"),
                              QStringLiteral("member_$%$_Aa1=cn=C,ou=g  (Inherited From: cn=B)"),
                              QStringLiteral("member_$%$_Aa2=uid=U1,ou=p"),
                              QStringLiteral("member_$%$_Aa3=uid=U2,ou=p  (Inherited From: cn=B)"),
                              QStringLiteral("member_$%$_Aa4=uid=U3,ou=p  (Inherited From: cn=B --> cn=C)")}));
        // The membership keys found before are replaced; other keys (memberOf too) stay.
        QCOMPARE(keys, (QStringList{QStringLiteral("AAACdn"), QStringLiteral("cn"), QStringLiteral("memberOf"),
                                    QStringLiteral("member"), QStringLiteral("member_$%$_Aa1"),
                                    QStringLiteral("member_$%$_Aa2"), QStringLiteral("member_$%$_Aa3"),
                                    QStringLiteral("member_$%$_Aa4")}));
        // Eight keys are left here, so the returned number is 6.
        QCOMPARE(columns, keys.size() - 2);
        QCOMPARE(rows.first()->ombrelAttributeArray.first().attribute, QStringLiteral("dn"));
        // Each group is read once; users are read too (they give nothing).
        QCOMPARE(reader.reads, (QStringList{U1, B, U2, C, U3}));
    }

    void walkOrderIsDepthFirst()
    {
        // C can be reached twice, directly from A and through B, which is the case the duplicate
        // mark is for.
        TableReader reader;
        reader.groups[A] = {B, C};
        reader.groups[B] = {U1, C};
        reader.groups[C] = {U2};
        NestedMembership walk(reader, NestedMembership::Variant::Members);
        // Direct ones first, then below B (U2 under C before C itself, C marked as listed
        // already), then C again from the row (visited: nothing more); sorted by name, stable.
        const auto list =
            walk.createNestedList({MembersDO(QStringLiteral("cn=B"), B), MembersDO(QStringLiteral("cn=C"), C)}, A);
        QStringList seen;
        for (const auto &m : list)
            seen << m.dn + QLatin1Char('|') + m.inheritedFrom.value_or(QString()) + (m.duplicate ? QStringLiteral("|dup") : QString());
        // Direct entries carry the path "Self"; others carry the DNs of the groups passed, joined
        // by "#45#". Both C entries are kept in walk order because the sort is stable. U2 appears
        // once, since C is not opened a second time.
        QCOMPARE(seen, (QStringList{B + QStringLiteral("|Self"), C + QStringLiteral("|Self"),
                                    C + QStringLiteral("|") + B + QStringLiteral("|dup"),
                                    U1 + QStringLiteral("|") + B,
                                    U2 + QStringLiteral("|") + B + QStringLiteral("#45#") + C}));
    }

    void twoGroupsThatContainEachOther()
    {
        TableReader reader;
        reader.groups[A] = {B};
        reader.groups[B] = {A};
        // Each row starts a walk of its own: A having been met in the first row does not keep it
        // from being listed in the second. The row's own DN is not listed as its member, which
        // also closes the cycle.
        NestedMembership::Rows rows{reportRow(A, values(QStringLiteral("member"), {B})),
                                    reportRow(B, values(QStringLiteral("member"), {A}))};
        QStringList keys;
        NestedMembership(reader, NestedMembership::Variant::Members).ChildListForNestedGroupMembers(rows, keys);
        QCOMPARE(cells(*rows.at(0), QStringLiteral("member")), QStringList{QStringLiteral("member=cn=B,ou=g")});
        QCOMPARE(cells(*rows.at(1), QStringLiteral("member")), QStringList{QStringLiteral("member=cn=A,ou=g")});
    }

    void aLongChain()
    {
        // Every hop lengthens the path the rows keep: the chain is long, not huge.
        TableReader reader;
        const int depth = 1500;
        const auto group = [](int i) { return QStringLiteral("g%1").arg(i); };
        // Runs from g0 to g1499, each pointing to the next. g1500 has no entry of its own and ends
        // the chain.
        for (int i = 0; i < depth; ++i)
            reader.groups[group(i)] = {group(i + 1)};
        NestedMembership walk(reader, NestedMembership::Variant::MemberOf);
        const auto list = walk.createNestedList({MembersDO(group(0), group(0))}, QStringLiteral("uid=u"));
        // 1501 entries, g0 to g1500, each read exactly once.
        QCOMPARE(list.size(), depth + 1);
        QCOMPARE(reader.reads.size(), depth + 1);
    }

    void memberOfWithPrimaryGroup()
    {
        TableReader reader;
        reader.groups[A] = {B};
        QList<OmbrelAttribute> attributes = values(QStringLiteral("memberOf"), {A});
        // The primary group is held as a number in an attribute of its own and not among the
        // memberOf values; the walk adds it as a direct membership under its name.
        attributes << OmbrelAttribute(QStringLiteral("primaryGroupID"), QStringLiteral("513"));
        NestedMembership::Rows rows{reportRow(U1, attributes), reportRow(U2, {}),
                                    reportRow(U3, {OmbrelAttribute(QStringLiteral("primaryGroupID"), QStringLiteral("513"))})};
        QStringList keys;
        NestedMembership(reader, NestedMembership::Variant::MemberOf).ChildListForNestedGroupMembers(rows, keys);
        // "CN=Domain Users" comes last because the sort ignores case; an exact comparison would
        // put the capital letters first.
        QCOMPARE(cells(*rows.at(0), QStringLiteral("memberOf")),
                 (QStringList{QStringLiteral("memberOf=cn=A,ou=g"),
                              QStringLiteral("memberOf_$%$_Aa1=cn=B,ou=g  (Inherited From: cn=A)"),
                              QStringLiteral("memberOf_$%$_Aa2=CN=Domain Users")}));
        // The primaryGroupID column itself stays.
        QCOMPARE(cells(*rows.at(0), QStringLiteral("primaryGroupID")).size(), 1);
        // No memberships: nothing; only a primary group.
        QVERIFY(cells(*rows.at(1), QStringLiteral("memberOf")).isEmpty());
        // Without any memberOf value the primary group becomes the first cell and takes the bare
        // column key.
        QCOMPARE(cells(*rows.at(2), QStringLiteral("memberOf")), QStringList{QStringLiteral("memberOf=CN=Domain Users")});
    }

    void aRangedRowIsReadInFull()
    {
        TableReader reader;
        QStringList many;
        // Zero padding (u0007) makes the order by name the same as the order by number.
        for (int i = 0; i < 1600; ++i)
            many << QStringLiteral("uid=u%1,ou=p").arg(i, 4, 10, QLatin1Char('0'));
        reader.groups[A] = many;
        // The row holds only the first 1500 of the 1600 values, under a ranged name. The missing
        // 100 can only come from the reader.
        NestedMembership::Rows rows{reportRow(A, values(QStringLiteral("member;range=0-1499"), many.mid(0, 1500)))};
        QStringList keys;
        NestedMembership(reader, NestedMembership::Variant::Members).ChildListForNestedGroupMembers(rows, keys);
        QCOMPARE(cells(*rows.first(), QStringLiteral("member")).size(), 1600);
        // The ranged cells are replaced by the full list; if they stayed, 1500 members would be
        // shown twice.
        QVERIFY(cells(*rows.first(), QStringLiteral("member;range=0-1499")).isEmpty());
    }

    void cancelKeepsWhatWasFoundAndLaterRowsTheirDirectMembers()
    {
        TableReader reader;
        reader.groups[A] = {B};
        reader.groups[B] = {C};
        reader.groups[C] = {U3};
        std::atomic<bool> cancel = false;
        // level() records the DN before calling this, so the flag is set during the second read,
        // that of C.
        reader.onRead = [&] {
            if (reader.reads.size() == 2)
                cancel = true;
        };
        NestedMembership::Rows rows{reportRow(A, values(QStringLiteral("member"), {B})),
                                    reportRow(B, values(QStringLiteral("member"), {C}))};
        QStringList keys;
        NestedMembership(reader, NestedMembership::Variant::Members, &cancel).ChildListForNestedGroupMembers(rows, keys);
        // The read in progress is finished and its result used, so U3 is still listed, but U3
        // itself is not read. For the second row nothing is read at all.
        QCOMPARE(reader.reads, (QStringList{B, C}));
        QCOMPARE(cells(*rows.at(0), QStringLiteral("member")),
                 (QStringList{QStringLiteral("member=cn=B,ou=g"), QStringLiteral("member_$%$_Aa1=cn=C,ou=g  (Inherited From: cn=B)"),
                              QStringLiteral("member_$%$_Aa2=uid=U3,ou=p  (Inherited From: cn=B --> cn=C)")}));
        // C is in the row's own attributes and needs no read, so it stays even though the walk was
        // cancelled before this row.
        QCOMPARE(cells(*rows.at(1), QStringLiteral("member")), QStringList{QStringLiteral("member=cn=C,ou=g")});
    }

    // A path is cut at "#45#", each DN is shortened to its first RDN, and the parts are joined
    // with " --> ". "Self" and an empty path mean a direct membership and give no text.
    void inheritedText_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("text");
        QTest::newRow("self") << "Self" << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("one group") << "cn=B,ou=g" << "cn=B";
        // The C++ literal holds a single backslash. An escaped comma does not end the RDN, and the
        // backslash is taken out of the shown text.
        QTest::newRow("escaped comma") << "cn=Sales\\, East,ou=g#45#cn=C,ou=g" << "cn=Sales, East --> cn=C";
        QTest::newRow("no comma") << "cn=Admins" << "cn=Admins";
    }
    void inheritedText()
    {
        QFETCH(QString, path);
        QFETCH(QString, text);
        QCOMPARE(NestedMembership::generateInheritedText(path), text);
    }

    // Four numbers have names; any other text comes back unchanged, including one that is a name
    // already, so a second conversion does no harm.
    void primaryGroupNames_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::newRow("513") << "513" << "CN=Domain Users";
        QTest::newRow("514") << "514" << "CN=Domain Guests";
        QTest::newRow("515") << "515" << "CN=Domain Computers";
        QTest::newRow("516") << "516" << "CN=Domain Controllers";
        QTest::newRow("other number") << "1105" << "1105";
        QTest::newRow("no number") << "abc" << "abc";
        QTest::newRow("leading blank") << " 513" << " 513";
        QTest::newRow("a name already") << "CN=Domain Users" << "CN=Domain Users";
        // This is 2^32 + 513. Cut to 32 bits it would turn into 513 and be shown as Domain Users.
        QTest::newRow("beyond 32 bits") << "4294967809" << "4294967809";
    }
    void primaryGroupNames()
    {
        QFETCH(QString, id);
        QFETCH(QString, name);
        QCOMPARE(groups::ShowNestedMemberOfListDialog::getAccountFlags(id), std::optional(name));
        // A missing id stays missing and does not become an empty name.
        QCOMPARE(groups::ShowNestedMemberOfListDialog::getAccountFlags(std::nullopt), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(tst_NestedMembership)
#include "tst_NestedMembership.moc"

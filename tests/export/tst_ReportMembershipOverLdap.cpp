// test-labels: ldap
// On a real slapd: the nested-membership walk reads groups nested three deep and two groups
// that contain each other, through the session it is given; the last-logon merge reads each
// controller on a session of its own and leaves out one that cannot be reached.
#include "ReportRows.h"
#include "SettingsHome.h"
#include "DirectoryTestBed.h"
#include "connection/ConnectionDO.h"
#include "export/reports/LastLogonMerge.h"
#include "export/reports/NestedMembership.h"
#include "export/reports/ReportsDO.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPSearchResults.h"

#include <QtTest>

using namespace ombrel;
using export_::reports::LastLogonMerge;
using export_::reports::NestedMembership;
using export_::reports::ReportsDO;
using export_::reports::SessionGroupReader;
using test::SlapdFixture;
using test::valuesOf;

namespace {

// Runs the nested-membership walk and the last-logon merge against a real slapd. initTestCase()
// starts the server, adds two groups that contain each other and opens the one administrator
// session that the walk cases share. Those cases search for rows, let NestedMembership extend them
// in place and compare the values, inherited ones with the path of groups they came by. The merge
// case instead opens sessions of its own from a connection definition and checks that the shared
// one is left alone.
const QString groupsOu = QStringLiteral("ou=Groups,dc=example,dc=com");

} // namespace

// The cases only read from the directory that initTestCase() prepares, so they do not depend on
// each other's order.
class tst_ReportMembershipOverLdap : public QObject
{
    Q_OBJECT
    SlapdFixture slapd;
    std::unique_ptr<test::SettingsHome> home;
    // Shared with the SessionGroupReader of each walk case. It must stay connected to the end,
    // which the merge case checks.
    std::shared_ptr<ldap::LDAPConnection> session;

private Q_SLOTS:
    // groupOfNames requires at least one member, so cycA is first added with user05 and cycB with
    // cycA. Only then does a modify add cycB to cycA and close the loop.
    void initTestCase()
    {
        home = std::make_unique<test::SettingsHome>();
        QString error;
        QVERIFY2(slapd.start(&error), qPrintable(error));
        // Two groups that contain each other (the second one added before the loop closes).
        const auto added = slapd.ldapadd("dn: cn=cycA," + groupsOu.toUtf8() + "\nobjectClass: groupOfNames\ncn: cycA\n"
                                         "member: uid=user05,ou=People,dc=example,dc=com\n\n"
                                         "dn: cn=cycB," + groupsOu.toUtf8() + "\nobjectClass: groupOfNames\ncn: cycB\n"
                                         "member: cn=cycA," + groupsOu.toUtf8() + "\n\n");
        QVERIFY2(added.exitCode == 0, added.err.constData());
        const auto closed = slapd.ldapmodify("dn: cn=cycA," + groupsOu.toUtf8() + "\nchangetype: modify\nadd: member\n"
                                             "member: cn=cycB," + groupsOu.toUtf8() + "\n\n");
        QVERIFY2(closed.exitCode == 0, closed.err.constData());
        session = ombrel::test::administratorSession(slapd);
    }

    // Walks downwards: everyone holds staff and user12 directly, staff holds admins and users, and
    // these hold the people. The suffix names the groups from the one directly under the row down
    // to the holder, so user01 gets "cn=staff --> cn=admins", while direct members get no suffix.
    void membersNestedThreeDeep()
    {
        auto rows = test::reportRowsOf(*session, groupsOu, QStringLiteral("(cn=everyone)"), {QStringLiteral("member")},
                                       QStringLiteral("group"), test::DnCell::Leading);
        QCOMPARE(rows.size(), 1);
        SessionGroupReader reader(session);
        QStringList keys;
        NestedMembership(reader, NestedMembership::Variant::Members).ChildListForNestedGroupMembers(rows, keys);
        // The expected values stand in text order without regard to case: admins, Smith, staff. By
        // character code the capital S would put Smith first.
        const QString people = QStringLiteral(",ou=People,dc=example,dc=com");
        // The server hands the member value back with its comma escaped in hex.
        QCOMPARE(valuesOf(*rows.first(), QStringLiteral("member")),
                 (QStringList{QStringLiteral("cn=admins,") + groupsOu + QStringLiteral("  (Inherited From: cn=staff)"),
                              QStringLiteral("cn=Smith\\2C John") + people + QStringLiteral("  (Inherited From: cn=staff --> cn=users)"),
                              QStringLiteral("cn=staff,") + groupsOu,
                              QStringLiteral("cn=users,") + groupsOu + QStringLiteral("  (Inherited From: cn=staff)"),
                              QStringLiteral("uid=user01") + people + QStringLiteral("  (Inherited From: cn=staff --> cn=admins)"),
                              QStringLiteral("uid=user02") + people + QStringLiteral("  (Inherited From: cn=staff --> cn=admins)"),
                              QStringLiteral("uid=user03") + people + QStringLiteral("  (Inherited From: cn=staff --> cn=users)"),
                              QStringLiteral("uid=user04") + people + QStringLiteral("  (Inherited From: cn=staff --> cn=users)"),
                              QStringLiteral("uid=user12") + people}));
        QCOMPARE(keys.first(), QStringLiteral("member"));
        // Nine keys for the nine values listed above.
        QCOMPARE(keys.size(), 9);
    }

    // Walks upwards from the user: user01 is in admins, admins is in staff, and staff is in
    // everyone. The path therefore begins at the user's direct group, and everyone gets "cn=admins
    // --> cn=staff".
    void memberOfNestedThreeDeep()
    {
        auto rows = test::reportRowsOf(*session, QStringLiteral("ou=People,dc=example,dc=com"),
                                       QStringLiteral("(uid=user01)"), {QStringLiteral("memberOf")},
                                       QStringLiteral("group"), test::DnCell::Leading);
        QCOMPARE(rows.size(), 1);
        SessionGroupReader reader(session);
        QStringList keys;
        NestedMembership(reader, NestedMembership::Variant::MemberOf).ChildListForNestedGroupMembers(rows, keys);
        QCOMPARE(valuesOf(*rows.first(), QStringLiteral("memberOf")),
                 (QStringList{QStringLiteral("cn=admins,") + groupsOu,
                              QStringLiteral("cn=everyone,") + groupsOu + QStringLiteral("  (Inherited From: cn=admins --> cn=staff)"),
                              QStringLiteral("cn=staff,") + groupsOu + QStringLiteral("  (Inherited From: cn=admins)")}));
    }

    // The walk must stop at a group it has already met, or it would go round for ever. From cycA
    // it reaches cycB, whose member is cycA again, and the row does not list itself. From cycB it
    // reaches cycA and through it user05, who is then inherited.
    void twoGroupsThatContainEachOther()
    {
        auto rows = test::reportRowsOf(*session, groupsOu, QStringLiteral("(|(cn=cycA)(cn=cycB))"),
                                       {QStringLiteral("member")}, QStringLiteral("group"), test::DnCell::Leading);
        QCOMPARE(rows.size(), 2);
        SessionGroupReader reader(session);
        QStringList keys;
        NestedMembership(reader, NestedMembership::Variant::Members).ChildListForNestedGroupMembers(rows, keys);
        // The branch goes by the row's DN, so the order in which the server returns the two groups
        // does not matter.
        for (const auto &row : rows) {
            const QStringList members = valuesOf(*row, QStringLiteral("member"));
            if (row->dn.startsWith(QLatin1String("cn=cycA")))
                QCOMPARE(members, (QStringList{QStringLiteral("cn=cycB,") + groupsOu,
                                               QStringLiteral("uid=user05,ou=People,dc=example,dc=com")}));
            else
                QCOMPARE(members, (QStringList{QStringLiteral("cn=cycA,") + groupsOu,
                                               QStringLiteral("uid=user05,ou=People,dc=example,dc=com  (Inherited From: cn=cycA)")}));
        }
    }

    void mergeLeavesOutAControllerThatCannotBeReached()
    {
        const auto definition = test::administratorDefinitionOf(slapd);
        // Nothing listens on 127.0.0.3: the connect is refused (91).
        const QString down = QStringLiteral("127.0.0.3");
        LastLogonMerge::Request request;
        request.mode = LastLogonMerge::Mode::Newest;
        // The first entry is a heading and not a host: it is neither searched nor reported as not
        // responding. The unreachable host stands before the working one, so the case also shows
        // that a failure does not end the merge.
        request.controllers = QStringList{QStringLiteral("--Domain Controllers--"), down, SlapdFixture::host()};
        request.openSession = LastLogonMerge::sessionsFrom(definition);
        // Kept only to compare addresses later. They are not to be dereferenced after the run,
        // when the sessions may be gone.
        QList<ldap::LDAPConnection *> searchedOn;
        // This callback and statusError capture locals by reference, so those locals must outlive
        // the run.
        request.search = [&](const LastLogonMerge::SessionPtr &s) {
            searchedOn << s.get();
            return LastLogonMerge::SearchResult{
                test::reportRowsOf(*s, QStringLiteral("ou=People,dc=example,dc=com"), QStringLiteral("(uid=user0*)"),
                                   {QStringLiteral("uid")}, QStringLiteral("group"), test::DnCell::Leading),
                false};
        };
        QStringList status;
        request.statusError = [&](const QString &text) { status << text; };
        const auto out = LastLogonMerge::run(request);
        QCOMPARE(out.notResponding, QStringList{down});
        QCOMPARE(status.size(), 1);
        QVERIFY2(status.first().startsWith(down + QStringLiteral(": ")), qPrintable(status.first()));
        // The filter uid=user0* matches nine people, all from the one controller that answered,
        // and the last row carries number 9.
        QCOMPARE(out.rows.size(), 9);
        QCOMPARE(out.rows.last()->number, 9);
        // The controller's own session, not the test's, and closed once read.
        QCOMPARE(searchedOn.size(), 1);
        // The shared session is alive throughout, so its address cannot have been reused and a
        // different pointer does mean a different session.
        QVERIFY(searchedOn.first() != session.get());
        QVERIFY(session->isConnected());
        // The merge connects to several hosts from this one definition and must leave its host
        // name as it was.
        QCOMPARE(definition->getHostName(), SlapdFixture::host());
    }
};

QTEST_GUILESS_MAIN(tst_ReportMembershipOverLdap)
#include "tst_ReportMembershipOverLdap.moc"

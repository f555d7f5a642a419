// test-labels: ad
// On the Samba AD DC: a nested member-of row names the user's primary group (513, "CN=Domain
// Users"), and a group of more than 1,500 members whose values arrive in ranges lists them all.
#include "AdTestBed.h"
#include "ReportRows.h"
#include "SettingsHome.h"
#include "export/reports/NestedMembership.h"
#include "export/reports/ReportsDO.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPSearchResults.h"

#include <QtTest>

using namespace ombrel;
using export_::reports::NestedMembership;
using export_::reports::ReportsDO;
using export_::reports::SessionGroupReader;
using test::valuesOf;

// Checks the nested-membership walk against a live domain controller, with one session shared by
// both cases. initTestCase() starts the bed, and if that fails the whole program is skipped. Each
// case searches for a row, hands it to NestedMembership, which reads further groups through a
// SessionGroupReader on the same session and changes the row in place, and then compares the row's
// values. The second case first adds its own contacts and groups with the ldapmodify tool.
class tst_ReportMembershipAd : public QObject
{
    Q_OBJECT
    test::AdFixture ad;
    // Built from ad, so it must be declared after it: members are constructed in order of
    // declaration and destroyed in reverse.
    test::AdSessionBed bed{ad};

private Q_SLOTS:
    void initTestCase()
    {
        // start() returns an empty text on success and otherwise the reason. A skip in
        // initTestCase() skips every case.
        if (const QString why = bed.start(); !why.isEmpty())
            QSKIP(qPrintable(why));
    }

    // Active Directory leaves the primary group out of memberOf, so primaryGroupID is asked for as
    // well and the walk has to add "CN=Domain Users" from it. The inner group is listed plainly as
    // a direct one, while the outer group is reached through it and carries the inherited suffix.
    void memberOfNamesThePrimaryGroup()
    {
        auto rows = test::reportRowsOf(*bed.session(), ad.ouDn(), QStringLiteral("(sAMAccountName=%1)").arg(ad.userSam()),
                                       {QStringLiteral("memberOf"), QStringLiteral("primaryGroupID")},
                                       QStringLiteral("user"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(valuesOf(*rows.first(), QStringLiteral("primaryGroupID")), QStringList{QStringLiteral("513")});
        SessionGroupReader reader(bed.session());
        QStringList keys;
        NestedMembership(reader, NestedMembership::Variant::MemberOf).ChildListForNestedGroupMembers(rows, keys);
        QCOMPARE(valuesOf(*rows.first(), QStringLiteral("memberOf")),
                 (QStringList{ad.outerGroupDn() + QStringLiteral("  (Inherited From: CN=Team Red)"), ad.innerGroupDn(),
                              QStringLiteral("CN=Domain Users")}));
    }

    // 1,501 members are one more than the range 0-1499 can hold, so the last one can reach the row
    // only if the walk reads on past the first range.
    void aGroupOfMoreThan1500Members()
    {
        // Contacts are the cheapest members the DC makes (no password, no account).
        const int count = 1501;
        QByteArray ldif;
        const QByteArray ou = ad.ouDn().toUtf8();
        QByteArray members;
        for (int i = 0; i < count; ++i) {
            // Padding to four digits, as in "CN=Contact 0007", makes text order agree with number
            // order, so that Contact 1500 is the last value expected below.
            const QByteArray dn = "CN=Contact " + QByteArray::number(i).rightJustified(4, '0') + "," + ou;
            ldif += "dn: " + dn + "\nchangetype: add\nobjectClass: contact\n\n";
            members += "member: " + dn + "\n";
        }
        const QByteArray big = "CN=Big Group," + ou;
        // The group's record comes after all the contacts, since its member values must name
        // entries that already exist.
        ldif += "dn: " + big + "\nchangetype: add\nobjectClass: group\nsAMAccountName: big-group\n" + members + "\n";
        const auto added = ad.runLdapTool(QStringLiteral("ldapmodify"), ad.adminBindArgs(), ldif, 300000);
        QVERIFY2(added.exitCode == 0, added.err.constData());

        // Asked in ranges, as an Active Directory server sends a large member list.
        auto rows = test::reportRowsOf(*bed.session(), ad.ouDn(), QStringLiteral("(cn=Big Group)"),
                                       {QStringLiteral("member;range=0-1499")}, QStringLiteral("user"));
        QCOMPARE(rows.size(), 1);
        // Only the start of the range is compared; where it ends is for the server to say.
        QVERIFY(rows.first()->ombrelAttributeArray.first().attribute.startsWith(QLatin1String("member;range=0-")));
        SessionGroupReader reader(bed.session());
        QStringList keys;
        NestedMembership(reader, NestedMembership::Variant::Members).ChildListForNestedGroupMembers(rows, keys);
        // The walk is expected to leave the values under plain "member", without the range option
        // the row came with.
        const QStringList members0 = valuesOf(*rows.first(), QStringLiteral("member"));
        QCOMPARE(members0.size(), count);
        QCOMPARE(members0.last(), QStringLiteral("CN=Contact 1500,") + ad.ouDn());

        // A group that holds the big one lists all its members as inherited.
        const auto outer = ad.runLdapTool(QStringLiteral("ldapmodify"), ad.adminBindArgs(),
                                          "dn: CN=Bigger Group," + ou + "\nchangetype: add\nobjectClass: group\n"
                                          "sAMAccountName: bigger-group\nmember: " + big + "\n\n");
        QVERIFY2(outer.exitCode == 0, outer.err.constData());
        rows = test::reportRowsOf(*bed.session(), ad.ouDn(), QStringLiteral("(cn=Bigger Group)"), {QStringLiteral("member")},
                                  QStringLiteral("user"));
        NestedMembership(reader, NestedMembership::Variant::Members).ChildListForNestedGroupMembers(rows, keys);
        // The 1,501 inherited contacts and the big group itself make 1,502 values.
        QCOMPARE(valuesOf(*rows.first(), QStringLiteral("member")).size(), count + 1);
    }
};

QTEST_GUILESS_MAIN(tst_ReportMembershipAd)
#include "tst_ReportMembershipAd.moc"

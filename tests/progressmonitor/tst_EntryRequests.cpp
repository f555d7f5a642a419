// test-labels: unit
// What the entry operations build before anything is sent: DNs taken apart and moved to a new
// base by structure, the log text of modifications, the requests of new directory entries by
// kind of server, and the requests of group membership changes by schema.
#include "ldap/LDAPEntry.h"
#include "progressmonitor/DirectoryServices.h"
#include "progressmonitor/EntryCreationRoutes.h"
#include "progressmonitor/EntryDnRewriter.h"
#include "progressmonitor/EntryOperationTarget.h"
#include "progressmonitor/GroupMembershipRequests.h"
#include "progressmonitor/LdapModificationProgress.h"

#include <QtTest>

using namespace ombrel::progressmonitor;
using ombrel::ldap::LDAPAttribute;
using ombrel::ldap::LDAPEntry;
using ombrel::ldap::LDAPModification;

namespace {

// Flattens a modification list into one string, in list order, so a single comparison checks
// operations, names, values and sequence together. ADD of a and b to cn followed by DELETE of sn
// gives "ADD cn=a|b; DELETE sn=". An empty list gives an empty string, which the membership rows
// use to say that one side gets no request.
QString describe(const QList<LDAPModification> &mods)
{
    QStringList out;
    for (const LDAPModification &m : mods) {
        // Anything that is neither ADD nor DELETE prints as REPLACE.
        const char *op = m.getOp() == LDAPModification::ADD ? "ADD" : m.getOp() == LDAPModification::DELETE ? "DELETE" : "REPLACE";
        out.append(QLatin1String(op) + QLatin1Char(' ') + m.getAttribute().getName() + QLatin1Char('=')
                   + m.getAttribute().getStringValueArray().join(QLatin1Char('|')));
    }
    return out.join(QStringLiteral("; "));
}

// The tests read a null result as "attribute not in the entry", which is how they check that a
// plan left something out of the add.
const LDAPAttribute *find(const LDAPEntry &e, const char *name)
{
    return e.getAttribute(QLatin1String(name));
}

} // namespace

// QTest runs each private slot as a test and calls a slot named X once per row of X_data. Because
// the Q_OBJECT class sits in a .cpp file, the moc output has to be included after it, at the end.
class tst_EntryRequests : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rebase_data()
    {
        QTest::addColumn<QString>("dn");
        QTest::addColumn<QString>("oldBase");
        QTest::addColumn<QString>("newBase");
        // The same column also decides what isSameOrBelow must answer: "-" means false, any other
        // text means true.
        QTest::addColumn<QString>("expected");  // "-" for none

        QTest::newRow("entry itself") << "cn=Ann,ou=Sales,o=Org" << "ou=Sales,o=Org" << "ou=Staff,o=Org"
                                      << "cn=Ann,ou=Staff,o=Org";
        QTest::newRow("below") << "cn=Box,cn=Ann,ou=Sales,o=Org" << "ou=Sales,o=Org" << "ou=Staff,o=Org"
                               << "cn=Box,cn=Ann,ou=Staff,o=Org";
        // Matching ignores letter case and blanks around an RDN, but the new base is written
        // exactly as passed in, so the result ends in "ou=Staff,o=Org".
        QTest::newRow("letter case and blanks") << "cn=Box, OU=sales ,o=org" << "ou=Sales,o=Org" << "ou=Staff,o=Org"
                                                << "cn=Box,ou=Staff,o=Org";
        // The base text also occurs in an RDN below it: only the suffix is replaced.
        QTest::newRow("base text in an rdn") << "ou=Sales,ou=Sales,o=Org" << "ou=Sales,o=Org" << "ou=X,o=Org"
                                             << "ou=Sales,ou=X,o=Org";
        // "cn=a+uid=b" is one RDN with two parts and must stay whole. The plus sign and
        // parentheses also have to count as plain text, not as pattern characters, when the base
        // is matched.
        QTest::newRow("plus in rdn") << "cn=a+uid=b,ou=P(1),o=Org" << "ou=P(1),o=Org" << "ou=T,o=Org"
                                     << "cn=a+uid=b,ou=T,o=Org";
        // The C++ literal "\\," is a single backslash and a comma. That comma belongs to the
        // value, so the DN has three RDNs, not five, and the escape must survive in the part that
        // is kept.
        QTest::newRow("escaped comma") << "cn=Smith\\, John,ou=A\\,B,o=Org" << "ou=A\\,B,o=Org" << "ou=T,o=Org"
                                       << "cn=Smith\\, John,ou=T,o=Org";
        // "\2C" and "\," spell the same character, so the two bases are equal although their text
        // differs. The new base may also have fewer RDNs than the old one: two are replaced by one
        // here.
        QTest::newRow("hex escaped comma is the same base") << "cn=x,ou=A\\2CB,o=Org" << "ou=A\\,B,o=Org" << "o=T"
                                                            << "cn=x,o=T";
        QTest::newRow("not below") << "cn=x,ou=Other,o=Org" << "ou=Sales,o=Org" << "o=T" << "-";
        // The value XSales ends in Sales, but RDNs are compared whole, so ou=XSales does not match
        // ou=Sales.
        QTest::newRow("text suffix but not an rdn") << "cn=x,ou=XSales,o=Org" << "ou=Sales,o=Org" << "o=T" << "-";
    }
    void rebase()
    {
        QFETCH(QString, dn);
        QFETCH(QString, oldBase);
        QFETCH(QString, newBase);
        QFETCH(QString, expected);
        // The result is an optional; an empty one becomes "-" to match the table.
        const auto result = EntryDnRewriter::rebase(dn, oldBase, newBase);
        QCOMPARE(result.value_or(QStringLiteral("-")), expected);
        // Keeps the two functions in step: a DN can be rebased exactly when it counts as the base
        // or below it.
        QCOMPARE(EntryDnRewriter::isSameOrBelow(dn, oldBase), expected != QLatin1String("-"));
    }

    void structure()
    {
        // Blanks around an RDN are dropped, while escapes inside it are kept as written.
        QCOMPARE(EntryDnRewriter::rdns(QStringLiteral("cn=a\\,b,ou=x ,dc=c")),
                 QStringList({"cn=a\\,b", "ou=x", "dc=c"}));
        // Below means at any depth: this DN lies two levels under the base.
        QVERIFY(EntryDnRewriter::isBelow(QStringLiteral("ou=c,ou=b,ou=a,o=x"), QStringLiteral("OU=A,o=x")));
        // The relation is strict, so a DN is not below itself.
        QVERIFY(!EntryDnRewriter::isBelow(QStringLiteral("ou=a,o=x"), QStringLiteral("ou=a,o=x")));
        // Four differences at once that must not matter: case of the type, case of the value, the
        // form of the escape, and the blank after the comma.
        QVERIFY(EntryDnRewriter::sameDn(QStringLiteral("CN=Smith\\2C John,o=x"), QStringLiteral("cn=smith\\, john, O=X")));
        QCOMPARE(EntryDnRewriter::parentDn(QStringLiteral("cn=a\\,b,ou=x,dc=c")), QStringLiteral("ou=x,dc=c"));
        // Unlike rdns, this returns the value unescaped, ready to show: the backslash is gone and
        // the comma stays.
        QCOMPARE(EntryDnRewriter::firstRdnValue(QStringLiteral("cn=Smith\\, John,o=x")), QStringLiteral("Smith, John"));
        QCOMPARE(EntryDnRewriter::firstRdnType(QStringLiteral("cn=Smith\\, John,o=x")), QStringLiteral("cn"));
    }

    void modificationLog_data()
    {
        // The operation travels as an int, so the enum need not be known to Qt's meta type system;
        // the test casts it back.
        QTest::addColumn<int>("op");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("attribute");
        // The preposition follows the operation: "of" for a replace, "to" for an add, "from" for a
        // delete.
        QTest::newRow("replace one") << int(LDAPModification::REPLACE) << QStringList{"new"}
                                     << "Replaced : Attribute 'description', value 'new' of Entry cn=x,o=y" << "description";
        QTest::newRow("add two") << int(LDAPModification::ADD) << QStringList{"a", "b"}
                                 << "Added : Attribute 'description', values 'a', 'b' to Entry cn=x,o=y" << "description";
        // A delete without values removes the whole attribute, so the text has no value part.
        QTest::newRow("delete whole") << int(LDAPModification::DELETE) << QStringList{}
                                      << "Deleted : Attribute 'description' from Entry cn=x,o=y" << "description";
        // The mask has eight characters for a password of six, so the log does not give away the
        // length either.
        QTest::newRow("password masked") << int(LDAPModification::REPLACE) << QStringList{"s3cret"}
                                         << "Replaced : Attribute 'userPassword', value '********' of Entry cn=x,o=y" << "userPassword";
    }
    void modificationLog()
    {
        QFETCH(int, op);
        QFETCH(QStringList, values);
        QFETCH(QString, expected);
        QFETCH(QString, attribute);
        LDAPAttribute a(attribute);
        // With an empty list the attribute keeps no values at all, which is what the "delete
        // whole" row needs.
        for (const QString &v : values)
            a.addValue(v);
        QCOMPARE(LdapModificationProgress::logText(LDAPModification(LDAPModification::Op(op), a), QStringLiteral("cn=x,o=y")),
                 expected);
    }

    void adamAccountFlags_data()
    {
        // QTest requires the streamed type to match the column type, hence the qlonglong casts in
        // the rows.
        QTest::addColumn<qlonglong>("uac");
        QTest::addColumn<QString>("disabled");
        QTest::addColumn<QString>("dontExpire");
        // The rows separate two flags: 66048 is 65536 + 512 and 514 is 512 + 2. The 65536 part
        // goes with "don't expire" and the 2 with "disabled"; 66050 has both and 512 alone has
        // neither.
        QTest::newRow("66048") << qlonglong(66048) << "FALSE" << "TRUE";
        QTest::newRow("514") << qlonglong(514) << "TRUE" << "FALSE";
        QTest::newRow("512") << qlonglong(512) << "FALSE" << "FALSE";
        QTest::newRow("66050") << qlonglong(66050) << "TRUE" << "TRUE";
    }
    void adamAccountFlags()
    {
        QFETCH(qlonglong, uac);
        QFETCH(QString, disabled);
        QFETCH(QString, dontExpire);
        // Through the whole request builder: an AD LDS user with a password.
        LDAPEntry user(QStringLiteral("cn=u,o=x"),
                       {LDAPAttribute(QStringLiteral("objectClass"), QStringLiteral("user")),
                        LDAPAttribute(QStringLiteral("sAMAccountName"), QStringLiteral("u")),
                        LDAPAttribute(QStringLiteral("unicodePwd"), QStringLiteral("Secret1!")),
                        LDAPAttribute(QStringLiteral("userAccountControl"), QString::number(uac))});
        const auto plan = EntryCreationRoutes::plan(user, EntryCreationRoutes::Kind::Adam);
        // None of these three may be in the add request for this kind of server; the account flags
        // come back below as two separate attributes.
        QVERIFY(!find(plan.add, "sAMAccountName"));
        QVERIFY(!find(plan.add, "unicodePwd"));
        QVERIFY(!find(plan.add, "userAccountControl"));
        // section(..., 1) skips the first modification and compares all the rest, so exactly two
        // must follow it, in this order.
        QCOMPARE(describe(plan.afterAdd).section(QStringLiteral("; "), 1),
                 QStringLiteral("REPLACE msDS-UserAccountDisabled=%1; REPLACE msDS-UserDontExpirePassword=%2")
                     .arg(disabled, dontExpire));
    }

    void activeDirectoryUserPlan()
    {
        const QString password = QStringLiteral("Pässword1");
        LDAPEntry user(QStringLiteral("cn=u,o=x"),
                       {LDAPAttribute(QStringLiteral("objectClass"), QList<QByteArray>{"top", "person", "User"}),
                        LDAPAttribute(QStringLiteral("unicodePwd"), password),
                        LDAPAttribute(QStringLiteral("userAccountControl"), QStringLiteral("66048")),
                        LDAPAttribute(QStringLiteral("pwdLastSet"), QStringLiteral("0")),
                        LDAPAttribute(QStringLiteral("memberOf"), QList<QByteArray>{"cn=g1,o=x", "cn=g2,o=x"})});
        const auto plan = EntryCreationRoutes::plan(user, EntryCreationRoutes::Kind::ActiveDirectory);
        QVERIFY(plan.user);
        // With a password, the add carries a different value from the requested 66048, which is
        // set only by a later modification. Without a password the requested value goes straight
        // into the add, as the 514 case below shows.
        QCOMPARE(find(plan.add, "userAccountControl")->getStringValue(), QStringLiteral("8389154"));
        QVERIFY(!find(plan.add, "unicodePwd"));
        QVERIFY(!find(plan.add, "pwdLastSet"));
        QVERIFY(!find(plan.add, "memberOf"));
        // The memberOf values leave the entry and are handed over as a list of groups, in their
        // original order.
        QCOMPARE(plan.groups, QStringList({"cn=g1,o=x", "cn=g2,o=x"}));
        // Must come before the at(0) calls: a failed QCOMPARE leaves the function, so they never
        // index an empty list.
        QCOMPARE(plan.afterAdd.size(), 3);
        const QByteArray pwd = plan.afterAdd.at(0).getAttribute().getByteValueArray().value(0);
        QCOMPARE(plan.afterAdd.at(0).getAttribute().getName(), QStringLiteral("unicodePwd"));
        // The password is sent in double quotes as UTF-16: nine characters plus two quotes, two
        // bytes each, is 2 * 9 + 4 = 22.
        QCOMPARE(pwd.size(), 2 * password.size() + 4);
        // Low byte first, so ä is E4 00. The length is given because the data contains zero bytes,
        // and the literal is split before the 1 because "\01" would be read as one octal escape.
        QCOMPARE(pwd, QByteArray("\"\0P\0\xE4\0s\0s\0w\0o\0r\0d\0" "1\0\"\0", 22));
        // Order matters: password first, then the final account flags, then pwdLastSet.
        QCOMPARE(describe(plan.afterAdd).section(QStringLiteral("; "), 1),
                 QStringLiteral("REPLACE userAccountControl=66048; REPLACE pwdLastSet=0"));

        // Without a password nothing follows the add, and the wizard's values go with it.
        LDAPEntry plain(QStringLiteral("cn=u,o=x"),
                        {LDAPAttribute(QStringLiteral("objectClass"), QStringLiteral("user")),
                         LDAPAttribute(QStringLiteral("unicodePwd"), QString()),
                         LDAPAttribute(QStringLiteral("userAccountControl"), QStringLiteral("514"))});
        const auto noPassword = EntryCreationRoutes::plan(plain, EntryCreationRoutes::Kind::ActiveDirectory);
        // An attribute that is present but empty counts as no password.
        QVERIFY(noPassword.afterAdd.isEmpty());
        QVERIFY(!find(noPassword.add, "unicodePwd"));
        QCOMPARE(find(noPassword.add, "userAccountControl")->getStringValue(), QStringLiteral("514"));
        QCOMPARE(EntryCreationRoutes::getDomainStringFromHostName(QStringLiteral("dc1.Example.Test")),
                 QStringLiteral("Example.Test"));
        // A host name without a dot has no domain part to cut out and comes back whole.
        QCOMPARE(EntryCreationRoutes::getDomainStringFromHostName(QStringLiteral("dc1")), QStringLiteral("dc1"));
    }

    // The member column lists changes to the member's own entry, whose values are the group's DN;
    // the group column lists changes to the group, whose values are the member's DN.
    void membershipRequests_data()
    {
        QTest::addColumn<QStringList>("schema");
        QTest::addColumn<bool>("ad");
        QTest::addColumn<int>("op");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("group");
        QTest::newRow("active directory") << QStringList{"member"} << true << int(LDAPModification::ADD) << ""
                                          << "ADD member=uid=u,o=x";
        // The schema defines both attributes, yet only member is changed.
        QTest::newRow("openldap groupOfNames") << QStringList{"member", "uniqueMember"} << false
                                               << int(LDAPModification::DELETE) << "" << "DELETE member=uid=u,o=x";
        // Here the link is kept on both entries, with two attributes on each side.
        QTest::newRow("edirectory") << QStringList{"groupMembership", "securityEquals", "uniqueMember", "equivalentToMe"}
                                    << false << int(LDAPModification::ADD)
                                    << "ADD groupMembership=cn=g,o=x; ADD securityEquals=cn=g,o=x"
                                    << "ADD uniqueMember=uid=u,o=x; ADD equivalentToMe=uid=u,o=x";
        QTest::newRow("nothing defined") << QStringList{} << false << int(LDAPModification::ADD) << "" << "";
    }
    void membershipRequests()
    {
        QFETCH(QStringList, schema);
        QFETCH(bool, ad);
        QFETCH(int, op);
        QFETCH(QString, member);
        QFETCH(QString, group);
        EntryOperationTarget target;
        target.activeDirectory = ad;
        // Stands in for a schema lookup on a server, so the target needs no session. It ignores
        // letter case.
        target.schemaDefines = [schema](const QString &a) { return schema.contains(a, Qt::CaseInsensitive); };
        // The callback answers "member" in every row, yet the eDirectory row expects uniqueMember
        // and the empty schema expects no request.
        const auto r = GroupMembershipRequests::build(target, QStringLiteral("uid=u,o=x"), QStringLiteral("cn=g,o=x"),
                                                      LDAPModification::Op(op), [] { return QStringLiteral("member"); });
        QCOMPARE(describe(r.memberSide), member);
        QCOMPARE(describe(r.groupSide), group);
    }
};

// The guiless main creates only a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(tst_EntryRequests)
#include "tst_EntryRequests.moc"

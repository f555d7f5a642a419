// test-labels: ad
// The entry operations on a Samba Active Directory domain controller over LDAPS: a user made
// with its password, account flags and groups; a rejected password that leaves nothing
// behind; a copy of nested units; moves that are renames (the objectGUID stays, no add or delete); the password reset.
#include "DirectoryTestBed.h"
#include "AdTestBed.h"
#include "ScriptedInteraction.h"

#include "ldap/LDAPConnection.h"
#include "progressmonitor/CreateEntryProgress.h"
#include "progressmonitor/JobRunner.h"
#include "progressmonitor/LdapCopyPasteEntryProgress.h"
#include "progressmonitor/LdapMoveCPEntryProgress.h"
#include "progressmonitor/ResetPasswordProgress.h"

#include <QtTest>

using namespace ombrel::progressmonitor;
using ombrel::ldap::LDAPAttribute;
using ombrel::ldap::LDAPConnection;
using ombrel::ldap::LDAPEntry;
using ombrel::ldap::LDAPException;

namespace {

std::shared_ptr<LDAPConnection> openLdaps(const ombrel::test::AdFixture &ad, const QString &dn, const QString &password)
{
    return ombrel::test::adSession(ad, dn, password);
}

// Whether the entry exists, read through the session.
constexpr auto exists = &ombrel::test::entryExists;

QByteArray guidOf(LDAPConnection &conn, const QString &dn)
{
    const LDAPEntry e = conn.read(dn, {QStringLiteral("objectGUID")});
    const LDAPAttribute *g = e.getAttribute(QStringLiteral("objectGUID"));
    return g ? g->getByteValueArray().value(0) : QByteArray();
}

LDAPEntry newUser(const QString &dn, const QString &sam, const QString &password, const QStringList &groups = {})
{
    LDAPEntry user(dn, {LDAPAttribute(QStringLiteral("objectClass"),
                                      QList<QByteArray>{"top", "person", "organizationalPerson", "user"}),
                        LDAPAttribute(QStringLiteral("cn"), dn.section(',', 0, 0).section('=', 1)),
                        LDAPAttribute(QStringLiteral("sAMAccountName"), sam),
                        LDAPAttribute(QStringLiteral("unicodePwd"), password),
                        LDAPAttribute(QStringLiteral("userAccountControl"), QStringLiteral("512")),
                        LDAPAttribute(QStringLiteral("pwdLastSet"), QStringLiteral("-1"))});
    if (!groups.isEmpty()) {
        LDAPAttribute memberOf(QStringLiteral("memberOf"));
        for (const QString &g : groups)
            memberOf.addValue(g);
        user.addAttribute(memberOf);
    }
    return user;
}

} // namespace

class tst_AdEntryOperations : public QObject
{
    Q_OBJECT

    ombrel::test::AdFixture ad;
    std::shared_ptr<LDAPConnection> conn;
    std::shared_ptr<ombrel::test::ScriptedInteraction> interaction;
    QStringList logged;

    EntryOperationTarget target()
    {
        EntryOperationTarget t;
        t.session = conn;
        t.hostName = ad.host();
        t.port = ad.ldapsPort();
        t.ssl = true;
        t.activeDirectory = true;
        t.schemaDefines = [](const QString &a) { return a.compare(QLatin1String("member"), Qt::CaseInsensitive) == 0; };
        t.prefix = [] { return QStringLiteral(""); };
        t.publish = [this](const QString &text) { logged.append(text.split('\n', Qt::SkipEmptyParts)); };
        return t;
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!ad.available())
            QSKIP(qPrintable(ad.skipReason()));
        conn = openLdaps(ad, ad.adminDn(), ad.adminPassword());
        interaction = ombrel::test::ScriptedInteraction::install();
    }
    void cleanupTestCase() { ombrel::test::ScriptedInteraction::uninstall(); }
    void init()
    {
        interaction->clear();
        logged.clear();
    }

    void createsAUserWithPasswordFlagsAndGroups()
    {
        const QString dn = QStringLiteral("CN=Nora New,") + ad.ouDn();
        const QString missing = QStringLiteral("CN=No Such Group,") + ad.ouDn();
        const QString password = QStringLiteral("N3w-Us3r-Passw0rd!");
        auto job = std::make_shared<CreateEntryProgress>(target(), QList<LDAPEntry>{newUser(dn, "nnew", password, {ad.innerGroupDn(), missing})},
                                                         "user", ad.ouDn(), nullptr, DirectoryServices::overLdap(conn));
        QCOMPARE(JobRunner::runHere(job)->outcome(), JobRun::Outcome::Succeeded);
        QCOMPARE(logged, QStringList{"Created Entry: " + dn});
        const LDAPEntry made = conn->read(dn, {"userAccountControl", "memberOf"});
        QCOMPARE(made.getAttribute("userAccountControl")->getStringValue(), QStringLiteral("512"));
        QCOMPARE(made.getAttribute("memberOf")->getStringValueArray(), QStringList{ad.innerGroupDn()});
        // The password works: the new user binds with it.
        QVERIFY(openLdaps(ad, dn, password)->isBound());
        // One report for the group that could not be joined.
        QCOMPARE(interaction->told().size(), 1);
        QVERIFY2(interaction->told().first().startsWith("Create User Error: Unable to add Group(s) to User \n"
                                                        "Unable to add user to Group " + missing),
                 qPrintable(interaction->told().first()));
    }

    void aRejectedPasswordLeavesNoUserBehind()
    {
        const QString dn = QStringLiteral("CN=Weak Pass,") + ad.ouDn();
        auto job = std::make_shared<CreateEntryProgress>(target(), QList<LDAPEntry>{newUser(dn, "weakpass", "a")}, "user",
                                                         ad.ouDn(), nullptr, DirectoryServices::overLdap(conn));
        JobRunner::runHere(job);
        QVERIFY(!exists(*conn, dn));
        QVERIFY(job->createdEntries().isEmpty());
        QCOMPARE(logged.size(), 1);
        QVERIFY2(logged.first().startsWith("Error:"), qPrintable(logged.first()));
    }

    // A copy of an OU holding an OU holding a contact copies the whole subtree: the DC says of
    // no entry whether it has children, so each level is read.
    void copiesNestedUnits()
    {
        const QString from = QStringLiteral("OU=Copy Me,") + ad.ouDn();
        const QString to = QStringLiteral("OU=Copy Target,") + ad.ouDn();
        const QString inner = QStringLiteral("OU=Inner\\, One,") + from;
        const auto r = ad.runLdapTool("ldapadd", ad.adminBindArgs(),
                                      "dn: " + from.toUtf8() + "\nobjectClass: organizationalUnit\n\n"
                                      "dn: " + to.toUtf8() + "\nobjectClass: organizationalUnit\n\n"
                                      "dn: " + inner.toUtf8() + "\nobjectClass: organizationalUnit\n\n"
                                      "dn: CN=Deep Contact," + inner.toUtf8() + "\nobjectClass: contact\n\n");
        QVERIFY2(r.exitCode == 0, r.err.constData());
        auto job = std::make_shared<LdapCopyPasteEntryProgress>(target(), target(), LdapCopyPasteEntryProgress::defaultTexts(),
                                                                QList<LdapCopyPasteEntryProgress::Selected>{{from, ad.ouDn()}},
                                                                to, nullptr);
        QCOMPARE(JobRunner::runHere(job)->outcome(), JobRun::Outcome::Succeeded);
        const QString copied = QStringLiteral("OU=Copy Me,") + to;
        QVERIFY(exists(*conn, copied));
        QVERIFY(exists(*conn, QStringLiteral("OU=Inner\\, One,") + copied));
        QVERIFY(exists(*conn, QStringLiteral("CN=Deep Contact,OU=Inner\\, One,") + copied));
        QCOMPARE(job->copiedCount(), 3);
        QCOMPARE(interaction->told(), QStringList());
    }

    void movesByRenameKeepingIdentity()
    {
        const QString from = QStringLiteral("OU=Move Me,") + ad.ouDn();
        const QString to = QStringLiteral("OU=Move Target,") + ad.ouDn();
        const QString child = QStringLiteral("CN=Child Contact,") + from;
        const auto r = ad.runLdapTool("ldapadd", ad.adminBindArgs(),
                                      "dn: " + from.toUtf8() + "\nobjectClass: organizationalUnit\n\n"
                                      "dn: " + to.toUtf8() + "\nobjectClass: organizationalUnit\n\n"
                                      "dn: " + child.toUtf8() + "\nobjectClass: contact\n\n");
        QVERIFY2(r.exitCode == 0, r.err.constData());
        const QString user = ad.userDns().value(1);
        const QByteArray ouGuid = guidOf(*conn, from);
        const QByteArray userGuid = guidOf(*conn, user);
        const QByteArray childGuid = guidOf(*conn, child);

        auto job = std::make_shared<LdapMoveCPEntryProgress>(
            target(), target(), LdapMoveCPEntryProgress::defaultTexts(),
            QList<LdapCopyPasteEntryProgress::Selected>{{from, ad.ouDn()}, {user, ad.ouDn()}}, to, nullptr, nullptr,
            DirectoryServices::overLdap(conn));
        QCOMPARE(JobRunner::runHere(job)->outcome(), JobRun::Outcome::Succeeded);
        const QString movedOu = "OU=Move Me," + to;
        const QString movedUser = user.section(',', 0, 0) + ',' + to;
        QCOMPARE(guidOf(*conn, movedOu), ouGuid);
        QCOMPARE(guidOf(*conn, "CN=Child Contact," + movedOu), childGuid);
        QCOMPARE(guidOf(*conn, movedUser), userGuid);
        QVERIFY(!exists(*conn, from));
        QVERIFY(!exists(*conn, user));
        // Nothing was added or deleted: only the two "Copied Entry" lines of the moves.
        QCOMPARE(logged.filter("Deleted Entry").size(), 0);
        QCOMPARE(logged.size(), 2);
    }

    void resetsAPasswordOverLdaps()
    {
        const QString dn = ad.userDn();
        const QString password = QStringLiteral("R3set-Passw0rd!");
        auto job = std::make_shared<ResetPasswordProgress>(target(), DirectoryServices::overLdap(conn), dn, password);
        QCOMPARE(JobRunner::runHere(job)->outcome(), JobRun::Outcome::Succeeded);
        QCOMPARE(interaction->told(), QStringList{"Password is changed: The password for " + dn + " has been changed"});
        QVERIFY(openLdaps(ad, dn, password)->isBound());
    }
};

QTEST_GUILESS_MAIN(tst_AdEntryOperations)
#include "tst_AdEntryOperations.moc"

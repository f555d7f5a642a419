// test-labels: ldap
// Add, modify, rename and delete met by a referral, between two slapd servers. The referring
// server holds ou=remote as a referral to ou=elsewhere on the referred server; the referred
// server also holds an ou=remote of its own with the same children, so an update that kept
// the original DN instead of the one the referral names would land there. No update is ever
// followed to the referred server, whatever the session's referral settings: a referral
// object is changed as the entry it is, and a DN below one is refused naming the referral.
#include "DirectoryLines.h"
#include "SlapdFixture.h"

#include "connection/OmbrelConnection.h"
#include "ldap/LDAPConnection.h"

#include <QtTest>

#include <memory>

using namespace ombrel::ldap;
using ombrel::connection::OmbrelConnection;
using ombrel::test::SlapdFixture;
using ombrel::test::difference;
using ombrel::test::directoryLines;

namespace {

const QString remoteOu = QStringLiteral("ou=remote,dc=example,dc=com");
const QString elsewhereOu = QStringLiteral("ou=elsewhere,dc=example,dc=com");
const QString loopOu = QStringLiteral("ou=loop,dc=example,dc=com");
const QString selfOu = QStringLiteral("ou=self,dc=example,dc=com");
const QString unreachableFirstOu = QStringLiteral("ou=unreachableFirst,dc=example,dc=com");
const QString refusingFirstOu = QStringLiteral("ou=refusingFirst,dc=example,dc=com");
const QString objectsOu = QStringLiteral("ou=objects,dc=example,dc=com");
const QString movedOu = QStringLiteral("ou=moved,dc=example,dc=com");

QByteArray device(const QString &dn)
{
    const QString cn = dn.section(QLatin1Char(','), 0, 0).section(QLatin1Char('='), 1);
    return ("dn: " + dn + "\nobjectClass: device\ncn: " + cn + "\n\n").toUtf8();
}

QByteArray referralEntry(const QString &dn, const QString &url)
{
    const QString ou = dn.section(QLatin1Char(','), 0, 0).section(QLatin1Char('='), 1);
    return ("dn: " + dn + "\nobjectClass: referral\nobjectClass: extensibleObject\nou: " + ou + "\nref: " + url
            + "\n\n")
        .toUtf8();
}

LDAPEntry referralObject(const QString &dn, const QStringList &urls)
{
    const QString ou = dn.section(QLatin1Char(','), 0, 0).section(QLatin1Char('='), 1);
    QList<QByteArray> refs;
    for (const QString &url : urls)
        refs << url.toUtf8();
    return LDAPEntry(dn, {LDAPAttribute(QStringLiteral("objectClass"), {"referral", "extensibleObject"}),
                          LDAPAttribute(QStringLiteral("ou"), ou), LDAPAttribute(QStringLiteral("ref"), refs)});
}

} // namespace

class tst_UpdateReferrals : public QObject
{
    Q_OBJECT

    SlapdFixture referred;   // holds the real entries
    SlapdFixture referring;  // holds the referral objects
    std::unique_ptr<LDAPConnection> referredRoot;
    int cases = 0;  // each case works on entries of its own

    QString referredUrl(const QString &dn) const
    {
        return QStringLiteral("ldap://127.0.0.1:%1/%2").arg(referred.port()).arg(dn);
    }
    static QString under(const QString &name, const QString &parent)
    {
        return QStringLiteral("cn=") + name + QLatin1Char(',') + parent;
    }

    // A session on the referring server as the program opens one: settings from a definition
    // with the given referral handler, then bound.
    std::unique_ptr<LDAPConnection> session(const QString &mode, bool follow, const QString &dn,
                                            const QString &password, int hopLimit = 10) const
    {
        auto s = std::make_unique<LDAPConnection>();
        s->connect(SlapdFixture::host(), referring.port());
        LDAPSearchConstraints c;
        c.timeLimitMs = 30000;
        c.referralFollowing = follow;
        c.hopLimit = hopLimit;
        c.referralHandler = OmbrelConnection::getReferralHandler(mode, SlapdFixture::rootDn(), SlapdFixture::rootPassword());
        s->setConstraints(c);
        s->bind(3, dn, password.toUtf8());
        return s;
    }
    std::unique_ptr<LDAPConnection> adminSession(const QString &mode, bool follow = true, int hopLimit = 10) const
    {
        return session(mode, follow, SlapdFixture::rootDn(), SlapdFixture::rootPassword(), hopLimit);
    }

    // Every value of the server, referral objects read as entries.
    static QSet<QString> everything(const SlapdFixture &server)
    {
        return directoryLines(server, {QStringLiteral("-M")}, {QStringLiteral("*"), QStringLiteral("ref")});
    }

    // What the referred server holds under `dn`: absent, or its description ("" for none).
    std::optional<QString> onReferred(const QString &dn) const
    {
        try {
            const LDAPEntry entry = referredRoot->read(dn, {QStringLiteral("description")});
            const LDAPAttribute *description = entry.getAttribute(QLatin1String("description"));
            return description ? description->getStringValue() : QString();
        } catch (const LDAPException &e) {
            if (e.getResultCode() != LDAPException::NO_SUCH_OBJECT)
                throw;
            return std::nullopt;
        }
    }

    // Runs one update of a name under ou=remote through `s`.
    static void runUpdate(LDAPConnection &s, const QString &op, const QString &name, const LDAPControls &controls = {},
                          const QString &parent = remoteOu)
    {
        const QString dn = under(name, parent);
        if (op == QLatin1String("add"))
            s.add(LDAPEntry(dn, {LDAPAttribute(QStringLiteral("objectClass"), QStringLiteral("device")),
                                 LDAPAttribute(QStringLiteral("cn"), name),
                                 LDAPAttribute(QStringLiteral("description"), QStringLiteral("added"))}),
                  controls);
        else if (op == QLatin1String("modify"))
            s.modify(dn, {LDAPModification(LDAPModification::REPLACE,
                                           LDAPAttribute(QStringLiteral("description"), QStringLiteral("changed")))},
                     controls);
        else if (op == QLatin1String("rename"))
            s.rename(dn, QStringLiteral("cn=") + name + QStringLiteral("-renamed"), QString(), true, controls);
        else
            s.deleteEntry(dn, controls);
    }
    // The referred server's real entries and decoys for one case; for an add only the decoy.
    void prepare(const QString &op, const QString &name) const
    {
        QByteArray ldif = device(under(name, remoteOu));
        if (op != QLatin1String("add"))
            ldif += device(under(name, elsewhereOu));
        const auto added = referred.ldapadd(ldif);
        QVERIFY2(added.exitCode == 0, added.err.constData());
    }
    // Whether the real entry shows the update (or is as it was), the decoy untouched.
    void verifyReferred(const QString &op, const QString &name, bool updated) const
    {
        const QString real = under(name, elsewhereOu);
        QCOMPARE(onReferred(under(name, remoteOu)), std::optional<QString>(QString()));
        if (op == QLatin1String("add")) {
            QCOMPARE(onReferred(real), updated ? std::optional<QString>(QStringLiteral("added")) : std::nullopt);
        } else if (op == QLatin1String("modify")) {
            QCOMPARE(onReferred(real), std::optional<QString>(updated ? QStringLiteral("changed") : QString()));
        } else if (op == QLatin1String("rename")) {
            QCOMPARE(onReferred(real).has_value(), !updated);
            QCOMPARE(onReferred(under(name + QStringLiteral("-renamed"), elsewhereOu)).has_value(), updated);
        } else {
            QCOMPARE(onReferred(real).has_value(), !updated);
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        SlapdFixture::Options referredOptions;
        referredOptions.data = SlapdFixture::smallTree()
                               + "dn: " + remoteOu.toUtf8() + "\nobjectClass: organizationalUnit\nou: remote\n\n"
                               + "dn: " + elsewhereOu.toUtf8() + "\nobjectClass: organizationalUnit\nou: elsewhere\n\n";
        referredOptions.onlineData.clear();
        QVERIFY2(referred.start(referredOptions, &error), qPrintable(error));

        SlapdFixture::Options options;
        options.data = SlapdFixture::smallTree() + referralEntry(remoteOu, referredUrl(elsewhereOu))
                       + referralEntry(loopOu, referredUrl(loopOu)) + SlapdFixture::organizationalUnits({"objects", "moved"});
        options.onlineData.clear();
        QVERIFY2(referring.start(options, &error), qPrintable(error));

        // The referrals back to the referring server need its port: added once it runs, as
        // the referral objects they are.
        referredRoot = std::make_unique<LDAPConnection>();
        referredRoot->connect(SlapdFixture::host(), referred.port());
        referredRoot->bind(3, SlapdFixture::rootDn(), SlapdFixture::rootPassword().toUtf8());
        const QString back = QStringLiteral("ldap://127.0.0.1:%1/").arg(referring.port());
        referredRoot->add(referralObject(loopOu, {back + loopOu}), {LDAPControl::manageDsaIT()});
        const auto root = adminSession(QStringLiteral("NO"), false);
        root->add(referralObject(selfOu, {back + selfOu}), {LDAPControl::manageDsaIT()});
        root->add(referralObject(unreachableFirstOu, {QStringLiteral("ldap://127.0.0.1:1/") + elsewhereOu,
                                                      referredUrl(elsewhereOu)}),
                  {LDAPControl::manageDsaIT()});
        root->add(referralObject(refusingFirstOu, {back + QStringLiteral("ou=nowhere,dc=example,dc=com"),
                                                   referredUrl(elsewhereOu)}),
                  {LDAPControl::manageDsaIT()});
    }
    void cleanupTestCase() { referredRoot.reset(); }

    // Below a referral object, in every referral mode and with following off: the change is
    // refused with the referral, its message naming the entry and where the server refers it;
    // no URL is tried, so neither server changes (both read back with ldapsearch -M). A
    // referral back to the referring server is refused the same way, at once.
    void updatesBelowAReferralAreRefused_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("follow");
        QTest::addColumn<QString>("parent");
        const QStringList ops = {QStringLiteral("add"), QStringLiteral("modify"), QStringLiteral("rename"),
                                 QStringLiteral("delete")};
        for (const QString &op : ops) {
            for (const char *mode : {"BIND", "AUTH", "REBIND", "NO", "ON"})
                QTest::addRow("%s, following on, %s", qPrintable(op), mode) << op << mode << true << remoteOu;
            QTest::addRow("%s, following off", qPrintable(op)) << op << "AUTH" << false << remoteOu;
        }
        QTest::newRow("modify, first of two servers unreachable") << "modify"
                                                                  << "AUTH" << true << unreachableFirstOu;
        QTest::newRow("modify, first of two URLs refused") << "modify"
                                                           << "BIND" << true << refusingFirstOu;
        QTest::newRow("modify, referral back to the other server") << "modify"
                                                                   << "AUTH" << true << loopOu;
        QTest::newRow("modify, referral to itself") << "modify"
                                                    << "BIND" << true << selfOu;
    }
    void updatesBelowAReferralAreRefused()
    {
        QFETCH(QString, op);
        QFETCH(QString, mode);
        QFETCH(bool, follow);
        QFETCH(QString, parent);
        const QString name = QStringLiteral("u%1").arg(++cases);
        prepare(op, name);
        if (QTest::currentTestFailed())
            return;
        const QSet<QString> referredBefore = everything(referred);
        const QSet<QString> referringBefore = everything(referring);
        const auto s = adminSession(mode, follow);
        const QString dn = under(name, parent);
        try {
            runUpdate(*s, op, name, {}, parent);
            QFAIL("a referral answer was taken for success");
        } catch (const LDAPException &e) {
            QCOMPARE(e.getResultCode(), int(LDAPException::REFERRAL));
            const QString urls = e.getLDAPErrorMessage();
            QVERIFY2(urls.startsWith(QStringLiteral("ldap://127.0.0.1:"))
                         && urls.contains(dn.section(QLatin1Char(','), 0, 0)),
                     qPrintable(e.toString()));
            if (parent == remoteOu)
                QCOMPARE(urls, referredUrl(under(name, elsewhereOu)));
            QCOMPARE(e.getMessage(), QStringLiteral("Referral: the server refers the change of ") + dn
                                         + QStringLiteral(" to ") + urls
                                         + QStringLiteral("; it is not followed, nothing was changed"));
        }
        QCOMPARE(difference(referredBefore, everything(referred)), QStringList());
        QCOMPARE(difference(referringBefore, everything(referring)), QStringList());
        verifyReferred(op, name, false);
    }

    // A referral object itself, in every referral mode, with following on: each change acts on
    // that object on the referring server; the entry it refers to (and every other entry of the
    // referred server) stays as it was.
    void updatesOfAReferralObjectActOnIt_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("mode");
        for (const char *op : {"modify", "rename", "move", "delete"}) {
            for (const char *mode : {"BIND", "AUTH", "REBIND", "NO", "ON"})
                QTest::addRow("%s, %s", op, mode) << op << mode;
        }
    }
    void updatesOfAReferralObjectActOnIt()
    {
        QFETCH(QString, op);
        QFETCH(QString, mode);
        const QString name = QStringLiteral("o%1").arg(++cases);
        prepare(QStringLiteral("modify"), name);
        if (QTest::currentTestFailed())
            return;
        const QString url = referredUrl(under(name, elsewhereOu));
        const QString dn = under(name, objectsOu);
        adminSession(QStringLiteral("NO"), false)
            ->add(
                LDAPEntry(dn, {LDAPAttribute(QStringLiteral("objectClass"), {"referral", "extensibleObject"}),
                               LDAPAttribute(QStringLiteral("cn"), name), LDAPAttribute(QStringLiteral("ref"), url)}));
        const QSet<QString> referredBefore = everything(referred);
        const QSet<QString> referringBefore = everything(referring);
        const auto s = adminSession(mode);
        // The object's values as ldapsearch -M lists them, under the parent given.
        const auto objectLines = [&url](const QString &sign, const QString &cn, const QString &parent) {
            const QString rdn = QStringLiteral("cn=") + cn + QLatin1Char(',') + parent.section(QLatin1Char(','), 0, 0);
            return QStringList{sign + rdn + QStringLiteral("|cn: ") + cn,
                               sign + rdn + QStringLiteral("|objectClass: extensibleObject"),
                               sign + rdn + QStringLiteral("|objectClass: referral"),
                               sign + rdn + QStringLiteral("|ref: ") + url};
        };
        QStringList expected;
        if (op == QLatin1String("modify")) {
            s->modify(dn, {LDAPModification(LDAPModification::REPLACE,
                                            LDAPAttribute(QStringLiteral("description"), QStringLiteral("changed")))});
            expected << QStringLiteral("+cn=%1,ou=objects|description: changed").arg(name);
        } else if (op == QLatin1String("rename")) {
            s->rename(dn, QStringLiteral("cn=") + name + QStringLiteral("-renamed"), QString(), true);
            expected << objectLines(QStringLiteral("-"), name, objectsOu)
                     << objectLines(QStringLiteral("+"), name + QStringLiteral("-renamed"), objectsOu);
        } else if (op == QLatin1String("move")) {
            s->rename(dn, QStringLiteral("cn=") + name, movedOu, true);
            expected << objectLines(QStringLiteral("-"), name, objectsOu)
                     << objectLines(QStringLiteral("+"), name, movedOu);
        } else {
            s->deleteEntry(dn);
            expected << objectLines(QStringLiteral("-"), name, objectsOu);
        }
        expected.sort();
        QCOMPARE(difference(referringBefore, everything(referring)), expected);
        QCOMPARE(difference(referredBefore, everything(referred)), QStringList());
    }

    // slapd never answers a bind with a referral (a DN under a referral object gets 49):
    // such a bind fails as a bind and leaves the session anonymous.
    void bindUnderAReferral()
    {
        const auto s = adminSession(QStringLiteral("AUTH"));
        try {
            s->bind(3, under(QStringLiteral("someone"), remoteOu), "secret");
            QFAIL("a bind under a referral succeeded");
        } catch (const LDAPException &e) {
            QCOMPARE(e.getResultCode(), int(LDAPException::INVALID_CREDENTIALS));
        }
        QVERIFY(!s->isBound());
        QCOMPARE(s->getHost(), SlapdFixture::host());
        QCOMPARE(s->getPort(), int(referring.port()));
    }
};

QTEST_GUILESS_MAIN(tst_UpdateReferrals)
#include "tst_UpdateReferrals.moc"

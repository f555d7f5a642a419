// test-labels: ldap
// Add, modify, rename and delete answered with a referral, between two slapd servers. The
// referring server holds ou=remote as a referral to ou=elsewhere on the referred server; the
// referred server also holds an ou=remote of its own with the same children, so an update
// that kept the original DN instead of the one the referral names would land there.
#include "SlapdFixture.h"

#include "connection/OmbrelConnection.h"
#include "ldap/LDAPConnection.h"

#include <QtTest>

#include <memory>

using namespace ombrel::ldap;
using ombrel::connection::OmbrelConnection;
using ombrel::test::SlapdFixture;

namespace {

const QString remoteOu = QStringLiteral("ou=remote,dc=example,dc=com");
const QString elsewhereOu = QStringLiteral("ou=elsewhere,dc=example,dc=com");
const QString loopOu = QStringLiteral("ou=loop,dc=example,dc=com");
const QString selfOu = QStringLiteral("ou=self,dc=example,dc=com");
const QString unreachableFirstOu = QStringLiteral("ou=unreachableFirst,dc=example,dc=com");
const QString refusingFirstOu = QStringLiteral("ou=refusingFirst,dc=example,dc=com");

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
                       + referralEntry(loopOu, referredUrl(loopOu));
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

    // The request is carried out once, on the referred server, on the entry the referral
    // names; a refusal there keeps its code and message and names the referred URL. Referral
    // sessions are bound as the referring session is bound now (never with the handler's
    // credentials when it is bound otherwise), anonymous without a handler.
    void updatesUnderAReferral_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("asAdmin");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("serverMessage");
        const QStringList ops = {QStringLiteral("add"), QStringLiteral("modify"), QStringLiteral("rename"),
                                 QStringLiteral("delete")};
        for (const QString &op : ops) {
            for (const QString &mode : {QStringLiteral("BIND"), QStringLiteral("AUTH")})
                QTest::addRow("%s, %s handler", qPrintable(op), qPrintable(mode)) << op << mode << true << 0 << QString();
        }
        const QString anonymousRefused = QStringLiteral("modifications require authentication");
        QTest::newRow("add, anonymous referral session") << "add" << "NO" << true << 8 << anonymousRefused;
        QTest::newRow("modify, anonymous referral session") << "modify" << "NO" << true << 8 << anonymousRefused;
        QTest::newRow("modify as a user, auth handler") << "modify" << "AUTH" << false << 50 << QString();
        QTest::newRow("delete as a user, bind handler")
            << "delete" << "BIND" << false << 50 << QStringLiteral("no write access to parent");
    }
    void updatesUnderAReferral()
    {
        QFETCH(QString, op);
        QFETCH(QString, mode);
        QFETCH(bool, asAdmin);
        QFETCH(int, code);
        QFETCH(QString, serverMessage);
        const QString name = QStringLiteral("u%1").arg(++cases);
        prepare(op, name);
        if (QTest::currentTestFailed())
            return;
        const auto s = asAdmin ? adminSession(mode)
                               : session(mode, true, SlapdFixture::userDn(), SlapdFixture::userPassword());
        try {
            runUpdate(*s, op, name);
            QCOMPARE(0, code);
        } catch (const LDAPException &e) {
            QCOMPARE(e.getResultCode(), code);
            QCOMPARE(e.getMessage(), LDAPException::resultCodeToString(code) + QStringLiteral(" at the referred server ")
                                         + referredUrl(under(name, elsewhereOu)));
            QCOMPARE(e.getLDAPErrorMessage(), serverMessage);
        }
        verifyReferred(op, name, code == 0);
    }

    // Without following, or with ManageDsaIT (the server's own entries only), the referral is
    // the failure, naming where the entry is; nothing changes anywhere.
    void referralsNotFollowed_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<bool>("follow");
        QTest::newRow("add, following off") << "add" << false;
        QTest::newRow("modify, following off") << "modify" << false;
        QTest::newRow("rename, following off") << "rename" << false;
        QTest::newRow("delete, following off") << "delete" << false;
        QTest::newRow("modify with ManageDsaIT") << "modify" << true;
        QTest::newRow("delete with ManageDsaIT") << "delete" << true;
    }
    void referralsNotFollowed()
    {
        QFETCH(QString, op);
        QFETCH(bool, follow);
        const QString name = QStringLiteral("n%1").arg(++cases);
        prepare(op, name);
        if (QTest::currentTestFailed())
            return;
        const auto s = adminSession(QStringLiteral("AUTH"), follow);
        try {
            runUpdate(*s, op, name, follow ? LDAPControls{LDAPControl::manageDsaIT()} : LDAPControls{});
            QFAIL("a referral answer was taken for success");
        } catch (const LDAPException &e) {
            QCOMPARE(e.getResultCode(), int(LDAPException::REFERRAL));
            QCOMPARE(e.getLDAPErrorMessage(), referredUrl(under(name, elsewhereOu)));
        }
        verifyReferred(op, name, false);
    }

    // Of several URLs the next is tried only when the server of one cannot be reached: once a
    // server has the request, its answer is the outcome, and no other server gets it.
    void severalReferralUrls_data()
    {
        QTest::addColumn<QString>("parent");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("first server unreachable") << unreachableFirstOu << 0 << QString();
        QTest::newRow("first server refuses")
            << refusingFirstOu << 32 << QStringLiteral("No Such Object at the referred server ldap://127.0.0.1:%1/cn=%2,ou=nowhere,dc=example,dc=com");
    }
    void severalReferralUrls()
    {
        QFETCH(QString, parent);
        QFETCH(int, code);
        QFETCH(QString, message);
        const QString name = QStringLiteral("s%1").arg(++cases);
        prepare(QStringLiteral("modify"), name);
        if (QTest::currentTestFailed())
            return;
        const auto s = adminSession(QStringLiteral("AUTH"));
        try {
            runUpdate(*s, QStringLiteral("modify"), name, {}, parent);
            QCOMPARE(0, code);
        } catch (const LDAPException &e) {
            QCOMPARE(e.getResultCode(), code);
            QCOMPARE(e.getMessage(), message.arg(referring.port()).arg(name));
        }
        verifyReferred(QStringLiteral("modify"), name, code == 0);
    }

    // Referrals that lead back where the request was already sent end with an error at once;
    // a chain longer than the hop limit ends at the limit.
    void referralLoopsEnd_data()
    {
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("hopLimit");
        QTest::addColumn<int>("code");
        QTest::newRow("to the other server and back, auth handler") << loopOu << "AUTH" << 10 << 96;
        QTest::newRow("to the other server and back, bind handler") << loopOu << "BIND" << 10 << 96;
        QTest::newRow("to itself, auth handler") << selfOu << "AUTH" << 10 << 96;
        QTest::newRow("to itself, bind handler") << selfOu << "BIND" << 10 << 96;
        QTest::newRow("hop limit 1") << loopOu << "AUTH" << 1 << 97;
    }
    void referralLoopsEnd()
    {
        QFETCH(QString, parent);
        QFETCH(QString, mode);
        QFETCH(int, hopLimit);
        QFETCH(int, code);
        const auto s = adminSession(mode, true, hopLimit);
        const QString dn = under(QStringLiteral("x"), parent);
        try {
            s->modify(dn, {LDAPModification(LDAPModification::REPLACE,
                                            LDAPAttribute(QStringLiteral("description"), QStringLiteral("x")))});
            QFAIL("a referral loop was taken for success");
        } catch (const LDAPException &e) {
            QCOMPARE(e.getResultCode(), code);
            QVERIFY2(e.getLDAPErrorMessage().startsWith(QStringLiteral("ldap://127.0.0.1:")), qPrintable(e.toString()));
            QVERIFY2(e.getLDAPErrorMessage().endsWith(dn), qPrintable(e.toString()));
        }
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

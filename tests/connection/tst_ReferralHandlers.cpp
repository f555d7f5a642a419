// test-labels: ldap
// Following referrals from one slapd to another: the referral session keeps the referring
// session's transport security and credentials, goes through the trust decision, is reused
// per host and port, and closes with the session that owns the handler. The partner server
// shows its groups only to users bound over TLS, so what comes back tells how the referral
// session was made.
#include "KeyStoreHome.h"
#include "SlapdFixture.h"
#include "TestPki.h"

#include "connection/AuthImpl.h"
#include "connection/BindImpl.h"
#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "ldap/LDAPConnection.h"
#include "ldap/TlsChainVerifier.h"
#include "util/LogCategories.h"

#include <QtTest>

#include <cstdio>
#include <unistd.h>

using namespace ombrel::connection;
using ombrel::ldap::LDAPConnection;
using ombrel::ldap::LDAPException;
using ombrel::test::SlapdFixture;
using ombrel::test::TestPki;

namespace {

const QString partnersBase = QStringLiteral("ou=Partners,dc=example,dc=com");

// Captures what the process writes to its error output while it lives.
class StderrCapture
{
public:
    StderrCapture()
    {
        std::fflush(stderr);
        m_file.open();
        m_saved = dup(STDERR_FILENO);
        dup2(m_file.handle(), STDERR_FILENO);
    }
    ~StderrCapture() { text(); }
    QByteArray text()
    {
        if (m_saved >= 0) {
            std::fflush(stderr);
            dup2(m_saved, STDERR_FILENO);
            close(m_saved);
            m_saved = -1;
        }
        m_file.seek(0);
        return m_file.readAll();
    }

private:
    QTemporaryFile m_file;
    int m_saved = -1;
};

} // namespace

class tst_ReferralHandlers : public QObject
{
    Q_OBJECT

    SlapdFixture partner;  // the referred server
    SlapdFixture slapd;    // the referring server
    int partnerGroups = 0;
    ombrel::test::KeyStoreHome home;  // the trusted store that TLS connects read
    QList<QByteArray> trustedCas;     // the same CAs, for the sessions this test opens itself

    std::shared_ptr<ConnectionDO> definition(const QString &mode, bool bound, bool ssl) const
    {
        auto d = std::make_shared<ConnectionDO>(ConnectionDO::Fields{
            .connectionName = QStringLiteral("Referrals"),
            .hostName = SlapdFixture::host(),
            .baseDn = SlapdFixture::baseDn(),
            .port = QString::number(ssl ? slapd.ldapsPort() : slapd.port()),
            .protocol = QStringLiteral("LDAP v3"),
            .bindDN = bound ? SlapdFixture::userDn() : QString(),
            .password = bound ? SlapdFixture::userPassword() : QString(),
            .entryCountLimit = QStringLiteral("1000"),
            .timeout = QStringLiteral("30"),
            .filter = QStringLiteral("(objectClass=*)"),
            .ssl = ssl,
            .enableReferals = true});
        d->setBindReferrals(mode == QLatin1String("BIND"));
        d->setAuthReferrals(mode == QLatin1String("AUTH"));
        return d;
    }
    void trustOnly(const QStringList &caFiles)
    {
        home.reset();
        trustedCas.clear();
        for (const QString &file : caFiles) {
            home.trustPemFile(file);
            trustedCas << TestPki::derOf(file);
        }
    }
    void trustBoth() { trustOnly({slapd.pki().rootCaCert(), partner.pki().rootCaCert()}); }
    // Opens a session the way the program does (plain, ldaps) or with StartTLS.
    std::shared_ptr<LDAPConnection> open(const QString &transport, const std::shared_ptr<ConnectionDO> &d) const
    {
        if (transport != QLatin1String("starttls")) {
            OmbrelConnection connection;
            return connection.CreateLdapConnection(d, {});
        }
        auto session = std::make_shared<LDAPConnection>();
        const auto check = [cas = trustedCas](const QList<QByteArray> &chain, const QString &host, int) {
            const auto verdict = ombrel::ldap::TlsChainVerifier::verify(chain, cas, host);
            if (!verdict.trusted)
                throw LDAPException::withMessage(LDAPException::SSL_HANDSHAKE_FAILED, verdict.reason);
        };
        session->setPeerCheck(check);
        session->connectTls(SlapdFixture::host(), slapd.port(), LDAPConnection::TlsMode::StartTls);
        check(session->getPeerCertificateChain(), SlapdFixture::host(), slapd.port());
        session->setConstraints(OmbrelConnection::getSearchConstraints(*d));
        if (!d->getBindDN().isEmpty())
            session->bind(3, d->getBindDN(), d->getSavedPassword().toUtf8());
        return session;
    }
    // The DNs under the partners' base; `inPlace`: read as the members reader does, the
    // values left in the message.
    static QStringList listPartners(LDAPConnection &session, bool inPlace = false)
    {
        QStringList dns;
        auto results = session.search(partnersBase, LDAPConnection::SCOPE_SUB, QStringLiteral("(objectClass=*)"),
                                      {QStringLiteral("1.1")}, false);
        while (results->hasMore())
            dns << (inPlace ? results->nextInPlace([](const QString &, const ombrel::ldap::ValueList &) {})
                            : results->next().getDN());
        return dns;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The program's console lines, captured below as the program prints them.
        ombrel::util::installConsoleMessageHandler();
        SlapdFixture::Options partnerOptions;
        partnerOptions.data = SlapdFixture::smallTree() + SlapdFixture::smallTreeGroups();
        partnerOptions.onlineData.clear();
        partnerOptions.accessRules = "access to dn.children=\"ou=Groups,dc=example,dc=com\" "
                                     "by dn.exact=\"uid=user02,ou=People,dc=example,dc=com\" none "
                                     "by users tls_ssf=1 read by * none\n";
        QString error;
        QVERIFY2(home.create(&error), qPrintable(error));
        QVERIFY2(partner.start(partnerOptions, &error), qPrintable(error));
        partnerGroups = int(SlapdFixture::smallTreeGroups().count("dn: "));
        QVERIFY(partnerGroups > 0);

        const QByteArray groups = "ldap://127.0.0.1:" + QByteArray::number(partner.port())
                                  + "/ou=Groups,dc=example,dc=com";
        SlapdFixture::Options options;
        options.data = SlapdFixture::smallTree()
                       + "dn: ou=Partners,dc=example,dc=com\nobjectClass: organizationalUnit\nou: Partners\n\n"
                         "dn: cn=Local,ou=Partners,dc=example,dc=com\nobjectClass: device\ncn: Local\n\n"
                         "dn: ou=Remote,ou=Partners,dc=example,dc=com\nobjectClass: referral\n"
                         "objectClass: extensibleObject\nou: Remote\nref: " + groups + "\n\n"
                         "dn: ou=Again,ou=Partners,dc=example,dc=com\nobjectClass: referral\n"
                         "objectClass: extensibleObject\nou: Again\nref: " + groups + "\n\n";
        QVERIFY2(slapd.start(options, &error), qPrintable(error));
    }
    void init() { trustBoth(); }
    void cleanup() { trustOnly({}); }

    void referralSessionsKeepTransportAndCredentials_data()
    {
        QTest::addColumn<QString>("transport");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("bound");
        QTest::addColumn<bool>("groupsVisible");  // bound over TLS at the partner
        QTest::newRow("bind handler, ldaps") << "ldaps" << "BIND" << true << true;
        QTest::newRow("bind handler, StartTLS") << "starttls" << "BIND" << true << true;
        QTest::newRow("bind handler, plain") << "plain" << "BIND" << true << false;
        QTest::newRow("auth handler, ldaps") << "ldaps" << "AUTH" << true << true;
        QTest::newRow("auth handler, StartTLS") << "starttls" << "AUTH" << true << true;
        QTest::newRow("auth handler, plain") << "plain" << "AUTH" << true << false;
        QTest::newRow("anonymous referring session") << "ldaps" << "BIND" << false << false;
        QTest::newRow("no handler: anonymous referral session") << "ldaps" << "NO" << true << false;
    }
    void referralSessionsKeepTransportAndCredentials()
    {
        QFETCH(QString, transport);
        QFETCH(QString, mode);
        QFETCH(bool, bound);
        QFETCH(bool, groupsVisible);
        const auto d = definition(mode, bound, transport == QLatin1String("ldaps"));
        const auto session = open(transport, d);
        const QStringList dns = listPartners(*session);

        // Both referral entries lead to the partner's groups: the local entries once, the
        // partner's base twice, its groups twice when the referral session could see them.
        QCOMPARE(dns.count(partnersBase), 1);
        QCOMPARE(dns.count(QStringLiteral("cn=Local,ou=Partners,dc=example,dc=com")), 1);
        QCOMPARE(dns.count(QStringLiteral("ou=Groups,dc=example,dc=com")), 2);
        QCOMPARE(dns.size(), 4 + (groupsVisible ? 2 * partnerGroups : 0));
        // The same stream read in place, the referred searches' entries included.
        QCOMPARE(listPartners(*session, true), dns);

        if (const auto bind = std::dynamic_pointer_cast<BindImpl>(session->getSearchConstraints().referralHandler)) {
            // One session per host and port: the referring one and one to the partner, reused.
            const QString partnerKey = QStringLiteral("127.0.0.1:%1").arg(partner.port());
            QCOMPARE(bind->connectionKeys().size(), 2);
            LDAPConnection *referral = bind->connection(partnerKey);
            QVERIFY(referral);
            QCOMPARE(referral->isTLS(), transport != QLatin1String("plain"));
            QCOMPARE(referral->getAuthenticationDN(), bound ? SlapdFixture::userDn() : QString());
            // They close with the session that owns the handler.
            session->disconnect();
            QVERIFY(bind->connectionKeys().isEmpty());
        }
    }

    // After a rebind of the referring session, referrals are followed as it is bound now: as
    // user02 (to whom the partner shows no groups) or anonymously, never as the definition's
    // user01, also where a referral session of the earlier identity is kept.
    void referralsFollowTheRebind_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("dn");
        QTest::addColumn<QString>("password");
        QTest::newRow("bind handler, another user") << "BIND" << "uid=user02,ou=People,dc=example,dc=com" << "password02";
        QTest::newRow("auth handler, another user") << "AUTH" << "uid=user02,ou=People,dc=example,dc=com" << "password02";
        QTest::newRow("bind handler, anonymous") << "BIND" << "" << "";
        QTest::newRow("auth handler, anonymous") << "AUTH" << "" << "";
    }
    void referralsFollowTheRebind()
    {
        QFETCH(QString, mode);
        QFETCH(QString, dn);
        QFETCH(QString, password);
        const auto session = open(QStringLiteral("ldaps"), definition(mode, true, true));
        QCOMPARE(listPartners(*session).size(), 4 + 2 * partnerGroups);

        session->bind(3, dn, password.toUtf8());
        QCOMPARE(listPartners(*session).size(), 4);
        if (const auto bind = std::dynamic_pointer_cast<BindImpl>(session->getSearchConstraints().referralHandler)) {
            LDAPConnection *referral = bind->connection(QStringLiteral("127.0.0.1:%1").arg(partner.port()));
            QVERIFY(referral);
            QCOMPARE(referral->isBound(), !dn.isEmpty());
        }
        session->disconnect();
    }

    void untrustedReferredServerIsNotFollowed_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("message");
        QTest::newRow("bind handler") << "BIND" << "Bind: Could not follow referrals";
        QTest::newRow("auth handler") << "AUTH" << "Referral";
    }
    void untrustedReferredServerIsNotFollowed()
    {
        QFETCH(QString, mode);
        QFETCH(QString, message);
        // Only the referring server's CA is trusted: the partner's certificate is refused
        // before the referral session sends anything, and the referral reaches the caller.
        trustOnly({slapd.pki().rootCaCert()});
        const auto session = open(QStringLiteral("ldaps"), definition(mode, true, true));
        StderrCapture err;
        try {
            listPartners(*session);
            QFAIL("an untrusted referred server was followed");
        } catch (const LDAPException &e) {
            QCOMPARE(e.getResultCode(), int(LDAPException::REFERRAL));
            QCOMPARE(e.getMessage(), message);
        }
    }

    void bindHandlerTriesTheUrlsInTurn()
    {
        const auto d = definition(QStringLiteral("BIND"), true, false);
        const auto session = open(QStringLiteral("plain"), d);
        BindImpl handler(20000, SlapdFixture::userDn(), SlapdFixture::userPassword());
        const QString partnerUrl = QStringLiteral("ldap://127.0.0.1:%1/ou=Groups,dc=example,dc=com").arg(partner.port());
        StderrCapture err;
        LDAPConnection *referral = handler.bind({QStringLiteral("ldap://127.0.0.1:1/ou=x"),
                                                 QStringLiteral("ldap:///ou=y"), partnerUrl},
                                                *session);
        QList<QByteArray> lines;
        for (const QByteArray &line : err.text().split('\n')) {
            if (line.startsWith("Bind: "))
                lines << line;
        }
        QVERIFY(referral && referral->isConnected());
        QCOMPARE(referral->getAuthenticationDN(), SlapdFixture::userDn());
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].startsWith("Bind: Exception on  Bind to host 127.0.0.1:1 - "), lines[0].constData());
        QVERIFY2(lines[1].startsWith("Bind: Exception on  Bind to host null:389 - "), lines[1].constData());

        // The same host and port again: the known session, nothing new opened.
        QCOMPARE(handler.bind({partnerUrl}, *session), referral);
        // A referral back to the referring server is followed on the referring session.
        QCOMPARE(handler.bind({QStringLiteral("ldap://127.0.0.1:%1/").arg(slapd.port())}, *session), session.get());
        QCOMPARE(handler.bind({}, *session), nullptr);
        try {
            handler.bind({QStringLiteral("ldap://127.0.0.1:1/")}, *session);
            QFAIL("an unreachable referral was followed");
        } catch (const LDAPException &e) {
            QCOMPARE(e.getResultCode(), int(LDAPException::REFERRAL));
            QCOMPARE(e.getMessage(), QStringLiteral("Bind: Could not follow referrals"));
        }
    }

    void authHandlerHandsOutTheStoredCredentials()
    {
        AuthImpl handler(QStringLiteral("cn=x,dc=example,dc=com"), QStringLiteral("p\u00e4ss"));
        const auto provider = handler.getAuthProvider(QStringLiteral("elsewhere"), 1389);
        QCOMPARE(provider.getDN(), QStringLiteral("cn=x,dc=example,dc=com"));
        QCOMPARE(provider.getPassword(), QStringLiteral("p\u00e4ss").toUtf8());
    }
};

QTEST_GUILESS_MAIN(tst_ReferralHandlers)
#include "tst_ReferralHandlers.moc"

// test-labels: ldap
// Connection definitions turned into sessions against a real slapd: search settings, the
// plain and TLS branches with the trust decision before the bind, the credentials check,
// progress reports, and the naming contexts of the root DSE.
#include "KeyStoreHome.h"
#include "SlapdFixture.h"
#include "StoppedProcess.h"
#include "TestPki.h"
#include "TestProcess.h"

#include "connection/AuthImpl.h"
#include "connection/BindImpl.h"
#include "connection/ConnectionDO.h"
#include "connection/LDAPOIDs.h"
#include "connection/OmbrelConnection.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPSearchConstraints.h"

#include <QElapsedTimer>
#include <QtTest>

using namespace ombrel::connection;
using ombrel::ldap::LDAPConnection;
using ombrel::ldap::LDAPException;
using ombrel::test::KeyStoreHome;
using ombrel::test::SlapdFixture;
using ombrel::test::TestPki;

namespace {

// Builds the definition that the session tests start from. It returns a shared, mutable object so
// that a test can spoil or change one value afterwards, as badNumbersFailBeforeAnyConnect does
// with setPort and setTimeout. Port, limit and time-out are strings here, so turning them into
// numbers is left to the connect. The time-out of "30" comes back later as 30000 ms.
std::shared_ptr<ConnectionDO> definition(quint16 port, const QString &bindDn, const QString &password,
                                         bool ssl = false)
{
    // The designated initializers must follow the order in which the fields are declared, and a
    // field left out, such as the referral flag, keeps its default.
    auto d = std::make_shared<ConnectionDO>(ConnectionDO::Fields{
        .connectionName = QStringLiteral("Test"),
        .hostName = QStringLiteral("127.0.0.1"),
        .baseDn = SlapdFixture::baseDn(),
        .port = QString::number(port),
        .protocol = QStringLiteral("LDAP v3"),
        .bindDN = bindDn,
        .password = password,
        .entryCountLimit = QStringLiteral("1000"),
        .timeout = QStringLiteral("30"),
        .filter = QStringLiteral("(objectClass=*)"),
        .ssl = ssl});
    return d;
}

// One progress report as the callback received it. The third argument of the callback, a bool, is
// dropped, so no test here depends on it.
struct Step
{
    int step;
    bool first;
    QString message;
};

} // namespace

// QtTest runs the private slots in the order they are declared and pairs a test with the slot of
// the same name ending in _data, running it once per row. One server serves the whole class, so a
// test that disturbs it must have it answering again before it ends.
class tst_OmbrelConnection : public QObject
{
    Q_OBJECT

    SlapdFixture slapd;
    KeyStoreHome home;

private Q_SLOTS:
    // Runs once before the tests. A failed check here keeps the test functions from running, and
    // the message filled into error says which fixture did not come up.
    void initTestCase()
    {
        SlapdFixture::Options options;
        // The two suffixes are given out of order and in mixed case on purpose:
        // rootDseNamingContextsAreSorted needs both to tell a sorted list from the server's own
        // order.
        options.extraSuffixes = {QStringLiteral("DC=Zeta,DC=com"), QStringLiteral("dc=alpha,dc=com")};
        QString error;
        QVERIFY2(slapd.start(options, &error), qPrintable(error));
        QVERIFY2(home.create(&error), qPrintable(error));
    }

    // Runs after each test function and each data row. Without it a root certificate trusted by
    // one TLS test would still count in untrustedChainEndsTheConnectWithoutABind, which needs a
    // store that trusts nothing.
    void cleanup()
    {
        home.reset();
    }

    // Checks the translation from definition to search settings without a server, since
    // getSearchConstraints is static and needs only the definition.
    void searchSettingsFollowTheDefinition()
    {
        ConnectionDO d(ConnectionDO::Fields{
            .connectionName = QStringLiteral("n"),
            .hostName = QStringLiteral("h"),
            .baseDn = QString(),
            .port = QStringLiteral("389"),
            .protocol = QStringLiteral("LDAP v3"),
            .bindDN = QStringLiteral("cn=a"),
            .password = QStringLiteral("pw"),
            .entryCountLimit = QStringLiteral("250"),
            .timeout = QStringLiteral("30"),
            .filter = QString(),
            .enableReferals = true});
        d.setFinding(true);
        d.setBindReferrals(true);
        auto c = OmbrelConnection::getSearchConstraints(d);
        // One time-out feeds two limits in different units: "30" becomes 30000 ms for the client's
        // own wait and 30 seconds for the limit sent to the server.
        QCOMPARE(c.timeLimitMs, 30000);
        QCOMPARE(c.serverTimeLimit, 30);
        QCOMPARE(c.maxResults, 250);
        // In the LDAP protocol, 2 means that aliases are dereferenced when locating the base
        // object but not while searching below it. It comes from setFinding(true) with no matching
        // setting for searching.
        QCOMPARE(c.dereference, 2);
        // No batch size was set on this definition, so 10 is the default. The second half of the
        // test sets 25 and sees it replace that value.
        QCOMPARE(c.batchSize, 10);
        QCOMPARE(c.hopLimit, 10);
        QVERIFY(c.referralFollowing);
        // The cast yields null for any other handler type, so the check after it must pass before
        // the handler's fields are read.
        auto bind = std::dynamic_pointer_cast<BindImpl>(c.referralHandler);
        QVERIFY(bind);
        QCOMPARE(bind->BIND_TIMEOUT, 20000);
        QCOMPARE(bind->dn, QStringLiteral("cn=a"));

        // A time-out of "0" stays zero in both units, which stands for no limit, and is not raised
        // to some minimum.
        d.setTimeout(QStringLiteral("0"));
        d.setBatchSize(25);
        c = OmbrelConnection::getSearchConstraints(d);
        QCOMPARE(c.timeLimitMs, 0);
        QCOMPARE(c.serverTimeLimit, 0);
        QCOMPARE(c.batchSize, 25);
    }

    // The mode word is matched without regard to case, as the lower-case "rebind" and the
    // upper-case "AUTH" show. Both yield a handler of the same type, with or without a name and
    // password.
    void referralHandlerByModeWord()
    {
        QVERIFY(std::dynamic_pointer_cast<AuthImpl>(OmbrelConnection::getReferralHandler(
            QStringLiteral("rebind"), QStringLiteral("cn=x"), QStringLiteral("p"))));
        QVERIFY(std::dynamic_pointer_cast<AuthImpl>(OmbrelConnection::getReferralHandler(
            QStringLiteral("AUTH"), QString(), QString())));
        // These words give a null handler and raise no error, so a caller has to expect null as a
        // valid answer. The word "on" belongs to this group too.
        for (const char *none : {"NO", "on", "Off"})
            QVERIFY(!OmbrelConnection::getReferralHandler(QLatin1String(none), QString(), QString()));
        // An unknown word raises std::invalid_argument, not LDAPException, so a caller that
        // catches only the LDAP type would miss it. The word is quoted in the text as it was
        // typed.
        try {
            OmbrelConnection::getReferralHandler(QStringLiteral("FOLLOW"), QString(), QString());
            QFAIL("an unknown mode word was accepted");
        } catch (const std::invalid_argument &e) {
            QCOMPARE(QString::fromUtf8(e.what()),
                     QStringLiteral("Invalid Referral Following Argument: \"FOLLOW\""));
        }
    }

    void plainConnectReportsEveryStep_data()
    {
        QTest::addColumn<QString>("bindDn");
        QTest::addColumn<QString>("password");
        QTest::newRow("anonymous") << QString() << QString();
        QTest::newRow("bound") << SlapdFixture::userDn() << SlapdFixture::userPassword();
    }
    // Runs the plain branch once without and once with a bind DN. Both rows expect the same five
    // reports, so the "Binding" message appears for an anonymous session as well, although
    // isBound() stays false there.
    void plainConnectReportsEveryStep()
    {
        QFETCH(QString, bindDn);
        QFETCH(QString, password);
        QList<Step> steps;
        OmbrelConnection oc([&](int step, bool first, bool, const QString &message) {
            steps.append({step, first, message});
        });
        auto conn = oc.CreateLdapConnection(definition(slapd.port(), bindDn, password), {.fromConnectionDialog = true});
        QVERIFY(conn->isConnected());
        QCOMPARE(conn->isBound(), !bindDn.isEmpty());
        QCOMPARE(conn->getSearchConstraints().timeLimitMs, 30000);
        // The connector keeps hold of the connection it is working on, so that a caller can still
        // reach it after a failure. After success it is the very object that was returned.
        QCOMPARE(oc.currentConnectionForException(), conn);
        const QStringList expected = {QStringLiteral("Initializing Connection ..."),
                                      QStringLiteral("Connecting, please wait.."),
                                      QStringLiteral(" Connection initialized, setting connection constraints..."),
                                      QStringLiteral("Binding, Please wait.."),
                                      QStringLiteral("Finalizing Connection, please wait....")};
        // The count is checked before the loop because a shorter list would be indexed out of
        // range.
        QCOMPARE(steps.size(), 5);
        for (int i = 0; i < 5; ++i) {
            // Steps count from 1 while the lists count from 0: at i = 2 the report must carry step
            // 3 and the third text, including its leading space. The first flag is set on step 1
            // alone.
            QCOMPARE(steps[i].step, i + 1);
            QCOMPARE(steps[i].first, i == 0);
            QCOMPARE(steps[i].message, expected[i]);
        }
    }

    // The protocol text is compared exactly. "LDAP v2" gives 2, while the lower-case spelling and
    // a missing value both fall back to 3.
    void protocolVersionFromTheDefinition_data()
    {
        QTest::addColumn<QString>("protocol");
        QTest::addColumn<int>("version");
        QTest::newRow("v2") << "LDAP v2" << 2;
        QTest::newRow("lower case") << "ldap v2" << 3;
        QTest::newRow("v3") << "LDAP v3" << 3;
        QTest::newRow("absent") << QString() << 3;
    }
    void protocolVersionFromTheDefinition()
    {
        QFETCH(QString, protocol);
        QFETCH(int, version);
        auto d = definition(slapd.port(), SlapdFixture::userDn(), SlapdFixture::userPassword());
        d->setProtocol(protocol);
        // The connector is a temporary that is destroyed at the end of this statement, so the
        // version is read from a connection that outlives its connector.
        auto conn = OmbrelConnection().CreateLdapConnection(d, {});
        QCOMPARE(conn->getProtocolVersion(), version);
    }

    void credentialsCheck_data()
    {
        QTest::addColumn<QString>("bindDn");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QString>("verdict");  // null: absent
        QTest::newRow("valid") << SlapdFixture::userDn() << SlapdFixture::userPassword() << false
                               << "Valid Credentials";
        QTest::newRow("wrong password") << SlapdFixture::userDn() << "wrong" << false << "Invalid Credentials";
        QTest::newRow("empty password") << SlapdFixture::userDn() << QString() << false
                                        << "Password must be specified";
        QTest::newRow("no bind DN") << QString() << QString() << true << QString();
    }
    // Test mode stores its verdict in the connector and throws nothing for a wrong password. With
    // a bind DN the connection comes back closed even when the credentials are valid. Without one
    // there is nothing to check: the connection stays open and the verdict is absent.
    void credentialsCheck()
    {
        QFETCH(QString, bindDn);
        QFETCH(QString, password);
        QFETCH(bool, connected);
        QFETCH(QString, verdict);
        QList<Step> steps;
        OmbrelConnection oc([&](int step, bool first, bool, const QString &message) {
            steps.append({step, first, message});
        });
        auto conn = oc.CreateLdapConnection(definition(slapd.port(), bindDn, password), {.testConnection = true, .fromConnectionDialog = true});
        QCOMPARE(conn->isConnected(), connected);
        QVERIFY(steps.isEmpty());  // test mode reports nothing
        const auto outcome = oc.sslTestBind();
        // The test is isNull(), not isEmpty(), because a null QString in the table marks a missing
        // verdict.
        if (verdict.isNull())
            QVERIFY(!outcome.has_value());
        else
            QCOMPARE(outcome.value_or(QStringLiteral("<absent>")), verdict);
    }

    void badNumbersFailBeforeAnyConnect_data()
    {
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("timeout");
        QTest::addColumn<QString>("message");
        // Each row breaks one number and keeps the other valid, so the message can come from one
        // cause only. Port 389 in the second row needs no listener, because the time-out is
        // rejected first.
        QTest::newRow("port") << "38a9" << "30" << "Invalid port: \"38a9\" is not a number";
        QTest::newRow("timeout") << "389" << "soon" << "Invalid time-out: \"soon\" is not a number";
    }
    void badNumbersFailBeforeAnyConnect()
    {
        QFETCH(QString, port);
        QFETCH(QString, timeout);
        QFETCH(QString, message);
        auto d = definition(slapd.port(), QString(), QString());
        d->setPort(port);
        d->setTimeout(timeout);
        OmbrelConnection oc;
        try {
            oc.CreateLdapConnection(d, {});
            QFAIL("connected with a broken number");
        } catch (const LDAPException &e) {
            QCOMPARE(e.getMessage(), message);
        }
        // A null connection shows that the numbers are parsed before a connection object is
        // created. Code that handles the exception must therefore check for null.
        QVERIFY(!oc.currentConnectionForException());
    }

    // A refused socket has to surface as LDAPException with the LDAP client code 91 and its
    // standard text, not as a socket error.
    void unreachableServerIsConnectError()
    {
        auto d = definition(ombrel::test::freeLoopbackPort(), QString(), QString());
        try {
            OmbrelConnection().CreateLdapConnection(d, {});
            QFAIL("connected to a closed port");
        } catch (const LDAPException &e) {
            QCOMPARE(e.getResultCode(), 91);
            QCOMPARE(e.getMessage(), QStringLiteral("Connect Error"));
        }
    }

    // The root must be trusted before the connect, since the chain is judged inside
    // CreateLdapConnection and there is no later chance to accept it.
    void tlsBranchBindsOnlyAfterTheChainIsAccepted()
    {
        home.trustPemFile(slapd.pki().rootCaCert());
        QStringList messages;
        OmbrelConnection oc([&](int, bool, bool, const QString &m) { messages << m; });
        auto conn = oc.CreateLdapConnection(
            definition(slapd.ldapsPort(), SlapdFixture::userDn(), SlapdFixture::userPassword(), true), {.fromConnectionDialog = true});
        QVERIFY(conn->isTLS());
        QVERIFY(conn->isBound());
        QCOMPARE(conn->getPeerCertificateChain().size(), 2);
        // The TLS branch reports these two messages and none of the five from the plain branch,
        // even though the session ends up bound.
        QCOMPARE(messages, (QStringList{QStringLiteral("Reading KeyStore.."),
                                        QStringLiteral("Initializing SSL/TLS Connection ...")}));
    }

    void untrustedChainEndsTheConnectWithoutABind()
    {
        // No CA is trusted and nobody can be asked. The definition's password is wrong: had
        // the bind been sent, the failure would be "Invalid Credentials"; the refusal comes first.
        auto d = definition(slapd.ldapsPort(), SlapdFixture::userDn(), QStringLiteral("wrong"), true);
        OmbrelConnection oc;
        try {
            oc.CreateLdapConnection(d, {});
            QFAIL("connected over an untrusted chain");
        } catch (const LDAPException &e) {
            QCOMPARE(e.getMessage(), QStringLiteral("The certificate of 127.0.0.1:%1 is not trusted: it was not "
                                                    "issued by a trusted certificate authority")
                                         .arg(slapd.ldapsPort()));
            QCOMPARE(e.getResultCode(), 113);
            QVERIFY(!e.getMessage().contains(QStringLiteral("Invalid Credentials")));
        }
        // Unlike after a bad number, a connection object exists here, because the refusal comes
        // once the connect has begun. It must be left closed.
        QVERIFY(!oc.currentConnectionForException()->isConnected());
    }

    // "Invalid Credentials" can only come from a bind that was sent, so this verdict also shows
    // that the trusted chain let the check get as far as the bind. The root is trusted first for
    // that reason.
    void credentialsCheckOverTls()
    {
        home.trustPemFile(slapd.pki().rootCaCert());
        OmbrelConnection oc;
        auto conn = oc.CreateLdapConnection(
            definition(slapd.ldapsPort(), SlapdFixture::userDn(), QStringLiteral("bad"), true), {.testConnection = true});
        QVERIFY(!conn->isConnected());
        QCOMPARE(oc.sslTestBind().value_or(QString()), QStringLiteral("Invalid Credentials"));
    }

    // A read whose own settings carry no time limit (an entry's properties are read so) on a
    // server that stopped answering: the definition's time limit still ends it, naming the
    // server, on the plain and the TLS branch. A definition without a time limit bounds its
    // waits at two minutes.
    void readsWithoutATimeLimitEndAtTheDefinitionsTimeLimit_data()
    {
        QTest::addColumn<bool>("ssl");
        QTest::newRow("plain") << false;
        QTest::newRow("ldaps") << true;
    }
    void readsWithoutATimeLimitEndAtTheDefinitionsTimeLimit()
    {
        QFETCH(bool, ssl);
        // Trust is set inside each run because cleanup() also runs between data rows.
        if (ssl)
            home.trustPemFile(slapd.pki().rootCaCert());
        const int port = ssl ? slapd.ldapsPort() : slapd.port();
        auto d = definition(quint16(port), SlapdFixture::userDn(), SlapdFixture::userPassword(), ssl);
        d->setTimeout(QStringLiteral("2"));
        OmbrelConnection oc;
        const auto conn = oc.CreateLdapConnection(d, {});
        // The session must be complete before the server is stopped, otherwise the time would be
        // spent in the connect or the bind and not in the read.
        QVERIFY(conn->isBound());
        ombrel::ldap::LDAPSearchConstraints unlimited;
        // Zero means no limit for this one read, which leaves the definition's 2 seconds as the
        // only thing that can end it.
        unlimited.timeLimitMs = 0;
        // Both results live outside the block so they can be checked after it. If the read returns
        // without an exception, code stays 0 and the comparison with 85 fails.
        int code = 0;
        QString message;
        QElapsedTimer clock;
        {
            // The block limits how long the server stays stopped. It has to answer again
            // afterwards, because the last line of this test opens another session and later tests
            // use the same process. A failed check inside the block still runs the destructor.
            ombrel::test::StoppedProcess stopped(
                ombrel::test::StoppedProcess::fromPidFile(slapd.dir() + QStringLiteral("/slapd.pid")));
            QVERIFY(stopped.stopped());
            clock.start();
            try {
                conn->read(SlapdFixture::userDn(), {}, &unlimited);
            } catch (const LDAPException &e) {
                code = e.getResultCode();
                message = e.getMessage();
            }
        }
        const qint64 took = clock.elapsed();
        // 85 is the LDAP client code for a time-out, as opposed to 91 for a connect that failed.
        QCOMPARE(code, 85);
        QCOMPARE(message, QStringLiteral("The server %1://127.0.0.1:%2 stopped answering: no reply within 2 seconds")
                              .arg(ssl ? QStringLiteral("ldaps") : QStringLiteral("ldap"))
                              .arg(port));
        // With a limit of 2 seconds the read should end near 2000 ms. The lower bound shows that
        // it really waited, and the upper one that the limit was not applied twice.
        QVERIFY2(took >= 1900 && took < 3000, qPrintable(QStringLiteral("ended after %1 ms").arg(took)));

        d->setTimeout(QStringLiteral("0"));
        QCOMPARE(oc.CreateLdapConnection(d, {})->getReplySilenceLimit(), 120000);
    }

    // Reads the root DSE over a bare, unbound connection, since ChildListForRootDSE is static and
    // takes any open connection.
    void rootDseNamingContextsAreSorted()
    {
        LDAPConnection conn;
        conn.connect(slapd.host(), slapd.port());
        const auto items = OmbrelConnection::ChildListForRootDSE(conn);
        QStringList dns;
        for (const auto &item : items) {
            dns << item.dn;
            // Naming contexts are the top of the tree, so their parent is empty.
            QVERIFY(item.parentDn.isEmpty());
        }
        // The order ignores case: in a plain character comparison "dc=Zeta" would come first,
        // since capital Z sorts before lower-case a. The attribute names are expected in lower
        // case, although one suffix was configured with "DC", while the value "Zeta" keeps its
        // capital.
        QCOMPARE(dns, (QStringList{QStringLiteral("dc=alpha,dc=com"), QStringLiteral("dc=example,dc=com"),
                                   QStringLiteral("dc=Zeta,dc=com")}));
    }

    void oidCatalogue()
    {
        const auto &rows = LDAPOIDs::NamesAndOIDs();
        QCOMPARE(rows.size(), 141);
        int syntaxes = 0, controls = 0, extensions = 0;
        for (const auto &row : rows) {
            QCOMPARE(row.size(), 5);
            // Adding the bool counts the rows of each type. The three totals, 70, 9 and 62, add up
            // to the 141 rows, so no row carries another type letter.
            syntaxes += row[LDAPOIDs::OIDTypeIndex] == QLatin1String("s");
            controls += row[LDAPOIDs::OIDTypeIndex] == QLatin1String("c");
            extensions += row[LDAPOIDs::OIDTypeIndex] == QLatin1String("e");
        }
        QCOMPARE(syntaxes, 70);
        QCOMPARE(controls, 9);
        QCOMPARE(extensions, 62);
        QCOMPARE(rows[0], (QStringList{"s", "ACI Item", "SYN_OCTET_STRING", "1.3.6.1.4.1.1466.115.121.1.1",
                                       "RFC 2252: Lightweight Directory Access Protocol(v3)"}));
        QCOMPARE(rows[27], (QStringList{"s", "INTEGER", "SYN_INTERVAL", "1.3.6.1.4.1.1466.115.121.1.27",
                                        "RFC 2252: Lightweight Directory Access Protocol(v3)"}));
        // A row's position is not the last number of its OID: row 29 ends in 54. Callers have to
        // search by OID and not compute an index.
        QCOMPARE(rows[29][LDAPOIDs::OIDValueIndex], QStringLiteral("1.3.6.1.4.1.1466.115.121.1.54"));
        QCOMPARE(rows[72], (QStringList{"s", "Typed Name", "SYN_TYPED_NAME", "2.16.840.1.113719.1.1.5.1.25",
                                        "Internet Draft: draft-sermersheim-nds-ldap-schema-**.txt"}));
        // Unknown columns are kept as empty strings, which is how such a row still has five
        // columns.
        QCOMPARE(rows[117], (QStringList{"e", "Trigger DRL process Request", "", "2.16.840.1.113719.1.27.100.45", ""}));
        QCOMPARE(rows[140], (QStringList{"c", "VLV Control Response", "", "2.16.840.1.113730.3.4.10",
                                         "Internet Draft: draft-ietf-ldapext-ldapv3-vlv-**.txt"}));
        // The lookup answers with a row index. Row 27 above carries this same OID, yet the
        // expected answer is 26.
        QCOMPARE(LDAPOIDs::getOidInfo(QStringLiteral("1.3.6.1.4.1.1466.115.121.1.27")), std::optional<int>(26));
        QCOMPARE(LDAPOIDs::getOidInfo(QStringLiteral("2.16.840.1.113730.3.4.9")), std::optional<int>(139));
        // An unknown OID gives an empty optional and not a negative index.
        QVERIFY(!LDAPOIDs::getOidInfo(QStringLiteral("1.2.3.4")).has_value());
    }
};

// Creates a QCoreApplication without the GUI, so these tests need no display. The moc output is
// included below because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(tst_OmbrelConnection)
#include "tst_OmbrelConnection.moc"

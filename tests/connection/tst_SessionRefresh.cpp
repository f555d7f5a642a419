// test-labels: ldap
// Renewing the session of the browser in front without a window, and the connect-only
// operations, against a real slapd: the definition's transport and protocol version are
// kept, failures leave the browser without a session, and nothing prompts.
#include "KeyStoreHome.h"
#include "SlapdFixture.h"
#include "TestPki.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "ldap/LDAPConnection.h"
#include "ScriptedInteraction.h"
#include "shell/OmbrelMainApp.h"

#include <QtTest>

using namespace ombrel::connection;
using ombrel::browser::OmbrelBrowser;
using ombrel::ldap::LDAPConnection;
using ombrel::ldap::LDAPException;
using ombrel::shell::OmbrelMainApp;
using ombrel::test::SlapdFixture;
using ombrel::test::TestPki;

// Opens browsers on connections to one slapd shared by the whole class, renews their sessions
// through the static RefreshConnection, and inspects what the browser then holds. The call takes
// no argument, so a test must keep its browser alive and look at the result through getConn(). The
// definition stays reachable after opening, which lets a test change the password before the
// renewal. The last test works on an OmbrelConnection directly, without a browser, and follows the
// search limits from definition to session.
class tst_SessionRefresh : public QObject
{
    Q_OBJECT

    SlapdFixture slapd;
    // Assigned in init for each data row, so told() holds only the messages of the current row.
    std::shared_ptr<ombrel::test::ScriptedInteraction> interaction;
    ombrel::test::KeyStoreHome home;  // the trusted store that TLS connects read

    // The port follows the ssl flag, so the two cannot disagree. Numbers are passed as text, as
    // the definition stores them; the timeout "30" later appears as 30000 ms in the search
    // constraints.
    std::shared_ptr<ConnectionDO> definition(bool ssl, const QString &bindDn = SlapdFixture::userDn(),
                                             const QString &password = SlapdFixture::userPassword()) const
    {
        return std::make_shared<ConnectionDO>(ConnectionDO::Fields{
            .connectionName = QStringLiteral("Refresh"),
            .hostName = SlapdFixture::host(),
            .baseDn = SlapdFixture::baseDn(),
            .port = QString::number(ssl ? slapd.ldapsPort() : slapd.port()),
            .protocol = QStringLiteral("LDAP v3"),
            .bindDN = bindDn,
            .password = password,
            .entryCountLimit = QStringLiteral("500"),
            .timeout = QStringLiteral("30"),
            .filter = QStringLiteral("(objectClass=*)"),
            .ssl = ssl});
    }
    // The OmbrelConnection ends with this function, so the session has to live on in the browser
    // that receives it.
    std::shared_ptr<OmbrelBrowser> openBrowser(const std::shared_ptr<ConnectionDO> &d)
    {
        OmbrelConnection connection;
        return OmbrelBrowser::create(d, connection.CreateLdapConnection(d, {}), d->isSsl(), false);
    }

private Q_SLOTS:
    // QVERIFY2 returns on failure, so slapd is not started without a key store home, and Qt Test
    // then skips the test functions.
    void initTestCase()
    {
        QString error;
        QVERIFY2(home.create(&error), qPrintable(error));
        QVERIFY2(slapd.start(&error), qPrintable(error));
    }
    // Trusting the root certificate again before each row undoes a trustOnly() made by an earlier
    // one; without it the next TLS connect would fail.
    void init() { interaction = home.startTest(slapd.pki().rootCaCert()); }
    void cleanup() { home.finishTest(); }

    void refreshKeepsTheDefinitionsTransport_data()
    {
        QTest::addColumn<bool>("ssl");
        QTest::addColumn<QString>("protocol");
        QTest::addColumn<int>("version");
        QTest::newRow("plain") << false << "LDAP v3" << 3;
        QTest::newRow("TLS stays TLS") << true << "LDAP v3" << 3;
        QTest::newRow("version 2") << false << "LDAP v2" << 2;
        // Differs from "LDAP v2" only in case and yields version 3, so a case-insensitive
        // comparison would break this row.
        QTest::newRow("version 2 is compared exactly") << false << "ldap v2" << 3;
    }
    void refreshKeepsTheDefinitionsTransport()
    {
        QFETCH(bool, ssl);
        QFETCH(QString, protocol);
        QFETCH(int, version);
        auto d = definition(ssl);
        d->setProtocol(protocol);
        // A batch size of 0 is not carried over: the renewed session is expected to have 10.
        d->setBatchSize(0);
        const auto browser = openBrowser(d);
        // Holding the old session keeps its address from being reused, which makes the pointer
        // comparison below meaningful, and lets the test see that it was disconnected.
        const auto old = browser->getConn();
        OmbrelConnection::RefreshConnection();
        const auto renewed = browser->getConn();
        QVERIFY(renewed && renewed != old);
        QVERIFY(!old->isConnected());
        QCOMPARE(renewed->isTLS(), ssl);
        QVERIFY(renewed->isBound());
        QCOMPARE(renewed->getAuthenticationDN(), SlapdFixture::userDn());
        QCOMPARE(renewed->getProtocolVersion(), version);
        QCOMPARE(renewed->getSearchConstraints().batchSize, 10);
        QCOMPARE(renewed->getSearchConstraints().maxResults, 500);
        QCOMPARE(renewed->getSearchConstraints().timeLimitMs, 30000);
        // A real read shows that the session works, beyond what its state flags report.
        QVERIFY(renewed->read(SlapdFixture::userDn()).getDN().startsWith(QStringLiteral("uid=user01")));
        QVERIFY(interaction->told().isEmpty());
    }

    void refreshWithoutBindDnIsAnonymous()
    {
        // Both arguments are given because the defaults would bind as the test user. An empty DN
        // leaves the session connected but not bound.
        const auto browser = openBrowser(definition(false, QString(), QString()));
        OmbrelConnection::RefreshConnection();
        QVERIFY(browser->getConn() && browser->getConn()->isConnected());
        QVERIFY(!browser->getConn()->isBound());
    }

    void failedRefreshLeavesNoSession_data()
    {
        QTest::addColumn<bool>("ssl");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("untrusted");
        QTest::addColumn<int>("code");
        QTest::newRow("wrong password") << false << "wrong" << false << int(LDAPException::INVALID_CREDENTIALS);
        // The password is the right one here, so the certificate alone can cause the failure.
        QTest::newRow("untrusted certificate, no prompt") << true << SlapdFixture::userPassword() << true
                                                          << int(LDAPException::SSL_HANDSHAKE_FAILED);
    }
    void failedRefreshLeavesNoSession()
    {
        QFETCH(bool, ssl);
        QFETCH(QString, password);
        QFETCH(bool, untrusted);
        QFETCH(int, code);
        // The browser opens with a good password and a trusted certificate; the fault is brought
        // in afterwards, so only the refresh can fail.
        const auto browser = openBrowser(definition(ssl));
        browser->getConnectionDO()->setPassword(password);
        if (untrusted)
            home.trustOnly(slapd.pki().otherCaCert());
        try {
            OmbrelConnection::RefreshConnection();
            QFAIL("the refresh succeeded");
        } catch (const LDAPException &e) {
            QCOMPARE(e.getResultCode(), code);
        }
        QVERIFY(!browser->getConn());
        // Must come before the getCurrentConnection() call below, which adds the one expected
        // message.
        QVERIFY(interaction->told().isEmpty());

        // The default reconnect of a browser without a session reports the failure.
        QVERIFY(!OmbrelMainApp::getCurrentConnection());
        QCOMPARE(interaction->told().size(), 1);
        QVERIFY(interaction->told().first().startsWith(QStringLiteral("Connection Error: ")));
    }

    void refreshWithoutBrowserDoesNothing()
    {
        // An exception here would fail the test, so this also checks that the call returns quietly
        // when there is no browser.
        OmbrelConnection::RefreshConnection();
        QVERIFY(!OmbrelMainApp::getCurrentConnection());
    }

    void connectOnlyOperations()
    {
        OmbrelConnection connection;
        // A new object has no earlier definition to connect again, so the call throws.
        QVERIFY_THROWS_EXCEPTION(LDAPException, connection.connectOnly());

        // After an attempt, its definition is connected again without a bind.
        connection.CreateLdapConnection(definition(true), {.testConnection = true});
        // The definition carries a bind DN and a password, yet the session is unbound; only its
        // host, port and transport show in the result.
        const auto tls = connection.connectOnly();
        QVERIFY(tls->isConnected() && tls->isTLS() && !tls->isBound());
        QCOMPARE(connection.currentConnectionForException(), tls);
        // The same definition connected a moment ago, so the failure that follows shows that trust
        // is checked on each connect and not remembered.
        home.trustOnly(slapd.pki().otherCaCert());
        QVERIFY_THROWS_EXCEPTION(LDAPException, connection.connectOnly());

        // This overload gets no definition, so the limits checked below are its own: 1000 results
        // and a batch of 1, against 500 from the definition.
        const auto plain = connection.CreateLdapConnection(SlapdFixture::host(), QString::number(slapd.port()));
        QVERIFY(plain->isConnected() && !plain->isBound() && !plain->isTLS());
        const auto &c = plain->getSearchConstraints();
        QCOMPARE(c.maxResults, 1000);
        QCOMPARE(c.batchSize, 1);
        QCOMPARE(c.hopLimit, 10);
        QCOMPARE(c.dereference, 0);
        QCOMPARE(c.serverTimeLimit, 0);
        // A port that is not a number must also surface as an LDAPException.
        QVERIFY_THROWS_EXCEPTION(LDAPException, connection.CreateLdapConnection(SlapdFixture::host(), QStringLiteral("p")));
        // Kept as text because the expected error message ends with this port.
        const QString closed = QString::number(ombrel::test::freeLoopbackPort());
        try {
            connection.CreateLdapConnection(SlapdFixture::host(), closed);
            QFAIL("a port where nothing listens was connected");
        } catch (const LDAPException &e) {
            QCOMPARE(e.getResultCode(), int(LDAPException::CONNECT_ERROR));
            QCOMPARE(e.getMessage(), QStringLiteral("Connect Error"));
            QCOMPARE(e.getLDAPErrorMessage(), QStringLiteral("Unable to connect to 127.0.0.1:") + closed);
        }

        // 37 matches neither 10 nor 1, the batch sizes seen above, so it can only come from the
        // argument; the other two limits come from the definition.
        const auto batch = OmbrelConnection::setBatchSize(*definition(false), 37);
        QCOMPARE(batch.batchSize, 37);
        QCOMPARE(batch.maxResults, 500);
        QCOMPARE(batch.timeLimitMs, 30000);
        plain->setConstraints(batch);
        // Returns changed constraints without touching the session: both limits become 0 and the
        // batch stays 37, while the session itself still reports 500 results.
        const auto unlimited = OmbrelConnection::setMaxSearchConstraints(*plain);
        QCOMPARE(unlimited.timeLimitMs, 0);
        QCOMPARE(unlimited.maxResults, 0);
        QCOMPARE(unlimited.batchSize, 37);
        QCOMPARE(plain->getSearchConstraints().maxResults, 500);
    }
};

// Runs with a QCoreApplication, so nothing reached from these tests may create a widget.
QTEST_GUILESS_MAIN(tst_SessionRefresh)
#include "tst_SessionRefresh.moc"

// test-labels: ldap
// The trust decision of TLS connects against a real slapd: the certificate question asked
// through the interaction with scripted answers, what each answer keeps (nothing, or the
// certificate in the trusted store), that no bind is sent before the decision, the connects
// that never ask, mutual TLS with the client store's key, and the set-up failures.
#include "ReadBack.h"
#include "KeyStoreHome.h"
#include "ScriptedInteraction.h"
#include "SlapdFixture.h"
#include "TestPki.h"
#include "TestProcess.h"

#include "cert/CertificateSummary.h"
#include "cert/KeyStore.h"
#include "cert/VelmironTrustManager.h"
#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPException.h"
#include "preferences/Preferences.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QFile>
#include <QSemaphore>
#include <QThread>
#include <QtTest>

using namespace ombrel::cert;
using ombrel::connection::ConnectionDO;
using ombrel::connection::OmbrelConnection;
using ombrel::ldap::LDAPConnection;
using ombrel::ldap::LDAPException;
using ombrel::singletons::ReadWriteFileSingleton;
using ombrel::test::KeyStoreHome;
using ombrel::test::ProcessResult;
using ombrel::test::ScriptedInteraction;
using ombrel::test::SlapdFixture;
using ombrel::test::TestPki;

namespace {

// A user whose password policy records every failed bind (pwdFailureTime), so that a test
// can tell whether a bind with the wrong password reached the server.
const QString countedUser = QStringLiteral("uid=user03,ou=People,dc=example,dc=com");
// The correct password of the counted user, used where a connect test must fail because of the
// certificate and not because of the credentials.
const QString countedUserPassword = QStringLiteral("password03");
// A second counted user, so that the one wrong bind that does reach the server in the
// changed-password test is added to this user's count and leaves that of countedUser alone.
const QString otherCountedUser = QStringLiteral("uid=user04,ou=People,dc=example,dc=com");

const QString userChoseNot = QStringLiteral("user chose not to trust unknown certificate");

// One call of the progress callback as the tests record it. The callback also passes a second,
// boolean argument that is dropped. Entries are built by brace initialisation, so the field order
// must match {step, visible, message}.
struct Step
{
    int step;
    bool visible;
    QString message;
};

} // namespace

// One slapd serves the whole run, while the interaction is new for each test function and data
// row. Most tests follow one pattern: queue the answers, connect through OmbrelConnection, then
// check three independent witnesses, namely the questions the interaction recorded, the store
// files on disk and the failed binds the server counted.
class tst_TrustDecision : public QObject
{
    Q_OBJECT

    SlapdFixture slapd;
    // Created once in initTestCase() and reset after each test, because several tests rewrite the
    // trusted store or the key-store list file in it.
    KeyStoreHome home;
    // Shared with the installed interaction, so a test can still read the recorded questions after
    // the connect has returned or thrown.
    std::shared_ptr<ScriptedInteraction> interaction;
    QString expectedAlias;  // the intermediate CA's, worked out with openssl

    // Builds the TLS connection that nearly all tests use. The port is the fixture's LDAPS port,
    // which is known only once slapd has started. An empty bindDn and password leave the connect
    // without a user, and the name matters where a session's accepted certificate is looked up by
    // it.
    std::shared_ptr<ConnectionDO> definition(const QString &bindDn = SlapdFixture::userDn(),
                                             const QString &password = SlapdFixture::userPassword(),
                                             const QString &name = QStringLiteral("Test")) const
    {
        return std::make_shared<ConnectionDO>(ConnectionDO::Fields{
            .connectionName = name,
            .hostName = SlapdFixture::host(),
            .baseDn = SlapdFixture::baseDn(),
            .port = QString::number(slapd.ldapsPort()),
            .protocol = QStringLiteral("LDAP v3"),
            .bindDN = bindDn,
            .password = password,
            .entryCountLimit = QStringLiteral("1000"),
            .timeout = QStringLiteral("30"),
            .filter = QStringLiteral("(objectClass=*)"),
            .ssl = true});
    }

    // How many failed binds the server recorded for the user.
    int failedBinds(const QString &dn) const
    {
        // pwdFailureTime is an operational attribute, so the search has to name it to get it back.
        // The attribute has one value per failed bind and each value is printed on its own line;
        // counting the name with its colon therefore counts the failures and passes over a mention
        // of the bare name.
        const ProcessResult r = slapd.ldapsearch({"-b", dn, "-s", "base", "(objectClass=*)", "pwdFailureTime"});
        return int(r.out.count("pwdFailureTime:"));
    }

    // The message of a connect that may not ask: the certificate is judged as usual, but the
    // verdict becomes the error instead of a question.
    QString notTrusted() const
    {
        return QStringLiteral("The certificate of 127.0.0.1:%1 is not trusted: it was not issued by a trusted "
                              "certificate authority")
            .arg(slapd.ldapsPort());
    }

private Q_SLOTS:
    // The order matters: slapd comes first because the later steps use its port, its directory and
    // its test certificates, and the policy entry must exist before the users are pointed at it.
    void initTestCase()
    {
        QString error;
        QVERIFY2(slapd.start(&error), qPrintable(error));
        QVERIFY2(home.create(&error), qPrintable(error));
        // The lockout policy is what makes the server record failed binds. Its limit is 5; the
        // tests here send at most one wrong bind per user, so a new test that adds more to the
        // same user has to keep the lockout in mind.
        const ProcessResult policy = slapd.ldapadd(
            "dn: cn=counting,ou=Policies,dc=example,dc=com\n"
            "objectClass: applicationProcess\nobjectClass: pwdPolicy\ncn: counting\n"
            "pwdAttribute: userPassword\npwdMaxFailure: 5\npwdLockout: TRUE\n");
        QVERIFY2(policy.exitCode == 0, policy.err.constData());
        // Only these two users are tied to the policy, so failedBinds() is meaningful for them
        // alone.
        for (const QString &dn : {countedUser, otherCountedUser}) {
            const ProcessResult r = slapd.ldapmodify(
                "dn: " + dn.toUtf8() + "\nchangetype: modify\nadd: pwdPolicySubentry\n"
                "pwdPolicySubentry: cn=counting,ou=Policies,dc=example,dc=com\n");
            QVERIFY2(r.exitCode == 0, r.err.constData());
        }
        // The alias a stored certificate gets: subject, then the serial number in decimal.
        const ProcessResult subject = ombrel::test::runProcess(
            QStringLiteral("openssl"), {"x509", "-in", slapd.pki().intermediateCert(), "-noout", "-serial"});
        // The output has the form "serial=0A1B"; dropping the first seven characters leaves the
        // hexadecimal digits.
        const QByteArray hex = subject.out.trimmed().mid(7);
        // A certificate serial number may be up to 20 bytes long, too large for a 64-bit integer,
        // so Python's unbounded int does the conversion: 0A1B becomes 2587.
        const ProcessResult decimal = ombrel::test::runProcess(
            QStringLiteral("/usr/bin/python3"), {"-c", QStringLiteral("print(int('%1', 16))").arg(QLatin1String(hex))});
        // Kept for the whole run, as the intermediate certificate does not change between tests.
        expectedAlias = QStringLiteral("CN=Example Test Intermediate CA,O=Example Test (%1)")
                            .arg(QString::fromLatin1(decimal.out.trimmed()));
    }

    void init()
    {
        // A new object for each test starts with no queued answers and no recorded questions, so
        // the question counts below are absolute numbers.
        interaction = std::make_shared<ScriptedInteraction>();
        ombrel::messagebox::installInteraction(interaction);
    }

    // Runs after a failed test too. It puts back everything process-wide that a test may have
    // changed: the interaction, the session lookup, the protocol setting in the environment, the
    // store files and the saved passwords. A new test that touches other global state needs its
    // reset here.
    void cleanup()
    {
        ombrel::messagebox::resetInteraction();
        VelmironTrustManager::setSessionCertificateLookup(nullptr);
        qunsetenv("sslversion");
        home.reset();
        ReadWriteFileSingleton::resetForTesting();
    }

    void refusedCertificateEndsTheConnectBeforeTheBind_data()
    {
        // The answer travels as an int because a closed prompt is represented by 0, which the test
        // casts to the answer type like the named value.
        QTest::addColumn<int>("answer");
        QTest::newRow("End Connection") << int(VelmironTrustManager::REJECT);
        QTest::newRow("prompt closed") << 0;
    }
    void refusedCertificateEndsTheConnectBeforeTheBind()
    {
        QFETCH(int, answer);
        interaction->answerCertificate(ScriptedInteraction::TrustAnswer(answer));
        // Whole files are compared, not entries, so that a store which was merely rewritten with
        // the same certificates is likely to show as well.
        const QByteArray trustedBefore = ombrel::test::fileBytes(home.trustedStore());
        const int failuresBefore = failedBinds(countedUser);
        QList<Step> steps;
        // The callback captures steps by reference, so steps is declared first and outlives the
        // connection that calls it.
        OmbrelConnection oc([&](int step, bool, bool visible, const QString &m) { steps.append({step, visible, m}); });
        try {
            // The password is wrong: a bind that reached the server would be recorded.
            oc.CreateLdapConnection(definition(countedUser, QStringLiteral("wrong")), {.fromConnectionDialog = true});
            // QFAIL records the failure and leaves the test function; it does not raise an
            // LDAPException, so the handler below cannot mistake it for the expected error.
            QFAIL("connected over a refused certificate");
        } catch (const LDAPException &e) {
            QCOMPARE(e.getMessage(), userChoseNot);
            QCOMPARE(e.getResultCode(), 113);
        }
        // The wrong password would have added one failure. An equal count shows that the connect
        // ended before any bind was sent.
        QCOMPARE(failedBinds(countedUser), failuresBefore);
        // A refused connect must not leave a half-open connection behind for the code that handles
        // the exception.
        QVERIFY(!oc.currentConnectionForException());
        QCOMPARE(ombrel::test::fileBytes(home.trustedStore()), trustedBefore);

        const auto questions = interaction->certificateQuestions();
        QCOMPARE(questions.size(), 1);
        QCOMPARE(questions[0].host, SlapdFixture::host());
        QCOMPARE(questions[0].port, int(slapd.ldapsPort()));
        QCOMPARE(questions[0].reason, QStringLiteral("it was not issued by a trusted certificate authority"));
        // The order is the one the server sends: its own certificate first, then the issuer. The
        // root is not part of the chain, so the last element is the intermediate, the one "Always"
        // would keep.
        QCOMPARE(questions[0].chain, (QList<QByteArray>{TestPki::derOf(slapd.pki().serverCert()),
                                                        TestPki::derOf(slapd.pki().intermediateCert())}));
        // The prompt shows the server's own certificate; "Always" would keep the authority,
        // the chain's only fault being that nobody trusts it yet.
        QCOMPARE(questions[0].certificate, TestPki::derOf(slapd.pki().serverCert()));
        QCOMPARE(questions[0].alwaysStores, ombrel::messagebox::CertificateTrust::AlwaysStores::Authority);
        QCOMPARE(questions[0].authority, TestPki::derOf(slapd.pki().intermediateCert()));

        // Progress: the set-up, the check, then the shared display is reset.
        QCOMPARE(steps.size(), 4);
        // The set-up steps are checked by text only; the step number is pinned just for the
        // certificate check, and the last call hides the display with an empty message.
        QCOMPARE(steps[0].message, QStringLiteral("Reading KeyStore.."));
        QCOMPARE(steps[1].message, QStringLiteral("Initializing SSL/TLS Connection ..."));
        QCOMPARE(steps[2].step, 4);
        QCOMPARE(steps[2].message, QStringLiteral("Verifying Certificate ..."));
        QVERIFY(!steps[3].visible);
        QVERIFY(steps[3].message.isEmpty());
    }

    void thisSessionOnlyChangesNoFile()
    {
        // One answer is queued for each of the two connects, since the second one is expected to
        // ask again.
        interaction->answerCertificate(ombrel::messagebox::CertificateTrust::TrustAnswer::AcceptOnce);
        interaction->answerCertificate(ombrel::messagebox::CertificateTrust::TrustAnswer::AcceptOnce);
        const QByteArray trusted = ombrel::test::fileBytes(home.trustedStore());
        const QByteArray client = ombrel::test::fileBytes(home.clientStore());
        OmbrelConnection oc;
        auto conn = oc.CreateLdapConnection(definition(), {});
        QVERIFY(conn->isBound());
        QCOMPARE(conn->getAuthenticationDN(), SlapdFixture::userDn());
        // The accepted certificate remains available from the connection object, although nothing
        // was written to disk.
        QCOMPARE(oc.serverCertificate(), TestPki::derOf(slapd.pki().serverCert()));
        QCOMPARE(ombrel::test::fileBytes(home.trustedStore()), trusted);
        QCOMPARE(ombrel::test::fileBytes(home.clientStore()), client);
        // The list file does not exist by default; accepting for one session must not create it
        // either.
        QVERIFY(!QFile::exists(home.listFile()));

        // Nothing is remembered: the next connect asks again.
        OmbrelConnection().CreateLdapConnection(definition(), {});
        QCOMPARE(interaction->certificateQuestions().size(), 2);
    }

    void laterSessionOfTheTabAsksNothing()
    {
        // The tab in front holds the server certificate it accepted for its session.
        const AcceptedCertificate held{TestPki::derOf(slapd.pki().serverCert()), SlapdFixture::host(),
                                       int(slapd.ldapsPort())};
        // The lookup stays installed until cleanup(), so it captures the held certificate by
        // value. It answers for the name "Test" only, the default name in definition(), and
        // returns an empty list for other names.
        VelmironTrustManager::setSessionCertificateLookup([held](const QString &name) -> QList<AcceptedCertificate> {
            if (name == QLatin1String("Test"))
                return {held};
            return {};
        });
        // With this default an unexpected question would be accepted and the connect would still
        // succeed. The proof is therefore the question count, not the successful bind.
        interaction->setDefaultCertificateAnswer(ombrel::messagebox::CertificateTrust::TrustAnswer::AcceptOnce);
        QVERIFY(OmbrelConnection().CreateLdapConnection(definition(), {})->isBound());
        QCOMPARE(interaction->certificateQuestions().size(), 0);
        // Another connection decides anew.
        OmbrelConnection().CreateLdapConnection(
            definition(SlapdFixture::userDn(), SlapdFixture::userPassword(), QStringLiteral("Other")), {});
        // Host, port and certificate are the same as before and only the connection name differs,
        // so the count going from 0 to 1 shows that acceptance is held per connection name.
        QCOMPARE(interaction->certificateQuestions().size(), 1);
    }

    // Accepting for good stores the intermediate authority instead of the server's own
    // certificate, which is why the later connects succeed without an answer being queued for
    // them.
    void alwaysStoresTheLastCertificateOfTheChain()
    {
        interaction->answerCertificate(ombrel::messagebox::CertificateTrust::TrustAnswer::AcceptAlways);
        auto conn = OmbrelConnection().CreateLdapConnection(definition(), {});
        QVERIFY(conn->isBound());

        // Read with an independent reader: the authority is stored under its subject and
        // decimal serial number, beside the store's first entry.
        const ProcessResult info = ombrel::test::runProcess(
            QStringLiteral("openssl"),
            {"pkcs12", "-in", home.trustedStore(), "-passin",
             "pass:" + ombrel::preferences::Preferences::defaultServerKeyStorePassword(), "-nokeys"});
        QVERIFY2(info.exitCode == 0, info.err.constData());
        QVERIFY2(info.out.contains("friendlyName: " + expectedAlias.toUtf8()), info.out.constData());
        // The entry that was in the store beforehand must survive the save.
        QVERIFY(info.out.contains("friendlyName: Test Certificate"));
        // The second reading goes through the program's own KeyStore and compares the DER bytes,
        // which the alias alone would not prove.
        KeyStore store = KeyStore::getInstance(KeyStore::PKCS12);
        store.load(home.trustedStore(), ombrel::preferences::Preferences::defaultServerKeyStorePassword());
        QCOMPARE(store.getCertificate(expectedAlias), TestPki::derOf(slapd.pki().intermediateCert()));

        // From now on the chain is trusted: no question, also where nobody could answer.
        QVERIFY(OmbrelConnection().CreateLdapConnection(definition(), {})->isBound());
        // The recording interaction stands for a run where nobody can answer. The member still
        // points to the earlier object, so the count of 1 below covers the first two connects; the
        // third is proved by its successful bind.
        ombrel::messagebox::installInteraction(std::make_shared<ScriptedInteraction>(ScriptedInteraction::Mode::Recording));
        QVERIFY(OmbrelConnection().CreateLdapConnection(definition(), {})->isBound());
        QCOMPARE(interaction->certificateQuestions().size(), 1);
    }

    void alwaysWithAStoreOfAnotherPassword_data()
    {
        // Each string is one reply to a password question, in order.
        QTest::addColumn<QStringList>("typed");  // "-" for Cancel
        QTest::addColumn<QString>("failure");    // empty: stored
        QTest::newRow("typed wrong, then right") << QStringList{"wrong", "st0re-pass"} << QString();
        QTest::newRow("cancelled") << QStringList{"-"}
                                   << "unable to save certificate in keystore! KeyStoreException: Uninitialized keystore";
    }
    void alwaysWithAStoreOfAnotherPassword()
    {
        QFETCH(QStringList, typed);
        QFETCH(QString, failure);
        // The store's password was changed, and the new one saved in the settings.
        const QString password = QStringLiteral("st0re-pass");
        // Rewrites the store file under the new password with the same entries. The new password
        // must be saved as well, or the connect would already fail while it opens the store and
        // never reach the certificate question.
        KeyStore store = KeyStore::getInstance(KeyStore::PKCS12);
        store.load(home.trustedStore(), ombrel::preferences::Preferences::defaultServerKeyStorePassword());
        store.store(home.trustedStore(), password);
        ReadWriteFileSingleton::setServerKeyStorePassword(password);
        const QByteArray before = ombrel::test::fileBytes(home.trustedStore());

        interaction->answerCertificate(ombrel::messagebox::CertificateTrust::TrustAnswer::AcceptAlways);
        for (const QString &t : typed)
            interaction->answerPassword(t == QLatin1String("-") ? std::nullopt : std::optional<QString>(t));
        // The wrong bind password is deliberate: the server's count then tells whether the connect
        // got past the trust decision, while the result is an exception in both rows.
        const int failuresBefore = failedBinds(otherCountedUser);
        try {
            auto conn = OmbrelConnection().CreateLdapConnection(definition(otherCountedUser, QStringLiteral("wrong")), {});
            QFAIL("a bind with a wrong password succeeded");
        } catch (const LDAPException &e) {
            if (failure.isEmpty()) {
                // Trusted, then the bind was sent and refused: the server recorded it.
                QCOMPARE(e.getResultCode(), 49);
                QCOMPARE(failedBinds(otherCountedUser), failuresBefore + 1);
            } else {
                // After a cancelled password prompt the certificate cannot be saved, and the
                // connect ends there: the failed save is reported and no bind follows.
                QCOMPARE(e.getMessage(), failure);
                QCOMPARE(failedBinds(otherCountedUser), failuresBefore);
            }
        }
        // The store is first tried with the default password, then the user is asked.
        const auto asked = interaction->passwordQuestions();
        QCOMPARE(asked.size(), typed.size());
        for (int i = 0; i < asked.size(); ++i) {
            // With the replies "wrong" and "st0re-pass" there are two questions: the first with
            // passwordWasWrong false, the second with it true. With Cancel there is just the
            // first.
            QCOMPARE(asked[i].passwordWasWrong, i > 0);
            QVERIFY(asked[i].trustedStore);
            QCOMPARE(asked[i].storePath, home.trustedStore());
        }
        if (failure.isEmpty()) {
            // Loading with the changed password also shows that the save kept it and did not put
            // the store back under the default one.
            KeyStore back = KeyStore::getInstance(KeyStore::PKCS12);
            back.load(home.trustedStore(), password);
            QVERIFY(back.isCertificateEntry(expectedAlias));
        } else {
            // A cancelled save must leave the file byte for byte as it was.
            QCOMPARE(ombrel::test::fileBytes(home.trustedStore()), before);
        }
    }

    void connectsThatNeverAsk_data()
    {
        // Either condition alone is enough to suppress the question: the first row is a test that
        // could ask, the second an ordinary connect with nobody to ask.
        QTest::addColumn<bool>("testConnection");
        QTest::addColumn<bool>("canPrompt");
        QTest::newRow("connection test") << true << true;
        QTest::newRow("nobody to ask") << false << false;
    }
    void connectsThatNeverAsk()
    {
        QFETCH(bool, testConnection);
        QFETCH(bool, canPrompt);
        // Replaces the object from init(), because the mode is chosen when the interaction is
        // constructed.
        interaction = std::make_shared<ScriptedInteraction>(canPrompt ? ScriptedInteraction::Mode::Answering : ScriptedInteraction::Mode::Recording);
        // In the connection test a question would be answered with "Always", the connect would
        // succeed and QFAIL would report it, so a wrongly asked question cannot pass unnoticed.
        interaction->setDefaultCertificateAnswer(ombrel::messagebox::CertificateTrust::TrustAnswer::AcceptAlways);
        ombrel::messagebox::installInteraction(interaction);
        OmbrelConnection oc;
        try {
            oc.CreateLdapConnection(definition(), {.testConnection = testConnection, .fromConnectionDialog = true});
            QFAIL("connected over an untrusted certificate");
        } catch (const LDAPException &e) {
            QCOMPARE(e.getMessage(), notTrusted());
        }
        QVERIFY(interaction->certificateQuestions().isEmpty());
        // The handshake failed, so there is no bind result to report, neither success nor failure.
        QVERIFY(!oc.sslTestBind().has_value());
    }

    void mutualTlsWithTheClientStoresKey()
    {
        // Trusting the root up front takes the certificate question out of this test; only the
        // client's side of the handshake varies.
        home.trustPemFile(slapd.pki().rootCaCert());
        // The default client store holds no key: the server sees no client certificate.
        auto conn = OmbrelConnection().CreateLdapConnection(definition(QString(), QString()), {});
        // SASL EXTERNAL takes the identity from the client certificate of the TLS session. Without
        // one there is no identity, so the bind must be refused.
        QVERIFY_THROWS_EXCEPTION(LDAPException, conn->bindSaslExternal());

        // The client store chosen in the key-store list file, opened with its saved password.
        QFile list(home.listFile());
        QVERIFY(list.open(QIODevice::WriteOnly));
        // The list file has four lines: trusted store, client store, and a store type for each.
        // Both paths must be given, as the file replaces the default choice of both stores.
        list.write((home.trustedStore() + QLatin1Char('\n') + slapd.pki().clientPkcs12() + QStringLiteral("\nPKCS12\nPKCS12"))
                       .toLocal8Bit());
        // Closing flushes the content to disk before the connect reads the file.
        list.close();
        ReadWriteFileSingleton::setClientKeyStorePassword(TestPki::pkcs12Password());
        // A new connect is needed, since the client certificate is presented during the handshake
        // and the open connection cannot gain one.
        conn = OmbrelConnection().CreateLdapConnection(definition(QString(), QString()), {});
        conn->bindSaslExternal();
        // The server derives this name from the certificate's subject. It is compared in lower
        // case because the case of attribute types may differ.
        QCOMPARE(conn->getAuthenticationDN().toLower(), QStringLiteral("cn=test client,o=example test"));
        QVERIFY(interaction->certificateQuestions().isEmpty());
    }

    void setUpFailures_data()
    {
        // The setting selects the fault to arrange. In the messages %1 stands for the list file
        // and %2 for the missing store, as both paths are known only at run time.
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("message");
        const QString prefix = QStringLiteral("The TLS connection could not be set up: ");
        QTest::newRow("list file of three lines")
            << "three lines" << prefix + "the key-store list file '%1' has fewer than four lines";
        QTest::newRow("missing trusted store")
            << "missing store" << prefix + "SSL Initialisation error: file '%2' does not exist.";
        QTest::newRow("wrong saved password") << "wrong password" << prefix + "keystore password was incorrect";
        QTest::newRow("protocol below TLS 1.2")
            << "TLSv1.1" << prefix + "SSL Initialisation error: protocol 'TLSv1.1' is older than TLS 1.2 "
                                     "and is not allowed.";
    }
    void setUpFailures()
    {
        QFETCH(QString, setting);
        QFETCH(QString, message);
        const QString missing = home.home() + QStringLiteral("/gone");
        // The local QFile is closed when the lambda returns, so the content is on disk before the
        // connect starts.
        const auto writeList = [&](const QByteArray &content) {
            QFile list(home.listFile());
            QVERIFY(list.open(QIODevice::WriteOnly));
            list.write(content);
        };
        // The content ends after the third line, leaving the fourth, a store type, absent. The
        // next case has all four lines but names a trusted store that does not exist.
        if (setting == QLatin1String("three lines"))
            writeList(home.trustedStore().toLocal8Bit() + "\n" + home.clientStore().toLocal8Bit() + "\nPKCS12\n");
        else if (setting == QLatin1String("missing store"))
            writeList(missing.toLocal8Bit() + "\n" + home.clientStore().toLocal8Bit() + "\nPKCS12\nPKCS12");
        else if (setting == QLatin1String("wrong password"))
            ReadWriteFileSingleton::setServerKeyStorePassword(QStringLiteral("not the password"));
        else
            qputenv("sslversion", setting.toUtf8());
        // For the remaining row the setting text is itself the protocol name placed in the
        // environment.
        OmbrelConnection oc;
        try {
            oc.CreateLdapConnection(definition(), {});
            QFAIL("connected");
        } catch (const LDAPException &e) {
            // replace() is used instead of arg() because a message contains at most one of the
            // markers. arg() fills the lowest marker present, so in a text with %2 alone it would
            // insert the list file's path.
            QCOMPARE(e.getMessage(), QString(message).replace(QLatin1String("%1"), home.listFile())
                                         .replace(QLatin1String("%2"), missing));
        }
        QVERIFY(!oc.currentConnectionForException());
        // Set-up failures come before the server's certificate is seen, so there is nothing to ask
        // about.
        QVERIFY(interaction->certificateQuestions().isEmpty());
    }

    void unreadableSavedPasswordFallsBackToTheDefault()
    {
        // With the root trusted, no answer needs to be queued, and a failure to open the store
        // cannot hide behind a question.
        home.trustPemFile(slapd.pki().rootCaCert());
        // Written straight into the preferences, bypassing the setter that the other tests use.
        // The store file still has its default password, so the connect succeeds only if the
        // default is used in place of this value.
        ReadWriteFileSingleton::preferences().serverKeyStorePassword = QStringLiteral("{OMB-AESGCM}AAAA");
        // The lowest protocol that is accepted; setUpFailures() shows TLSv1.1 being refused
        // through the same variable.
        qputenv("sslversion", "TLSv1.2");
        QVERIFY(OmbrelConnection().CreateLdapConnection(definition(), {})->isBound());
    }

    // The full text of a failed TLS connect (the error box's details, a report's status line)
    // names the result code once and the server's message once.
    void failedTlsConnectFullText_data()
    {
        QTest::addColumn<bool>("plainPort");
        QTest::addColumn<QString>("full");
        // The message, the result code in brackets and the name of that code form the whole text.
        // Comparing it in full catches a part that is repeated, which a search for a substring
        // would miss.
        QTest::newRow("refused certificate") << false << userChoseNot + QStringLiteral(" (113) SSL Handshake Failed");
        QTest::newRow("TLS to a port without TLS")
            << true << QStringLiteral("The TLS connection could not be set up: Connect Error (91)\n"
                                      "Server Message: Unable to open a TLS connection to 127.0.0.1:%1");
    }
    void failedTlsConnectFullText()
    {
        QFETCH(bool, plainPort);
        QFETCH(QString, full);
        // Used by the first row only. On the plain port no certificate arrives, so the queued
        // answer stays unused.
        interaction->answerCertificate(ScriptedInteraction::TrustAnswer(int(VelmironTrustManager::REJECT)));
        auto d = definition();
        // Only the port changes; the definition still asks for TLS, which the plain LDAP port does
        // not speak at connect.
        if (plainPort)
            d->setPort(QString::number(slapd.port()));
        try {
            OmbrelConnection().CreateLdapConnection(d, {});
            QFAIL("connected");
        } catch (const LDAPException &e) {
            // The plain port goes into the second row's text; the first row has no marker to fill.
            QCOMPARE(e.toString(), full.arg(slapd.port()));
        }
    }

    void twoConnectsKeepTheirOwnDecisions()
    {
        // Connect A waits in its certificate question while connect B, a connection test,
        // runs to its end: B must neither ask nor be affected by A's pending answer, and A
        // then binds with its own definition.
        QSemaphore bFinished;
        // A single answer is queued, for connect A. B must not use it up.
        interaction->answerCertificate(ombrel::messagebox::CertificateTrust::TrustAnswer::AcceptOnce);
        // Holds A inside its question until the semaphore is released, which makes the overlap
        // certain and not a matter of timing.
        interaction->onCertificateQuestion([&] { bFinished.acquire(); });
        std::shared_ptr<LDAPConnection> a;
        QString aFailure;
        // The worker only stores its result or error text; the checks are made on the main thread,
        // where a failing check can end the test function.
        QThread *worker = QThread::create([&] {
            try {
                a = OmbrelConnection().CreateLdapConnection(definition(), {});
            } catch (const LDAPException &e) {
                aFailure = e.toString();
            }
        });
        worker->start();
        // Waits until A has really asked, so that B starts while A's decision is pending.
        QTRY_COMPARE(interaction->certificateQuestions().size(), 1);
        OmbrelConnection b;
        try {
            // B uses another user than A, so that a mix-up of the two definitions would show in
            // A's bind DN below.
            b.CreateLdapConnection(definition(countedUser, countedUserPassword), {.testConnection = true});
            QFAIL("the connection test trusted an unknown certificate");
        } catch (const LDAPException &e) {
            QCOMPARE(e.getMessage(), notTrusted());
        }
        // Must come after B has ended; only then may A receive its answer.
        bFinished.release();
        // The results of A are read only after the thread has finished, so they need no lock. The
        // time limit turns a hang into a failure.
        QVERIFY(worker->wait(20000));
        delete worker;
        QVERIFY2(aFailure.isEmpty(), qPrintable(aFailure));
        QVERIFY(a && a->isBound());
        QCOMPARE(a->getAuthenticationDN(), SlapdFixture::userDn());
        // Still the one question from A: B added none.
        QCOMPARE(interaction->certificateQuestions().size(), 1);
    }
};

// No window is needed, since the scripted interaction takes the place of the dialogs.
QTEST_GUILESS_MAIN(tst_TrustDecision)
#include "tst_TrustDecision.moc"

// test-labels: ldap
// The trust decision as a table of cases against real TLS servers (openssl s_server and
// slapd): chain shape × host × validity × stored pin × the certificate the tab holds →
// asked, accepted or refused, and no bind sent over a refused or outdated connection.
#include "KeyStoreHome.h"
#include "ScriptedInteraction.h"
#include "SlapdFixture.h"
#include "TestPki.h"
#include "TestProcess.h"

#include "browser/OmbrelBrowser.h"
#include "cert/AcceptedCertificate.h"
#include "cert/VelmironTrustManager.h"
#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPException.h"
#include "preferences/Preferences.h"

#include <QFile>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

using ombrel::browser::OmbrelBrowser;
using ombrel::cert::AcceptedCertificate;
using ombrel::cert::VelmironTrustManager;
using ombrel::connection::ConnectionDO;
using ombrel::connection::OmbrelConnection;
using ombrel::ldap::LDAPException;
using ombrel::test::KeyStoreHome;
using ombrel::test::ProcessResult;
using ombrel::test::ScriptedInteraction;
using ombrel::test::SlapdFixture;
using ombrel::test::TestPki;

namespace {

// trustCases searches the server output for the leading "uid=user01" of this DN, so a change of
// user here has to be made there too, or that check can no longer find a bind.
const QString bindDn = QStringLiteral("uid=user01,ou=People,dc=example,dc=com");

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// An openssl s_server on a loopback port serving one certificate chain; it prints whatever
// a client sends it, so a bind that reached it would show its DN in the output.
class TlsServer
{
public:
    ~TlsServer() { stop(); }

    // Replaces a server that is still running, picks a new loopback port and returns true once
    // that port accepts a connection. On false, error holds the reason; when the process started
    // but never listened, that includes what openssl printed.
    bool start(const QString &cert, const QString &key, const QString &chain, QString *error)
    {
        stop();
        m_port = ombrel::test::freeLoopbackPort();
        QStringList args{"s_server", "-accept", QStringLiteral("127.0.0.1:%1").arg(m_port), "-cert", cert, "-key", key};
        // An empty chain leaves the option out, so the server sends its own certificate alone.
        if (!chain.isEmpty())
            args << "-cert_chain" << chain;
        m_process = std::make_unique<QProcess>();
        // Standard error joins standard output here, so readAll delivers both the diagnostics and
        // the data received from clients.
        m_process->setProcessChannelMode(QProcess::MergedChannels);
        m_process->start(QStringLiteral("openssl"), args);
        if (!m_process->waitForStarted(5000)) {
            *error = QStringLiteral("openssl s_server does not start");
            return false;
        }
        // waitForStarted says only that the process runs, not that it listens. Up to 100 probes
        // follow; a failed one costs 20 ms of waiting plus up to 100 ms of connecting, so giving
        // up takes between about 2 and 12 seconds.
        for (int i = 0; i < 100; ++i) {
            QTcpSocket probe;
            probe.connectToHost(QStringLiteral("127.0.0.1"), m_port);
            if (probe.waitForConnected(100)) {
                // The probe drops its connection without a TLS handshake; s_server goes on
                // accepting after that, so the real client still gets through.
                probe.abort();
                return true;
            }
            QTest::qWait(20);
        }
        *error = QStringLiteral("openssl s_server does not listen: ") + QString::fromUtf8(m_process->readAll());
        return false;
    }
    // Does nothing when no process is held, so start and the destructor can call it at any time.
    // The last output is read after the process has ended and before the QProcess is destroyed,
    // since the unread bytes would be lost with it.
    void stop()
    {
        if (m_process) {
            m_process->kill();
            m_process->waitForFinished(5000);
            m_output += m_process->readAll();
            m_process.reset();
        }
    }
    // Gives all output gathered so far. It also works after stop, because the text is kept in
    // m_output and not in the process; start does not clear it, so a restarted server adds to the
    // earlier text.
    QByteArray output()
    {
        if (m_process)
            m_output += m_process->readAll();
        return m_output;
    }
    quint16 port() const { return m_port; }

private:
    std::unique_ptr<QProcess> m_process;
    QByteArray m_output;
    quint16 m_port = 0;
};

} // namespace

// The slapd instance, the store home and the work folder serve all test functions, while init and
// cleanup renew the store contents, the scripted answers and the session lookup around each
// function and each data row. Tests that need a differently configured slapd start one of their
// own.
class tst_TrustCases : public QObject
{
    Q_OBJECT

    SlapdFixture slapd;
    KeyStoreHome home;
    QTemporaryDir work;
    // Replaced in init for each test, so the questions counted through it are those of the current
    // test or data row.
    std::shared_ptr<ScriptedInteraction> interaction;

    // Two folders hold the certificates: pki names a file that belongs to the slapd fixture, file
    // names one that this class generates in its work folder.
    QString pki(const char *name) const { return slapd.pki().dir() + QLatin1Char('/') + QLatin1String(name); }
    QString file(const char *name) const { return work.path() + QLatin1Char('/') + QLatin1String(name); }

    // Fills error with the standard error text on a non-zero exit code and leaves it untouched on
    // success.
    bool openssl(const QStringList &args, QString *error) const
    {
        const ProcessResult r = ombrel::test::runProcess(QStringLiteral("openssl"), args, {}, 60000, work.path());
        if (r.exitCode != 0)
            *error = QString::fromUtf8(r.err);
        return r.exitCode == 0;
    }

    // A server certificate under the test intermediate CA, with the names given.
    bool issueUnderIntermediate(const QString &name, const QByteArray &san, QString *error) const
    {
        // The name is both the common name and the file stem: "wrong.example" yields
        // wrong.example.ext, .key, .csr, .pem and wrong.example-chain.pem in the work folder.
        const QString base = work.path() + QLatin1Char('/') + name;
        // san carries its type prefix, as in "DNS:wrong.example". The names go in through this
        // extension file at signing time, as the request made below contains none.
        writeAll(base + QStringLiteral(".ext"), "subjectAltName=" + san + "\nextendedKeyUsage=serverAuth\n");
        // The steps depend on one another: the request creates the key and the .csr, signing needs
        // the .csr and the .ext file, and the chain file needs the signed certificate. The first
        // failure ends the sequence.
        return openssl({"req", "-new", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                        base + ".key", "-out", base + ".csr", "-subj", "/CN=" + name},
                       error)
               && openssl({"x509", "-req", "-in", base + ".csr", "-CA", pki("intermediate-ca.pem"), "-CAkey",
                           pki("intermediate-ca.key"), "-CAcreateserial", "-out", base + ".pem", "-days", "30",
                           "-extfile", base + ".ext", "-sha256"},
                          error)
               && writeAll(base + QStringLiteral("-chain.pem"), readAll(base + ".pem") + readAll(pki("intermediate-ca.pem")));
    }

    std::shared_ptr<ConnectionDO> definition(const QString &host, quint16 port, const QString &dn = QString(),
                                             const QString &password = QString()) const
    {
        return std::make_shared<ConnectionDO>(ConnectionDO::Fields{
            .connectionName = QStringLiteral("Cases"),
            .hostName = host,
            .baseDn = SlapdFixture::baseDn(),
            .port = QString::number(port),
            .protocol = QStringLiteral("LDAP v3"),
            .bindDN = dn,
            .password = password,
            .entryCountLimit = QStringLiteral("100"),
            .timeout = QStringLiteral("10"),
            .filter = QStringLiteral("(objectClass=*)"),
            .ssl = true});
    }

    // Makes the server record every failed bind of the user (pwdFailureTime), so that a
    // bind with a wrong password that reached it can be seen.
    static void countFailedBinds(const SlapdFixture &server)
    {
        // The policy entry is added before the user is pointed at it. Lockout starts at five
        // failures, and a test here causes at most one recorded failure, so the account stays
        // usable. QVERIFY2 contains a bare return, which is why the helper has to return void.
        const ProcessResult policy = server.ldapadd(
            "dn: cn=counting,ou=Policies,dc=example,dc=com\n"
            "objectClass: applicationProcess\nobjectClass: pwdPolicy\ncn: counting\n"
            "pwdAttribute: userPassword\npwdMaxFailure: 5\npwdLockout: TRUE\n");
        QVERIFY2(policy.exitCode == 0, policy.err.constData());
        const ProcessResult r = server.ldapmodify("dn: " + bindDn.toUtf8() + "\nchangetype: modify\nadd: pwdPolicySubentry\n"
                                                  "pwdPolicySubentry: cn=counting,ou=Policies,dc=example,dc=com\n");
        QVERIFY2(r.exitCode == 0, r.err.constData());
    }
    static int failedBinds(const SlapdFixture &server)
    {
        // pwdFailureTime is an operational attribute, which a search returns only when it is asked
        // for by name. It has one value per failed bind, and each value prints on its own line, so
        // two failures give a count of 2.
        const ProcessResult r = server.ldapsearch({"-b", bindDn, "-s", "base", "(objectClass=*)", "pwdFailureTime"});
        return int(r.out.count("pwdFailureTime:"));
    }

    // Pins the certificate of a PEM file for host:port in the trusted store.
    void pin(const QString &pem, const QString &host, quint16 port) const { home.pinPemFile(pem, host, port); }

private Q_SLOTS:
    // Runs once before all tests. slapd is started first, because the certificates issued
    // afterwards are signed with CA files taken from its PKI folder.
    void initTestCase()
    {
        QString error;
        QVERIFY2(work.isValid(), "no temporary folder");
        QVERIFY2(slapd.start(&error), qPrintable(error));
        QVERIFY2(home.create(&error), qPrintable(error));
        // A certificate for another name under the trusted CA, one that has expired, and an
        // attacker's own certificate for the right name (its key is not the victim's).
        QVERIFY2(issueUnderIntermediate(QStringLiteral("wrong.example"), "DNS:wrong.example", &error), qPrintable(error));
        // Fixed dates put the end of validity at the start of 2021. The names cover both hosts the
        // tests connect to and the issuer is the intermediate CA, so the validity period is the
        // one thing that can be objected to.
        writeAll(file("expired.cfg"), "cn = \"localhost\"\ndns_name = \"localhost\"\nip_address = \"127.0.0.1\"\n"
                                      "tls_www_server\nactivation_date = \"2020-01-01 00:00:00\"\n"
                                      "expiration_date = \"2021-01-01 00:00:00\"\n");
        QVERIFY2(openssl({"genpkey", "-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-out",
                          file("expired.key")},
                         &error),
                 qPrintable(error));
        // certtool takes the validity dates from the template; it needs the key generated just
        // before.
        const ProcessResult expired = ombrel::test::runProcess(
            QStringLiteral("certtool"),
            {"--generate-certificate", "--load-privkey", file("expired.key"), "--load-ca-certificate",
             pki("intermediate-ca.pem"), "--load-ca-privkey", pki("intermediate-ca.key"), "--template",
             file("expired.cfg"), "--outfile", file("expired.pem")});
        QVERIFY2(expired.exitCode == 0, expired.err.constData());
        // The -x509 option makes this certificate self-signed, so no CA vouches for it although
        // its names fit localhost and 127.0.0.1.
        QVERIFY2(openssl({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                          "-keyout", file("attacker.key"), "-out", file("attacker.pem"), "-days", "30", "-subj",
                          "/CN=localhost", "-addext", "subjectAltName=DNS:localhost,IP:127.0.0.1"},
                         &error),
                 qPrintable(error));
    }

    // Qt Test calls this before every test function and every data row. The reset comes before the
    // root CA is added, so a pin stored by one case does not decide the next. With Reject as the
    // default answer, an unexpected question ends in a refusal instead of passing unnoticed.
    void init()
    {
        home.reset();
        home.trustPemFile(slapd.pki().rootCaCert());
        interaction = ScriptedInteraction::install();
        interaction->setDefaultCertificateAnswer(ScriptedInteraction::TrustAnswer::Reject);
    }

    // Qt Test also runs this after a failed test, so neither the scripted answers nor the
    // certificates a tab was said to hold reach the next case.
    void cleanup()
    {
        ScriptedInteraction::uninstall();
        VelmironTrustManager::setSessionCertificateLookup(nullptr);
    }

    void trustCases_data()
    {
        QTest::addColumn<QString>("served");   // certificate, key, further chain (files)
        QTest::addColumn<QString>("host");     // the host connected to
        QTest::addColumn<QString>("pinned");   // "": none; else "<pem>@<host>" pinned at the server's port
        QTest::addColumn<QString>("tabHolds"); // "": nothing; else the PEM the tab accepted (for 127.0.0.1)
        QTest::addColumn<bool>("renewal");     // a windowless renewal of the tab's session
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("accepted");

        // The root CA alone is put in the store, so the server has to send the intermediate
        // certificate along for the chain to be complete.
        const QString server = QStringLiteral("server.pem|server.key|intermediate-ca.pem");
        const QString wrongHost = QStringLiteral("@wrong.example.pem|@wrong.example.key|intermediate-ca.pem");
        const QString expired = QStringLiteral("@expired.pem|@expired.key|intermediate-ca.pem");
        // The attacker's own certificate followed by the victim's, which is public.
        const QString impostor = QStringLiteral("@attacker.pem|@attacker.key|server.pem");
        // The closing bar matters: it makes the split give a third, empty part, which trustCases
        // reads as no further chain.
        const QString unknown = QStringLiteral("other-server.pem|other-server.key|");
        const QString local = QStringLiteral("127.0.0.1");

        QTest::newRow("chain under the trusted CA") << server << local << "" << "" << false << false << true;
        QTest::newRow("wrong host under the trusted CA") << wrongHost << local << "" << "" << false << true << false;
        QTest::newRow("wrong host, pinned for this host") << wrongHost << local << "@wrong.example.pem@127.0.0.1" << ""
                                                          << false << false << true;
        // Both names lead to the same server and port, so the row shows that a pin counts for the
        // host name it was stored under and not for the machine behind it.
        QTest::newRow("wrong host, pinned for another host")
            << wrongHost << "localhost" << "@wrong.example.pem@127.0.0.1" << "" << false << true << false;
        // A pin excuses a wrong host name, as shown above, but not an expired certificate: the
        // question still comes, and the default answer refuses.
        QTest::newRow("expired, pinned for this host") << expired << local << "@expired.pem@127.0.0.1" << "" << false
                                                       << true << false;
        // The held certificate does occur in what the server sends, but in second place. The row
        // fails if the comparison accepts a match anywhere in the chain instead of on the server's
        // own certificate.
        QTest::newRow("impostor chain, tab holds the victim's certificate")
            << impostor << local << "" << "server.pem" << false << true << false;
        QTest::newRow("unknown CA, tab holds this certificate") << unknown << local << "" << "other-server.pem" << false
                                                                << false << true;
        QTest::newRow("renewal, the tab's certificate") << unknown << local << "" << "other-server.pem" << true << false
                                                        << true;
        // The same chain leads to a question in a normal connect; a renewal has no window to ask
        // in, so it has to refuse on its own.
        QTest::newRow("renewal, impostor chain") << impostor << local << "" << "server.pem" << true << false << false;
        QTest::newRow("renewal, nothing held, unknown CA") << unknown << local << "" << "" << true << false << false;
    }
    // Runs one row: serve the chain, store the pin, publish what the tab holds, connect or renew,
    // then compare questions, outcome, message and server output. The pin and the held certificate
    // are set after the server starts, because both include its port.
    void trustCases()
    {
        QFETCH(QString, served);
        QFETCH(QString, host);
        QFETCH(QString, pinned);
        QFETCH(QString, tabHolds);
        QFETCH(bool, renewal);
        QFETCH(bool, asked);
        QFETCH(bool, accepted);
        const auto path = [&](const QString &name) {
            if (name.isEmpty())
                return QString();
            return name.startsWith(QLatin1Char('@')) ? work.path() + QLatin1Char('/') + name.mid(1)
                                                     : slapd.pki().dir() + QLatin1Char('/') + name;
        };
        const QStringList parts = served.split(QLatin1Char('|'));
        TlsServer server;
        QString error;
        QVERIFY2(server.start(path(parts[0]), path(parts[1]), path(parts[2]), &error), qPrintable(error));
        if (!pinned.isEmpty()) {
            const QStringList p = pinned.mid(1).split(QLatin1Char('@'));
            pin(path(QLatin1Char('@') + p[0]), p[1], server.port());
        }
        QList<AcceptedCertificate> held;
        if (!tabHolds.isEmpty())
            held = {AcceptedCertificate{TestPki::derOf(path(tabHolds)), QStringLiteral("127.0.0.1"), int(server.port())}};
        // The lambda keeps its own copy of the list, so it stays valid until cleanup removes it,
        // after the local variables here are gone.
        VelmironTrustManager::setSessionCertificateLookup([held](const QString &) { return held; });

        // Refused cases carry credentials: a bind that got through would show at the server.
        const auto d = definition(host, server.port(), accepted ? QString() : bindDn,
                                  accepted ? QString() : QStringLiteral("secret"));
        // Stays false when the attempt throws, which is how a refusal is recorded. Accepted rows
        // carry no bind DN, since s_server does not speak LDAP and could not answer a bind.
        bool ok = false;
        QString failure;
        try {
            if (renewal) {
                auto browser = std::make_shared<OmbrelBrowser>(d, nullptr, !held.isEmpty(), true);
                // The certificate is handed to the browser before the refresh, which is the call
                // that opens the new connection.
                if (!held.isEmpty())
                    browser->setCert(held.first().certificate);
                OmbrelConnection().refreshBrowser(browser);
                // The refresh reports through the browser, so its connection is read back, with a
                // null check for the case that there is none.
                ok = browser->getConn() && browser->getConn()->isConnected();
            } else {
                ok = OmbrelConnection().CreateLdapConnection(d, {})->isConnected();
            }
        } catch (const LDAPException &e) {
            failure = e.getMessage();
            // A refusal must carry the TLS handshake code; another LDAP error, such as a failed
            // bind, does not count as one.
            QCOMPARE(e.getResultCode(), int(LDAPException::SSL_HANDSHAKE_FAILED));
        }
        QCOMPARE(interaction->certificateQuestions().size(), asked ? 1 : 0);
        QVERIFY2(ok == accepted, qPrintable(failure));
        // The user must be shown the certificate the server presents as its own. For the impostor
        // chain that is the first file, not the one that follows it.
        if (asked)
            QCOMPARE(interaction->certificateQuestions().first().certificate, TestPki::derOf(path(parts[0])));
        // Without a question the message is all the user learns, so it must name host and port. An
        // empty failure text fails here too, so a silent refusal must throw and not merely leave
        // the browser unconnected.
        if (!accepted && !asked)
            QVERIFY2(failure.startsWith(QStringLiteral("The certificate of %1:%2 is not trusted: ").arg(host).arg(server.port())),
                     qPrintable(failure));
        // Stopping first collects what the process wrote up to its end. An LDAP simple bind
        // carries the DN as readable text, so a request that arrived would be found by the search
        // below.
        server.stop();
        QVERIFY2(!server.output().contains("uid=user01"), server.output().constData());
    }

    // "Always" on a certificate for another name under the trusted CA pins it for the host
    // it was accepted at: the next connect there asks nothing, the same server under
    // another host name asks again.
    void alwaysPinsTheServerCertificateForItsHost()
    {
        TlsServer server;
        QString error;
        QVERIFY2(server.start(file("wrong.example.pem"), file("wrong.example.key"), pki("intermediate-ca.pem"), &error),
                 qPrintable(error));
        // Scripts one acceptance. Later questions fall back to the Reject set in init, which makes
        // the connect to localhost further down throw.
        interaction->answerCertificate(ScriptedInteraction::TrustAnswer::AcceptAlways);
        QVERIFY(OmbrelConnection().CreateLdapConnection(definition(QStringLiteral("127.0.0.1"), server.port()), {}));
        QCOMPARE(interaction->certificateQuestions().size(), 1);
        // The issuer is already accepted and the host name is the objection, so what gets stored
        // is the server certificate and not a CA.
        QCOMPARE(interaction->certificateQuestions().first().alwaysStores,
                 ombrel::messagebox::CertificateTrust::AlwaysStores::ServerCertificate);
        // The count staying at 1 shows that the stored pin decided; had a question come, the
        // default answer would have refused this connect.
        QVERIFY(OmbrelConnection().CreateLdapConnection(definition(QStringLiteral("127.0.0.1"), server.port()), {}));
        QCOMPARE(interaction->certificateQuestions().size(), 1);
        QVERIFY_THROWS_EXCEPTION(LDAPException, OmbrelConnection().CreateLdapConnection(
                                                    definition(QStringLiteral("localhost"), server.port()), {}));
        QCOMPARE(interaction->certificateQuestions().size(), 2);

        // What the store holds, read by an independent reader.
        const ProcessResult info = ombrel::test::runProcess(
            QStringLiteral("openssl"), {"pkcs12", "-in", home.trustedStore(), "-passin",
                                        "pass:" + ombrel::preferences::Preferences::defaultServerKeyStorePassword(), "-nokeys"});
        // openssl prints the label of each store entry, and the pin's label contains the host and
        // port it applies to.
        QVERIFY2(info.out.contains(QStringLiteral(" pinned for 127.0.0.1:%1").arg(server.port()).toUtf8()),
                 info.out.constData());
    }

    // slapd serving an attacker's certificate followed by the victim's: refused before any
    // bind, as its log shows.
    void impostorSlapdGetsNoBind()
    {
        // The order in the file matters: the first certificate is the server's own and must belong
        // to the key configured below, while the second is merely sent along.
        writeAll(file("impostor-chain.pem"), readAll(file("attacker.pem")) + readAll(pki("server.pem")));
        SlapdFixture impostor;
        SlapdFixture::Options options;
        options.certificateChainFile = file("impostor-chain.pem");
        options.certificateKeyFile = file("attacker.key");
        QString error;
        QVERIFY2(impostor.start(options, &error), qPrintable(error));
        // Counting is switched on before the client connects, as earlier failures would leave no
        // trace.
        countFailedBinds(impostor);
        // Host and port match this slapd exactly, so the certificate itself is the only ground
        // left for a refusal.
        const AcceptedCertificate held{TestPki::derOf(pki("server.pem")), QStringLiteral("127.0.0.1"),
                                       int(impostor.ldapsPort())};
        VelmironTrustManager::setSessionCertificateLookup([held](const QString &) { return QList{held}; });
        QVERIFY_THROWS_EXCEPTION(LDAPException,
                                 OmbrelConnection().CreateLdapConnection(
                                     definition(QStringLiteral("127.0.0.1"), impostor.ldapsPort(), bindDn,
                                                QStringLiteral("wrong")), {}));
        // The single question gets the default Reject, which produces the exception above.
        QCOMPARE(interaction->certificateQuestions().size(), 1);
        QCOMPARE(failedBinds(impostor), 0);
        // The same bind over a trusted session is recorded: the count would have shown it.
        ombrel::ldap::LDAPConnection plain;
        // Uses the port without TLS, so no certificate check stands between this bind and the
        // server.
        plain.connect(SlapdFixture::host(), impostor.port());
        QVERIFY_THROWS_EXCEPTION(LDAPException, plain.bind(3, bindDn, QByteArray("wrong")));
        // The count moves from 0 to 1 for the same DN and password, which shows that the zero
        // above was a real measurement.
        QCOMPARE(failedBinds(impostor), 1);
    }

    // A server that speaks nothing newer than TLS 1.1 is refused, over ldaps and StartTLS,
    // before any bind; a normal server still binds with the same settings.
    void noTlsBelowVersionOnePointTwo()
    {
        SlapdFixture old;
        SlapdFixture::Options options;
        // A GnuTLS priority string: it starts from the normal set, removes every protocol version
        // and adds back TLS 1.1 alone.
        options.extraGlobalConfig = "TLSCipherSuite NORMAL:-VERS-ALL:+VERS-TLS1.1\n";
        QString error;
        QVERIFY2(old.start(options, &error), qPrintable(error));
        countFailedBinds(old);
        // Even with the whole chain trusted: nothing is sent over TLS 1.1.
        for (const bool startTls : {false, true}) {
            auto d = definition(QStringLiteral("127.0.0.1"), startTls ? old.port() : old.ldapsPort(), bindDn,
                                QStringLiteral("wrong"));
            if (startTls) {
                // definition sets ssl for every connection, so StartTLS is tried directly on an
                // LDAPConnection at the plain port, where the session begins unencrypted and then
                // asks for TLS.
                ombrel::ldap::LDAPConnection session;
                QVERIFY_THROWS_EXCEPTION(LDAPException,
                                         session.connectTls(QStringLiteral("127.0.0.1"), old.port(),
                                                            ombrel::ldap::LDAPConnection::TlsMode::StartTls));
            } else {
                QVERIFY_THROWS_EXCEPTION(LDAPException, OmbrelConnection().CreateLdapConnection(d, {}));
            }
        }
        // TLS settles the version before the server's certificate is judged, so a refusal for the
        // version must not raise a trust question.
        QVERIFY(interaction->certificateQuestions().isEmpty());
        QCOMPARE(failedBinds(old), 0);

        // The counterpart: the shared slapd runs without the version limit, and a bind with the
        // right password succeeds there, so the refusals above are not caused by the client's
        // general setup.
        auto conn = OmbrelConnection().CreateLdapConnection(
            definition(QStringLiteral("127.0.0.1"), slapd.ldapsPort(), bindDn, SlapdFixture::userPassword()), {});
        QVERIFY(conn->isBound());
    }
};

// The guiless main creates a QCoreApplication, so the tests need no display. The .moc file is
// included because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_TrustCases)
#include "tst_TrustCases.moc"

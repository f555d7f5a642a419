// test-labels: ldap
// The prototype TLS socket and the earlier trust manager against slapd's ldaps port: the
// handshake through the socket with the connection layer's trust decision, then a bind and a
// search over it; the certificate prompt for an unknown authority and what each answer does;
// a server that hangs up during the handshake.
#include "KeyStoreHome.h"
#include "ScriptedInteraction.h"
#include "SlapdFixture.h"
#include "TestPki.h"
#include "TestProcess.h"

#include "cert/KeyStore.h"
#include "messagebox/Interaction.h"
#include "preferences/Preferences.h"
#include "cert/SSLException.h"
#include "cert/VelmironTrustManager.h"
#include "samples/cert/VelmironTrustManagerOld.h"
#include "samples/connection/EOFException.h"
#include "samples/connection/SSLSocketImplExtend.h"
#include "samples/connection/SSLSocketImplExtendSample.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QFile>
#include <QThread>
#include <QtTest>

using ombrel::messagebox::CertificateTrust;
using ombrel::samples::connection::EOFException;
using ombrel::samples::connection::SSLContext;
using ombrel::samples::connection::SSLSocketImplExtend;
using ombrel::samples::connection::SSLSocketImplExtendSample;
using ombrel::test::KeyStoreHome;
using ombrel::test::ScriptedInteraction;
using ombrel::test::SlapdFixture;
using ombrel::test::TestPki;

namespace {

struct SampleRun
{
    int status;
    QString out;
    QString err;
};

QByteArray tlsSampleFileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

class tst_TlsSocketSample : public QObject
{
    Q_OBJECT

    SlapdFixture slapd;
    KeyStoreHome home;
    std::shared_ptr<ScriptedInteraction> interaction;

    SampleRun runSample() const
    {
        QString out;
        QString err;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        const int status = SSLSocketImplExtendSample::main(
            {QStringLiteral("%1:%2").arg(SlapdFixture::host()).arg(slapd.ldapsPort()), SlapdFixture::userDn(),
             SlapdFixture::userPassword(), SlapdFixture::baseDn()},
            outStream, errStream);
        return {status, out, err};
    }

    // The alias "Always" gives the authority of the fixture's chain: subject, then the
    // serial number in decimal (worked out with openssl).
    QString intermediateAlias() const
    {
        const auto serial = ombrel::test::runProcess(
            QStringLiteral("openssl"), {"x509", "-in", slapd.pki().intermediateCert(), "-noout", "-serial"});
        const QByteArray hex = serial.out.trimmed().mid(7);
        const auto decimal = ombrel::test::runProcess(
            QStringLiteral("/usr/bin/python3"), {"-c", QStringLiteral("print(int('%1', 16))").arg(QLatin1String(hex))});
        return QStringLiteral("CN=Example Test Intermediate CA,O=Example Test (%1)")
            .arg(QString::fromLatin1(decimal.out.trimmed()));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(slapd.start(&error), qPrintable(error));
        QVERIFY2(home.create(&error), qPrintable(error));
    }

    void init() { interaction = ScriptedInteraction::install(); }

    void cleanup()
    {
        ScriptedInteraction::uninstall();
        home.reset();
        ombrel::singletons::ReadWriteFileSingleton::resetForTesting();
    }

    void trustedServerHandshakesThenBindsAndSearchesOverTheSocket()
    {
        home.trust({TestPki::derOf(slapd.pki().rootCaCert())});
        const SampleRun run = runSample();
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QVERIFY(interaction->certificateQuestions().isEmpty());
        QVERIFY2(run.out.contains(QStringLiteral("[4] Verifying Certificate ...")), qPrintable(run.out));
        QVERIFY2(run.out.contains(QStringLiteral("[5] Handshake completed, finalizing connection...")),
                 qPrintable(run.out));
        QVERIFY(run.out.contains(QStringLiteral("Secured connection to 127.0.0.1:%1").arg(slapd.ldapsPort())));
        QVERIFY(run.out.contains(QStringLiteral("Protocol: TLS1.")));
        // The one-level search of the base, read over the socket after the bind.
        const QStringList lines = run.out.split(QLatin1Char('\n'));
        QVERIFY2(lines.contains(QStringLiteral("ou=People,dc=example,dc=com")), qPrintable(run.out));
        QVERIFY(lines.contains(QStringLiteral("ou=Groups,dc=example,dc=com")));
    }

    void wrongPasswordFailsTheBindOverTheSocket()
    {
        home.trust({TestPki::derOf(slapd.pki().rootCaCert())});
        QString out;
        QString err;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        const int status =
            SSLSocketImplExtendSample::main({QStringLiteral("%1:%2").arg(SlapdFixture::host()).arg(slapd.ldapsPort()),
                                             SlapdFixture::userDn(), QStringLiteral("wrong"), SlapdFixture::baseDn()},
                                            outStream, errStream);
        QCOMPARE(status, 1);
        QVERIFY2(err.startsWith(QStringLiteral("Error: ")), qPrintable(err));
        QVERIFY(!out.contains(QStringLiteral("ou=People")));
    }

    void unknownAuthorityAsksTheUser_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("connects");
        QTest::addColumn<bool>("stored");
        QTest::newRow("End Connection") << int(CertificateTrust::TrustAnswer::Reject) << false << false;
        QTest::newRow("closed without an answer") << int(CertificateTrust::TrustAnswer::Closed) << false << false;
        QTest::newRow("This Session Only") << int(CertificateTrust::TrustAnswer::AcceptOnce) << true << false;
        QTest::newRow("Always") << int(CertificateTrust::TrustAnswer::AcceptAlways) << true << true;
    }
    void unknownAuthorityAsksTheUser()
    {
        QFETCH(int, answer);
        QFETCH(bool, connects);
        QFETCH(bool, stored);
        interaction->answerCertificate(CertificateTrust::TrustAnswer(answer));
        const QByteArray storeBefore = tlsSampleFileBytes(home.trustedStore());

        const SampleRun run = runSample();

        const auto questions = interaction->certificateQuestions();
        QCOMPARE(questions.size(), 1);
        QCOMPARE(questions[0].host, SlapdFixture::host());
        QCOMPARE(questions[0].port, int(slapd.ldapsPort()));
        QCOMPARE(questions[0].certificate, TestPki::derOf(slapd.pki().serverCert()));
        if (connects) {
            QVERIFY2(run.status == 0, qPrintable(run.err));
            QVERIFY(run.out.contains(QStringLiteral("ou=People,dc=example,dc=com")));
        } else {
            QCOMPARE(run.status, 1);
            QCOMPARE(run.err.trimmed(), QStringLiteral("Error: user chose not to trust unknown certificate"));
            QVERIFY(!run.out.contains(QStringLiteral("Handshake completed")));
        }
        if (stored) {
            auto store = ombrel::cert::KeyStore::getInstance(ombrel::cert::KeyStore::PKCS12);
            store.load(home.trustedStore(), ombrel::preferences::Preferences::defaultServerKeyStorePassword());
            QVERIFY2(store.aliases().contains(intermediateAlias()), qPrintable(store.aliases().join(QLatin1Char('|'))));
            QCOMPARE(store.getCertificate(intermediateAlias()), TestPki::derOf(slapd.pki().intermediateCert()));
        } else {
            QCOMPARE(tlsSampleFileBytes(home.trustedStore()), storeBefore);
        }
    }

    // The trust decision is the handshake's delegated task: it runs on the UI thread while
    // a handshaking worker waits for it.
    void trustDecisionRunsOnTheUiThreadWhileAWorkerHandshakes()
    {
        interaction->answerCertificate(CertificateTrust::TrustAnswer::AcceptOnce);
        QThread *askedOn = nullptr;
        interaction->onCertificateQuestion([&askedOn] { askedOn = QThread::currentThread(); });
        SampleRun run{-1, {}, {}};
        std::unique_ptr<QThread> worker(QThread::create([&] { run = runSample(); }));
        worker->start();
        QTRY_VERIFY_WITH_TIMEOUT(worker->isFinished(), 30000);
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QCOMPARE(askedOn, QThread::currentThread());
        QVERIFY(run.out.contains(QStringLiteral("ou=People,dc=example,dc=com")));
    }

    // Nothing accepts a server unchecked: a socket whose context has no trust decision
    // refuses even a server the store would trust, before anything is sent over it.
    void socketWithoutTrustDecisionRefusesEveryServer()
    {
        home.trust({TestPki::derOf(slapd.pki().rootCaCert())});
        SSLSocketImplExtend socket(SSLContext{}, false, false, nullptr);
        socket.connect(SlapdFixture::host(), slapd.ldapsPort());
        try {
            socket.startHandshake();
            QFAIL("the handshake completed without a trust decision");
        } catch (const std::exception &e) {
            QCOMPARE(ombrel::util::messageOf(e), QStringLiteral("No trust decision for the server's certificate"));
        }
        QVERIFY(!socket.initialHandshakeDone());
        QVERIFY_THROWS_EXCEPTION(std::exception, socket.write("x", 1));
    }

    void convertNamesTheEmptyElement()
    {
        using ombrel::samples::cert::VelmironTrustManagerOld;
        const auto manager = std::make_shared<ombrel::cert::VelmironTrustManager>(
            ombrel::cert::KeyStore::getInstance(ombrel::cert::KeyStore::PKCS12), home.trustedStore(), QString(),
            ombrel::cert::KeyStore::PKCS12, false, false, nullptr, false);
        QCOMPARE(VelmironTrustManagerOld::convert({manager, manager}).size(), 2);
        try {
            VelmironTrustManagerOld::convert({manager, manager, nullptr, manager});
            QFAIL("an empty element was wrapped");
        } catch (const ombrel::cert::SSLException &e) {
            QCOMPARE(e.getMessage(),
                     QStringLiteral("unexpected SSL error - null trust manager found in trust array: element 2 of 4"));
        }
    }

    // slapd's plain port reads the client hello as a broken LDAP message and hangs up.
    void endOfStreamDuringTheHandshakeShowsReadError()
    {
        SSLContext context;
        context.trust = [](const QList<QByteArray> &, const QString &, int) { QFAIL("no certificate was expected"); };
        SSLSocketImplExtend socket(context, false, false, nullptr);
        socket.connect(SlapdFixture::host(), slapd.port());
        QVERIFY_THROWS_EXCEPTION(EOFException, socket.startHandshake());
        // The failure is kept: every later use raises it again.
        char byte = 0;
        QVERIFY_THROWS_EXCEPTION(EOFException, socket.read(&byte, 1));
        // The dialog is posted, not waited for: it shows once the event loop runs.
        QTRY_VERIFY(!interaction->notes().isEmpty());
        const auto note = interaction->notes().first();
        QCOMPARE(note.title, QStringLiteral("Read Error"));
        QCOMPARE(note.text, QStringLiteral("\nEOFException"));
    }
};

QTEST_MAIN(tst_TlsSocketSample)
#include "tst_TlsSocketSample.moc"

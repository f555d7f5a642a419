// test-labels: unit
// The key stores as PKCS #12 files (read back with openssl), the default stores of the first
// start, the key-store list file, the TLS set-up checks of a connect and the chain check of
// the trust decision (authorities, host names, stored server certificates).
#include "KeyStoreHome.h"
#include "ScriptedInteraction.h"
#include "TestPki.h"
#include "TestProcess.h"

#include "cert/CertManager.h"
#include "cert/CertificateSummary.h"
#include "cert/CertificatePin.h"
#include "cert/KeyStore.h"
#include "cert/KeyStoreException.h"
#include "cert/SSLException.h"
#include "cert/VelmironSSLSocketFactory.h"
#include "cert/VelmironTrustManager.h"
#include "preferences/Preferences.h"
#include "shell/StaticVersion.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "SettingsHome.h"
#include "util/LogCategories.h"

#include <ldap.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

using namespace ombrel::cert;
using ombrel::shell::StaticVersion;
using ombrel::test::ProcessResult;
using ombrel::test::ScriptedInteraction;
using ombrel::test::TestPki;
using ombrel::test::runProcess;

namespace {

// Exercises the certificate stores from the file on disk up to the verdict on a server's chain,
// without a server or a window. The helpers below load stores, run openssl as a second reader and
// capture console output. One set of test certificates is made for the whole run, while init gives
// each case a new home folder, so a case that needs the default stores calls createDefaultKeyStore
// first. Messages meant for the user go to a recording interaction, whose notes some cases
// compare. The data-driven cases keep their expected texts in the rows.
const QString trustedPassword = ombrel::preferences::Preferences::defaultServerKeyStorePassword();
const QString clientPassword = ombrel::preferences::Preferences::defaultClientKeyStorePassword();

// A file that cannot be opened reads as empty, so a missing file shows up as a difference in the
// callers' comparisons and not as an error here.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// QVERIFY returns from the function it stands in, which is why this helper is void. A failure
// marks the running test as failed but does not stop the caller.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The folder matters to issueLeaf, which names its files without a path and relies on openssl
// running beside them.
ProcessResult openssl(const QStringList &args, const QString &dir = {})
{
    return runProcess(QStringLiteral("openssl"), args, {}, 60000, dir);
}

// A failed load leaves as a KeyStoreException; storeFailures and the wrong-password checks depend
// on it not being caught here.
KeyStore loaded(const QString &path, const QString &password)
{
    KeyStore store = KeyStore::getInstance(KeyStore::PKCS12);
    store.load(path, password);
    return store;
}

// What the program writes to the standard output while fn runs.
template<typename F>
QByteArray standardOutputOf(F fn)
{
    // Text still in the buffer belongs to whatever ran before fn; unflushed, it would end up in
    // the capture.
    fflush(stdout);
    QTemporaryFile capture;
    capture.open();
    // The switch is made on the descriptor, so output counts whichever way it reaches descriptor
    // 1. The duplicate kept here is the only way back to the real output.
    const int saved = dup(STDOUT_FILENO);
    dup2(capture.handle(), STDOUT_FILENO);
    try {
        fn();
    } catch (...) {
        // The same restoring as on the normal way out. Without it, the rest of the test log would
        // go into a temporary file that is about to vanish.
        fflush(stdout);
        dup2(saved, STDOUT_FILENO);
        close(saved);
        throw;
    }
    // The flush has to come before the switch back, or what fn printed last would go to the real
    // output and be missing from the result.
    fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    // Descriptors made by dup2 share one file position, which now stands behind the text just
    // written; reading without the seek would give nothing.
    capture.seek(0);
    return capture.readAll();
}

} // namespace

class tst_KeyStoreFiles : public QObject
{
    Q_OBJECT

    QTemporaryDir work;
    // Its files lie in a folder below work and stay for the whole run, unlike the home folder.
    TestPki pki;
    std::unique_ptr<ombrel::test::SettingsHome> home;
    QString homePath;
    std::shared_ptr<ScriptedInteraction> interaction;

    // Asked anew at each call, because the home folder changes from case to case and a stored path
    // would go stale.
    QString settings() const { return StaticVersion::settingsFolder(); }

    // A CA of the test's own and a server certificate it issues, with the subject and
    // subject alternative names given (empty: none). Returns the leaf's DER.
    QByteArray issueLeaf(const QString &name, const QString &subject, const QString &san)
    {
        const QString dir = work.path() + QStringLiteral("/names");
        QDir().mkpath(dir);
        // The authority is made by the first call and used by all later ones, so every leaf chains
        // to the same ca.pem. chainCheck reads that file too, and for that reason issues its leaf
        // before it fills the store.
        if (!QFile::exists(dir + QStringLiteral("/ca.pem"))) {
            const ProcessResult ca = openssl({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                                              "-nodes", "-keyout", "ca.key", "-out", "ca.pem", "-days", "30", "-subj",
                                              "/CN=Names Test CA", "-addext", "basicConstraints=critical,CA:true",
                                              "-addext", "keyUsage=critical,keyCertSign"},
                                             dir);
            // QVERIFY cannot be used in a function that returns a value, so failures of openssl
            // are only logged here; the caller checks the returned DER for being empty.
            if (ca.exitCode != 0)
                qWarning() << ca.err;
        }
        // Without alternative names the extension line is left out altogether, which is what makes
        // the name check turn to the common name. With "DNS:server.test" the line becomes
        // "subjectAltName=DNS:server.test".
        QByteArray ext = "basicConstraints=CA:false\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=serverAuth\n";
        if (!san.isEmpty())
            ext += "subjectAltName=" + san.toUtf8() + "\n";
        writeFile(dir + QLatin1Char('/') + name + QStringLiteral(".ext"), ext);
        const ProcessResult req = openssl({"req", "-new", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                                           "-keyout", name + ".key", "-out", name + ".csr", "-subj", subject},
                                          dir);
        // -CAcreateserial lets openssl make the authority's serial file if there is none yet, so
        // the first leaf needs no preparation.
        const ProcessResult sign = openssl({"x509", "-req", "-in", name + ".csr", "-CA", "ca.pem", "-CAkey", "ca.key",
                                            "-CAcreateserial", "-out", name + ".pem", "-days", "30", "-extfile",
                                            name + ".ext"},
                                           dir);
        if (req.exitCode != 0 || sign.exitCode != 0)
            qWarning() << req.err << sign.err;
        return TestPki::derOf(dir + QLatin1Char('/') + name + QStringLiteral(".pem"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The program's console lines, captured below as the program prints them.
        ombrel::util::installConsoleMessageHandler();
        QVERIFY(work.isValid());
        QString error;
        QVERIFY2(pki.create(work.path() + QStringLiteral("/pki"), &error), qPrintable(error));
        // Installed once for the whole run; the program and the tests share this object, so init
        // can clear its notes without installing it again.
        interaction = std::make_shared<ScriptedInteraction>(ScriptedInteraction::Mode::Recording);
        ombrel::messagebox::installInteraction(interaction);
    }

    void init()
    {
        // A fresh home without a settings folder for every case.
        home = std::make_unique<ombrel::test::SettingsHome>();
        homePath = home->path();
        // Cases compare the complete list or the number of notes, so none may be left from the
        // case before.
        interaction->clear();
        // The environment belongs to the process: a value that a protocolSetting row puts there
        // would otherwise reach the "default" row or a later connect set-up.
        qunsetenv("sslversion");
    }

    void firstStartCreatesBothStores()
    {
        // Shows that the folder checked below is made by createDefaultKeyStore and was not there
        // from the start.
        QVERIFY(!QFile::exists(settings()));
        CertManager::createDefaultKeyStore();
        QVERIFY(QFileInfo(settings()).isDir());
        QCOMPARE(StaticVersion::servercacert(), settings() + QStringLiteral("/jcacert"));
        QCOMPARE(StaticVersion::clientcacert(), settings() + QStringLiteral("/jclientcacert"));

        QByteArray certificates[2];
        int i = 0;
        for (const auto &[path, password] : {std::pair{StaticVersion::servercacert(), trustedPassword},
                                             std::pair{StaticVersion::clientcacert(), clientPassword}}) {
            const KeyStore store = loaded(path, password);
            QCOMPARE(store.aliases(), QStringList{QStringLiteral("Test Certificate")});
            QVERIFY(store.isCertificateEntry(QStringLiteral("Test Certificate")));
            const CertificateSummary summary(store.getCertificate(QStringLiteral("Test Certificate")));
            QCOMPARE(summary.subjectDN(), QStringLiteral("CN=Test Certificate"));
            // Issuer and subject are the same, and the next check makes sure the certificate is no
            // authority: it sits in the trusted store and must not vouch for others.
            QCOMPARE(summary.issuerDN(), summary.subjectDN());
            QVERIFY(!summary.isCertificateAuthority());
            certificates[i++] = summary.der();

            // An independent reader: the entry's name, and no private key anywhere.
            const ProcessResult info = openssl({"pkcs12", "-in", path, "-passin", "pass:" + password, "-nodes", "-info"});
            QVERIFY2(info.exitCode == 0, info.err.constData());
            QVERIFY2(info.out.contains("friendlyName: Test Certificate"), info.out.constData());
            QVERIFY(!info.out.contains("PRIVATE KEY"));
            // The right password opened the file a moment ago, so this failure shows that the
            // password is really checked.
            QVERIFY(openssl({"pkcs12", "-in", path, "-passin", "pass:wrong", "-nokeys"}).exitCode != 0);
        }
        // Each store got a certificate of its own; nothing is shipped.
        QVERIFY(certificates[0] != certificates[1]);
        // Making the stores writes no list file. The locations then come from the defaults, as
        // listFile checks at its start.
        QVERIFY(!QFile::exists(StaticVersion::propFileName()));
    }

    // A deleted client store stays deleted while the trusted store is there; a missing
    // trusted store is made again without touching the client store that exists.
    void clientStoreIsMadeOnlyWithTheTrustedStore()
    {
        CertManager::createDefaultKeyStore();
        const QByteArray trusted = readAll(StaticVersion::servercacert());
        QVERIFY(QFile::remove(StaticVersion::clientcacert()));
        CertManager::createDefaultKeyStore();
        QVERIFY(!QFile::exists(StaticVersion::clientcacert()));
        // Comparing bytes is enough to notice a rewrite, since a store made again gets a new
        // certificate.
        QCOMPARE(readAll(StaticVersion::servercacert()), trusted);

        // Now both files are missing, and one call makes both. The client store comes back only
        // because the trusted store had to be made as well.
        QVERIFY(QFile::remove(StaticVersion::servercacert()));
        CertManager::createDefaultKeyStore();
        QVERIFY(QFile::exists(StaticVersion::servercacert()));
        QVERIFY(QFile::exists(StaticVersion::clientcacert()));
        const QByteArray client = readAll(StaticVersion::clientcacert());

        QVERIFY(QFile::remove(StaticVersion::servercacert()));
        CertManager::createDefaultKeyStore();
        QVERIFY(QFile::exists(StaticVersion::servercacert()));
        QCOMPARE(readAll(StaticVersion::clientcacert()), client);
        QVERIFY(readAll(StaticVersion::servercacert()) != trusted);
    }

    void storeFailures_data()
    {
        QTest::addColumn<QString>("what");
        // Tells trouble with the content of the file (true) from trouble with the type or the
        // state of the object (false). The expected value follows isInputOutput.
        QTest::addColumn<bool>("inputOutput");
        QTest::addColumn<QString>("message");
        QTest::newRow("wrong password") << "wrong password" << true << "keystore password was incorrect";
        QTest::newRow("damaged file") << "damaged" << true << "the key store is damaged or not a PKCS #12 file";
        // A changed byte fails the integrity check as a wrong password does; the right
        // password still opens the store's encrypted key, so the file is the fault.
        const QString changed = QStringLiteral("the key store is damaged: its content does not match its integrity check");
        QTest::newRow("changed content, right password") << "changed" << true << changed;
        QTest::newRow("changed content, wrong password") << "changed, wrong password" << true
                                                         << "keystore password was incorrect";
        QTest::newRow("unknown type") << "type" << false << "JKS not found";
        QTest::newRow("not loaded") << "unloaded" << false << "Uninitialized keystore";
    }
    void storeFailures()
    {
        QFETCH(QString, what);
        QFETCH(bool, inputOutput);
        QFETCH(QString, message);
        CertManager::createDefaultKeyStore();
        const QString path = StaticVersion::servercacert();
        if (what == QLatin1String("damaged")) {
            QByteArray bytes = readAll(path);
            // Half of the file is no longer a complete PKCS #12 structure, so the failure must be
            // reported as damage even though the password given is right.
            bytes.truncate(bytes.size() / 2);
            writeFile(path, bytes);
        }
        if (what.startsWith(QLatin1String("changed"))) {
            // A store with a key entry; one letter of its certificate's subject is changed.
            loaded(pki.clientPkcs12(), TestPki::pkcs12Password()).store(path, trustedPassword);
            QByteArray bytes = readAll(path);
            // The subject must be readable in the raw file for this to work, and the check below
            // keeps a result of -1 from being used as an index.
            const qsizetype at = bytes.indexOf("Test Client");
            QVERIFY(at > 0);
            // Overwriting one letter, "Test Client" to "Xest Client", keeps all lengths, so the
            // file still parses and only the integrity check can notice.
            bytes[at] = 'X';
            writeFile(path, bytes);
        }
        try {
            // The first two kinds never touch the file. The others load it, and a kind that ends
            // in "wrong password" uses "nope", so the two "changed" rows differ in the password
            // alone.
            if (what == QLatin1String("type"))
                KeyStore::getInstance(QStringLiteral("JKS"));
            else if (what == QLatin1String("unloaded"))
                KeyStore::getInstance(KeyStore::PKCS12).aliases();
            else
                loaded(path, what.endsWith(QLatin1String("wrong password")) ? QStringLiteral("nope") : trustedPassword);
            QFAIL("no failure");
        } catch (const KeyStoreException &e) {
            QCOMPARE(e.getMessage(), message);
            QCOMPARE(e.isInputOutput(), inputOutput);
        }
    }

    // More certificates than one GnuTLS bag can hold: each travels in a bag of its own, and
    // an independent reader finds them all.
    void storeOfManyCertificates()
    {
        KeyStore store = KeyStore::getInstance(KeyStore::PKCS12);
        store.loadEmpty();
        QList<QByteArray> certificates;
        for (int i = 0; i < 100; ++i) {
            certificates << CertManager::makeTestCertificate();
            // The number is padded to three digits, 7 becoming "certificate 007", so the order by
            // name and the order of adding are the same and the list comparison at the end holds
            // either way.
            store.setCertificateEntry(QStringLiteral("certificate %1").arg(i, 3, 10, QLatin1Char('0')), certificates.last());
        }
        const QString path = work.path() + QStringLiteral("/many.p12");
        store.store(path, trustedPassword);
        const ProcessResult info = openssl({"pkcs12", "-in", path, "-passin", "pass:" + trustedPassword, "-nokeys"});
        QVERIFY2(info.exitCode == 0, info.err.constData());
        QCOMPARE(info.out.count("-----BEGIN CERTIFICATE-----"), 100);
        QVERIFY(info.out.contains("friendlyName: certificate 000"));
        QVERIFY(info.out.contains("friendlyName: certificate 099"));
        const KeyStore back = loaded(path, trustedPassword);
        QCOMPARE(back.size(), 100);
        QCOMPARE(back.trustedCertificates(), certificates);
    }

    void readsAndWritesKeysWithTheirChains()
    {
        // A client store made by openssl: one key, its certificate and the intermediate.
        KeyStore store = loaded(pki.clientPkcs12(), TestPki::pkcs12Password());
        QCOMPARE(store.aliases(), QStringList{QStringLiteral("client")});
        QVERIFY(store.isKeyEntry(QStringLiteral("CLIENT")));
        // The order counts: the key's own certificate first, then the one that issued it.
        QCOMPARE(store.getCertificateChain(QStringLiteral("client")),
                 (QList<QByteArray>{TestPki::derOf(pki.clientCert()), TestPki::derOf(pki.intermediateCert())}));
        // openssl turns the key into unencrypted PKCS #8 in DER form, the form getKey hands out,
        // so the two can be compared byte by byte.
        const ProcessResult pkcs8 = openssl({"pkcs8", "-topk8", "-nocrypt", "-in", pki.clientKey(), "-outform", "DER"});
        QCOMPARE(store.getKey(QStringLiteral("client")), pkcs8.out);

        // Add a trusted certificate, replace one by a name in other letter case, write under
        // another password and read back, with our reader and with openssl.
        store.setCertificateEntry(QStringLiteral("Root"), TestPki::derOf(pki.otherCaCert()));
        // Names compare without letter case, so this replaces the entry "Root" and adds none. The
        // later checks find a single trusted entry, named "root", with the second certificate.
        store.setCertificateEntry(QStringLiteral("root"), TestPki::derOf(pki.rootCaCert()));
        const QString path = work.path() + QStringLiteral("/round-trip.p12");
        // The password has a letter outside ASCII on purpose: our writer and openssl must encode
        // it alike, which a plain password would not show.
        store.store(path, QStringLiteral("n3w pässword"));
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        // The mask drops the file type bits. The store holds a private key, so only the owner may
        // read or write it.
        QCOMPARE(st.st_mode & 0777, 0600u);
        const KeyStore back = loaded(path, QStringLiteral("n3w pässword"));
        QCOMPARE(back.aliases(), (QStringList{QStringLiteral("client"), QStringLiteral("root")}));
        QCOMPARE(back.getCertificateChain(QStringLiteral("client")), store.getCertificateChain(QStringLiteral("client")));
        QCOMPARE(back.getKey(QStringLiteral("client")), pkcs8.out);
        QCOMPARE(back.trustedCertificates(), QList<QByteArray>{TestPki::derOf(pki.rootCaCert())});

        const ProcessResult info = openssl({"pkcs12", "-in", path, "-passin", "pass:n3w pässword", "-nodes"});
        QVERIFY2(info.exitCode == 0, info.err.constData());
        // Three certificates are the client's, the intermediate of its chain and the trusted root;
        // the one key belongs to the client.
        QCOMPARE(info.out.count("BEGIN CERTIFICATE"), 3);
        QCOMPARE(info.out.count("BEGIN PRIVATE KEY"), 1);
        QVERIFY(info.out.contains("friendlyName: root"));

        // The type name is accepted in small letters as well. The empty store is written over the
        // round-trip file and must replace all of it.
        KeyStore empty = KeyStore::getInstance(QStringLiteral("pkcs12"));
        empty.loadEmpty();
        empty.store(path, QStringLiteral("x"));
        QCOMPARE(loaded(path, QStringLiteral("x")).size(), 0);
        QVERIFY(openssl({"pkcs12", "-in", path, "-passin", "pass:x", "-nodes"}).exitCode == 0);
        // Even a store without entries refuses a wrong password, so the check does not depend on
        // there being something to decrypt.
        QVERIFY_THROWS_EXCEPTION(KeyStoreException, loaded(path, QStringLiteral("y")));
    }

    void listFile()
    {
        // No list file exists in the new home, so all four values take their defaults. They are
        // static and outlive a case, which is why each read has to set every one of them.
        CertManager::getCacertTypeAndLocation();
        QCOMPARE(CertManager::serverCacertLocationStatic.value_or(QString()), StaticVersion::servercacert());
        QCOMPARE(CertManager::clientCacertLocationStatic.value_or(QString()), StaticVersion::clientcacert());
        QCOMPARE(CertManager::serverCacertTypeStatic.value_or(QString()), CertManager::OMBREL_CERTIFICATE_TYPE);
        QCOMPARE(CertManager::clientCacertTypeStatic.value_or(QString()), CertManager::OMBREL_CERTIFICATE_TYPE);

        QDir().mkpath(settings());
        CertManager().writeCacertLocation(QStringLiteral("/t/store one"), QStringLiteral("/c/two"),
                                          QStringLiteral("JKS"), QStringLiteral("JKS"));
        QCOMPARE(StaticVersion::propFileName(), settings() + QStringLiteral("/.ombrelAdminRepj.txt"));
        // The order of the lines is the format: trusted path, client path, trusted type, client
        // type, with no line end after the last. A path with a space goes in without quotes.
        QCOMPARE(readAll(StaticVersion::propFileName()), QByteArray("/t/store one\n/c/two\nJKS\nJKS"));
        CertManager::getCacertTypeAndLocation();
        QCOMPARE(CertManager::serverCacertLocationStatic.value_or(QString()), QStringLiteral("/t/store one"));
        QCOMPARE(CertManager::clientCacertLocationStatic.value_or(QString()), QStringLiteral("/c/two"));
        QCOMPARE(CertManager::serverCacertTypeStatic.value_or(QString()), QStringLiteral("JKS"));
        QCOMPARE(CertManager::clientCacertTypeStatic.value_or(QString()), QStringLiteral("JKS"));

        // Windows line ends read the same; a line the file lacks takes its default.
        writeFile(StaticVersion::propFileName(), "/t/a\r\n/c/b\r\nPKCS12\r\n");
        // The file has three lines now, so the client type must come from the default and not stay
        // at the "JKS" of the read before. The carriage return must not become part of a path or
        // type.
        CertManager::getCacertTypeAndLocation();
        QCOMPARE(CertManager::serverCacertLocationStatic.value_or(QString()), QStringLiteral("/t/a"));
        QCOMPARE(CertManager::serverCacertTypeStatic.value_or(QString()), QStringLiteral("PKCS12"));
        QCOMPARE(CertManager::clientCacertTypeStatic.value_or(QString()), CertManager::OMBREL_CERTIFICATE_TYPE);
    }

    void storeTypes()
    {
        QCOMPARE(CertManager::getDefaultKey(), QStringLiteral("PKCS12"));
        QCOMPARE(CertManager::setupKeyList({}), QStringList{QStringLiteral("PKCS12")});
        QCOMPARE(CertManager::setupKeyList({QStringLiteral("PKCS12")}), QStringList{QStringLiteral("PKCS12")});
        // The default type is added unless the list has it in exactly this spelling: "PKCS12" is
        // not doubled, while "pkcs12" stays and gets "PKCS12" behind it.
        QCOMPARE(CertManager::setupKeyList({QStringLiteral("pkcs12")}),
                 (QStringList{QStringLiteral("pkcs12"), QStringLiteral("PKCS12")}));
    }

    void storeOperationsOfTheManagementWindow()
    {
        CertManager::createDefaultKeyStore();
        CertManager manager;
        const QString path = StaticVersion::servercacert();

        QVERIFY(!manager.loadStore(path + QStringLiteral(".missing"), KeyStore::PKCS12, trustedPassword));
        // Without a password the load gives nothing and says nothing; the expected notes below
        // have no entry for this call, while the other refused calls leave one each.
        QVERIFY(!manager.loadStore(path, KeyStore::PKCS12, std::nullopt));
        QVERIFY(!manager.loadStore(path, KeyStore::PKCS12, QStringLiteral("wrong")));
        QVERIFY(!manager.loadStore(path, QStringLiteral("JKS"), trustedPassword));
        QVERIFY(!manager.readKeyStore(path, KeyStore::PKCS12, QStringLiteral("wrong")));
        auto store = manager.loadStore(path, KeyStore::PKCS12, trustedPassword);
        QVERIFY(store);

        // Giving the store file a new password must not touch the password in the preferences, so
        // the value from before is kept to compare with.
        const QString saved = ombrel::singletons::ReadWriteFileSingleton::preferences().serverKeyStorePassword;
        manager.saveStoreWithNewPassword(path, *store, QStringLiteral("changed"));
        QVERIFY(loaded(path, QStringLiteral("changed")).containsAlias(QStringLiteral("Test Certificate")));
        // The old password no longer opens the file, which shows that it was written under the new
        // one and not merely copied.
        QVERIFY(!manager.readKeyStore(path, KeyStore::PKCS12, trustedPassword));
        QCOMPARE(ombrel::singletons::ReadWriteFileSingleton::preferences().serverKeyStorePassword, saved);

        const auto notes = interaction->notes();
        QStringList seen;
        // Title and text go in through one arg call, so a percent sign in either is not taken for
        // a place to fill.
        for (const auto &n : notes)
            seen << QStringLiteral("%1|%2|%3").arg(int(n.severity)).arg(n.title, n.text);
        const QString error = QString::number(int(ScriptedInteraction::Severity::Error));
        const QString info = QString::number(int(ScriptedInteraction::Severity::Information));
        const QString probably = QStringLiteral("Error opening certificate keystore\n%1\nProbably an incorrect password").arg(path);
        // Six notes in the order of the calls. loadStore passes on the store's own message, while
        // readKeyStore names the file and suggests a wrong password.
        QCOMPARE(seen, (QStringList{
                           error + QStringLiteral("|Invalid Keystore|Keystore does not exist"),
                           error + QStringLiteral("|Error loading the Store|keystore password was incorrect"),
                           error + QStringLiteral("|Error loading the Store|JKS not found"),
                           error + QStringLiteral("|Error opening certificate keystore|") + probably,
                           info + QStringLiteral("||Keystore password is changed"),
                           error + QStringLiteral("|Error opening certificate keystore|") + probably,
                       }));
    }

    void fileSanity_data()
    {
        QTest::addColumn<QString>("trusted");  // "-": absent; "missing": a path with no file
        QTest::addColumn<QString>("client");
        QTest::addColumn<bool>("checkClient");
        QTest::addColumn<QString>("message");  // empty: passes
        QTest::newRow("nothing given") << "-" << "-" << true << "SSL Initialisation error: No valid keystore files available.";
        // The trusted store is looked for even when the client store is not to be checked.
        QTest::newRow("trusted missing") << "missing" << "-" << false << "SSL Initialisation error: file '%1' does not exist.";
        QTest::newRow("client missing, a password") << "-" << "missing" << true << "SSL Initialisation error: file '%1' does not exist.";
        // A missing client store is let pass here because checkClient is false and the trusted
        // store is there.
        QTest::newRow("client missing, no password") << "store" << "missing" << false << "";
        QTest::newRow("empty path is a path") << "" << "-" << false << "SSL Initialisation error: file '' does not exist.";
    }
    void fileSanity()
    {
        QFETCH(QString, trusted);
        QFETCH(QString, client);
        QFETCH(bool, checkClient);
        QFETCH(QString, message);
        CertManager::createDefaultKeyStore();
        const QString missing = homePath + QStringLiteral("/no-such-store");
        // Keeps two cases apart that a plain string would mix up: no path given, which is nullopt,
        // and a path that is given but leads to no file.
        const auto path = [&](const QString &given) -> std::optional<QString> {
            if (given == QLatin1String("-"))
                return std::nullopt;
            if (given == QLatin1String("missing"))
                return missing;
            if (given == QLatin1String("store"))
                return StaticVersion::servercacert();
            return given;
        };
        try {
            VelmironSSLSocketFactory::checkFileSanity(path(trusted), path(client), checkClient);
            // Reached only if nothing was thrown, so a row that expects a message fails here.
            QVERIFY2(message.isEmpty(), "passed");
        } catch (const SSLException &e) {
            // Only texts with a "%1" take the path, since arg on a text without a place marker
            // prints a warning. If a row should pass but throws, its empty message differs from
            // the exception's.
            QCOMPARE(e.getMessage(), message.contains(QLatin1String("%1")) ? message.arg(missing) : message);
        }
    }

    void protocolSetting_data()
    {
        QTest::addColumn<QString>("value");  // null: not set
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QByteArray>("output");
        QTest::newRow("default") << QString() << 0 << QString() << QByteArray();
        QTest::newRow("TLS") << "TLS" << 0 << QString() << QByteArray();
        // The minimum is TLS 1.2 in every row that succeeds, so "TLSv1.2" allows just that
        // version, while "TLSv1.3" sets the upper end and still allows 1.2.
        QTest::newRow("TLSv1.2") << "TLSv1.2" << LDAP_OPT_X_TLS_PROTOCOL_TLS1_2 << QString()
                                 << QByteArray("SECURITY WARNING: Using non-standard ssl version: 'TLSv1.2'\n");
        QTest::newRow("TLSv1.3") << "TLSv1.3" << LDAP_OPT_X_TLS_PROTOCOL_TLS1_3 << QString()
                                 << QByteArray("SECURITY WARNING: Using non-standard ssl version: 'TLSv1.3'\n");
        // Protocols known to be too old are refused before the warning is printed, so no output is
        // expected. The "unknown" row below differs: its warning comes out first and the refusal
        // follows.
        QTest::newRow("TLSv1") << "TLSv1" << 0
                               << "SSL Initialisation error: protocol 'TLSv1' is older than TLS 1.2 and is not allowed."
                               << QByteArray();
        QTest::newRow("TLSv1.1") << "TLSv1.1" << 0
                                 << "SSL Initialisation error: protocol 'TLSv1.1' is older than TLS 1.2 and is not allowed."
                                 << QByteArray();
        QTest::newRow("SSLv3") << "SSLv3" << 0
                               << "SSL Initialisation error: protocol 'SSLv3' is older than TLS 1.2 and is not allowed."
                               << QByteArray();
        QTest::newRow("unknown") << "DTLS" << 0 << "SSL Initialisation error: unknown protocol 'DTLS'."
                                 << QByteArray("SECURITY WARNING: Using non-standard ssl version: 'DTLS'\n");
    }
    void protocolSetting()
    {
        QFETCH(QString, value);
        QFETCH(int, maximum);
        QFETCH(QString, failure);
        QFETCH(QByteArray, output);
        // A null value leaves the variable unset, which is not the same as setting it to an empty
        // text.
        if (!value.isNull())
            qputenv("sslversion", value.toUtf8());
        VelmironSSLSocketFactory::Protocol protocol;
        QString failed;
        // The exception is caught inside the captured function, so the printed text is still
        // returned and both can be compared.
        const QByteArray printed = standardOutputOf([&] {
            try {
                protocol = VelmironSSLSocketFactory::setSSLContextProtocol();
            } catch (const SSLException &e) {
                failed = e.getMessage();
            }
        });
        QCOMPARE(failed, failure);
        QCOMPARE(printed, output);
        // After a failure protocol was never assigned, so its numbers say nothing; the maximum in
        // those rows is only a filler.
        if (failure.isEmpty()) {
            QCOMPARE(protocol.minimum, LDAP_OPT_X_TLS_PROTOCOL_TLS1_2);
            QCOMPARE(protocol.maximum, maximum);
        }
    }

    void setUpOfAConnect()
    {
        // The client store serves as the trusted store when no trusted store is named: it is
        // then read with the trusted store's password.
        const QString both = work.path() + QStringLiteral("/both.p12");
        KeyStore store = loaded(pki.clientPkcs12(), TestPki::pkcs12Password());
        store.setCertificateEntry(QStringLiteral("root"), TestPki::derOf(pki.rootCaCert()));
        store.store(both, QStringLiteral("same"));
        auto factory = VelmironSSLSocketFactory::init(std::nullopt, both, QStringLiteral("same"), QStringLiteral("same"),
                                                      std::nullopt, std::nullopt, false, false, nullptr, false);
        // Only the entry stored as trusted counts as an accepted issuer. The intermediate that
        // came with the client's key is in the same file but does not become an authority.
        QCOMPARE(factory->trustManager().getAcceptedIssuers(), QList<QByteArray>{TestPki::derOf(pki.rootCaCert())});
        QVERIFY(factory->getClientKeyStore());
        // The same file supplies the client's certificate and key, since its path was given as the
        // client store with a password that opens it.
        QCOMPARE(factory->tlsSettings().clientCertificate, TestPki::derOf(pki.clientCert()));
        QVERIFY(!factory->tlsSettings().clientPrivateKey.isEmpty());
        QCOMPARE(factory->tlsSettings().protocolMin, LDAP_OPT_X_TLS_PROTOCOL_TLS1_2);

        // A client store with an empty password must exist but offers no key.
        CertManager::createDefaultKeyStore();
        factory = VelmironSSLSocketFactory::init(StaticVersion::servercacert(), both, trustedPassword, QString(),
                                                 KeyStore::PKCS12, KeyStore::PKCS12, false, false, nullptr, false);
        // Same client store as before, so its missing key is due to the password alone.
        QVERIFY(!factory->getClientKeyStore());
        QVERIFY(factory->tlsSettings().clientCertificate.isEmpty());

        // A client store deleted since: no client key, the connect goes on.
        factory = VelmironSSLSocketFactory::init(StaticVersion::servercacert(), work.path() + QStringLiteral("/gone.p12"),
                                                 trustedPassword, QStringLiteral("any"), KeyStore::PKCS12,
                                                 KeyStore::PKCS12, false, false, nullptr, false);
        QVERIFY(!factory->getClientKeyStore());
        QVERIFY(factory->tlsSettings().clientCertificate.isEmpty());

        // The trusted store's password is checked; an unknown type is named.
        try {
            VelmironSSLSocketFactory::init(StaticVersion::servercacert(), std::nullopt, QStringLiteral("wrong"),
                                           std::nullopt, QString(), std::nullopt, false, false, nullptr, false);
            QFAIL("opened with a wrong password");
        } catch (const KeyStoreException &e) {
            // toString puts "IOException" before failures that isInputOutput marks as true and
            // "KeyStoreException" before the others, as with the unknown type below.
            QCOMPARE(e.toString(), QStringLiteral("IOException: keystore password was incorrect"));
        }
        try {
            VelmironSSLSocketFactory::init(StaticVersion::servercacert(), std::nullopt, trustedPassword, std::nullopt,
                                           QStringLiteral("GKR"), std::nullopt, false, false, nullptr, false);
            QFAIL("opened a store of an unknown type");
        } catch (const KeyStoreException &e) {
            QCOMPARE(e.toString(), QStringLiteral("KeyStoreException: GKR not found"));
        }
    }

    void chainCheck_data()
    {
        QTest::addColumn<QString>("leaf");     // subject
        QTest::addColumn<QString>("san");      // subjectAltName, empty: none
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("trusted");  // "ca", "leaf" (the leaf itself stored), "none"
        QTest::addColumn<QString>("reason");   // empty: trusted
        const QString unknown = QStringLiteral("it was not issued by a trusted certificate authority");
        const QString wrongHost = QStringLiteral("it is not issued for the host name \"server.test\"");
        QTest::newRow("common name, no alternative names") << "/CN=server.test" << "" << "server.test" << "ca" << "";
        QTest::newRow("alternative name matches") << "/CN=x" << "DNS:server.test" << "server.test" << "ca" << "";
        // Once a certificate has alternative names, they alone decide: the common name fits the
        // host, yet the check has to fail.
        QTest::newRow("common name ignored beside alternative names")
            << "/CN=server.test" << "DNS:other.test" << "server.test" << "ca" << wrongHost;
        QTest::newRow("other common name") << "/CN=other.test" << "" << "server.test" << "ca" << wrongHost;
        QTest::newRow("unknown authority") << "/CN=server.test" << "" << "server.test" << "none" << unknown;
        // Both faults are reported, the authority first, joined by "; ". Stopping at the first
        // would hide the second from the user.
        QTest::newRow("both reasons") << "/CN=other.test" << "" << "server.test" << "none"
                                      << unknown + QStringLiteral("; ") + wrongHost;
        // A pinned server certificate holds for the host and port it was pinned for, and for
        // nothing else: it vouches for no chain.
        QTest::newRow("pinned server certificate, its host") << "/CN=other.test" << "" << "server.test" << "pin" << "";
        // Pinned for other.test on port 636 and met at server.test on the same port, the
        // certificate counts as unknown, so both reasons come back.
        QTest::newRow("pinned server certificate, other host")
            << "/CN=other.test" << "" << "server.test" << "pin elsewhere"
            << unknown + QStringLiteral("; ") + QStringLiteral("it is not issued for the host name \"server.test\"");
    }
    void chainCheck()
    {
        QFETCH(QString, leaf);
        QFETCH(QString, san);
        QFETCH(QString, host);
        QFETCH(QString, trusted);
        QFETCH(QString, reason);
        // The row's name becomes the file name, with hyphens for spaces: "other common name" gives
        // "other-common-name.pem". Rows thus don't overwrite each other's files.
        const QByteArray der = issueLeaf(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')),
                                         leaf, san);
        QVERIFY(!der.isEmpty());
        KeyStore store = KeyStore::getInstance(KeyStore::PKCS12);
        store.loadEmpty();
        if (trusted == QLatin1String("ca"))
            store.setCertificateEntry(QStringLiteral("ca"), TestPki::derOf(work.path() + QStringLiteral("/names/ca.pem")));
        // The pin is an ordinary certificate entry whose alias is made from certificate, host and
        // port. The port must be the one handed to verify below.
        if (trusted == QLatin1String("pin"))
            store.setCertificateEntry(ombrel::cert::CertificatePin::alias(der, host, 636), der);
        if (trusted == QLatin1String("pin elsewhere"))
            store.setCertificateEntry(ombrel::cert::CertificatePin::alias(der, QStringLiteral("other.test"), 636), der);
        VelmironTrustManager manager(store, QString(), QString(), KeyStore::PKCS12, false, false, nullptr, false);
        // The chain holds the leaf alone, so its issuer can only be found in the store. A row with
        // "none" leaves the store empty.
        const auto verdict = manager.verify({der}, host, 636);
        QCOMPARE(verdict.reason, reason);
        // The verdict and its reason must agree: trusted exactly when there is no reason against
        // it.
        QCOMPARE(verdict.trusted, reason.isEmpty());
    }

    void intermediateAuthorityVouchesForItsServers()
    {
        KeyStore store = KeyStore::getInstance(KeyStore::PKCS12);
        store.loadEmpty();
        // Only the intermediate is stored, without the root above it. Trust has to end at a stored
        // authority even if that one is not self-signed.
        store.setCertificateEntry(QStringLiteral("intermediate"), TestPki::derOf(pki.intermediateCert()));
        VelmironTrustManager manager(store, QString(), QString(), KeyStore::PKCS12, false, false, nullptr, false);
        const QList<QByteArray> chain{TestPki::derOf(pki.serverCert()), TestPki::derOf(pki.intermediateCert())};
        QVERIFY(manager.verify(chain, QStringLiteral("127.0.0.1"), 636).trusted);
        // Here the server sends its own certificate only, so the intermediate must be taken from
        // the store to complete the chain.
        QVERIFY(manager.verify(chain.mid(0, 1), QStringLiteral("localhost"), 636).trusted);
        // Without a refusal like this one, the two checks above would also pass for a manager that
        // accepts everything.
        QVERIFY(!manager.verify({TestPki::derOf(pki.otherServerChain())}, QStringLiteral("127.0.0.1"), 636).trusted);
    }

    void storingIntoAVanishedStore()
    {
        // The trusted store file went away after the connect read it: the user is told, and
        // the store read for the connect is written back with the new certificate.
        CertManager::createDefaultKeyStore();
        // The store is read while the file is still there; from here on its entries exist in
        // memory, whatever happens to the file.
        KeyStore store = loaded(StaticVersion::servercacert(), trustedPassword);
        const QString moved = homePath + QStringLiteral("/moved-jcacert");
        QVERIFY(QFile::rename(StaticVersion::servercacert(), moved));
        VelmironTrustManager manager(store, StaticVersion::servercacert(), trustedPassword, KeyStore::PKCS12, false,
                                     false, nullptr, false);
        const QByteArray root = TestPki::derOf(pki.rootCaCert());
        manager.saveStore(root);
        QCOMPARE(manager.alias(), CertificateSummary(root).alias());
        const KeyStore back = loaded(StaticVersion::servercacert(), trustedPassword);
        // The old "Test Certificate" is still there beside the new entry, so the store in memory
        // was written out and not replaced by a fresh one.
        QCOMPARE(back.aliases(), (QStringList{QStringLiteral("Test Certificate"), manager.alias()}));
        QCOMPARE(interaction->notes().size(), 1);
        QCOMPARE(interaction->notes()[0].title, QStringLiteral("Invalid Keystore"));
        QCOMPARE(interaction->notes()[0].text, QStringLiteral("Keystore does not exist"));

        // A store that cannot be written at all.
        VelmironTrustManager nowhere(store, homePath + QStringLiteral("/no-folder/jcacert"), trustedPassword,
                                     KeyStore::PKCS12, false, false, nullptr, false);
        // The folder is missing as well, so nothing can be written; saveStore must report that
        // with an exception and not act as if the certificate had been kept.
        try {
            nowhere.saveStore(root);
            QFAIL("saved into a folder that does not exist");
        } catch (const KeyStoreException &e) {
            QCOMPARE(e.toString(), QStringLiteral("KeyStoreException: unable to access keystore file"));
        }
    }

    void certificateNames_data()
    {
        QTest::addColumn<QByteArray>("serial");
        QTest::addColumn<QString>("decimal");
        // An empty serial counts as zero, and leading zero bytes add nothing.
        QTest::newRow("none") << QByteArray() << "0";
        QTest::newRow("leading zero") << QByteArray::fromHex("0001") << "1";
        // Two bytes with the high one first: 1 times 256 plus 0.
        QTest::newRow("256") << QByteArray::fromHex("0100") << "256";
        // Twenty bytes of ff are 2 to the power of 160, less 1. The value is far beyond 64 bits
        // and must not be read as negative although its top bit is set.
        QTest::newRow("20 bytes") << QByteArray(20, '\xff') << "1461501637330902918203684832716283019655932542975";
    }
    void certificateNames()
    {
        QFETCH(QByteArray, serial);
        QFETCH(QString, decimal);
        QCOMPARE(CertificateSummary::decimal(serial), decimal);
        // The stored name of a certificate: subject, then the serial in decimal.
        const CertificateSummary server(TestPki::derOf(pki.serverCert()));
        const ProcessResult hex = openssl({"x509", "-in", pki.serverCert(), "-noout", "-serial"});
        // openssl prints "serial=" and then hexadecimal digits; the seven characters of the label
        // are cut off.
        const QByteArray digits = hex.out.trimmed().mid(int(qstrlen("serial=")));
        // Python's integers have no size limit, so this conversion is right for long serials too
        // and does not share code with decimal().
        const ProcessResult asDecimal = runProcess(QStringLiteral("/usr/bin/python3"),
                                                   {QStringLiteral("-c"), QStringLiteral("print(int('%1', 16))").arg(QString::fromLatin1(digits))});
        QCOMPARE(server.alias(), QStringLiteral("CN=localhost,O=Example Test (%1)")
                                     .arg(QString::fromLatin1(asDecimal.out.trimmed())));
    }
};

// Runs with a QCoreApplication, so the test needs no display; messages to the user go to the
// recording interaction instead.
QTEST_GUILESS_MAIN(tst_KeyStoreFiles)
#include "tst_KeyStoreFiles.moc"

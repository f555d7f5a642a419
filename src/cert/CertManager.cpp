/*
 * Creates the default key stores, remembers where the trusted and the client store lie, and opens
 * or rewrites a store under a password. Locations and types travel through a four-line list file:
 * writeCacertLocation writes it and getCacertTypeAndLocation reads it back into static fields, so
 * both must agree on the line order. The lower-level steps throw KeyStoreException; the methods
 * that open or save a store for the user catch it, log it and show a message, so their callers
 * just see an empty optional or no result. Start-up creation logs its failures without a message.
 */
#include "CertManager.h"

#include "cert/KeyStoreException.h"
#include "messagebox/Messages.h"
#include "preferences/Preferences.h"
#include "shell/StaticVersion.h"
#include "util/AtomicFileWriter.h"
#include "util/LogCategories.h"

#include <gnutls/crypto.h>
#include <gnutls/gnutls.h>
#include <gnutls/x509.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ombrel::cert {

using messagebox::Messages;
using shell::StaticVersion;

namespace {

// Lines as a line reader gives them: separated by LF, CR LF or CR; no empty last line for a
// text that ends with a line end.
QStringList splitLines(const QString &text)
{
    QStringList lines;
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            // An empty line in the middle is kept as an empty string, because readers of the list
            // file go by line position: "a\n\nb" gives "a", "", "b".
            lines << current;
            current.clear();
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
        } else {
            current += c;
        }
    }
    // Only text after the last line end is left here, so "a\nb" and "a\nb\n" both give two lines.
    if (!current.isEmpty())
        lines << current;
    return lines;
}

} // namespace

QString CertManager::getDefaultKey()
{
    // The key-store library of this build offers one type, and that is the default.
    return KeyStore::types().value(0, OMBREL_CERTIFICATE_TYPE);
}

// Works on its own copy of the list: the caller's entries keep their order, and types not yet in
// it are appended, so none is added twice.
QStringList CertManager::setupKeyList(QStringList list)
{
    for (const QString &type : KeyStore::types()) {
        if (!list.contains(type))
            list << type;
    }
    return list;
}

void CertManager::createDefaultKeyStore()
{
    try {
        const QString folder = StaticVersion::settingsFolder();
        if (!QFileInfo::exists(folder)) {
            // mkdir makes one level only, so the parent folder must exist. The exception is thrown
            // just to reach the catch below, which logs it and gives up before any store is
            // attempted.
            if (!QDir().mkdir(folder))
                throw KeyStoreException(QStringLiteral("cannot create the folder %1").arg(folder),
                                        KeyStoreException::Kind::InputOutput);
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                              | QFileDevice::ExeOwner);
        }
    } catch (const KeyStoreException &e) {
        qCWarning(util::lcCert).noquote().nospace() << e.toString();
        return;
    }
    // A missing trusted store means a first start (or a settings folder made anew): both
    // default stores are made. A client store missing beside a trusted store was deleted (or
    // moved) by the user: it is not made again behind the user's back, and the commands that
    // open it say that it does not exist.
    if (QFileInfo::exists(StaticVersion::servercacert()))
        return;
    for (const bool trusted : {true, false}) {
        const QString file = trusted ? StaticVersion::servercacert() : StaticVersion::clientcacert();
        if (QFileInfo::exists(file))
            continue;
        // Caught per store, so a failure with one does not keep the other from being made. If the
        // trusted store failed, the next call gets past the check above and tries again, leaving
        // an existing client store alone.
        try {
            createDefaultKeyStore(file, trusted);
        } catch (const KeyStoreException &e) {
            qCWarning(util::lcCert).noquote().nospace() << e.toString();
        }
    }
}

// Builds the store in memory and writes it in one go; any KeyStoreException passes to the caller.
// Each call makes a fresh certificate, so the two default stores do not share one.
void CertManager::createDefaultKeyStore(const QString &file, bool trusted)
{
    const QString password = trusted ? preferences::Preferences::defaultServerKeyStorePassword()
                                     : preferences::Preferences::defaultClientKeyStorePassword();
    KeyStore store = KeyStore::getInstance(getDefaultKey());
    store.loadEmpty();
    store.setCertificateEntry(QStringLiteral("Test Certificate"), makeTestCertificate());
    store.store(file, password);
}

QByteArray CertManager::makeTestCertificate()
{
    gnutls_x509_privkey_t key = nullptr;
    gnutls_x509_crt_t crt = nullptr;
    QByteArray der;
    // Captures by reference, so it sees the handles as they are when it runs; one not yet
    // initialised is still null and is skipped.
    auto cleanUp = [&] {
        if (crt)
            gnutls_x509_crt_deinit(crt);
        if (key)
            gnutls_x509_privkey_deinit(key);  // the key is never kept anywhere
    };
    // GnuTLS reports errors as negative codes. The handles are plain C pointers that no destructor
    // frees, so they must be released before the throw.
    const auto check = [&](int rc, const char *what) {
        if (rc < 0) {
            cleanUp();
            throw KeyStoreException(QStringLiteral("cannot make the test certificate: %1 (%2)")
                                        .arg(QLatin1String(what), QString::fromUtf8(gnutls_strerror(rc))));
        }
    };
    check(gnutls_x509_privkey_init(&key), "key");
    // For an elliptic-curve key the size argument carries the curve itself, wrapped by the macro,
    // instead of a number of bits.
    check(gnutls_x509_privkey_generate(key, GNUTLS_PK_ECDSA,
                                       GNUTLS_CURVE_TO_BITS(GNUTLS_ECC_CURVE_SECP256R1), 0),
          "key");
    check(gnutls_x509_crt_init(&crt), "certificate");
    // Version 3 is needed for the extensions set further down (basic constraints and key usage).
    check(gnutls_x509_crt_set_version(crt, 3), "version");
    unsigned char serial[16];
    check(gnutls_rnd(GNUTLS_RND_NONCE, serial, sizeof serial), "serial number");
    // Clearing the top bit keeps the DER integer from reading as negative, and setting the lowest
    // keeps the byte from being zero: 0x80 becomes 0x01, 0xfe becomes 0x7f.
    serial[0] = (serial[0] & 0x7f) | 0x01;  // positive and not zero
    check(gnutls_x509_crt_set_serial(crt, serial, sizeof serial), "serial number");
    const time_t now = time_t(QDateTime::currentSecsSinceEpoch());
    check(gnutls_x509_crt_set_activation_time(crt, now), "validity");
    // 3650 days of 86400 seconds; leap days are not counted, so it ends a few days short of ten
    // calendar years.
    check(gnutls_x509_crt_set_expiration_time(crt, now + time_t(10) * 365 * 24 * 3600), "validity");
    const char *err = nullptr;
    check(gnutls_x509_crt_set_dn(crt, "CN=Test Certificate", &err), "subject");
    check(gnutls_x509_crt_set_key(crt, key), "public key");
    // 0 marks it as not a CA, and -1 leaves out the path length.
    check(gnutls_x509_crt_set_basic_constraints(crt, 0, -1), "basic constraints");
    check(gnutls_x509_crt_set_key_usage(crt, GNUTLS_KEY_DIGITAL_SIGNATURE), "key usage");
    // Self-signed: the certificate is its own issuer. This must come after all the setters, since
    // the signature covers the fields they fill.
    check(gnutls_x509_crt_sign2(crt, crt, key, GNUTLS_DIG_SHA256, 0), "signature");
    gnutls_datum_t out = {nullptr, 0};
    check(gnutls_x509_crt_export2(crt, GNUTLS_X509_FMT_DER, &out), "export");
    // Copies the bytes, so the buffer GnuTLS allocated can be freed right after.
    der = QByteArray(reinterpret_cast<const char *>(out.data), qsizetype(out.size));
    gnutls_free(out.data);
    cleanUp();
    return der;
}

QStringList CertManager::readListFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw KeyStoreException(path + QStringLiteral(" (") + file.errorString() + QLatin1Char(')'),
                                KeyStoreException::Kind::InputOutput);
    return splitLines(QString::fromLocal8Bit(file.readAll()));
}

void CertManager::getCacertTypeAndLocation()
{
    const QStringList defaults = {StaticVersion::servercacert(), StaticVersion::clientcacert(),
                                  OMBREL_CERTIFICATE_TYPE, OMBREL_CERTIFICATE_TYPE};
    QStringList lines;
    try {
        lines = readListFile(StaticVersion::propFileName());
    } catch (const KeyStoreException &) {
        // a missing or unreadable file: the defaults
    }
    // Each line falls back on its own: a file with two lines supplies both locations, while both
    // types take their defaults.
    serverCacertLocationStatic = lines.size() > 0 ? lines[0] : defaults[0];
    clientCacertLocationStatic = lines.size() > 1 ? lines[1] : defaults[1];
    serverCacertTypeStatic = lines.size() > 2 ? lines[2] : defaults[2];
    clientCacertTypeStatic = lines.size() > 3 ? lines[3] : defaults[3];
}

void CertManager::recordFileLocation(const QString &folder)
{
    if (!fileLocationList.contains(folder))
        fileLocationList << folder;
}

bool CertManager::writeCacertLocation(const QString &trustedPath, const QString &clientPath,
                                      const QString &trustedType, const QString &clientType)
{
    // No line end after the last item. An empty clientType therefore reads back as three lines,
    // and the default type applies. The static fields are not touched here; they change when
    // getCacertTypeAndLocation runs.
    const QByteArray content = (trustedPath + QLatin1Char('\n') + clientPath + QLatin1Char('\n')
                                + trustedType + QLatin1Char('\n') + clientType)
                                   .toLocal8Bit();
    QString error;
    if (util::AtomicFileWriter::write(StaticVersion::propFileName(), content, &error))
        return true;
    const QString message = QStringLiteral("The key store list \"%1\" cannot be written: %2\nThe file on disk was left as it was.")
                                .arg(StaticVersion::propFileName(), error);
    displayError(error, QStringLiteral("Error saving the key store list"), message);
    return false;
}

std::optional<KeyStore> CertManager::loadStore(const QString &location, const QString &type,
                                               const std::optional<QString> &password)
{
    if (!QFileInfo::exists(location)) {
        Messages::current()->notify(Messages::Severity::Error, QStringLiteral("Invalid Keystore"),
                                      QStringLiteral("Keystore does not exist"));
        return std::nullopt;
    }
    try {
        KeyStore store = KeyStore::getInstance(type);
        // No password means there is nothing to open, so this returns empty without a message,
        // unlike the failures around it.
        if (!password)
            return std::nullopt;
        store.load(location, *password);
        return store;
    } catch (const KeyStoreException &e) {
        displayError(e.toString(), QStringLiteral("Error loading the Store"), e.getMessage());
        return std::nullopt;
    }
}

// Writes the entries the given store already holds to the location under the new password; the old
// password plays no part, so the store must have been loaded before.
void CertManager::saveStoreWithNewPassword(const QString &location, const KeyStore &store,
                                           const QString &newPassword)
{
    try {
        store.store(location, newPassword);
        Messages::current()->notify(Messages::Severity::Information, QString(),
                                      QStringLiteral("Keystore password is changed"));
    } catch (const KeyStoreException &e) {
        displayError(e.toString(), QStringLiteral("Error changing the store password"), e.getMessage());
    }
}

std::optional<KeyStore> CertManager::readKeyStore(const QString &location, const QString &type,
                                                  const QString &password)
{
    try {
        KeyStore store = KeyStore::getInstance(type);
        store.load(location, password);
        return store;
    } catch (const KeyStoreException &e) {
        const QString heading = QStringLiteral("Error opening certificate keystore");
        // The exception's own text goes to the log, while the user sees the location and the
        // likeliest cause.
        displayError(e.toString(), heading,
                     heading + QLatin1Char('\n') + location + QStringLiteral("\nProbably an incorrect password"));
        return std::nullopt;
    }
}

// Takes two texts for one failure: the technical one for the log and the readable one for the
// user, both under the same heading.
void CertManager::displayError(const QString &failure, const QString &heading, const QString &message)
{
    qCWarning(util::lcCert).noquote().nospace() << heading << ": " << failure;
    Messages::current()->notify(Messages::Severity::Error, heading, message);
}

} // namespace ombrel::cert

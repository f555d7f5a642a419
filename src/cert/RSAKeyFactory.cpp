/*
 * Turns PKCS #8 bytes into GnuTLS key objects, either to re-encode an RSA key or to compare a key
 * with a certificate. Both methods hand each GnuTLS handle to a smart pointer right after its
 * creation, so a later throw still releases it. Every GnuTLS failure leaves as a KeyStoreException
 * of the default kind, which isInputOutput() reports as false. No state is kept between calls.
 */
#include "RSAKeyFactory.h"

#include "cert/KeyStoreException.h"

#include <gnutls/gnutls.h>
#include <gnutls/x509.h>

#include <algorithm>
#include <memory>

namespace ombrel::cert {

namespace {

struct KeyDeleter
{
    void operator()(gnutls_x509_privkey_t key) const { gnutls_x509_privkey_deinit(key); }
};

struct CertificateDeleter
{
    void operator()(gnutls_x509_crt_t crt) const { gnutls_x509_crt_deinit(crt); }
};

// A view, not a copy: the byte array must outlive the datum and stay unchanged while it is in use.
// The const_cast is there because the datum type has only a non-const pointer; the imports just
// read through it.
gnutls_datum_t datumOf(const QByteArray &bytes)
{
    return {reinterpret_cast<unsigned char *>(const_cast<char *>(bytes.constData())), unsigned(bytes.size())};
}

QString gnutlsText(int rc)
{
    return QString::fromUtf8(gnutls_strerror(rc));
}

} // namespace

QByteArray RSAKeyFactory::generatePrivate(const QByteArray &pkcs8)
{
    gnutls_x509_privkey_t raw = nullptr;
    if (const int rc = gnutls_x509_privkey_init(&raw); rc < 0)
        throw KeyStoreException(QStringLiteral("Cannot read the key: ") + gnutlsText(rc));
    std::unique_ptr<std::remove_pointer_t<gnutls_x509_privkey_t>, KeyDeleter> key(raw);

    const gnutls_datum_t data = {reinterpret_cast<unsigned char *>(const_cast<char *>(pkcs8.constData())),
                                 unsigned(pkcs8.size())};
    // With no password and the plain flag, an encrypted key is an error here instead of being
    // decrypted.
    if (const int rc = gnutls_x509_privkey_import_pkcs8(raw, &data, GNUTLS_X509_FMT_DER, nullptr, GNUTLS_PKCS_PLAIN);
        rc < 0)
        throw KeyStoreException(QStringLiteral("Invalid key: not an unencrypted PKCS #8 private key (")
                                + gnutlsText(rc) + QLatin1Char(')'));
    const int algorithm = gnutls_x509_privkey_get_pk_algorithm(raw);
    // GnuTLS reports a key marked as RSA-PSS as a separate algorithm, so that is refused too.
    if (algorithm != GNUTLS_PK_RSA) {
        const char *name = gnutls_pk_algorithm_get_name(gnutls_pk_algorithm_t(algorithm));
        throw KeyStoreException(QStringLiteral("Invalid key: not an RSA private key but %1")
                                    .arg(name ? QString::fromUtf8(name) : QStringLiteral("an unknown algorithm")));
    }
    // The export allocates this buffer, and it must be given back with gnutls_free.
    gnutls_datum_t out = {nullptr, 0};
    if (const int rc = gnutls_x509_privkey_export2_pkcs8(raw, GNUTLS_X509_FMT_DER, nullptr, GNUTLS_PKCS_PLAIN, &out);
        rc < 0)
        throw KeyStoreException(QStringLiteral("Cannot encode the key: ") + gnutlsText(rc));
    // The constructor makes a deep copy, so this has to come before the wipe. The buffer holds the
    // unencrypted key, which is why it is zeroed before it is freed; the returned copy is the
    // caller's to protect.
    QByteArray result(reinterpret_cast<const char *>(out.data), qsizetype(out.size));
    gnutls_memset(out.data, 0, out.size);
    gnutls_free(out.data);
    return result;
}

// Compares digests of the two public halves, so no trial signature is needed. The algorithm is not
// checked here: a key that is not RSA is compared in the same way. A mismatch returns false, while
// unreadable input throws.
bool RSAKeyFactory::matchesCertificate(const QByteArray &pkcs8, const QByteArray &certificate)
{
    gnutls_x509_privkey_t rawKey = nullptr;
    if (const int rc = gnutls_x509_privkey_init(&rawKey); rc < 0)
        throw KeyStoreException(QStringLiteral("Cannot read the key: ") + gnutlsText(rc));
    std::unique_ptr<std::remove_pointer_t<gnutls_x509_privkey_t>, KeyDeleter> key(rawKey);
    const gnutls_datum_t keyData = datumOf(pkcs8);
    if (const int rc = gnutls_x509_privkey_import_pkcs8(rawKey, &keyData, GNUTLS_X509_FMT_DER, nullptr,
                                                        GNUTLS_PKCS_PLAIN);
        rc < 0)
        throw KeyStoreException(QStringLiteral("Invalid key: not an unencrypted PKCS #8 private key (")
                                + gnutlsText(rc) + QLatin1Char(')'));

    gnutls_x509_crt_t rawCrt = nullptr;
    if (const int rc = gnutls_x509_crt_init(&rawCrt); rc < 0)
        throw KeyStoreException(QStringLiteral("Cannot read the certificate: ") + gnutlsText(rc));
    std::unique_ptr<std::remove_pointer_t<gnutls_x509_crt_t>, CertificateDeleter> crt(rawCrt);
    const gnutls_datum_t crtData = datumOf(certificate);
    if (const int rc = gnutls_x509_crt_import(rawCrt, &crtData, GNUTLS_X509_FMT_DER); rc < 0)
        throw KeyStoreException(QStringLiteral("Cannot read the certificate: ") + gnutlsText(rc));

    // Both identifiers are the SHA-256 digest of the public key's SubjectPublicKeyInfo.
    unsigned char keyId[32];
    // In and out: the buffer's capacity before the call, the digest's length after it. SHA-256
    // fills all 32 bytes.
    size_t keyIdSize = sizeof keyId;
    unsigned char crtId[32];
    size_t crtIdSize = sizeof crtId;
    if (const int rc = gnutls_x509_privkey_get_key_id(rawKey, GNUTLS_KEYID_USE_SHA256, keyId, &keyIdSize); rc < 0)
        throw KeyStoreException(QStringLiteral("Cannot read the key: ") + gnutlsText(rc));
    if (const int rc = gnutls_x509_crt_get_key_id(rawCrt, GNUTLS_KEYID_USE_SHA256, crtId, &crtIdSize); rc < 0)
        throw KeyStoreException(QStringLiteral("Cannot read the certificate: ") + gnutlsText(rc));
    // The lengths are compared first, so std::equal never reads past the shorter identifier.
    return keyIdSize == crtIdSize && std::equal(keyId, keyId + keyIdSize, crtId);
}

} // namespace ombrel::cert

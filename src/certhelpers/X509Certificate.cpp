#include "certhelpers/X509Certificate.h"

#include "certhelpers/CertificateException.h"

#include <gnutls/gnutls.h>
#include <gnutls/x509.h>

namespace ombrel::certhelpers {

namespace {

QString gnutlsFailure(int code)
{
    return QString::fromUtf8(gnutls_strerror(code));
}

gnutls_datum_t datumOf(const QByteArray &octets)
{
    return {reinterpret_cast<unsigned char *>(const_cast<char *>(octets.constData())),
            static_cast<unsigned int>(octets.size())};
}

QByteArray takeDatum(gnutls_datum_t &datum)
{
    QByteArray octets(reinterpret_cast<const char *>(datum.data), static_cast<qsizetype>(datum.size));
    gnutls_free(datum.data);
    datum.data = nullptr;
    return octets;
}

// The DER length octets of a length.
QByteArray derLength(qsizetype length)
{
    if (length < 128)
        return QByteArray(1, static_cast<char>(length));
    QByteArray octets;
    for (quint64 rest = static_cast<quint64>(length); rest; rest >>= 8)
        octets.prepend(static_cast<char>(rest & 0xFF));
    octets.prepend(static_cast<char>(0x80 | octets.size()));
    return octets;
}

int bitLength(const QByteArray &magnitude)
{
    qsizetype i = 0;
    while (i < magnitude.size() && magnitude.at(i) == 0)
        ++i;
    if (i == magnitude.size())
        return 0;
    int bits = static_cast<int>(magnitude.size() - i - 1) * 8;
    for (auto first = static_cast<quint8>(magnitude.at(i)); first; first >>= 1)
        ++bits;
    return bits;
}

} // namespace

X509Certificate X509Certificate::fromData(const QByteArray &data)
{
    gnutls_x509_crt_t raw = nullptr;
    int rc = gnutls_x509_crt_init(&raw);
    if (rc < 0)
        throw CertificateException(gnutlsFailure(rc));
    X509Certificate cert;
    cert.m_crt.reset(raw, gnutls_x509_crt_deinit);
    const gnutls_datum_t datum = datumOf(data);
    rc = gnutls_x509_crt_import(raw, &datum, GNUTLS_X509_FMT_DER);
    if (rc >= 0) {
        cert.m_der = data;
        return cert;
    }
    if (data.contains("-----BEGIN")) {
        // A failed import leaves the structure unusable: start again for the text form.
        gnutls_x509_crt_t pem = nullptr;
        if (gnutls_x509_crt_init(&pem) < 0)
            throw CertificateException(gnutlsFailure(rc));
        cert.m_crt.reset(pem, gnutls_x509_crt_deinit);
        const int pemRc = gnutls_x509_crt_import(pem, &datum, GNUTLS_X509_FMT_PEM);
        if (pemRc >= 0) {
            gnutls_datum_t der{nullptr, 0};
            if (gnutls_x509_crt_export2(pem, GNUTLS_X509_FMT_DER, &der) >= 0) {
                cert.m_der = takeDatum(der);
                return cert;
            }
        }
        rc = pemRc;
    }
    throw CertificateException(QStringLiteral("Could not parse certificate: ") + gnutlsFailure(rc));
}

int X509Certificate::getVersion() const
{
    return gnutls_x509_crt_get_version(m_crt.get());
}

QByteArray X509Certificate::getSerialNumber() const
{
    QByteArray serial(64, '\0');
    size_t size = static_cast<size_t>(serial.size());
    int rc = gnutls_x509_crt_get_serial(m_crt.get(), serial.data(), &size);
    if (rc == GNUTLS_E_SHORT_MEMORY_BUFFER) {
        serial.resize(static_cast<qsizetype>(size));
        rc = gnutls_x509_crt_get_serial(m_crt.get(), serial.data(), &size);
    }
    if (rc < 0)
        return QByteArray();
    serial.resize(static_cast<qsizetype>(size));
    return serial;
}

QString X509Certificate::getSigAlgName() const
{
    const int sign = gnutls_x509_crt_get_signature_algorithm(m_crt.get());
    if (sign > 0 && sign != GNUTLS_SIGN_UNKNOWN) {
        const auto algorithm = static_cast<gnutls_sign_algorithm_t>(sign);
        const gnutls_pk_algorithm_t pk = gnutls_sign_get_pk_algorithm(algorithm);
        const gnutls_digest_algorithm_t digest = gnutls_sign_get_hash_algorithm(algorithm);
        QString key;
        switch (pk) {
        case GNUTLS_PK_RSA:
            key = QStringLiteral("RSA");
            break;
        case GNUTLS_PK_DSA:
            key = QStringLiteral("DSA");
            break;
        case GNUTLS_PK_ECDSA:
            key = QStringLiteral("ECDSA");
            break;
        case GNUTLS_PK_RSA_PSS:
            return QStringLiteral("RSASSA-PSS");
        case GNUTLS_PK_EDDSA_ED25519:
            return QStringLiteral("Ed25519");
        case GNUTLS_PK_EDDSA_ED448:
            return QStringLiteral("Ed448");
        default:
            break;
        }
        const char *digestName = gnutls_digest_get_name(digest);
        if (!key.isEmpty() && digestName)
            return QString::fromLatin1(digestName) + QStringLiteral("with") + key;
        if (const char *name = gnutls_sign_get_name(algorithm))
            return QString::fromLatin1(name);
    }
    char oid[128];
    size_t size = sizeof oid;
    if (gnutls_x509_crt_get_signature_oid(m_crt.get(), oid, &size) >= 0)
        return QString::fromLatin1(oid);
    return QString();
}

QString X509Certificate::getIssuerX500Principal() const
{
    gnutls_datum_t dn{nullptr, 0};
    if (gnutls_x509_crt_get_issuer_dn3(m_crt.get(), &dn, 0) < 0)
        return QString();
    return QString::fromUtf8(takeDatum(dn));
}

QString X509Certificate::getSubjectX500Principal() const
{
    gnutls_datum_t dn{nullptr, 0};
    if (gnutls_x509_crt_get_dn3(m_crt.get(), &dn, 0) < 0)
        return QString();
    return QString::fromUtf8(takeDatum(dn));
}

QDateTime X509Certificate::getNotBefore() const
{
    return QDateTime::fromSecsSinceEpoch(gnutls_x509_crt_get_activation_time(m_crt.get()), Qt::UTC);
}

QDateTime X509Certificate::getNotAfter() const
{
    return QDateTime::fromSecsSinceEpoch(gnutls_x509_crt_get_expiration_time(m_crt.get()), Qt::UTC);
}

QString X509Certificate::getPublicKeyAlgorithm() const
{
    const int pk = gnutls_x509_crt_get_pk_algorithm(m_crt.get(), nullptr);
    switch (pk) {
    case GNUTLS_PK_RSA:
        return QStringLiteral("RSA");
    case GNUTLS_PK_RSA_PSS:
        return QStringLiteral("RSASSA-PSS");
    case GNUTLS_PK_DSA:
        return QStringLiteral("DSA");
    case GNUTLS_PK_ECDSA:
        return QStringLiteral("EC");
    case GNUTLS_PK_EDDSA_ED25519:
    case GNUTLS_PK_EDDSA_ED448:
        return QStringLiteral("EdDSA");
    default:
        break;
    }
    if (pk > 0) {
        if (const char *name = gnutls_pk_get_name(static_cast<gnutls_pk_algorithm_t>(pk)))
            return QString::fromLatin1(name);
    }
    char oid[128];
    size_t size = sizeof oid;
    if (gnutls_x509_crt_get_pk_oid(m_crt.get(), oid, &size) >= 0)
        return QString::fromLatin1(oid);
    return QStringLiteral("Unknown");
}

int X509Certificate::getPublicKeyBits() const
{
    unsigned int bits = 0;
    const int pk = gnutls_x509_crt_get_pk_algorithm(m_crt.get(), &bits);
    if (pk == GNUTLS_PK_RSA || pk == GNUTLS_PK_RSA_PSS)
        return static_cast<int>(bits);
    if (pk == GNUTLS_PK_DSA) {
        gnutls_datum_t p{nullptr, 0}, q{nullptr, 0}, g{nullptr, 0}, y{nullptr, 0};
        if (gnutls_x509_crt_get_pk_dsa_raw(m_crt.get(), &p, &q, &g, &y) < 0)
            return -1;
        takeDatum(p);
        takeDatum(q);
        takeDatum(g);
        return bitLength(takeDatum(y));
    }
    return -1;
}

QStringList X509Certificate::extensionOIDs(bool critical) const
{
    QStringList oids;
    for (unsigned int i = 0;; ++i) {
        char oid[256];
        size_t size = sizeof oid;
        unsigned int isCritical = 0;
        const int rc = gnutls_x509_crt_get_extension_info(m_crt.get(), i, oid, &size, &isCritical);
        if (rc == GNUTLS_E_REQUESTED_DATA_NOT_AVAILABLE)
            break;
        if (rc < 0)
            continue;
        const QString id = QString::fromLatin1(oid);
        // A set of identifiers: an extension repeated in the certificate is listed once.
        if (bool(isCritical) == critical && !oids.contains(id))
            oids.append(id);
    }
    return oids;
}

QStringList X509Certificate::getCriticalExtensionOIDs() const
{
    return extensionOIDs(true);
}

QStringList X509Certificate::getNonCriticalExtensionOIDs() const
{
    return extensionOIDs(false);
}

QByteArray X509Certificate::getExtensionValue(const QString &oid) const
{
    const QByteArray wanted = oid.toLatin1();
    for (unsigned int i = 0;; ++i) {
        char id[256];
        size_t size = sizeof id;
        const int rc = gnutls_x509_crt_get_extension_oid(m_crt.get(), i, id, &size);
        if (rc == GNUTLS_E_REQUESTED_DATA_NOT_AVAILABLE)
            return QByteArray();
        if (rc < 0 || wanted != id)
            continue;
        gnutls_datum_t data{nullptr, 0};
        if (gnutls_x509_crt_get_extension_data2(m_crt.get(), i, &data) < 0)
            return QByteArray();
        const QByteArray contents = takeDatum(data);
        return QByteArray(1, '\x04') + derLength(contents.size()) + contents;
    }
}

} // namespace ombrel::certhelpers

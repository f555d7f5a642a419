/*
 * Parses one DER certificate with GnuTLS in the constructor and keeps copies of its facts, so no
 * GnuTLS handle outlives construction. decimal() turns the raw serial bytes into text there, and
 * alias() later joins that text to the subject. If parsing fails, only the bytes are kept and
 * isValid() stays false.
 */
#include "CertificateSummary.h"

#include <gnutls/gnutls.h>
#include <gnutls/x509.h>

#include <vector>

namespace ombrel::cert {

namespace {

// Copies the text and frees the GnuTLS buffer. Since dn is a reference, it shows what the call in
// the first argument has filled in.
QString takeDn(int rc, gnutls_datum_t &dn)
{
    if (rc < 0)
        return QString();
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(dn.data), int(dn.size));
    gnutls_free(dn.data);
    return text;
}

} // namespace

CertificateSummary::CertificateSummary(const QByteArray &der) : m_der(der)
{
    gnutls_x509_crt_t crt = nullptr;
    if (der.isEmpty() || gnutls_x509_crt_init(&crt) < 0)
        return;
    gnutls_datum_t datum = {reinterpret_cast<unsigned char *>(const_cast<char *>(der.constData())),
                            unsigned(der.size())};
    if (gnutls_x509_crt_import(crt, &datum, GNUTLS_X509_FMT_DER) < 0) {
        gnutls_x509_crt_deinit(crt);
        return;
    }
    gnutls_datum_t dn = {nullptr, 0};
    m_subject = takeDn(gnutls_x509_crt_get_dn3(crt, &dn, 0), dn);
    m_issuer = takeDn(gnutls_x509_crt_get_issuer_dn3(crt, &dn, 0), dn);

    unsigned char serial[64];
    size_t serialSize = sizeof serial;
    if (gnutls_x509_crt_get_serial(crt, serial, &serialSize) >= 0)
        m_serial = decimal(QByteArray(reinterpret_cast<const char *>(serial), qsizetype(serialSize)));

    m_notBefore = QDateTime::fromSecsSinceEpoch(qint64(gnutls_x509_crt_get_activation_time(crt)));
    m_notAfter = QDateTime::fromSecsSinceEpoch(qint64(gnutls_x509_crt_get_expiration_time(crt)));
    unsigned int critical = 0;
    m_ca = gnutls_x509_crt_get_ca_status(crt, &critical) > 0;
    gnutls_x509_crt_deinit(crt);
    m_valid = true;
}

QString CertificateSummary::alias() const
{
    return m_subject + QStringLiteral(" (") + m_serial + QLatin1Char(')');
}

QString CertificateSummary::decimal(const QByteArray &bigEndian)
{
    // Repeated division of the byte string by 10.
    std::vector<unsigned char> digits(bigEndian.begin(), bigEndian.end());
    QString out;
    auto isZero = [&] {
        for (unsigned char d : digits)
            if (d)
                return false;
        return true;
    };
    while (!isZero()) {
        unsigned int remainder = 0;
        for (unsigned char &d : digits) {
            // The remainder is at most 9, so value is at most 2559 and the quotient fits a byte.
            // For the bytes 01 00 the passes leave 25, 2 and 0 with remainders 6, 5 and 2, giving
            // "256".
            const unsigned int value = (remainder << 8) | d;
            d = static_cast<unsigned char>(value / 10);
            remainder = value % 10;
        }
        out.prepend(QChar(u'0' + char16_t(remainder)));
    }
    return out.isEmpty() ? QStringLiteral("0") : out;
}

} // namespace ombrel::cert

#include "certhelpers/QorvSecurity.h"

#include "asn1/ASN1Diagnostics.h"
#include "certhelpers/QorvBase64.h"

#include <stdexcept>

namespace ombrel::certhelpers {

const QByteArray QorvSecurity::PEM_BEGIN("-----BEGIN");
const QByteArray QorvSecurity::PEM_END("-----END");
const QByteArray QorvSecurity::PEM_CERT_HEADER("-----BEGIN CERTIFICATE-----");
const QByteArray QorvSecurity::PEM_CERT_FOOTER("-----END CERTIFICATE-----");
const QByteArray QorvSecurity::PEM_KEY_HEADER("-----BEGIN PRIVATE KEY-----");
const QByteArray QorvSecurity::PEM_KEY_FOOTER("-----END PRIVATE KEY-----");
const QByteArray QorvSecurity::PEM_ENC_KEY_HEADER("-----BEGIN ENCRYPTED PRIVATE KEY-----");
const QByteArray QorvSecurity::PEM_ENC_KEY_FOOTER("-----END ENCRYPTED PRIVATE KEY-----");
const QByteArray QorvSecurity::PEM_RSA_KEY_HEADER("-----BEGIN RSA PRIVATE KEY-----");
const QByteArray QorvSecurity::PEM_RSA_KEY_FOOTER("-----END RSA PRIVATE KEY-----");

QByteArray QorvSecurity::convertToPEM(const QByteArray &der, const QByteArray &header,
                                      const QByteArray &footer)
{
    try {
        if (der.isNull() || header.isNull() || footer.isNull())
            throw std::invalid_argument("absent octets");
        const QByteArray body = QorvBase64::encodeFormatted(der, 0, 64);
        if (body.isNull())
            throw std::invalid_argument("the octets could not be encoded");
        return header + '\n' + body + footer + '\n';
    } catch (const std::exception &e) {
        asn1::ASN1Diagnostics::err(QStringLiteral("error decoding pem file: ") + QString::fromUtf8(e.what()));
        return QByteArray();
    }
}

QByteArray QorvSecurity::convertToPEMCertificate(const QByteArray &der)
{
    return convertToPEM(der, PEM_CERT_HEADER, PEM_CERT_FOOTER);
}

QByteArray QorvSecurity::convertToPEMPrivateKey(const QByteArray &der)
{
    return convertToPEM(der, PEM_KEY_HEADER, PEM_KEY_FOOTER);
}

QByteArray QorvSecurity::convertToPEMEncryptedPrivateKey(const QByteArray &der)
{
    return convertToPEM(der, PEM_ENC_KEY_HEADER, PEM_ENC_KEY_FOOTER);
}

QByteArray QorvSecurity::convertToPEMRSAPrivateKey(const QByteArray &der)
{
    return convertToPEM(der, PEM_RSA_KEY_HEADER, PEM_RSA_KEY_FOOTER);
}

QByteArray QorvSecurity::convertFromPEM(const QByteArray &data, const QByteArray &header,
                                        const QByteArray &footer)
{
    const qsizetype headerAt = indexOf(data, header);
    const qsizetype footerAt = indexOf(data, footer);
    if (headerAt < 0 || footerAt < 0)
        return QByteArray();
    const qsizetype lineEnd = indexOf(data, '\n', headerAt);
    qsizetype start = lineEnd < 0 ? 0 : lineEnd + 1;
    // Encapsulated header lines (shorter than 64 characters) and blank lines are skipped.
    for (;;) {
        const qsizetype next = indexOf(data, '\n', start);
        if (next < 0 || next - start >= 64)
            break;
        start = next + 1;
    }
    if (start > footerAt)
        return QByteArray();
    return QorvBase64::decode(data.mid(start, footerAt - start));
}

QByteArray QorvSecurity::convertFromPEM(const QByteArray &data, const QByteArray &header)
{
    return convertFromPEM(data, header, PEM_END);
}

QByteArray QorvSecurity::convertFromPEM(const QByteArray &data)
{
    return convertFromPEM(data, PEM_BEGIN, PEM_END);
}

QByteArray QorvSecurity::convertFromPEMCertificate(const QByteArray &data)
{
    return convertFromPEM(data, PEM_CERT_HEADER, PEM_END);
}

bool QorvSecurity::isPEM(const QByteArray &data)
{
    return indexOf(data, PEM_BEGIN) >= 0 && indexOf(data, PEM_END) >= 0;
}

qsizetype QorvSecurity::indexOf(const QByteArray &data, char octet)
{
    return indexOf(data, octet, 0);
}

qsizetype QorvSecurity::indexOf(const QByteArray &data, char octet, qsizetype start)
{
    if (start < 0)
        start = 0;
    for (qsizetype i = start; i < data.size(); ++i) {
        if (data.at(i) == octet)
            return i;
    }
    return -1;
}

qsizetype QorvSecurity::indexOf(const QByteArray &data, const QByteArray &pattern)
{
    return indexOf(data, pattern, 0);
}

qsizetype QorvSecurity::indexOf(const QByteArray &data, const QByteArray &pattern, qsizetype start)
{
    if (start < 0)
        start = 0;
    if (start >= data.size())
        return (data.isEmpty() && pattern.isEmpty() && start == 0) ? 0 : -1;
    if (pattern.isEmpty())
        return start;
    const qsizetype last = data.size() - pattern.size();
    for (qsizetype i = start; i <= last; ++i) {
        if (data.at(i) == pattern.at(0)
            && std::equal(pattern.constBegin() + 1, pattern.constEnd(), data.constBegin() + i + 1))
            return i;
    }
    return -1;
}

} // namespace ombrel::certhelpers

#pragma once

#include <QByteArray>

namespace ombrel::certhelpers {

// PEM armour (RFC 7468): wraps DER octets between boundary lines and takes such text apart.
class QorvSecurity
{
public:
    static const QByteArray PEM_BEGIN;  // "-----BEGIN"
    static const QByteArray PEM_END;    // "-----END"
    static const QByteArray PEM_CERT_HEADER;
    static const QByteArray PEM_CERT_FOOTER;
    static const QByteArray PEM_KEY_HEADER;
    static const QByteArray PEM_KEY_FOOTER;
    static const QByteArray PEM_ENC_KEY_HEADER;
    static const QByteArray PEM_ENC_KEY_FOOTER;
    static const QByteArray PEM_RSA_KEY_HEADER;
    static const QByteArray PEM_RSA_KEY_FOOTER;

    // header LF, Base64 lines of 64 characters each ended by LF, footer LF. A DER length
    // that is a multiple of 48 leaves an empty line before the footer. Null on failure.
    static QByteArray convertToPEM(const QByteArray &der, const QByteArray &header,
                                   const QByteArray &footer);
    static QByteArray convertToPEMCertificate(const QByteArray &der);
    static QByteArray convertToPEMPrivateKey(const QByteArray &der);
    static QByteArray convertToPEMEncryptedPrivateKey(const QByteArray &der);
    static QByteArray convertToPEMRSAPrivateKey(const QByteArray &der);

    // The decoded body between the first header and the first footer; null when either is
    // missing, the body starts after the footer, or the Base64 is malformed.
    static QByteArray convertFromPEM(const QByteArray &data, const QByteArray &header,
                                     const QByteArray &footer);
    static QByteArray convertFromPEM(const QByteArray &data, const QByteArray &header);
    static QByteArray convertFromPEM(const QByteArray &data);
    static QByteArray convertFromPEMCertificate(const QByteArray &data);
    // True when both boundary starts occur somewhere, in any order.
    static bool isPEM(const QByteArray &data);

    static qsizetype indexOf(const QByteArray &data, char octet);
    static qsizetype indexOf(const QByteArray &data, char octet, qsizetype start);
    static qsizetype indexOf(const QByteArray &data, const QByteArray &pattern);
    static qsizetype indexOf(const QByteArray &data, const QByteArray &pattern, qsizetype start);
};

} // namespace ombrel::certhelpers

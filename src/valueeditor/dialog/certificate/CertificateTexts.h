#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

namespace ombrel::valueeditor::dialog::certificate {

// Texts of the certificate editor: the cell summary, fingerprints, serial numbers, the
// attribute map of a name, and the parts of a certificate the fields tree shows that the
// certificate reader does not hand out (the public key structure and the signature bits).
class CertificateTexts
{
public:
    CertificateTexts() = delete;

    // "X.509v3: <subject in RFC 2253 form>", or "Invalid Certificate".
    static QString summary(const QByteArray &bytes);
    // Upper-case hex pairs joined by ":" ("0A:FF"); "" for no bytes.
    static QString getHexString(const QByteArray &bytes);
    // The serial number's two's-complement octets as lower-case hex without leading zeros
    // ("-" sign for a negative number).
    static QString serialHex(const QByteArray &octets);
    // CN, L, ST, O, OU, C, STREET, DC and UID, "-" where the name has none; every type of the
    // name in upper case with its unescaped value, the leftmost occurrence winning.
    static QMap<QString, QString> getAttributeMap(const QString &rfc2253);
    // "Extension OID  : <oid>\nCritical       : <true|false>\nExtension Value: <hex>\n".
    static QString extensionSummary(const QString &oid, bool critical, const QString &hexValue);
    // From the DER of a certificate: the subject public key info structure and the
    // signature bits; empty when the DER is not shaped as a certificate.
    static QByteArray subjectPublicKeyInfo(const QByteArray &der);
    static QByteArray signatureBits(const QByteArray &der);
    // The name with ";binary" appended unless it carries it already (letter case ignored).
    static QString withBinaryOption(const QString &attributeName);
};

} // namespace ombrel::valueeditor::dialog::certificate

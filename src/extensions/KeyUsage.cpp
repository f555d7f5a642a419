/*
 * Turns the flag octets of a BIT STRING into a comma-separated list of names, in bit order, and
 * stores it in a single assignment once all checks have passed.
 */
#include "extensions/KeyUsage.h"

#include "extensions/ExtensionReader.h"

#include "asn1/ASN1Exception.h"

using namespace ombrel::asn1;

namespace ombrel::extensions {

void KeyUsage::init(const ASN1ObjectPtr &v)
{
    ExtensionReader::requireType(v, ASN1Type::BIT_STRING, QStringLiteral("Wrong ASN.1 type for KeyUsage"));
    // The first octet counts the unused bits; the flags follow.
    const QByteArray bits = ExtensionReader::octets(v);
    // Reading bits.at(1) below relies on this minimum of two octets.
    if (bits.size() < 2)
        throw ASN1Exception(QStringLiteral("KeyUsage: bit string without data"));
    static const char *const names[] = {"digitalSignature, ", "nonRepudiation, ", "keyEncipherment, ",
                                        "dataEncipherment, ", "keyAgreement, ", "keyCertSign, ",
                                        "cRLSign, ", "encipherOnly, "};
    QString text;
    const auto first = static_cast<quint8>(bits.at(1));
    // Bit 0 is the highest: 0xA0 sets bits 0 and 2 and gives "digitalSignature, keyEncipherment".
    for (int i = 0; i < 8; ++i) {
        if (first & (0x80 >> i))
            text += QLatin1String(names[i]);
    }
    // The ninth flag lies in a second flag octet, which may be absent.
    if (bits.size() > 2 && (static_cast<quint8>(bits.at(2)) & 0x80))
        text += QLatin1String("decipherOnly, ");
    if (text.endsWith(QLatin1String(", ")))
        text.chop(2);
    // With no flag set the display text is empty but present.
    value = text;
}

} // namespace ombrel::extensions

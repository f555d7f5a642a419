/*
 * Lists the names of the flags set in a one-octet BIT STRING, highest bit first; flag octets after
 * the first are not read.
 */
#include "extensions/NetscapeCertType.h"

#include "extensions/ExtensionReader.h"

#include "asn1/ASN1Exception.h"

using namespace ombrel::asn1;

namespace ombrel::extensions {

void NetscapeCertType::init(const ASN1ObjectPtr &v)
{
    ExtensionReader::requireType(v, ASN1Type::BIT_STRING,
                                 QStringLiteral("Wrong ASN.1 type for NetscapeCertType"));
    const QByteArray bits = ExtensionReader::octets(v);
    // Octet 0 holds the count of unused bits, so at least one more is needed for bits.at(1) to be
    // in range.
    if (bits.size() < 2)
        throw ASN1Exception(QStringLiteral("NetscapeCertType: bit string without data"));
    static const char *const names[] = {"SSL client, ", "SSL server, ", "S/MIME, ", "Object Signing, ",
                                        "Reserved, ", "SSL CA, ", "S/MIME CA, ", "Object Signing CA, "};
    QString text;
    const auto first = static_cast<quint8>(bits.at(1));
    // The order of names must follow the bits: 0xC0 sets bits 0 and 1 and gives "SSL client, SSL
    // server".
    for (int i = 0; i < 8; ++i) {
        if (first & (0x80 >> i))
            text += QLatin1String(names[i]);
    }
    if (text.endsWith(QLatin1String(", ")))
        text.chop(2);
    value = text;
}

} // namespace ombrel::extensions

#pragma once

#include "asn1/ASN1Object.h"
#include "asn1/ASN1Type.h"

#include <QByteArray>
#include <QString>

namespace ombrel::extensions {

// Small readers shared by the extension decoders. Each throws ASN1Exception when the value
// does not have the shape asked for.
class ExtensionReader
{
public:
    // The value must be of the type, else ASN1Exception(message).
    static void requireType(const asn1::ASN1ObjectPtr &value, const asn1::ASN1Type &type,
                            const QString &message);
    // Component index of a value (throws when there is none).
    static asn1::ASN1ObjectPtr component(const asn1::ASN1ObjectPtr &value, int index);
    // The underlying object of a context-tagged value, or null.
    static asn1::ASN1ObjectPtr underlying(const asn1::ASN1ObjectPtr &value);
    // The octets held by a value (OCTET STRING, BIT STRING ...); throws when it holds none.
    static QByteArray octets(const asn1::ASN1ObjectPtr &value);
    // The identifier text (or other text) held by a value; throws when it holds none.
    static QString text(const asn1::ASN1ObjectPtr &value);
    // Octets in lower-case hex, a blank after every four digits.
    static QString hexGroups(const QByteArray &octets);
    // The number a context-tagged INTEGER stands for: the underlying octets read as two's
    // complement; other underlying objects by their value text.
    static QString numberText(const asn1::ASN1ObjectPtr &value);
};

} // namespace ombrel::extensions

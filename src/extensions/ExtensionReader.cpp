/*
 * Checks the shape of decoded ASN.1 values and pulls out their components, octets, text and
 * numbers for the decoders' init() methods. A mismatch raises ASN1Exception, which leaves init()
 * and reaches its caller. Two methods are more lenient: underlying() returns null when given null,
 * and numberText() falls back to the value's text when it finds no octets to read as a number.
 */
#include "extensions/ExtensionReader.h"

#include "asn1/ASN1Exception.h"
#include "asn1/BigInteger.h"
#include "certhelpers/QorvParse.h"

using namespace ombrel::asn1;

namespace ombrel::extensions {

void ExtensionReader::requireType(const ASN1ObjectPtr &value, const ASN1Type &type, const QString &message)
{
    if (!value || !value->isASN1Type(type))
        throw ASN1Exception(message);
}

ASN1ObjectPtr ExtensionReader::component(const ASN1ObjectPtr &value, int index)
{
    if (!value || index < 0 || index >= value->size())
        throw ASN1Exception(QStringLiteral("missing component ") + QString::number(index));
    const ASN1ObjectPtr c = value->getComponent(index);
    // An index within size() may still hold a null pointer; this check lets callers use the result
    // without testing it.
    if (!c)
        throw ASN1Exception(QStringLiteral("absent component ") + QString::number(index));
    return c;
}

ASN1ObjectPtr ExtensionReader::underlying(const ASN1ObjectPtr &value)
{
    return value ? ASN1Object::objectOf(value->getValue()) : nullptr;
}

QByteArray ExtensionReader::octets(const ASN1ObjectPtr &value)
{
    const QVariant v = value ? value->getValue() : QVariant();
    if (v.metaType() != QMetaType::fromType<QByteArray>())
        throw ASN1Exception(QStringLiteral("value holds no octets"));
    const QByteArray o = v.toByteArray();
    // A null array is swapped for an empty, non-null one, so that empty octets are not mistaken
    // for absent ones by isNull().
    return o.isNull() ? QByteArray("") : o;
}

QString ExtensionReader::text(const ASN1ObjectPtr &value)
{
    const QVariant v = value ? value->getValue() : QVariant();
    if (v.metaType() != QMetaType::fromType<QString>())
        throw ASN1Exception(QStringLiteral("value holds no text"));
    return v.toString();
}

QString ExtensionReader::hexGroups(const QByteArray &octets)
{
    return certhelpers::QorvParse::bytes2HexSplit(octets, 4);
}

QString ExtensionReader::numberText(const ASN1ObjectPtr &value)
{
    const ASN1ObjectPtr inner = underlying(value);
    if (!inner)
        return ASN1Object::textOf(value ? value->getValue() : QVariant());
    const QVariant v = inner->getValue();
    // The top bit of the first octet is the sign: octets 00 80 give 128, while 80 alone gives
    // -128. Empty octets have no sign bit to read and go to textOf() instead.
    if (v.metaType() == QMetaType::fromType<QByteArray>() && !v.toByteArray().isEmpty())
        return BigInteger::fromTwosComplement(v.toByteArray()).toString();
    // When the inner object has no value of its own, the object itself is handed to textOf().
    return ASN1Object::textOf(v.isValid() ? v : QVariant::fromValue(inner));
}

} // namespace ombrel::extensions

/*
 * Formats general names as display lines: init() walks the sequence, and getGNameString() labels
 * each name and picks a formatter by its choice number. The helpers are static and keep no state,
 * so NameConstraints uses getGNameString() without an instance.
 */
#include "extensions/IssuerAltName.h"

#include "extensions/ExtensionReader.h"

#include "asn1/GeneralName.h"
#include "asn1/Name.h"

#include <QStringList>

using namespace ombrel::asn1;

namespace ombrel::extensions {

void IssuerAltName::init(const ASN1ObjectPtr &v)
{
    ExtensionReader::requireType(v, ASN1Type::SEQUENCE, QStringLiteral("Wrong ASN.1 type for *AltName"));
    for (int i = 0; i < v->size(); ++i)
        addLine(getGNameString(ExtensionReader::component(v, i)));
}

QString IssuerAltName::getGNameString(const ASN1ObjectPtr &object)
{
    const GeneralName name(object);
    const int t = name.getType();
    const std::optional<QString> typeName = GeneralName::lookUpName(t);
    const QVariant slot = name.getValue(t);
    // An unknown choice number or an empty slot becomes a line of text rather than an exception,
    // so init() goes on to the names after it.
    if (!typeName || !slot.isValid())
        return QStringLiteral("Unrecognised GeneralName type: ") + QString::number(t);
    QString text;
    // Choice 7 is iPAddress and 4 is directoryName, whose slot holds a Name and not plain text.
    if (t == 7)
        text = getIP(slot.toString());
    else if (t == 4)
        text = cleanName(slot.value<Name>().toString());
    else
        text = cleanName(slot.toString());
    return *typeName + QStringLiteral(": ") + text;
}

QString IssuerAltName::cleanName(const QString &text)
{
    QStringList kept;
    // Pieces are not trimmed: "O = Example, CN = null, C = DE" loses its middle piece and becomes
    // "O = Example,  C = DE", with two blanks after the comma.
    for (const QString &piece : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (!piece.endsWith(QLatin1String(" = null")))
            kept.append(piece);
    }
    return kept.join(QLatin1String(", "));
}

QString IssuerAltName::getIP(const QString &address)
{
    QStringList numbers;
    for (QChar c : address)
        numbers.append(QString::number(c.unicode()));
    return numbers.join(QLatin1Char('.'));
}

} // namespace ombrel::extensions

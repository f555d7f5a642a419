/*
 * Builds ASN.1 type descriptors on top of one shared table that maps a tag to its name.
 * Constructing a descriptor with a name writes to the table, constructing it with a tag alone
 * reads from it, and the error text reads it again. The constants defined here pass through the
 * naming constructor too, so their names reach the table by two routes, the seed and the
 * constants.
 */
#include "asn1/ASN1Type.h"

#include "asn1/CappedText.h"

#include "asn1/TagTable.h"

#include <charconv>

namespace ombrel::asn1 {

namespace {

// The table is seeded with the built-in types when it is first reached, so a
// look-up made before the constants below are initialised still finds their names.
TagTable<QString> &typeNames()
{
    static TagTable<QString> table;
    // The initialiser of a function-local static runs once, even with several threads, so the
    // seeding is done before any caller gets the table.
    static const bool seeded = [] {
        TagTable<QString> &t = table;
        const std::pair<qint32, const char *> builtIn[] = {
            {1, "BOOLEAN"},          {2, "INTEGER"},         {3, "BIT STRING"},
            {4, "OCTET STRING"},     {5, "NULL"},            {6, "OBJECT IDENTIFIER"},
            {10, "ENUMERATED"},      {12, "UTF8String"},     {19, "PrintableString"},
            {20, "T61String"},       {22, "IA5String"},      {23, "UTCTime"},
            {24, "GeneralizedTime"}, {26, "VisibleString"},  {28, "UniversalString"},
            {30, "BMPString"},       {48, "SEQUENCE"},       {49, "SET"},
            {128, "ContextSpecific"},
        };
        for (const auto &[tag, name] : builtIn)
            t.insert(tag, QString::fromLatin1(name));
        return true;
    }();
    Q_UNUSED(seeded);
    return table;
}

} // namespace

const ASN1Type ASN1Type::BOOLEAN(1, QStringLiteral("BOOLEAN"));
const ASN1Type ASN1Type::INTEGER(2, QStringLiteral("INTEGER"));
const ASN1Type ASN1Type::BIT_STRING(3, QStringLiteral("BIT STRING"));
const ASN1Type ASN1Type::OCTET_STRING(4, QStringLiteral("OCTET STRING"));
const ASN1Type ASN1Type::NULL_(5, QStringLiteral("NULL"));
const ASN1Type ASN1Type::OBJECT_ID(6, QStringLiteral("OBJECT IDENTIFIER"));
const ASN1Type ASN1Type::ENUMERATED(10, QStringLiteral("ENUMERATED"));
const ASN1Type ASN1Type::UTF8String(12, QStringLiteral("UTF8String"));
const ASN1Type ASN1Type::PrintableString(19, QStringLiteral("PrintableString"));
const ASN1Type ASN1Type::T61String(20, QStringLiteral("T61String"));
const ASN1Type ASN1Type::IA5String(22, QStringLiteral("IA5String"));
const ASN1Type ASN1Type::UTCTime(23, QStringLiteral("UTCTime"));
const ASN1Type ASN1Type::GENERALIZEDTIME(24, QStringLiteral("GeneralizedTime"));
const ASN1Type ASN1Type::VisibleString(26, QStringLiteral("VisibleString"));
const ASN1Type ASN1Type::UniversalString(28, QStringLiteral("UniversalString"));
const ASN1Type ASN1Type::BMPString(30, QStringLiteral("BMPString"));
const ASN1Type ASN1Type::SEQUENCE(48, QStringLiteral("SEQUENCE"));
const ASN1Type ASN1Type::SET(49, QStringLiteral("SET"));
const ASN1Type ASN1Type::ContextSpecific(128, QStringLiteral("ContextSpecific"));

ASN1Type::ASN1Type(qint32 tag, const QString &name)
    : m_tag(tag)
    , m_name(name)
{
    typeNames().insert(tag, name);
}

// The name is fixed here: a name registered for an unknown tag later shows in asn1Name() and in
// the bracketed part of the error text, but not in getName().
ASN1Type::ASN1Type(qint32 tag)
    : m_tag(tag)
    , m_name(asn1Name(tag))
{
}

QString ASN1Type::asn1Name(qint32 tag)
{
    const QString *name = typeNames().find(tag);
    return name ? *name : QStringLiteral("Unknown");
}

QString ASN1Type::toString() const
{
    CappedText text;
    appendText(text);
    return text.take();
}

void ASN1Type::appendText(CappedText &text) const
{
    text.append(u"ASN.1 type ");
    text.append(m_name);
    text.append(u" (");
    // Looked up anew, so the two names can differ. Tag 2 normally gives "ASN.1 type INTEGER
    // (INTEGER) [2] ".
    if (const QString *name = typeNames().find(m_tag))
        text.append(*name);
    else
        text.append(u"Unknown");
    text.append(u") [");
    char number[16];
    // The longest qint32, -2147483648, takes 11 characters, so 16 are enough and the conversion
    // cannot fail. to_chars writes no terminating zero; written.ptr marks the end.
    const auto written = std::to_chars(number, number + sizeof number, m_tag);
    text.append(QLatin1StringView(number, written.ptr));
    text.append(u"] ");
}

} // namespace ombrel::asn1

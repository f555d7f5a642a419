#pragma once

#include <QString>

#include <QHashFunctions>
#include <QtGlobal>

namespace ombrel::asn1 {

class CappedText;

// Type descriptor of an ASN.1 value. The tag is the identifier octet that DER writes for
// the type (constructed bit included: SEQUENCE is 0x30), except that every context-specific
// value shares the single type 0x80. Two descriptors with the same tag are the same type.
class ASN1Type
{
public:
    // Enters the tag's name in the process-wide table of type names.
    ASN1Type(qint32 tag, const QString &name);
    // Takes the name from the table, or "Unknown".
    explicit ASN1Type(qint32 tag);

    qint32 getTag() const { return m_tag; }
    QString getName() const { return m_name; }
    bool equals(const ASN1Type &other) const { return m_tag == other.m_tag; }
    bool operator==(const ASN1Type &other) const { return m_tag == other.m_tag; }
    bool operator!=(const ASN1Type &other) const { return m_tag != other.m_tag; }
    int hashCode() const { return m_tag; }
    // "ASN.1 type NAME (TABLE NAME) [TAG] ", used in error messages.
    QString toString() const;
    // Appends toString() to text.
    void appendText(CappedText &text) const;

    // The registered name of a tag, or "Unknown".
    static QString asn1Name(qint32 tag);

    static const ASN1Type BOOLEAN;
    static const ASN1Type INTEGER;
    static const ASN1Type BIT_STRING;
    static const ASN1Type OCTET_STRING;
    // NULL is a macro in C++, hence the underscore.
    static const ASN1Type NULL_;
    static const ASN1Type OBJECT_ID;
    static const ASN1Type ENUMERATED;
    static const ASN1Type UTF8String;
    static const ASN1Type PrintableString;
    static const ASN1Type T61String;
    static const ASN1Type IA5String;
    static const ASN1Type UTCTime;
    static const ASN1Type GENERALIZEDTIME;
    static const ASN1Type VisibleString;
    static const ASN1Type UniversalString;
    static const ASN1Type BMPString;
    static const ASN1Type SEQUENCE;
    static const ASN1Type SET;
    static const ASN1Type ContextSpecific;

private:
    qint32 m_tag;
    QString m_name;
};

inline size_t qHash(const ASN1Type &type, size_t seed = 0)
{
    return ::qHash(type.getTag(), seed);
}

} // namespace ombrel::asn1

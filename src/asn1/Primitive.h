#pragma once

#include "asn1/ASN1Object.h"

namespace ombrel::asn1 {

// An ASN.1 value holding one single value: a boolean, an integer of any size (BigInteger),
// text, or for the kind Any any value, in practice the raw octets (QByteArray).
class Primitive : public ASN1Object
{
public:
    enum class BasicType { Boolean, Integer, Text, Any };

    Primitive() = default;

    void init(const ASN1Type &type) override;
    QVariant getValue() const override { return m_value; }
    // Stores the value when it fits the type's kind; otherwise throws "Incompatible type".
    void setValue(const QVariant &value) override;
    std::optional<BasicType> getType() const { return m_basicType; }
    QString toString() const override;
    void appendText(CappedText &text) const override;

    // True when the value would fit the kind.
    static bool ofType(const QVariant &value, BasicType kind);
    // Adds or replaces the value kind of a type.
    static void registerBasicType(BasicType kind, const ASN1Type &type);

private:
    std::optional<BasicType> m_basicType;
    QVariant m_value;
};

} // namespace ombrel::asn1

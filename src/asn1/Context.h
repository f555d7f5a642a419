#pragma once

#include "asn1/ASN1Object.h"

namespace ombrel::asn1 {

// A context-specific element [n]. Its tag is the identifier octet masked with 0x3F: the tag
// number, plus 32 when the element was in constructed form ([1] constructed is 33). The
// underlying object stands for the contents (implicit tagging) or is the one complete inner
// element (explicit tagging).
class Context : public ASN1Object
{
public:
    // An empty object for the type registry; init(ContextSpecific) makes it usable.
    Context() = default;
    // A complete element of type ContextSpecific. The underlying object must be a
    // Primitive, a Sequence or a Context.
    Context(qint32 tag, bool implicit, const ASN1ObjectPtr &value);

    void init(const ASN1Type &type) override;
    qint32 getTag() const override { return m_tag; }
    // The underlying object (an ASN1ObjectPtr in the variant).
    QVariant getValue() const override;
    // Copies tag, underlying object and implicit flag of another Context.
    void setValue(const QVariant &other) override;
    bool implicit() const override { return m_implicit; }
    QString toString() const override;
    void appendText(CappedText &text) const override;

    ASN1ObjectPtr getObject() const { return m_value; }

private:
    qint32 m_tag = 0;
    bool m_implicit = false;
    ASN1ObjectPtr m_value;
};

} // namespace ombrel::asn1

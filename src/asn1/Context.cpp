/*
 * Wraps one underlying element together with a context-specific tag and an implicit flag. The
 * constructor gives a complete element, while init() gives an empty one that setValue() fills from
 * another Context, which is how the decoder hands over its result.
 */
#include "asn1/Context.h"

#include "asn1/Primitive.h"
#include "asn1/Sequence.h"

#include <stdexcept>
#include <typeinfo>

namespace ombrel::asn1 {

namespace {

bool isUnderlyingKind(const ASN1ObjectPtr &value)
{
    if (!value)
        return false;
    const std::type_info &kind = typeid(*value);
    // Compares exact dynamic types, so a class derived from one of these is refused.
    return kind == typeid(Primitive) || kind == typeid(Sequence) || kind == typeid(Context);
}

} // namespace

Context::Context(qint32 tag, bool implicit, const ASN1ObjectPtr &value)
{
    if (!isUnderlyingKind(value))
        throw std::invalid_argument("invalid ContextSpecific underlying object");
    ASN1Object::init(ASN1Type::ContextSpecific);
    m_tag = tag;
    m_implicit = implicit;
    m_value = value;
}

void Context::init(const ASN1Type &type)
{
    ASN1Object::init(type);
    m_tag = 0;
    m_implicit = false;
    m_value.reset();
}

QVariant Context::getValue() const
{
    // Without an underlying object the variant is invalid, rather than one that holds a null
    // pointer.
    if (!m_value)
        return QVariant();
    return QVariant::fromValue(m_value);
}

void Context::setValue(const QVariant &other)
{
    // Null when the variant holds no Context, and then nothing has changed yet. The underlying
    // object is shared with the source, not cloned.
    const auto context = std::dynamic_pointer_cast<Context>(objectOf(other));
    if (!context)
        throw std::invalid_argument("incompatible type");
    m_tag = context->m_tag;
    m_value = context->m_value;
    m_implicit = context->m_implicit;
}

QString Context::toString() const
{
    CappedText text;
    appendText(text);
    return text.take();
}

void Context::appendText(CappedText &text) const
{
    appendTypeText(text);
    text.append(u"\n\tcontext specific tag [");
    text.append(QString::number(m_tag));
    text.append(u"] implicit? ");
    if (m_implicit)
        text.append(u"true");
    else
        text.append(u"false");
    text.append(u"\n\tunderlying type: ");
    if (m_value)
        m_value->appendText(text);
    else
        text.append(u"null");
}

} // namespace ombrel::asn1

/*
 * Holds a single ASN.1 value and checks its C++ type against the kind registered for the type's
 * tag. init() looks the kind up and clears the value, and setValue() then accepts only what
 * ofType() allows for that kind. The registry is shared by the whole process, and a changed
 * registration takes effect at the next init(), not in objects already set up.
 */
#include "asn1/Primitive.h"

#include "asn1/BigInteger.h"
#include "asn1/TagTable.h"

#include <stdexcept>

namespace ombrel::asn1 {

namespace {

TagTable<Primitive::BasicType> &kindRegistry()
{
    static TagTable<Primitive::BasicType> registry;
    // The standard kinds are entered once, on first use. registerBasicType() also comes through
    // here, so its entries always follow the seeding and can replace a seeded kind.
    static const bool seeded = [] {
        using K = Primitive::BasicType;
        TagTable<Primitive::BasicType> &r = registry;
        r.insert(1, K::Boolean);
        for (qint32 tag : {2, 10})
            r.insert(tag, K::Integer);
        for (qint32 tag : {6, 22, 20, 19, 23, 24, 12, 26})
            r.insert(tag, K::Text);
        for (qint32 tag : {4, 5, 3, 28, 30})
            r.insert(tag, K::Any);
        return true;
    }();
    Q_UNUSED(seeded);
    return registry;
}

QString kindName(std::optional<Primitive::BasicType> kind)
{
    if (!kind)
        return QStringLiteral("none");
    switch (*kind) {
    case Primitive::BasicType::Boolean:
        return QStringLiteral("boolean");
    case Primitive::BasicType::Integer:
        return QStringLiteral("integer");
    case Primitive::BasicType::Text:
        return QStringLiteral("text");
    case Primitive::BasicType::Any:
        break;
    }
    return QStringLiteral("any");
}

} // namespace

void Primitive::init(const ASN1Type &type)
{
    ASN1Object::init(type);
    const BasicType *kind = kindRegistry().find(type.getTag());
    // A tag without a registered kind leaves the kind unset, and setValue() then refuses every
    // value. The kind is copied, so this object does not depend on the table's later versions.
    m_basicType = kind ? std::optional(*kind) : std::nullopt;
    m_value = QVariant();
}

void Primitive::setValue(const QVariant &value)
{
    if (!m_basicType || !ofType(value, *m_basicType))
        throw std::invalid_argument("Incompatible type");
    m_value = value;
}

bool Primitive::ofType(const QVariant &value, BasicType kind)
{
    // The match is exact, with no conversion: an int does not fit Integer, only a BigInteger does.
    // Any takes whatever is set and refuses just an invalid QVariant.
    switch (kind) {
    case BasicType::Boolean:
        return value.metaType() == QMetaType::fromType<bool>();
    case BasicType::Integer:
        return value.metaType() == QMetaType::fromType<BigInteger>();
    case BasicType::Text:
        return value.metaType() == QMetaType::fromType<QString>();
    case BasicType::Any:
        break;
    }
    return value.isValid();
}

void Primitive::registerBasicType(BasicType kind, const ASN1Type &type)
{
    kindRegistry().insert(type.getTag(), kind);
}

QString Primitive::toString() const
{
    CappedText text;
    appendText(text);
    return text.take();
}

void Primitive::appendText(CappedText &text) const
{
    appendTypeText(text);
    text.append(u"\n\t");
    text.append(kindName(m_basicType));
    text.append(u"\tvalue ");
    appendValueText(text, m_value);
}

} // namespace ombrel::asn1

#include "asn1/Primitive.h"

#include "asn1/BigInteger.h"

#include <QHash>
#include <QReadWriteLock>

#include <stdexcept>

namespace ombrel::asn1 {

namespace {

struct KindRegistry
{
    QReadWriteLock lock;
    QHash<qint32, Primitive::BasicType> kinds;
};

KindRegistry &kindRegistry()
{
    static KindRegistry registry;
    static const bool seeded = [] {
        using K = Primitive::BasicType;
        KindRegistry &r = registry;
        r.kinds.insert(1, K::Boolean);
        for (qint32 tag : {2, 10})
            r.kinds.insert(tag, K::Integer);
        for (qint32 tag : {6, 22, 20, 19, 23, 24, 12, 26})
            r.kinds.insert(tag, K::Text);
        for (qint32 tag : {4, 5, 3, 28, 30})
            r.kinds.insert(tag, K::Any);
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
    KindRegistry &r = kindRegistry();
    QReadLocker locker(&r.lock);
    auto it = r.kinds.constFind(type.getTag());
    m_basicType = it == r.kinds.constEnd() ? std::nullopt : std::optional(it.value());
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
    KindRegistry &r = kindRegistry();
    QWriteLocker locker(&r.lock);
    r.kinds.insert(type.getTag(), kind);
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

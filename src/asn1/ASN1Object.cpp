/*
 * Implements the behaviour shared by ASN.1 values: making them by type, holding a cached DER
 * encoding and converting to and from octets, Base64 and files. A registry maps a type's tag to a
 * factory; create() runs the factory and then init(), which must come before anything that asks
 * for the tag. The conversions encode through the shared DER coder once and then reuse the cached
 * octets, so the cache takes precedence over the current value. Encoding errors are reported as
 * diagnostics and become null or false, whereas errors in writing a DER file are thrown.
 */
#include "asn1/ASN1Object.h"

#include "asn1/ASN1Diagnostics.h"
#include "asn1/ASN1Exception.h"
#include "asn1/ASN1Util.h"
#include "asn1/BigInteger.h"
#include "asn1/Context.h"
#include "asn1/DERCoder.h"
#include "asn1/Primitive.h"
#include "asn1/Sequence.h"
#include "asn1/TagTable.h"
#include "certhelpers/QorvBase64.h"
#include "util/AtomicFileWriter.h"

#include <QFile>

#include <algorithm>
#include <stdexcept>

namespace ombrel::asn1 {

namespace {

// Seeded once, on first use, so that create() and registerClass() also work during static
// initialisation. Many tags share one factory, which still makes a new object on each call.
TagTable<ASN1Object::Factory> &implRegistry()
{
    static TagTable<ASN1Object::Factory> registry;
    static const bool seeded = [] {
        TagTable<ASN1Object::Factory> &r = registry;
        const ASN1Object::Factory primitive = [] { return std::make_shared<Primitive>(); };
        const ASN1Object::Factory sequence = [] { return std::make_shared<Sequence>(); };
        const ASN1Object::Factory context = [] { return std::make_shared<Context>(); };
        for (qint32 tag : {1, 2, 4, 5, 6, 3, 22, 20, 19, 23, 24, 10, 28, 30, 12, 26})
            r.insert(tag, primitive);
        r.insert(48, sequence);
        r.insert(49, sequence);
        r.insert(128, context);
        return true;
    }();
    Q_UNUSED(seeded);
    return registry;
}

void diagnose(const std::exception &failure)
{
    ASN1Diagnostics::trace(ASN1Diagnostics::Stream::Out, failure);
}

// Turns a failed write into a std::runtime_error carrying path and cause, so toDERFile() returns
// false only when there was nothing to write.
void writeFile(const QString &path, const QByteArray &octets)
{
    QString cause;
    if (!util::AtomicFileWriter::write(path, octets, &cause))
        throw std::runtime_error((path + QStringLiteral(": ") + cause).toStdString());
}

} // namespace

ASN1Object::~ASN1Object() = default;

// The components list is copied, but its entries are shared pointers: both values then refer to
// the same child objects, and a change inside a child shows in both.
ASN1Object::ASN1Object(const ASN1Object &other)
    : m_type(other.m_type)
    , m_encoding(other.m_encoding)
    , m_encodingOffset(other.m_encodingOffset)
    , m_encodingLength(other.m_encodingLength)
    , m_own(other.m_own ? std::make_unique<Own>(*other.m_own) : nullptr)
{
}

ASN1Object &ASN1Object::operator=(const ASN1Object &other)
{
    if (this != &other) {
        m_type = other.m_type;
        m_encoding = other.m_encoding;
        m_encodingOffset = other.m_encodingOffset;
        m_encodingLength = other.m_encodingLength;
        m_own = other.m_own ? std::make_unique<Own>(*other.m_own) : nullptr;
    }
    return *this;
}

// Lookup is by tag alone. A missing or failing factory is reported as an ASN1Exception; init()
// runs outside the try block, so its exceptions reach the caller unchanged.
ASN1ObjectPtr ASN1Object::create(const ASN1Type &type)
{
    const Factory *registered = implRegistry().find(type.getTag());
    if (!registered)
        throw ASN1Exception(type.toString() + QStringLiteral(" : no implementation class available"));
    const Factory &factory = *registered;
    ASN1ObjectPtr object;
    try {
        // registerClass() accepts an empty function; it is caught here and ends as an
        // ASN1Exception like any other factory failure.
        if (!factory)
            throw std::invalid_argument("no constructor");
        object = factory();
        if (!object)
            throw std::invalid_argument("the constructor made no object");
    } catch (const std::exception &e) {
        throw ASN1Exception(QStringLiteral("Cannot create instance for ") + type.toString()
                            + QStringLiteral("\n") + QString::fromUtf8(e.what()));
    }
    object->init(type);
    return object;
}

ASN1ObjectPtr ASN1Object::create(const ASN1Type &type, const QVariant &value)
{
    ASN1ObjectPtr object = create(type);
    object->setValue(value);
    return object;
}

void ASN1Object::registerClass(const Factory &factory, const ASN1Type &type)
{
    implRegistry().insert(type.getTag(), factory);
}

// The old encoding belongs to the old type and has to go. The value and components held by this
// base class stay.
void ASN1Object::init(const ASN1Type &type)
{
    m_type = type;
    m_encoding.reset();
}

// Creates the storage on the first write only; readers test m_own instead and treat null as no
// value and no components.
ASN1Object::Own &ASN1Object::own()
{
    if (!m_own)
        m_own = std::make_unique<Own>();
    return *m_own;
}

QVariant ASN1Object::getValue() const
{
    return m_own ? m_own->value : QVariant();
}

void ASN1Object::setValue(const QVariant &value)
{
    own().value = value;
}

// When the encoding is the whole source, the array is returned sharing its data; a part is copied
// out. With offset 2 and length 10 the result is octets 2 to 11.
QByteArray ASN1Object::getByteArray() const
{
    if (!m_encoding)
        return QByteArray();
    if (m_encodingOffset == 0 && m_encodingLength == m_encoding->size())
        return *m_encoding;
    return m_encoding->mid(m_encodingOffset, m_encodingLength);
}

// A null array removes the encoding, while an empty but non-null one is stored as an encoding of
// length 0.
void ASN1Object::setByteArray(const QByteArray &octets)
{
    if (octets.isNull()) {
        m_encoding.reset();
        return;
    }
    setByteArray(std::make_shared<const QByteArray>(octets), 0, static_cast<int>(octets.size()));
}

void ASN1Object::setByteArray(const std::shared_ptr<const QByteArray> &source, int offset, int length)
{
    // Subtracting avoids the overflow that offset + length could cause. For a source of 10 octets
    // and offset 4, length 6 passes (4 > 4 is false) and length 7 throws (4 > 3).
    if (!source || offset < 0 || length < 0 || offset > source->size() - length)
        throw std::invalid_argument("encoding outside its source");
    m_encoding = source;
    m_encodingOffset = offset;
    m_encodingLength = length;
}

qint32 ASN1Object::getTag() const
{
    if (!m_type)
        throw std::invalid_argument("Object not initialised, does not have a type");
    return m_type->getTag();
}

// Null arrays are unequal even to each other, and so are two empty ones, because the range
// overload rejects a count of 0. A missing encoding therefore never counts as a match.
bool ASN1Object::compByteArray(const QByteArray &a, const QByteArray &b)
{
    if (a.isNull() || b.isNull() || a.size() != b.size())
        return false;
    return compByteArray(a, 0, b, 0, a.size());
}

bool ASN1Object::compByteArray(const QByteArray &a, qsizetype aOffset, const QByteArray &b,
                               qsizetype bOffset, qsizetype count)
{
    if (count <= 0 || a.isNull() || b.isNull() || aOffset < 0 || bOffset < 0)
        return false;
    if (aOffset > a.size() - count || bOffset > b.size() - count)
        return false;
    return std::equal(a.constData() + aOffset, a.constData() + aOffset + count,
                      b.constData() + bOffset);
}

void ASN1Object::addComponent(const ASN1ObjectPtr &component)
{
    own().components.append(component);
}

void ASN1Object::addComponent(const ASN1ObjectPtr &, int)
{
    throw std::invalid_argument("method not supported");
}

// With no storage size() is 0, so every index throws before m_own is used. A subclass that
// overrides size() must override this too, as it reads the base class's list.
ASN1ObjectPtr ASN1Object::getComponent(int index) const
{
    if (index < 0 || index >= size())
        throw std::out_of_range("component index out of range");
    return m_own->components.at(index);
}

ASN1ObjectPtr ASN1Object::getComponent(const QString &) const
{
    throw std::invalid_argument("method not supported");
}

int ASN1Object::size() const
{
    return m_own ? static_cast<int>(m_own->components.size()) : 0;
}

bool ASN1Object::implicit() const
{
    throw std::invalid_argument("method not supported");
}

QString ASN1Object::toString() const
{
    return m_type ? m_type->toString() : QStringLiteral("null");
}

void ASN1Object::appendTypeText(CappedText &text) const
{
    if (m_type)
        m_type->appendText(text);
    else
        text.append(u"null");
}

// Base64 is tried first, and a null result from it means the octets are taken as DER. Only
// ASN1Exception is turned into null; other exceptions pass through.
ASN1ObjectPtr ASN1Object::fromBytes(const QByteArray &octets)
{
    if (octets.isEmpty())
        return nullptr;
    try {
        const QByteArray base64 = certhelpers::QorvBase64::decode(octets);
        return ASN1Util::derCoder().decode(base64.isNull() ? octets : base64);
    } catch (const ASN1Exception &e) {
        diagnose(e);
        return nullptr;
    }
}

ASN1ObjectPtr ASN1Object::fromFile(const QString &path)
{
    return ASN1Util::fromFile(path);
}

void ASN1Object::initByteArray()
{
    if (hasByteArray())
        return;
    try {
        setByteArray(ASN1Util::derCoder().encode(*this));
    } catch (const ASN1Exception &e) {
        diagnose(e);
    }
}

// Cached octets are returned as they stand; setValue() and addComponent() of this class do not
// clear them. A null result means encoding failed, and nothing is cached then, so the next call
// tries again.
QByteArray ASN1Object::toDERBytes()
{
    if (hasByteArray())
        return getByteArray();
    try {
        const QByteArray der = ASN1Util::derCoder().encode(*this);
        setByteArray(der);
        return der;
    } catch (const ASN1Exception &e) {
        diagnose(e);
        return QByteArray();
    }
}

QByteArray ASN1Object::toBase64()
{
    const QByteArray der = toDERBytes();
    if (der.isNull())
        return QByteArray();
    return certhelpers::QorvBase64::encode(der);
}

bool ASN1Object::toDERFile(const QString &path)
{
    const QByteArray der = toDERBytes();
    if (der.isNull())
        return false;
    writeFile(path, der);
    return true;
}

bool ASN1Object::toPEMFile(const QString &path, const QString &label)
{
    const QByteArray der = toDERBytes();
    if (der.isNull())
        return false;
    ASN1Util::savePEM(certhelpers::QorvBase64::encode(der), path, label);
    return true;
}

// Fills the missing caches of both objects, so the other value may be modified as well. If either
// cannot be encoded, the answer is false.
bool ASN1Object::equals(const ASN1ObjectPtr &other)
{
    if (!other)
        return false;
    try {
        if (!hasByteArray())
            setByteArray(ASN1Util::derCoder().encode(*this));
        if (!other->hasByteArray())
            other->setByteArray(ASN1Util::derCoder().encode(*other));
    } catch (const ASN1Exception &e) {
        diagnose(e);
        return false;
    }
    return compByteArray(getByteArray(), other->getByteArray());
}

// The type must match exactly. Null can mean another kind of value or a slot holding a null
// pointer.
ASN1ObjectPtr ASN1Object::objectOf(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<ASN1ObjectPtr>())
        return value.value<ASN1ObjectPtr>();
    return nullptr;
}

QString ASN1Object::textOf(const QVariant &value)
{
    CappedText text;
    appendValueText(text, value);
    return text.take();
}

void ASN1Object::appendValueText(CappedText &text, const QVariant &value)
{
    if (!value.isValid())
        return text.append(u"null");
    const QMetaType type = value.metaType();
    if (type == QMetaType::fromType<bool>())
        return value.toBool() ? text.append(u"true") : text.append(u"false");
    if (type == QMetaType::fromType<BigInteger>())
        return text.append(value.value<BigInteger>().toString());
    if (type == QMetaType::fromType<QString>())
        return text.append(*static_cast<const QString *>(value.constData()));
    if (type == QMetaType::fromType<QByteArray>()) {
        // Two hex digits an octet: only the octets whose digits are kept are formatted.
        const auto &octets = *static_cast<const QByteArray *>(value.constData());
        // A negative room means no limit. Otherwise the count is rounded up so that an odd limit
        // is filled: for 10 octets and room 5, 3 octets give 6 digits, and skip() counts the other
        // 14, making 20 in all.
        const qsizetype room = text.room();
        const qsizetype shown = room < 0 ? octets.size() : std::min(octets.size(), (room + 1) / 2);
        text.append(QLatin1StringView(octets.first(shown).toHex()));
        text.skip(2 * (octets.size() - shown));
        return;
    }
    if (type == QMetaType::fromType<ASN1ObjectPtr>()) {
        const ASN1ObjectPtr object = value.value<ASN1ObjectPtr>();
        if (object)
            return object->appendText(text);
        return text.append(u"null");
    }
    // Other types use QVariant's own conversion, which gives an empty text when there is none.
    text.append(value.toString());
}

} // namespace ombrel::asn1

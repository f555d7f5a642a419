/*
 * Reads ASN.1 elements from an octet array into objects and writes objects back as octets.
 * Decoding recurses from decodeElement through readContents into SEQUENCE, SET and context
 * elements, moving one cursor through the input and sharing a DecodeState that holds depth,
 * remembered outcomes and the source copy. Encoding runs through Writer, which fills a buffer
 * backwards: the contents come first, then their length, then the identifier, so each length is
 * known when it is written; DERCoder::encode turns the octets round at the end. The public
 * per-type methods enter the same helpers at the contents level.
 */
#include "asn1/DERCoder.h"

#include "asn1/ASN1Exception.h"
#include "asn1/BigInteger.h"
#include "asn1/Context.h"
#include "asn1/Primitive.h"
#include "asn1/Sequence.h"

#include <QHash>
#include <QStringList>
#include <QStringDecoder>
#include <QStringEncoder>

#include <limits>
#include <stdexcept>
#include <vector>

namespace ombrel::asn1 {

namespace {

// ---- decoding --------------------------------------------------------------------------

// Thrown past every fallback when the nesting limit is reached; turned into an
// ASN1Exception where the decoding entered.
struct NestingTooDeep
{
};

// The outcome of decoding the element at one position. Decoding an element depends only on
// the input and the position, so an element that the explicit-tagging attempt of a context
// element has read (or that a zero-length context element has looked at ahead) is not read
// a second time: without this, nested context elements cost time exponential in their depth.
// Only an element read while such an attempt is open can be read again, so only those are
// kept: a long SEQUENCE outside every context element costs no entry per element.
struct Outcome
{
    ASN1ObjectPtr object;
    int end = 0;
    QString failure;  // an ASN1Exception's message when object is null
};

// The input as one copy that every decoded element shares for its cached encoding. A copy of
// data that a QByteArray does not own (QByteArray::fromRawData) would still point at the
// caller's memory, which may be gone before the elements: such input is copied once.
std::shared_ptr<const QByteArray> sharedInput(const QByteArray &input)
{
    QByteArray copy = input;
    if (!copy.data_ptr().isMutable())
        copy = QByteArray(input.constData(), input.size());
    return std::make_shared<const QByteArray>(std::move(copy));
}

struct DecodeState
{
    // A reference: the caller's array must outlive the decoding. It is declared before source,
    // whose initialiser reads it.
    const QByteArray &input;
    int depth = 0;
    // Open explicit-tagging attempts of context elements: while any is open, outcomes are kept.
    int attempts = 0;
    // Keyed by the position of the element's identifier octet.
    QHash<int, Outcome> outcomes{};
    // The types met so far: an element's type is looked up in the table of names once per
    // decoding, not once per element.
    std::vector<ASN1Type> types{};
    std::shared_ptr<const QByteArray> source = sharedInput(input);

    const ASN1Type &typeOf(qint32 tag)
    {
        for (const ASN1Type &type : types) {
            if (type.getTag() == tag)
                return type;
        }
        // The reference lasts only until the next new tag is met, because growing the vector may
        // move its elements.
        return types.emplace_back(tag);
    }
};

// Thrown as std::out_of_range, which the handlers for ASN1Exception do not catch: data that ends
// early stops the whole decoding, with no second attempt in readContext and no remembered outcome.
[[noreturn]] void endOfInput()
{
    throw std::out_of_range("ASN.1 data ends inside an element");
}

quint8 octetAt(const QByteArray &input, qint64 position)
{
    if (position < 0 || position >= input.size())
        endOfInput();
    return static_cast<quint8>(input.at(position));
}

// The next count octets; the cursor moves past them.
QByteArray take(const QByteArray &input, int &cursor, qint64 count)
{
    // Added in 64 bits, as a count near the int limit would overflow int. Checking before mid()
    // matters because mid() silently shortens a range that runs past the end.
    if (count < 0 || cursor < 0 || qint64(cursor) + count > input.size())
        endOfInput();
    const QByteArray octets = input.mid(cursor, count);
    cursor += static_cast<int>(count);
    return octets;
}

// Gives the length, or -1 for the indefinite form (80). Short form: 05 is 5. Long form: 82 01 00
// has two length octets and gives 256. The cursor ends on the first contents octet.
qint32 readLength(const QByteArray &input, int &cursor)
{
    const quint8 first = octetAt(input, cursor++);
    if (first < 0x80)
        return first;
    if (first == 0x80)
        return -1;
    // More than four octets do not fit the 32-bit result. Four octets such as 80 00 00 00 come out
    // negative, and decodeElement rejects results below -1.
    const int count = first & 0x7F;
    if (count > 4)
        throw ASN1Exception(QStringLiteral("ASN.1 Object too large"));
    quint32 length = 0;
    for (int i = 0; i < count; ++i)
        length = (length << 8) | octetAt(input, cursor++);
    return static_cast<qint32>(length);
}

ASN1ObjectPtr decodeElement(DecodeState &state, int &cursor);

void readBoolean(ASN1Object &object, const QByteArray &input, int &cursor, qint32 length)
{
    if (length != 1)
        throw ASN1Exception(QStringLiteral("Wrong data (BOOLEAN) length"));
    object.setValue(octetAt(input, cursor++) != 0);
}

void readInteger(ASN1Object &object, const QByteArray &input, int &cursor, qint32 length)
{
    if (length < 1)
        throw ASN1Exception(QStringLiteral("Wrong data (INTEGER) length"));
    object.setValue(QVariant::fromValue(BigInteger::fromTwosComplement(take(input, cursor, length))));
}

void readBitString(ASN1Object &object, const QByteArray &input, int &cursor, qint32 length)
{
    if (length == -1)
        return;
    if (length < 1)
        throw ASN1Exception(QStringLiteral("Wrong data (BIT STRING) length"));
    object.setValue(take(input, cursor, length));
}

void readOctets(ASN1Object &object, const QByteArray &input, int &cursor, qint32 length)
{
    if (length == -1)
        return;
    QByteArray octets = take(input, cursor, length);
    // Keeps a zero-length string distinct from a null array.
    if (octets.isNull())
        octets = QByteArray("");
    object.setValue(octets);
}

void readNull(ASN1Object &object, qint32 length)
{
    if (length != 0)
        throw ASN1Exception(QStringLiteral("Wrong data (NULL) length"));
    // The value is an empty string, so a decoded NULL has a valid variant; the encoder never reads
    // it.
    static const QVariant empty = QVariant(QStringLiteral(""));
    object.setValue(empty);
}

void readText(ASN1Object &object, const QByteArray &input, int &cursor, qint32 length)
{
    if (length == -1)
        return;
    object.setValue(DERCoder::textFromOctets(take(input, cursor, length)));
}

// BMPString and UniversalString: characters of two or four octets, most significant first
// (UTF-16 and UTF-32 big-endian).
void readWideText(ASN1Object &object, const QByteArray &input, int &cursor, qint32 length,
                  QStringConverter::Encoding encoding, int unit, const char *typeName)
{
    if (length == -1)
        return;
    if (length % unit != 0)
        throw ASN1Exception(QStringLiteral("Wrong data (%1) length").arg(QLatin1String(typeName)));
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    // decode() returns a lazy view on the octets, so it is turned into a QString in the same
    // expression, while the temporary from take() is still alive.
    object.setValue(QString(decoder.decode(take(input, cursor, length))));
}

void readBmpText(ASN1Object &object, const QByteArray &input, int &cursor, qint32 length)
{
    readWideText(object, input, cursor, length, QStringConverter::Utf16BE, 2, "BMPString");
}

void readUniversalText(ASN1Object &object, const QByteArray &input, int &cursor, qint32 length)
{
    readWideText(object, input, cursor, length, QStringConverter::Utf32BE, 4, "UniversalString");
}

void readTime(ASN1Object &object, const QByteArray &input, int &cursor, qint32 length)
{
    if (length == -1)
        return;
    if (length < 11)
        throw ASN1Exception(QStringLiteral("Wrong data (UTCTime) length"));
    object.setValue(DERCoder::textFromOctets(take(input, cursor, length)));
}

void readComponents(DecodeState &state, ASN1Object &object, int &cursor, qint32 length)
{
    const QByteArray &input = state.input;
    if (length == -1) {
        // Indefinite length: components follow until the two zero octets that end the contents,
        // and the cursor moves past them. Input without them ends in octetAt's exception.
        while (!(octetAt(input, cursor) == 0 && octetAt(input, qint64(cursor) + 1) == 0))
            object.addComponent(decodeElement(state, cursor));
        cursor += 2;
        return;
    }
    const qint64 end = qint64(cursor) + length;
    while (cursor < end)
        object.addComponent(decodeElement(state, cursor));
    // A component may run past the announced end: with length 2, the contents 02 01 05 are read as
    // an INTEGER of three octets, one too many, and refused.
    if (cursor > end)
        throw ASN1Exception(QStringLiteral("Wrong data (SEQUENCE) length"));
}

// Reads the contents of a context element and hands the finished Context to object, which must
// accept a Context as its value. Bit 0x20 of the identifier picks the form.
void readContext(DecodeState &state, ASN1Object &object, quint8 identifier, int &cursor,
                 qint32 length)
{
    const QByteArray &input = state.input;
    const qint32 tag = identifier & 0x3F;
    std::shared_ptr<Context> built;
    if (!(identifier & 0x20)) {
        // Primitive form: implicit tagging; the contents are kept as raw octets.
        if (length < 0)
            throw ASN1Exception(QStringLiteral("Wrong length(ContextSpecific)"));
        ASN1ObjectPtr octets = ASN1Object::create(ASN1Type::OCTET_STRING);
        readOctets(*octets, input, cursor, length);
        built = std::make_shared<Context>(tag, true, octets);
    } else {
        // Constructed form: one complete inner element (explicit tagging), or else the
        // contents of an implicitly tagged SEQUENCE.
        const int start = cursor;
        // Example: after A0 03, the contents 02 01 05 are one INTEGER that ends exactly at the
        // announced length, so the tagging is explicit. After A0 06, the contents 02 01 05 02 01
        // 06 leave three octets over, so the cursor goes back and both INTEGERs become components
        // of a SEQUENCE. An implicitly tagged SEQUENCE with a single component looks the same as
        // explicit tagging and is read as such.
        try {
            ++state.attempts;
            // Closes the attempt on every way out, exceptions included. It is destroyed before the
            // handler below runs, so the second reading counts only the attempts of enclosing
            // context elements.
            struct Close
            {
                int &attempts;
                ~Close() { --attempts; }
            } close{state.attempts};
            ASN1ObjectPtr inner = decodeElement(state, cursor);
            if (length == -1) {
                if (octetAt(input, cursor) == 0 && octetAt(input, qint64(cursor) + 1) == 0)
                    cursor += 2;
                else
                    throw ASN1Exception(QStringLiteral("wrong indefinite-length decoding"));
            } else if (qint64(cursor) != qint64(start) + length) {
                throw ASN1Exception(QStringLiteral("wrong definite-length decoding"));
            }
            built = std::make_shared<Context>(tag, false, inner);
        } catch (const ASN1Exception &) {
            // Elements the attempt has read are found in state.outcomes by position, so the second
            // reading picks them up instead of decoding them again.
            cursor = start;
            ASN1ObjectPtr sequence = ASN1Object::create(ASN1Type::SEQUENCE);
            readComponents(state, *sequence, cursor, length);
            built = std::make_shared<Context>(tag, true, sequence);
        }
    }
    object.setValue(QVariant::fromValue(ASN1ObjectPtr(built)));
}

void readContents(DecodeState &state, ASN1Object &object, qint32 typeTag, quint8 identifier,
                  int &cursor, qint32 length)
{
    const QByteArray &input = state.input;
    switch (typeTag) {
    case 1:
        return readBoolean(object, input, cursor, length);
    case 2:
    case 10:
        return readInteger(object, input, cursor, length);
    case 3:
        return readBitString(object, input, cursor, length);
    case 4:
        return readOctets(object, input, cursor, length);
    case 28:
        return readUniversalText(object, input, cursor, length);
    case 30:
        return readBmpText(object, input, cursor, length);
    case 5:
        return readNull(object, length);
    case 6:
        object.setValue(DERCoder::objectIdentifierText(input, cursor, length));
        return;
    case 12:
    case 19:
    case 20:
    case 22:
    case 26:
        return readText(object, input, cursor, length);
    case 23:
    case 24:
        return readTime(object, input, cursor, length);
    case 48:
    case 49:
        return readComponents(state, object, cursor, length);
    case 128:
        return readContext(state, object, identifier, cursor, length);
    default:
        throw ASN1Exception(QStringLiteral("Unknow ASN.1 tag --") + QString::number(typeTag));
    }
}

// Decodes one whole element at the cursor and leaves the cursor just behind it. All recursion
// passes here, so this is where depth is counted, outcomes are remembered and the cached encoding
// is attached.
ASN1ObjectPtr decodeElement(DecodeState &state, int &cursor)
{
    const int start = cursor;
    // The look-up is skipped while nothing is remembered, which holds until a context element has
    // been tried as explicit. A remembered failure is thrown again with its message, so
    // readContext falls back as it would after a fresh reading.
    if (auto known = state.outcomes.isEmpty() ? state.outcomes.constEnd() : state.outcomes.constFind(start);
        known != state.outcomes.constEnd()) {
        if (!known->object)
            throw ASN1Exception(known->failure);
        cursor = known->end;
        return known->object;
    }
    // NestingTooDeep is no ASN1Exception, so no enclosing readContext takes it for a failed
    // attempt and starts a second reading.
    if (state.depth >= DERCoder::maxNestingDepth)
        throw NestingTooDeep();
    ++state.depth;
    // Restores the depth also when an exception leaves, as decoding may go on in readContext after
    // one.
    struct Leave
    {
        int &depth;
        ~Leave() { --depth; }
    } leave{state.depth};

    try {
        const quint8 identifier = octetAt(state.input, cursor++);
        const bool contextSpecific = (identifier & 0x80) && !(identifier & 0x40);
        // Identifiers 80 to BF all become 128. The others are read as signed, so C0 to FF become
        // -64 to -1 and cannot be mistaken for 128 or for a type that readContents knows.
        const qint32 typeTag = contextSpecific ? 128 : static_cast<qint8>(identifier);
        ASN1ObjectPtr object = ASN1Object::create(state.typeOf(typeTag));
        const qint32 length = readLength(state.input, cursor);
        if (length < -1)
            throw ASN1Exception(QStringLiteral("Invalid object length (") + QString::number(length)
                                + QStringLiteral(")"));
        readContents(state, *object, typeTag, identifier, cursor, length);
        // The cached encoding runs from the identifier octet to the end of the contents, and is
        // given as a range of the shared source.
        object->setByteArray(state.source, start, cursor - start);
        if (state.attempts > 0)
            state.outcomes.insert(start, Outcome{object, cursor, {}});
        return object;
    } catch (const ASN1Exception &e) {
        if (state.attempts > 0)
            state.outcomes.insert(start, Outcome{nullptr, 0, e.getMessage()});
        throw;
    }
}

// Wraps each public entry that can recurse, so that callers see the nesting limit as an
// ASN1Exception. Other exceptions pass through unchanged.
template<typename Read>
void entered(Read read)
{
    try {
        read();
    } catch (const NestingTooDeep &) {
        throw ASN1Exception(QStringLiteral("ASN.1 Object nested too deeply (more than ")
                            + QString::number(DERCoder::maxNestingDepth)
                            + QStringLiteral(" levels)"));
    }
}

// ---- encoding --------------------------------------------------------------------------

// Recursion guard for values built in code (decoded values are never deeper than the
// decoder's limit); an encoding this deep could not fit the buffer anyway.
constexpr int maxEncodingDepth = DERCoder::bufferSize;

// Writes one octet and returns the next free position. A full buffer is reported by
// std::out_of_range, which DERCoder::encode(value) turns into "ASN.1 Object too big".
int put(QByteArray &buffer, int position, quint8 octet)
{
    if (position < 0 || position >= buffer.size())
        throw std::out_of_range("ASN.1 encoding buffer is full");
    buffer[position] = static_cast<char>(octet);
    return position + 1;
}

// Last octet first, to come out in order when the buffer is turned round.
int putReversed(QByteArray &buffer, int position, const QByteArray &octets)
{
    for (qsizetype i = octets.size() - 1; i >= 0; --i)
        position = put(buffer, position, static_cast<quint8>(octets.at(i)));
    return position;
}

[[noreturn]] void wrongKind(const ASN1Object &value)
{
    const auto type = value.getASN1Type();
    throw std::invalid_argument(
        ((type ? type->getName() : QStringLiteral("untyped value"))
         + QStringLiteral(": value of the wrong kind or absent")).toStdString());
}

QByteArray octetsOf(const ASN1Object &value)
{
    const QVariant v = value.getValue();
    // The type is compared exactly because QVariant would convert, say, a QString to octets
    // without complaint.
    if (v.metaType() != QMetaType::fromType<QByteArray>())
        wrongKind(value);
    return v.toByteArray();
}

QString textOf(const ASN1Object &value)
{
    const QVariant v = value.getValue();
    if (v.metaType() != QMetaType::fromType<QString>())
        wrongKind(value);
    return v.toString();
}

// The contents of a BMPString or UniversalString: its text in the type's encoding, or the
// octets of a value that was built from octets.
QByteArray wideOctetsOf(const ASN1Object &value, QStringConverter::Encoding encoding)
{
    const QVariant v = value.getValue();
    if (v.metaType() == QMetaType::fromType<QByteArray>())
        return v.toByteArray();
    if (v.metaType() != QMetaType::fromType<QString>())
        wrongKind(value);
    QStringEncoder encoder(encoding, QStringEncoder::Flag::Stateless);
    return encoder.encode(v.toString());
}

qint32 typeTagOf(const ASN1Object &value)
{
    const auto type = value.getASN1Type();
    if (!type)
        throw std::invalid_argument("Object not initialised, does not have a type");
    return type->getTag();
}

// Writes the lowest seven bits first and without the continuation bit, since they end up last. 840
// is written as 48, 86 and reads 86 48 after reversal. Zero still takes one octet.
int writeBase128(QByteArray &buffer, int position, quint64 arc)
{
    position = put(buffer, position, static_cast<quint8>(arc & 0x7F));
    arc >>= 7;
    while (arc) {
        position = put(buffer, position, static_cast<quint8>(0x80 | (arc & 0x7F)));
        arc >>= 7;
    }
    return position;
}

// Writes values backwards into a caller's buffer. INTEGER 5 is put down as 05, 01, 02 and becomes
// 02 01 05 when reversed. It works from the objects' values and does not use cached encodings.
// Each DERCoder call creates its own Writer, so the depth starts at 0.
class Writer
{
public:
    explicit Writer(const DERCoder &coder)
        : m_coder(coder)
    {
    }

    int element(const ASN1Object &value, QByteArray &buffer, int position)
    {
        if (++m_depth > maxEncodingDepth)
            throw std::out_of_range("ASN.1 value nested too deeply to encode");
        const int start = position;
        const qint32 tag = typeTagOf(value);
        // A context element writes its own length and identifier, because these depend on the
        // tagging.
        if (tag == 128) {
            position = context(value, buffer, position);
        } else {
            position = contents(value, tag, buffer, position);
            position = m_coder.encodeLength(buffer, position, position - start);
            position = put(buffer, position, static_cast<quint8>(tag));
        }
        --m_depth;
        return position;
    }

    // The contents octets of a value of a universal type.
    int contents(const ASN1Object &value, qint32 tag, QByteArray &buffer, int position)
    {
        switch (tag) {
        case 1: {
            const QVariant v = value.getValue();
            if (v.metaType() != QMetaType::fromType<bool>())
                wrongKind(value);
            return put(buffer, position, v.toBool() ? 0x01 : 0x00);
        }
        case 2:
        case 10: {
            const QVariant v = value.getValue();
            if (v.metaType() != QMetaType::fromType<BigInteger>())
                wrongKind(value);
            return putReversed(buffer, position, v.value<BigInteger>().toTwosComplement());
        }
        case 3:
            position = putReversed(buffer, position, octetsOf(value));
            return put(buffer, position, 0x00);
        case 4:
            return putReversed(buffer, position, octetsOf(value));
        case 28:
            return putReversed(buffer, position, wideOctetsOf(value, QStringConverter::Utf32BE));
        case 30:
            return putReversed(buffer, position, wideOctetsOf(value, QStringConverter::Utf16BE));
        case 5:
            // NULL has no contents; its value is not looked at.
            return position;
        case 6:
            return objectIdentifier(textOf(value), buffer, position);
        case 12:
        case 19:
        case 20:
        case 22:
        case 23:
        case 24:
        case 26:
            return putReversed(buffer, position, DERCoder::octetsFromText(textOf(value)));
        case 48:
        case 49:
            return components(value, buffer, position);
        default:
            throw ASN1Exception(value.getASN1Type()->toString() + QStringLiteral(" -- Unknown type"));
        }
    }

    int components(const ASN1Object &value, QByteArray &buffer, int position)
    {
        if (!dynamic_cast<const Sequence *>(&value))
            throw std::invalid_argument("a SEQUENCE or SET value must be a Sequence");
        // From the last component to the first, as the buffer is filled backwards.
        for (int i = value.size() - 1; i >= 0; --i) {
            const ASN1ObjectPtr component = value.getComponent(i);
            if (!component)
                throw std::invalid_argument("absent component");
            position = element(*component, buffer, position);
        }
        return position;
    }

    int context(const ASN1Object &value, QByteArray &buffer, int position)
    {
        const auto *context = dynamic_cast<const Context *>(&value);
        if (!context || !context->getObject())
            wrongKind(value);
        const qint32 t = context->getTag();
        const ASN1Object &inner = *context->getObject();
        const int start = position;
        // Explicit tagging wraps the complete inner element: INTEGER 5 under tag 0 gives A0 03 02
        // 01 05.
        if (!context->implicit()) {
            position = element(inner, buffer, position);
            position = m_coder.encodeLength(buffer, position, position - start);
            return put(buffer, position, static_cast<quint8>(0xA0 | t));
        }
        position = element(inner, buffer, position);
        // Implicit tagging keeps the inner length and contents. An OCTET STRING with the octet FF,
        // 04 01 FF, under tag 0 becomes 80 01 FF; a SEQUENCE gets A0, as its contents are
        // elements.
        const qint32 innerTag = typeTagOf(inner);
        const bool constructed = (t & 0x20) || innerTag == 48 || innerTag == 49;
        // The inner element's identifier octet was written last: replace it.
        buffer[position - 1] = static_cast<char>((constructed ? 0xA0 : 0x80) | t);
        return position;
    }

    // Takes decimal arcs separated by spaces, the form objectIdentifierText gives. "1 2 840" has
    // the arcs 1 and 2 joined as 1 * 40 + 2 = 42, so the contents are 2A 86 48.
    int objectIdentifier(const QString &text, QByteArray &buffer, int position)
    {
        const QStringList tokens = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QList<quint64> arcs;
        for (const QString &token : tokens) {
            bool ok = false;
            const qint64 arc = token.toLongLong(&ok);
            if (!ok || arc < 0)
                throw std::invalid_argument(
                    ("not an object identifier arc: " + token).toStdString());
            arcs.append(static_cast<quint64>(arc));
        }
        if (arcs.size() < 2)
            throw std::invalid_argument("an object identifier needs at least two arcs");
        // Last arc first; the first two are left for the joint subidentifier, which is written
        // last and so comes out in front.
        for (qsizetype i = arcs.size() - 1; i >= 2; --i)
            position = writeBase128(buffer, position, arcs.at(i));
        // Rearranged so that the test itself cannot overflow: it holds exactly when 40 times the
        // first arc plus the second passes the quint64 range.
        if (arcs.at(0) > (std::numeric_limits<quint64>::max() - arcs.at(1)) / 40)
            throw std::invalid_argument("object identifier arcs too large");
        return writeBase128(buffer, position, arcs.at(0) * 40 + arcs.at(1));
    }

private:
    const DERCoder &m_coder;
    int m_depth = 0;
};

} // namespace

// ---- DERCoder: decoding ----------------------------------------------------------------------

ASN1ObjectPtr DERCoder::decode(const QByteArray &input) const
{
    int cursor = 0;
    return decode(input, cursor);
}

ASN1ObjectPtr DERCoder::decode(const QByteArray &input, int &cursor) const
{
    // State is made anew for each call, since remembered outcomes are positions in this one input.
    // If decoding throws, the cursor may be left inside the element.
    DecodeState state{input, 0, {}};
    ASN1ObjectPtr result;
    entered([&] { result = decodeElement(state, cursor); });
    return result;
}

qint32 DERCoder::decodeLength(const QByteArray &input, int &cursor) const
{
    return readLength(input, cursor);
}

// This and the other per-type methods expect the cursor on the first contents octet, with
// identifier and length already read. They set the value of object but not its cached encoding.
void DERCoder::decodeBOOLEAN(ASN1Object &object, const QByteArray &input, int &cursor, qint32 length) const
{
    readBoolean(object, input, cursor, length);
}

void DERCoder::decodeINTEGER(ASN1Object &object, const QByteArray &input, int &cursor, qint32 length) const
{
    readInteger(object, input, cursor, length);
}

void DERCoder::decodeENUMERATED(ASN1Object &object, const QByteArray &input, int &cursor, qint32 length) const
{
    readInteger(object, input, cursor, length);
}

void DERCoder::decodeBITSTRING(ASN1Object &object, const QByteArray &input, int &cursor, qint32 length) const
{
    readBitString(object, input, cursor, length);
}

void DERCoder::decodeOCTETSTR(ASN1Object &object, const QByteArray &input, int &cursor, qint32 length) const
{
    readOctets(object, input, cursor, length);
}

void DERCoder::decodeNULL(ASN1Object &object, const QByteArray &, int &, qint32 length) const
{
    readNull(object, length);
}

void DERCoder::decodeOBJECTID(ASN1Object &object, const QByteArray &input, int &cursor, qint32 length) const
{
    object.setValue(objectIdentifierText(input, cursor, length));
}

void DERCoder::decodePrintableString(ASN1Object &object, const QByteArray &input, int &cursor, qint32 length) const
{
    readText(object, input, cursor, length);
}

void DERCoder::decodeIA5String(ASN1Object &object, const QByteArray &input, int &cursor, qint32 length) const
{
    readText(object, input, cursor, length);
}

void DERCoder::decodeUTCTime(ASN1Object &object, const QByteArray &input, int &cursor, qint32 length) const
{
    readTime(object, input, cursor, length);
}

void DERCoder::decodeGeneralizedTime(ASN1Object &object, const QByteArray &input, int &cursor, qint32 length) const
{
    readTime(object, input, cursor, length);
}

void DERCoder::decodeUniversalString(ASN1Object &object, const QByteArray &input, int &cursor, qint32 length) const
{
    readUniversalText(object, input, cursor, length);
}

void DERCoder::decodeBMPSTRING(ASN1Object &object, const QByteArray &input, int &cursor, qint32 length) const
{
    readBmpText(object, input, cursor, length);
}

void DERCoder::decodeUTF8String(ASN1Object &object, const QByteArray &input, int &cursor, qint32 length) const
{
    readText(object, input, cursor, length);
}

void DERCoder::decodeVisibleString(ASN1Object &object, const QByteArray &input, int &cursor, qint32 length) const
{
    readText(object, input, cursor, length);
}

void DERCoder::decodeSEQUENCE(ASN1Object &object, const QByteArray &input, int &cursor, qint32 length) const
{
    // Depth is counted from here, so the limit applies to the components and not to where object
    // sits in a larger value.
    DecodeState state{input, 0, {}};
    entered([&] { readComponents(state, object, cursor, length); });
}

void DERCoder::decodeCONTEXT(ASN1Object &object, quint8 identifier, const QByteArray &input, int &cursor,
                             qint32 length) const
{
    DecodeState state{input, 0, {}};
    entered([&] { readContext(state, object, identifier, cursor, length); });
}

// Reads the contents octets into arcs separated by spaces: 2A 86 48 gives "1 2 840". On success
// the cursor stands at the end of the contents.
QString DERCoder::objectIdentifierText(const QByteArray &input, int &cursor, qint32 length)
{
    if (length <= 0)
        throw ASN1Exception(QStringLiteral("Wrong data (OBJECT ID) length"));
    const qint64 end = qint64(cursor) + length;
    auto readArc = [&] {
        quint64 arc = 0;
        quint8 octet;
        do {
            octet = octetAt(input, cursor++);
            arc = (arc << 7) | (octet & 0x7F);
        } while (octet & 0x80);
        return arc;
    };
    // The first subidentifier holds the first two arcs. For a single octet below 0x78 this
    // is octet / 40 and octet % 40; above, the first arc is 2 and the second takes the rest.
    const quint64 first = readArc();
    QString text;
    // 42 gives "1 2", 85 gives "2 5" and 1079 gives "2 999".
    if (first < 80)
        text = QString::number(first / 40) + QLatin1Char(' ') + QString::number(first % 40);
    else
        text = QStringLiteral("2 ") + QString::number(first - 80);
    while (cursor < end)
        text += QLatin1Char(' ') + QString::number(static_cast<qint64>(readArc()));
    // An arc whose last octets lie beyond the announced length moves the cursor past end.
    if (cursor != end)
        throw ASN1Exception(QStringLiteral("Wrong data (OBJECT ID) length"));
    return text;
}

QString DERCoder::textFromOctets(const QByteArray &octets)
{
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    // The conversion runs on assignment to QString, so hasError() has to be asked afterwards. One
    // bad sequence sends the whole text to Latin-1: a lone E9 becomes U+00E9. ConvertInitialBom
    // keeps a leading byte order mark as a character instead of dropping it.
    const QString text = utf8.decode(octets);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(octets);
}

QByteArray DERCoder::octetsFromText(const QString &text)
{
    return text.toUtf8();
}

// ---- DERCoder: encoding ----------------------------------------------------------------------

QByteArray DERCoder::encode(const ASN1Object &value) const
{
    // The fixed size bounds every encoding made here; a value nested too deeply raises the same
    // std::out_of_range. Values of the wrong kind throw std::invalid_argument, which is not
    // translated.
    QByteArray buffer(bufferSize, '\0');
    int written = 0;
    try {
        written = encode(value, buffer, 0);
    } catch (const std::out_of_range &) {
        throw ASN1Exception(QStringLiteral("ASN.1 Object too big"));
    }
    QByteArray result(written, '\0');
    for (int i = 0; i < written; ++i)
        result[i] = buffer.at(written - 1 - i);
    return result;
}

// Leaves the octets reversed in buffer and returns the position behind them; the caller turns them
// round and handles std::out_of_range.
int DERCoder::encode(const ASN1Object &value, QByteArray &buffer, int position) const
{
    return Writer(*this).element(value, buffer, position);
}

// Backwards as well: 200 is written as C8, 81 and reads 81 C8; 256 reads 82 01 00. Below 128 the
// single octet is the length itself.
int DERCoder::encodeLength(QByteArray &buffer, int position, qint32 length) const
{
    if (length < 128)
        return put(buffer, position, static_cast<quint8>(length));
    int count = 0;
    auto rest = static_cast<quint32>(length);
    while (rest) {
        position = put(buffer, position, static_cast<quint8>(rest & 0xFF));
        rest >>= 8;
        ++count;
    }
    return put(buffer, position, static_cast<quint8>(0x80 | count));
}

// TAG selects how the contents are written, while the identifier octet comes from the value's own
// type. encodeSEQUENCE given a SET therefore writes 49 (0x31).
#define OMBREL_ENCODE_UNIVERSAL(NAME, TAG)                                                    \
    int DERCoder::NAME(const ASN1Object &value, QByteArray &buffer, int position) const      \
    {                                                                                         \
        const int start = position;                                                           \
        position = Writer(*this).contents(value, TAG, buffer, position);                      \
        position = encodeLength(buffer, position, position - start);                          \
        return put(buffer, position, static_cast<quint8>(typeTagOf(value)));                   \
    }

OMBREL_ENCODE_UNIVERSAL(encodeBOOLEAN, 1)
OMBREL_ENCODE_UNIVERSAL(encodeINTEGER, 2)
OMBREL_ENCODE_UNIVERSAL(encodeENUMERATED, 10)
OMBREL_ENCODE_UNIVERSAL(encodeBITSTRING, 3)
OMBREL_ENCODE_UNIVERSAL(encodeOCTETSTR, 4)
OMBREL_ENCODE_UNIVERSAL(encodeNULL, 5)
OMBREL_ENCODE_UNIVERSAL(encodeOBJECTID, 6)
OMBREL_ENCODE_UNIVERSAL(encodePrintableString, 19)
OMBREL_ENCODE_UNIVERSAL(encodeIA5String, 22)
OMBREL_ENCODE_UNIVERSAL(encodeUTCTime, 23)
OMBREL_ENCODE_UNIVERSAL(encodeGeneralizedTime, 24)
OMBREL_ENCODE_UNIVERSAL(encodeUniversalString, 28)
OMBREL_ENCODE_UNIVERSAL(encodeBMPSTRING, 30)
OMBREL_ENCODE_UNIVERSAL(encodeSEQUENCE, 48)

#undef OMBREL_ENCODE_UNIVERSAL

int DERCoder::encodeCONTEXT(const ASN1Object &value, QByteArray &buffer, int position) const
{
    return Writer(*this).context(value, buffer, position);
}

} // namespace ombrel::asn1

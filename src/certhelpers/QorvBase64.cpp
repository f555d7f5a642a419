#include "certhelpers/QorvBase64.h"

#include "asn1/ASN1Diagnostics.h"
#include "certhelpers/QorvBase64EncodingException.h"

namespace ombrel::certhelpers {

namespace {

bool isAlphabet(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+'
           || c == '/';
}

bool isSkipped(char c)
{
    return c == ' ' || c == '\r' || c == '\n' || c == '\t' || c == '\f';
}

enum class Status { Ok, BadCharacter, TrailingAfterDouble, TrailingAfterSingle, BadLength };

struct Decoded
{
    Status status = Status::Ok;
    QByteArray octets;
    char badCharacter = 0;
    qsizetype count = 0;
};

Decoded decodeOctets(const QByteArray &base64)
{
    Decoded result;
    result.octets.reserve(base64.size() / 4 * 3 + 3);
    char group[4];
    int collected = 0;
    for (char c : base64) {
        if (isSkipped(c))
            continue;
        if (!isAlphabet(c) && c != '=') {
            result.status = Status::BadCharacter;
            result.badCharacter = c;
            return result;
        }
        group[collected++] = c;
        ++result.count;
        if (collected < 4)
            continue;
        collected = 0;
        const quint32 v = QorvBase64::convertQuad(group[0], group[1], group[2], group[3]);
        result.octets.append(static_cast<char>(v >> 16));
        if (group[3] == '=') {
            if (group[2] == '=') {
                if ((v >> 8) & 0xFF) {
                    result.status = Status::TrailingAfterDouble;
                    return result;
                }
            } else {
                if (v & 0xFF) {
                    result.status = Status::TrailingAfterSingle;
                    return result;
                }
                result.octets.append(static_cast<char>(v >> 8));
            }
        } else {
            result.octets.append(static_cast<char>(v >> 8));
            result.octets.append(static_cast<char>(v));
        }
    }
    if (result.count % 4 != 0)
        result.status = Status::BadLength;
    return result;
}

QByteArray asciiOctets(const QString &text)
{
    QByteArray octets;
    octets.reserve(text.size());
    for (QChar c : text)
        octets.append(c.unicode() < 0x80 ? static_cast<char>(c.unicode()) : '?');
    return octets;
}

QString fold(const QByteArray &text, int firstLineOffset)
{
    const int offset = qBound(0, firstLineOffset, 76);
    const QString all = QString::fromLatin1(text);
    qsizetype position = 76 - offset;
    QString folded = all.left(position);
    while (position < all.size()) {
        folded += QStringLiteral("\r\n ") + all.mid(position, 75);
        position += 75;
    }
    return folded;
}

} // namespace

QByteArray QorvBase64::encode(const QByteArray &octets)
{
    if (octets.isNull())
        return QByteArray();
    try {
        QByteArray out((octets.size() + 2) / 3 * 4, '\0');
        qsizetype position = 0;
        for (qsizetype i = 0; i < octets.size(); i += 3) {
            convertTriplet(octets, i, static_cast<int>(qMin<qsizetype>(3, octets.size() - i)), out,
                           position);
            position += 4;
        }
        return out.isNull() ? QByteArray("") : out;
    } catch (const QorvBase64EncodingException &) {
        return QByteArray();
    }
}

// Rows: the output is seen as rows of colSize characters, the first of them including the
// start spaces. After each complete (unpadded) group of four characters a line feed is
// written when the row is full; none is checked after the last, padded group; one final
// line feed always ends the text. A text that fills its last row exactly without padding
// therefore ends with an empty line.
QByteArray QorvBase64::encodeFormatted(const QByteArray &octets, int start, int colSize)
{
    if (colSize % 4 != 0)
        throw QorvBase64EncodingException(
            QStringLiteral("error in encodeFormatted - colSize not a multiple of 4."));
    if (start >= colSize)
        throw QorvBase64EncodingException(
            QStringLiteral("error in encodeFormatted - start is not less than colSize."));
    try {
        const QByteArray base64 = encode(octets);
        if (base64.isNull())
            return QByteArray();
        QByteArray out(qMax(start, 0), ' ');
        out.reserve(out.size() + base64.size() + base64.size() / qMax(colSize, 4) + 2);
        int row = start;
        const qsizetype full = octets.size() / 3;  // groups without padding
        for (qsizetype g = 0; g * 4 < base64.size(); ++g) {
            out.append(base64.mid(g * 4, 4));
            row += 4;
            if (g < full && row >= colSize) {
                out.append('\n');
                row = 0;
            }
        }
        out.append('\n');
        return out;
    } catch (const std::exception &e) {
        asn1::ASN1Diagnostics::err(QStringLiteral("unexpected error in base 64 encoding"));
        asn1::ASN1Diagnostics::trace(asn1::ASN1Diagnostics::Stream::Err, e);
        return QByteArray();
    }
}

QByteArray QorvBase64::decode(const QByteArray &base64)
{
    if (base64.isNull())
        return QByteArray();
    Decoded decoded = decodeOctets(base64);
    if (decoded.status != Status::Ok)
        return QByteArray();
    return decoded.octets.isNull() ? QByteArray("") : decoded.octets;
}

QByteArray QorvBase64::decode(const QString &base64)
{
    if (base64.isNull())
        return QByteArray();
    Decoded decoded = decodeOctets(asciiOctets(base64));
    switch (decoded.status) {
    case Status::Ok:
        return decoded.octets.isNull() ? QByteArray("") : decoded.octets;
    case Status::BadCharacter:
        throw QorvBase64EncodingException(QStringLiteral("error... bad character (")
                                          + QLatin1Char(decoded.badCharacter)
                                          + QStringLiteral(") read from base64 encoded string"));
    case Status::TrailingAfterDouble:
        throw QorvBase64EncodingException(QStringLiteral(
            "Warning: Corrupt base64 Encoded File  - contains trailing bits after end of base64 data."));
    case Status::TrailingAfterSingle:
        throw QorvBase64EncodingException(QStringLiteral(
            "Warning: Corrupt base64 Encoded Data - contains trailing bits after end of base 64 data."));
    case Status::BadLength:
        break;
    }
    throw QorvBase64EncodingException(QStringLiteral("Warning: Corrupt base64 Encoded Data - Length (")
                                      + QString::number(decoded.count)
                                      + QStringLiteral(") of valid characters not divisible by 4."));
}

QByteArray QorvBase64::stringToBinary(const QString &base64)
{
    if (base64.isNull())
        return QByteArray();
    return decode(asciiOctets(base64));
}

QString QorvBase64::binaryToString(const QByteArray &octets)
{
    return binaryToString(octets, 0);
}

QString QorvBase64::binaryToString(const QByteArray &octets, int firstLineOffset)
{
    if (octets.isNull())
        return QString();
    const QByteArray base64 = encode(octets);
    if (base64.isNull())
        return QString();
    return fold(base64, firstLineOffset);
}

QString QorvBase64::format(const QByteArray &text, int firstLineOffset)
{
    if (text.isNull())
        return QString();
    return fold(text, firstLineOffset);
}

void QorvBase64::convertTriplet(const QByteArray &octets, qsizetype offset, int count, QByteArray &out,
                                qsizetype position)
{
    auto octet = [&](int i) {
        return i < count ? static_cast<quint32>(static_cast<quint8>(octets.at(offset + i))) : 0u;
    };
    const quint32 v = (octet(0) << 16) | (octet(1) << 8) | octet(2);
    out[position] = convertFrom6Bit((v >> 18) & 0x3F);
    out[position + 1] = convertFrom6Bit((v >> 12) & 0x3F);
    out[position + 2] = count > 1 ? convertFrom6Bit((v >> 6) & 0x3F) : '=';
    out[position + 3] = count > 2 ? convertFrom6Bit(v & 0x3F) : '=';
}

quint32 QorvBase64::convertQuad(char c0, char c1, char c2, char c3)
{
    return (quint32(convertTo6Bit(c0)) << 18) | (quint32(convertTo6Bit(c1)) << 12)
           | (quint32(convertTo6Bit(c2)) << 6) | quint32(convertTo6Bit(c3));
}

int QorvBase64::convertTo6Bit(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    if (c == '=')
        return 0;
    throw QorvBase64EncodingException(QStringLiteral("erroroneous value ") + QLatin1Char(c)
                                      + QStringLiteral(" passed in convertTo6bit"));
}

char QorvBase64::convertFrom6Bit(int value)
{
    if (value >= 0 && value < 26)
        return static_cast<char>('A' + value);
    if (value >= 26 && value < 52)
        return static_cast<char>('a' + value - 26);
    if (value >= 52 && value < 62)
        return static_cast<char>('0' + value - 52);
    if (value == 62)
        return '+';
    if (value == 63)
        return '/';
    throw QorvBase64EncodingException(QStringLiteral("erroroneous value ") + QString::number(value)
                                      + QStringLiteral(" passed in convertFrom6bit"));
}

} // namespace ombrel::certhelpers

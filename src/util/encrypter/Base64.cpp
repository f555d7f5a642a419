/*
 * Encodes bytes to Base64 text, decodes such text again, and tests bytes for LDIF and UTF-8 rules.
 * The public decode overloads end in decodeRange, which checks the length, works out the padding
 * and turns each four characters into up to three bytes through a table built at compile time. The
 * text overloads of encode and isLDIFSafe convert to UTF-8 and call the byte versions. Nothing is
 * changed after start-up, so the calls share only constants.
 */
#include "Base64.h"

#include "EncrypterException.h"

#include <array>

namespace ombrel::util::encrypter {

namespace {

const char encodeTable[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// 128 entries by character code: the 6-bit value of each alphabet character, 0 for every
// other character (padding, spaces and control characters included).
constexpr std::array<quint8, 128> makeDecodeTable()
{
    // Zero-initialised, so characters outside the alphabet keep the value 0.
    std::array<quint8, 128> table{};
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(encodeTable[i])] = static_cast<quint8>(i);
    return table;
}
constexpr std::array<quint8, 128> decodeTable = makeDecodeTable();

// Masks of the overlong test for a lead byte announcing n continuation bytes (index n - 1):
// the form is overlong when neither the lead byte under the first mask nor the next byte
// under the second has a bit set.
constexpr quint8 overlongLeadMask[5] = {0x1E, 0x0F, 0x07, 0x02, 0x01};
// The first entry is 0 because a two-byte form is judged by its lead byte alone: 0xC0 and 0xC1 are
// overlong whatever follows. For three bytes, 0xE0 0x9F is overlong, while 0xE0 0xA0 has bit 0x20
// set and passes.
constexpr quint8 overlongNextMask[5] = {0x00, 0x20, 0x30, 0x38, 0x3C};

// The range overload reports a bad length in its own wording, so decodeRange takes the text as a
// parameter.
const QString malformedDecode =
    QStringLiteral("com.novell.ldap.ldif_dsml.Base64Decoder: decode: mal-formatted encode value");
const QString malformedDecodeRange =
    QStringLiteral("com.novell.ldap.ldif_dsml.Base64Decoder: decode error: mal-formatted encode value");

quint8 sixBits(QChar c)
{
    const char16_t code = c.unicode();
    // A QChar can hold codes far beyond the 128 table entries, so this check must come before the
    // look-up.
    if (code >= decodeTable.size()) {
        throw EncrypterException(EncrypterException::Kind::IndexOutOfRange,
                                 QStringLiteral("Index %1 out of bounds for length %2")
                                     .arg(int(code)).arg(decodeTable.size()));
    }
    return decodeTable[code];
}

} // namespace

QString Base64::encode(const QByteArray &bytes)
{
    QString out;
    out.reserve(4 * ((bytes.size() + 2) / 3));
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; i += 3) {
        // The last group may hold one or two bytes; missing ones count as zero bits and their
        // places become "=". For example "Ma" (0x4D 0x61) gives the group 0x4D6100, the values 19,
        // 22 and 4, and so "TWE=".
        const int remaining = int(qMin<qsizetype>(3, n - i));
        quint32 group = quint32(data[i]) << 16;
        if (remaining > 1)
            group |= quint32(data[i + 1]) << 8;
        if (remaining > 2)
            group |= quint32(data[i + 2]);
        out += QLatin1Char(encodeTable[(group >> 18) & 0x3F]);
        out += QLatin1Char(encodeTable[(group >> 12) & 0x3F]);
        out += remaining > 1 ? QLatin1Char(encodeTable[(group >> 6) & 0x3F]) : QLatin1Char('=');
        out += remaining > 2 ? QLatin1Char(encodeTable[group & 0x3F]) : QLatin1Char('=');
    }
    return out;
}

QString Base64::encode(const QString &text)
{
    return encode(text.toUtf8());
}

QByteArray Base64::decodeRange(const QChar *chars, qsizetype length, const QString &malformedText)
{
    if (length == 0)
        return {};
    if (length % 4 != 0)
        throw EncrypterException(EncrypterException::Kind::MalformedInput, malformedText);

    // The length is at least 4 here, so looking back two characters stays inside the text.
    qsizetype padding = 0;
    if (chars[length - 1] == QLatin1Char('=')) {
        padding = 1;
        if (chars[length - 2] == QLatin1Char('='))
            padding = 2;
    }
    // "TWE=" gives 3 * 1 - 1 = 2 bytes. The loop below still decodes "=" as 0 and stops appending
    // at this length, which drops the filler byte.
    const qsizetype outLength = 3 * (length / 4) - padding;
    QByteArray out;
    out.reserve(outLength);
    for (qsizetype i = 0; i < length; i += 4) {
        const quint32 group = quint32(sixBits(chars[i])) << 18 | quint32(sixBits(chars[i + 1])) << 12
                              | quint32(sixBits(chars[i + 2])) << 6 | quint32(sixBits(chars[i + 3]));
        const char bytes[3] = {char((group >> 16) & 0xFF), char((group >> 8) & 0xFF), char(group & 0xFF)};
        for (int b = 0; b < 3 && out.size() < outLength; ++b)
            out.append(bytes[b]);
    }
    return out;
}

QByteArray Base64::decode(const QList<QChar> &characters)
{
    return decodeRange(characters.constData(), characters.size(), malformedDecode);
}

QByteArray Base64::decode(const QString &text)
{
    return decodeRange(text.constData(), text.size(), malformedDecode);
}

QByteArray Base64::decode(const QString &buffer, qsizetype start, qsizetype end)
{
    // A negative end needs no test of its own: with start at least 0 it fails start > end. An
    // empty range passes and decodes to nothing.
    if (start < 0 || end > buffer.size() || start > end) {
        throw EncrypterException(EncrypterException::Kind::IndexOutOfRange,
                                 QStringLiteral("Range [%1, %2) out of bounds for length %3")
                                     .arg(start).arg(end).arg(buffer.size()));
    }
    return decodeRange(buffer.constData() + start, end - start, malformedDecodeRange);
}

bool Base64::isLDIFSafe(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return true;
    const char first = bytes.at(0);
    // At the start of an LDIF value a space is skipped as filler, ":" announces Base64 and "<" a
    // URL, so these characters are refused only in first place.
    if (first == '\0' || first == '\n' || first == '\r' || first == ' ' || first == ':' || first == '<')
        return false;
    for (const char b : bytes) {
        if (b == '\0' || b == '\n' || b == '\r' || (static_cast<unsigned char>(b) & 0x80))
            return false;
    }
    return bytes.at(bytes.size() - 1) != ' ';
}

bool Base64::isLDIFSafe(const QString &text)
{
    return isLDIFSafe(text.toUtf8());
}

int Base64::getByteCount(char b)
{
    // As a signed value, bytes from 0x80 up are negative and NUL is 0, so only 0x01 to 0x7F pass
    // the next test.
    const auto s = static_cast<signed char>(b);
    if (s > 0)
        return 0;
    const auto u = static_cast<unsigned char>(b);
    if ((u & 0xE0) == 0xC0)
        return 1;
    if ((u & 0xF0) == 0xE0)
        return 2;
    if ((u & 0xF8) == 0xF0)
        return 3;
    if ((u & 0xFC) == 0xF8)
        return 4;
    if (u == 0xFC)
        return 5;
    return -1;
}

bool Base64::isValidUTF8(const QByteArray &bytes, bool only3ByteChars)
{
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    while (i < size) {
        const auto lead = static_cast<unsigned char>(bytes.at(i));
        if (lead >= 0x01 && lead <= 0x7F) {
            ++i;
            continue;
        }
        // A continuation byte in lead position and NUL both give -1 and end the check here. Past
        // this point n is at least 1, as the mask index n - 1 requires.
        const int n = getByteCount(bytes.at(i));
        if (n < 1)
            return false;
        // The last continuation byte stands at i + n, so a sequence cut off by the end is refused
        // before it is read.
        if (i + n >= size)
            return false;
        if (only3ByteChars && n > 2)
            return false;
        const auto next = static_cast<unsigned char>(bytes.at(i + 1));
        if ((lead & overlongLeadMask[n - 1]) == 0 && (next & overlongNextMask[n - 1]) == 0)
            return false;
        for (int k = 1; k <= n; ++k) {
            if ((static_cast<unsigned char>(bytes.at(i + k)) & 0xC0) != 0x80)
                return false;
        }
        i += n + 1;
    }
    return true;
}

} // namespace ombrel::util::encrypter

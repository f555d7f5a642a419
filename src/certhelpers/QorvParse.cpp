#include "certhelpers/QorvParse.h"

#include <stdexcept>

namespace ombrel::certhelpers {

namespace {

const char digits[] = "0123456789abcdef";

// Number of leading one bits of an octet.
int leadingOnes(quint8 octet)
{
    int n = 0;
    while (n < 8 && (octet & (0x80 >> n)))
        ++n;
    return n;
}

} // namespace

QString QorvParse::byte2Hex(quint8 octet)
{
    return QString(QLatin1Char(digits[octet >> 4])) + QLatin1Char(digits[octet & 0x0F]);
}

QString QorvParse::bytes2Hex(const QByteArray &octets)
{
    QString text(octets.size() * 2, Qt::Uninitialized);
    QChar *to = text.data();
    for (char c : octets) {
        *to++ = QLatin1Char(digits[static_cast<quint8>(c) >> 4]);
        *to++ = QLatin1Char(digits[static_cast<quint8>(c) & 0x0F]);
    }
    return text;
}

QString QorvParse::bytes2HexSplit(const QByteArray &octets, int groupSize)
{
    return bytes2HexSplit(octets, groupSize, 0);
}

qsizetype QorvParse::bytes2HexSplitSize(qsizetype octetCount, int groupSize, int lineSize)
{
    const qsizetype digitCount = octetCount * 2;
    return digitCount + (groupSize > 0 ? digitCount / groupSize : 0) + (lineSize > 0 ? digitCount / lineSize : 0);
}

QString QorvParse::bytes2HexSplit(const QByteArray &octets, int groupSize, int lineSize)
{
    // Written into a string of its final size: a blank after every groupSize digits, a line
    // feed after every lineSize digits. The digits left to the next blank and the next line
    // feed are counted down.
    const qsizetype size = bytes2HexSplitSize(octets.size(), groupSize, lineSize);
    QString text(size, Qt::Uninitialized);
    char16_t *to = reinterpret_cast<char16_t *>(text.data());
    int toBlank = groupSize;
    int toLineFeed = lineSize;
    const auto put = [&](char digit) {
        *to++ = char16_t(digit);
        if (groupSize > 0 && --toBlank == 0) {
            *to++ = u' ';
            toBlank = groupSize;
        }
        if (lineSize > 0 && --toLineFeed == 0) {
            *to++ = u'\n';
            toLineFeed = lineSize;
        }
    };
    for (char c : octets) {
        put(digits[static_cast<quint8>(c) >> 4]);
        put(digits[static_cast<quint8>(c) & 0x0F]);
    }
    Q_ASSERT(to == reinterpret_cast<const char16_t *>(text.constData()) + size);
    return text;
}

QString QorvParse::char2Hex(QChar c)
{
    const ushort code = c.unicode();
    return byte2Hex(static_cast<quint8>(code >> 8)) + byte2Hex(static_cast<quint8>(code & 0xFF));
}

QString QorvParse::string2Hex(const QString &text)
{
    QString hex;
    hex.reserve(text.size() * 4);
    for (QChar c : text)
        hex += char2Hex(c);
    return hex;
}

quint8 QorvParse::hexChar2Byte(QChar c)
{
    const int code = c.unicode();
    if (code < 58)
        return static_cast<quint8>(code - 48);
    if (code <= 70)
        return static_cast<quint8>(code - 55);
    return static_cast<quint8>(code - 87);
}

quint8 QorvParse::hex2Byte(QChar high, QChar low)
{
    return static_cast<quint8>(hexChar2Byte(high) * 16 + hexChar2Byte(low));
}

bool QorvParse::isUTF8(const QByteArray &octets)
{
    const qsizetype n = octets.size();
    qsizetype i = 0;
    while (i < n) {
        const auto octet = static_cast<quint8>(octets.at(i));
        const int ones = leadingOnes(octet);
        if (ones == 0) {
            ++i;
            continue;
        }
        if (ones == 1)
            return false;
        for (int k = 1; k < ones; ++k) {
            if (i + k >= n || (static_cast<quint8>(octets.at(i + k)) & 0xC0) != 0x80)
                return false;
        }
        i += ones;
    }
    return true;
}

bool QorvParse::isNonAsciiUTF8(const QByteArray &octets)
{
    const qsizetype n = octets.size();
    if (n < 4)
        return false;
    bool multi = false;
    qsizetype i = 0;
    while (i <= n - 4) {
        const auto octet = static_cast<quint8>(octets.at(i));
        const int ones = leadingOnes(octet);
        if (ones == 0) {
            ++i;
            continue;
        }
        if (ones == 1)
            return false;
        for (int k = 1; k < ones; ++k) {
            if (i + k >= n || (static_cast<quint8>(octets.at(i + k)) & 0xC0) != 0x80)
                return false;
        }
        multi = true;
        i += ones;
    }
    return multi;
}

bool QorvParse::isUnicode(const QByteArray &octets)
{
    if (octets.size() < 2)
        return false;
    const auto a = static_cast<quint8>(octets.at(0));
    const auto b = static_cast<quint8>(octets.at(1));
    return (a == 0xFF && b == 0xFE) || (a == 0xFE && b == 0xFF);
}

qsizetype QorvParse::nextCharIn(qsizetype start, const QString &text, const QString &charSet, bool inSet)
{
    if (start < 0)
        throw std::out_of_range("negative start position");
    for (qsizetype i = start; i < text.size(); ++i) {
        if (charSet.contains(text.at(i)) == inSet)
            return i;
    }
    return -1;
}

qsizetype QorvParse::replaceChar(QString &buffer, qsizetype position, const QString &replacement)
{
    return replaceString(buffer, position, 1, replacement);
}

qsizetype QorvParse::replaceString(QString &buffer, qsizetype position, qsizetype length,
                                   const QString &replacement)
{
    if (position < 0 || length < 0 || position > buffer.size() - length)
        throw std::out_of_range("position outside the buffer");
    buffer.replace(position, length, replacement);
    return position + replacement.size();
}

QString &QorvParse::replaceAllBufferChar(QString &buffer, QChar c, const QString &replacement)
{
    qsizetype position = 0;
    while ((position = buffer.indexOf(c, position)) >= 0)
        position = replaceChar(buffer, position, replacement);
    return buffer;
}

QString QorvParse::replaceAllChar(QString &buffer, QChar c, const QString &replacement)
{
    return replaceAllBufferChar(buffer, c, replacement);
}

QString &QorvParse::replaceAllBufferString(QString &buffer, const QString &search,
                                           const QString &replacement)
{
    if (search.isEmpty())
        return buffer;
    qsizetype position = 0;
    while ((position = buffer.indexOf(search, position)) >= 0)
        position = replaceString(buffer, position, search.size(), replacement);
    return buffer;
}

QString QorvParse::replaceAllString(QString &buffer, const QString &search, const QString &replacement)
{
    return replaceAllBufferString(buffer, search, replacement);
}

QString QorvParse::toHTML(const QString &text)
{
    const QString head = text.left(15).toLower();
    qsizetype skip = -1;
    if (head.startsWith(QLatin1String("<html>")))
        skip = 6;
    else if (head.startsWith(QLatin1String("<!doctype html>")))
        skip = 15;
    if (skip >= 0) {
        QString rest = text.mid(skip);
        if (rest.toLower().endsWith(QLatin1String("</html>")))
            rest.chop(7);
        return rest;
    }
    QString html;
    html.reserve(text.size() + text.size() / 8);
    for (QChar c : text) {
        switch (c.unicode()) {
        case '"':
            html += QLatin1String("&quot;");
            break;
        case '#':
            html += QLatin1String("&#35;");
            break;
        case '&':
            html += QLatin1String("&amp;");
            break;
        case '<':
            html += QLatin1String("&lt;");
            break;
        case '>':
            html += QLatin1String("&gt;");
            break;
        default:
            html += c;
        }
    }
    return html;
}

} // namespace ombrel::certhelpers

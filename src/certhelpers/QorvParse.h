#pragma once

#include <QByteArray>
#include <QString>

namespace ombrel::certhelpers {

// Text helpers of the certificate code: lower-case hexadecimal renderings of octets, hex
// parsing, UTF-8/UTF-16 tests, replacements in a caller's text buffer, plain text to HTML.
class QorvParse
{
public:
    static QString byte2Hex(quint8 octet);
    static QString bytes2Hex(const QByteArray &octets);
    // bytes2Hex with a blank after every groupSize digits (also after the last digit when
    // the count is a multiple of groupSize).
    static QString bytes2HexSplit(const QByteArray &octets, int groupSize);
    // ... and a line feed after every lineSize digits (after the blank when both fall on
    // the same digit).
    static QString bytes2HexSplit(const QByteArray &octets, int groupSize, int lineSize);
    // The length of that text for octetCount octets.
    static qsizetype bytes2HexSplitSize(qsizetype octetCount, int groupSize, int lineSize);
    static QString char2Hex(QChar c);
    static QString string2Hex(const QString &text);
    // Value of one hex digit; other characters give meaningless values.
    static quint8 hexChar2Byte(QChar c);
    static quint8 hex2Byte(QChar high, QChar low);

    static bool isUTF8(const QByteArray &octets);
    static bool isNonAsciiUTF8(const QByteArray &octets);
    static bool isUnicode(const QByteArray &octets);
    // The first position at or after start whose character's membership in charSet equals
    // inSet; -1 when none. A negative start throws std::out_of_range.
    static qsizetype nextCharIn(qsizetype start, const QString &text, const QString &charSet, bool inSet);

    // Replacements in the caller's buffer; positions count characters. An index outside the
    // buffer throws std::out_of_range.
    static qsizetype replaceChar(QString &buffer, qsizetype position, const QString &replacement);
    static qsizetype replaceString(QString &buffer, qsizetype position, qsizetype length,
                                   const QString &replacement);
    static QString &replaceAllBufferChar(QString &buffer, QChar c, const QString &replacement);
    static QString replaceAllChar(QString &buffer, QChar c, const QString &replacement);
    // An empty search text leaves the buffer unchanged.
    static QString &replaceAllBufferString(QString &buffer, const QString &search,
                                           const QString &replacement);
    static QString replaceAllString(QString &buffer, const QString &search, const QString &replacement);

    static QString toHTML(const QString &text);
};

} // namespace ombrel::certhelpers

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace ombrel::util::encrypter {

// The program's own Base64 codec (standard alphabet, "=" padding, no line breaks) with the
// LDIF value tests. Encoding is plain RFC 4648. Decoding is lenient in the way stored values
// have always been read: characters below 128 that are not in the alphabet count as 0
// ("A"), padding is only recognised at the very end, and only a length that is not a
// multiple of 4 or a character of code 128 or more is an error (EncrypterException).
class Base64
{
public:
    static QString encode(const QByteArray &bytes);
    // Base64 of the UTF-8 bytes of the text.
    static QString encode(const QString &text);

    static QByteArray decode(const QList<QChar> &characters);
    static QByteArray decode(const QString &text);
    // Decodes the characters of buffer from start up to, not including, end.
    static QByteArray decode(const QString &buffer, qsizetype start, qsizetype end);

    // Whether the bytes may stand in LDIF as a plain value (RFC 2849 SAFE-STRING, and no
    // space at the end).
    static bool isLDIFSafe(const QByteArray &bytes);
    static bool isLDIFSafe(const QString &text);

    // Whether the bytes are well-formed UTF-8; with only3ByteChars characters of four or
    // more bytes are refused.
    static bool isValidUTF8(const QByteArray &bytes, bool only3ByteChars);

    // Number of continuation bytes that a UTF-8 lead byte announces; 0 for an ASCII byte
    // other than NUL, -1 for anything that is no lead byte.
    static int getByteCount(char b);

private:
    static QByteArray decodeRange(const QChar *chars, qsizetype length, const QString &malformedText);
};

} // namespace ombrel::util::encrypter

#pragma once

#include <QByteArray>
#include <QString>

namespace ombrel::certhelpers {

// Base64 (RFC 4648 alphabet and padding) of the certificate helpers. Base64 text travels as
// octet arrays of ASCII characters. A null QByteArray or QString is an absent result.
// (The settings' password codec is a different class with its own rules.)
class QorvBase64
{
public:
    // Base64 characters without line breaks; null for absent input.
    static QByteArray encode(const QByteArray &octets);
    // start spaces, then the Base64 characters in rows of colSize characters, each row and
    // the whole text ended by a line feed (see the .cpp for the exact rule). Throws
    // QorvBase64EncodingException when colSize is not a multiple of 4 or start is not less.
    static QByteArray encodeFormatted(const QByteArray &octets, int start, int colSize);
    // The decoded octets; null for malformed input. Blank, CR, LF, tab and form feed are
    // skipped.
    static QByteArray decode(const QByteArray &base64);
    // The same for text; null for absent text; malformed input throws
    // QorvBase64EncodingException.
    static QByteArray decode(const QString &base64);
    // The octet form of decode over the text's ASCII octets; never throws.
    static QByteArray stringToBinary(const QString &base64);
    // Base64 text folded into lines of 76 characters joined by CR LF and a blank.
    static QString binaryToString(const QByteArray &octets);
    static QString binaryToString(const QByteArray &octets, int firstLineOffset);
    // Folds octets that already hold Base64 text like binaryToString.
    static QString format(const QByteArray &text, int firstLineOffset);

    // Writes the four characters of one group of count (1 to 3) octets from
    // octets[offset] at out[position], with "=" padding for a short group.
    static void convertTriplet(const QByteArray &octets, qsizetype offset, int count,
                               QByteArray &out, qsizetype position);
    // The 24-bit value of four Base64 characters ("=" counts as 0).
    static quint32 convertQuad(char c0, char c1, char c2, char c3);
    // The 6-bit value of a Base64 character ("=" gives 0).
    static int convertTo6Bit(char c);
    // The Base64 character of a 6-bit value.
    static char convertFrom6Bit(int value);
};

} // namespace ombrel::certhelpers

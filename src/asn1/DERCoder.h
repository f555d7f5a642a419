#pragma once

#include "asn1/ASN1Object.h"

#include <QByteArray>
#include <QString>

namespace ombrel::asn1 {

// String values are text: PrintableString, T61String, IA5String, VisibleString and UTF8String
// from their octets (textFromOctets), BMPString from UTF-16 and UniversalString from UTF-32
// (both big-endian), so that names and notices written with any of the string types that
// certificates use read as words. BMPString and UniversalString values built in code from
// octets are written back unchanged.
//
// Reads ASN.1 elements in DER (and the BER forms certificates carry: non-minimal lengths,
// the indefinite length, any non-zero BOOLEAN) into ASN1Object trees, and writes trees back
// as DER. It holds no state; one instance may serve several threads.
//
// Decoding failures are ASN1Exceptions, except input that ends inside an element, which
// throws std::out_of_range: nothing outside the input is ever read. Elements nested deeper
// than maxNestingDepth are refused with an ASN1Exception, because certificates come from
// servers and the decoder recurses once per level.
//
// Encoding writes into a scratch buffer of bufferSize octets, back to front; an encoding
// that does not fit fails with "ASN.1 Object too big". A value of the wrong kind fails with
// std::invalid_argument.
class DERCoder
{
public:
    static constexpr int bufferSize = 8192;
    static constexpr int maxNestingDepth = 64;

    // The element at offset 0; octets after it are ignored.
    ASN1ObjectPtr decode(const QByteArray &input) const;
    // The element at the cursor; the cursor ends just after it.
    ASN1ObjectPtr decode(const QByteArray &input, int &cursor) const;
    // The length at the cursor, -1 for the indefinite form.
    qint32 decodeLength(const QByteArray &input, int &cursor) const;

    // One content rule each, for callers that have read identifier and length already.
    void decodeBOOLEAN(ASN1Object &object, const QByteArray &input, int &cursor, qint32 length) const;
    void decodeINTEGER(ASN1Object &object, const QByteArray &input, int &cursor, qint32 length) const;
    void decodeENUMERATED(ASN1Object &object, const QByteArray &input, int &cursor, qint32 length) const;
    void decodeBITSTRING(ASN1Object &object, const QByteArray &input, int &cursor, qint32 length) const;
    void decodeOCTETSTR(ASN1Object &object, const QByteArray &input, int &cursor, qint32 length) const;
    void decodeNULL(ASN1Object &object, const QByteArray &input, int &cursor, qint32 length) const;
    void decodeOBJECTID(ASN1Object &object, const QByteArray &input, int &cursor, qint32 length) const;
    void decodePrintableString(ASN1Object &object, const QByteArray &input, int &cursor, qint32 length) const;
    void decodeIA5String(ASN1Object &object, const QByteArray &input, int &cursor, qint32 length) const;
    void decodeUTCTime(ASN1Object &object, const QByteArray &input, int &cursor, qint32 length) const;
    void decodeGeneralizedTime(ASN1Object &object, const QByteArray &input, int &cursor, qint32 length) const;
    void decodeUniversalString(ASN1Object &object, const QByteArray &input, int &cursor, qint32 length) const;
    void decodeBMPSTRING(ASN1Object &object, const QByteArray &input, int &cursor, qint32 length) const;
    // UTF8String and VisibleString are text like PrintableString.
    void decodeUTF8String(ASN1Object &object, const QByteArray &input, int &cursor, qint32 length) const;
    void decodeVisibleString(ASN1Object &object, const QByteArray &input, int &cursor, qint32 length) const;
    void decodeSEQUENCE(ASN1Object &object, const QByteArray &input, int &cursor, qint32 length) const;
    // identifier: the context-specific identifier octet of the element.
    void decodeCONTEXT(ASN1Object &object, quint8 identifier, const QByteArray &input, int &cursor,
                       qint32 length) const;

    // The DER octets of a value.
    QByteArray encode(const ASN1Object &value) const;
    // Writes the encoding reversed into buffer from position on; returns the new position.
    int encode(const ASN1Object &value, QByteArray &buffer, int position) const;
    int encodeLength(QByteArray &buffer, int position, qint32 length) const;

    int encodeBOOLEAN(const ASN1Object &value, QByteArray &buffer, int position) const;
    int encodeINTEGER(const ASN1Object &value, QByteArray &buffer, int position) const;
    int encodeENUMERATED(const ASN1Object &value, QByteArray &buffer, int position) const;
    int encodeBITSTRING(const ASN1Object &value, QByteArray &buffer, int position) const;
    int encodeOCTETSTR(const ASN1Object &value, QByteArray &buffer, int position) const;
    int encodeNULL(const ASN1Object &value, QByteArray &buffer, int position) const;
    int encodeOBJECTID(const ASN1Object &value, QByteArray &buffer, int position) const;
    int encodePrintableString(const ASN1Object &value, QByteArray &buffer, int position) const;
    int encodeIA5String(const ASN1Object &value, QByteArray &buffer, int position) const;
    int encodeUTCTime(const ASN1Object &value, QByteArray &buffer, int position) const;
    int encodeGeneralizedTime(const ASN1Object &value, QByteArray &buffer, int position) const;
    int encodeUniversalString(const ASN1Object &value, QByteArray &buffer, int position) const;
    int encodeBMPSTRING(const ASN1Object &value, QByteArray &buffer, int position) const;
    int encodeSEQUENCE(const ASN1Object &value, QByteArray &buffer, int position) const;
    int encodeCONTEXT(const ASN1Object &value, QByteArray &buffer, int position) const;

    // The arcs of OBJECT IDENTIFIER contents as blank-joined text ("1 2 840 113549 1 1 5").
    static QString objectIdentifierText(const QByteArray &input, int &cursor, qint32 length);
    // Text of string contents: UTF-8 when the octets are well-formed UTF-8, else Latin-1
    // (so ASCII octets are always their ASCII characters).
    static QString textFromOctets(const QByteArray &octets);
    // Octets of a text value: UTF-8.
    static QByteArray octetsFromText(const QString &text);
};

} // namespace ombrel::asn1

#pragma once

#include "asn1/ASN1Object.h"
#include "asn1/DERCoder.h"

#include <QByteArray>
#include <QString>

namespace ombrel::asn1 {

// Moves ASN.1 values between memory, octet arrays and files in DER, plain Base64 or PEM
// form, through the one process-wide DER coder. Nothing here catches: I/O errors
// (std::runtime_error), the coder's errors and ASN1Exceptions reach the caller.
class ASN1Util
{
public:
    // The shared coder; it keeps no state between calls.
    static const DERCoder &derCoder();

    // The value decoded from plain Base64 text or DER octets; null for empty input.
    static ASN1ObjectPtr fromByteArray(const QByteArray &octets);
    // The value stored in a PEM, plain Base64 or DER file; null for an empty file, a PEM
    // body without lines or a PEM file without an end line.
    static ASN1ObjectPtr fromFile(const QString &path);
    static void saveDER(ASN1Object &object, const QString &path);
    // A PEM file of the object's DER octets, lines of 64 characters.
    static void savePEM(ASN1Object &object, const QString &path, const QString &label);
    // A PEM file whose body is the given Base64 text.
    static void savePEM(const QByteArray &base64, const QString &path, const QString &label);
    // The object's DER octets: its cached encoding, or a fresh one that is then cached.
    static QByteArray toByteArrayDER(ASN1Object &object);
    // Base64 text of the DER octets, one run without line breaks.
    static QByteArray toByteArrayPEM(ASN1Object &object);
};

} // namespace ombrel::asn1

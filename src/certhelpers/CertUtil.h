#pragma once

#include "asn1/ASN1Object.h"
#include "asn1/BigInteger.h"
#include "certhelpers/X509Certificate.h"
#include "extensions/AuthorityKeyIdentifier.h"
#include "extensions/SubjectKeyIdentifier.h"

#include <QByteArray>
#include <QFileInfo>
#include <QIODevice>
#include <QString>

#include <optional>

namespace ombrel::certhelpers {

// Helpers around X.509 certificates: reading one (DER or RFC 7468 text), decoding an
// extension value, the key identifiers, authority serial number and path length of its
// extensions, and saving a certificate under a generated file name.
class CertUtil
{
public:
    // Read failures throw std::runtime_error, unreadable certificates CertificateException.
    // The stream form closes the stream after a successful read.
    static X509Certificate loadX509Certificate(QIODevice &stream);
    static X509Certificate loadX509Certificate(const QFileInfo &file);
    static X509Certificate loadX509Certificate(const QString &fileName);
    static X509Certificate loadX509Certificate(const QByteArray &octets);

    // The extension's own value inside the OCTET STRING a certificate hands out; null
    // (after a diagnostic on the error stream) when it does not decode.
    static asn1::ASN1ObjectPtr decodeExtension(const QByteArray &extensionValue);

    // The extension reads below never throw; a failure goes to the error stream.
    static std::optional<extensions::AuthorityKeyIdentifier>
    getAuthorityKeyIdentifier(const X509Certificate &cert);
    // Null when there is none.
    static QByteArray getIssuerKeyId(const X509Certificate &cert);
    static std::optional<asn1::BigInteger> getIssuerSerialNumber(const X509Certificate &cert);
    // -1 when there is no path length.
    static int getPathLenConstraint(const X509Certificate &cert);
    // Null when there is none; no identifier is computed from the key.
    static QByteArray getSubjectKeyId(const X509Certificate &cert);
    static std::optional<extensions::SubjectKeyIdentifier>
    getSubjectKeyIdentifier(const X509Certificate &cert);

    // Writes the octets to directory/<subject>_<milliseconds>.der, the subject made safe as
    // one file-name component; when that file cannot be opened, to <milliseconds>.der in the
    // working directory. Unreadable certificates and failures of the fallback are thrown.
    static void saveCertToDisk(const QByteArray &der, const QString &directory);
};

} // namespace ombrel::certhelpers

#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>

struct gnutls_x509_crt_int;

namespace ombrel::certhelpers {

// An X.509 certificate as the platform's parser (GnuTLS) reads it: the fields the
// certificate dialogs show, and the raw values of its extensions. Copies share the parsed
// certificate, which is never changed.
class X509Certificate
{
public:
    // A null certificate.
    X509Certificate() = default;
    // Reads one certificate in DER or in RFC 7468 text form; throws CertificateException.
    static X509Certificate fromData(const QByteArray &data);

    bool isNull() const { return !m_crt; }
    // The DER encoding.
    QByteArray getEncoded() const { return m_der; }
    // 1, 2 or 3.
    int getVersion() const;
    // The serial number's two's-complement octets as the certificate holds them.
    QByteArray getSerialNumber() const;
    // The standard name: digest and key algorithm joined by "with" ("SHA256withRSA").
    QString getSigAlgName() const;
    // Names in the string form of RFC 2253 ("CN=Alice,O=Example,C=US").
    QString getIssuerX500Principal() const;
    QString getSubjectX500Principal() const;
    QDateTime getNotBefore() const;
    QDateTime getNotAfter() const;
    // "RSA", "DSA", "EC", "EdDSA" ...
    QString getPublicKeyAlgorithm() const;
    // Bit length of the RSA modulus or of the DSA public value; -1 for other keys.
    int getPublicKeyBits() const;
    // Identifiers (dotted) of the critical and the non-critical extensions, in certificate
    // order.
    QStringList getCriticalExtensionOIDs() const;
    QStringList getNonCriticalExtensionOIDs() const;
    // The extension's value as DER of an OCTET STRING wrapping the extension's own DER;
    // null when the certificate has no such extension.
    QByteArray getExtensionValue(const QString &oid) const;

private:
    QStringList extensionOIDs(bool critical) const;

    std::shared_ptr<gnutls_x509_crt_int> m_crt;
    QByteArray m_der;
};

} // namespace ombrel::certhelpers

#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace ombrel::cert {

// The facts of one X.509 certificate (DER) that the trust decision and its prompt show and
// store: subject, serial number, validity and whether it is a certificate authority.
class CertificateSummary
{
public:
    // Reads the certificate; isValid() is false when the bytes are no X.509 certificate.
    explicit CertificateSummary(const QByteArray &der);

    bool isValid() const { return m_valid; }
    QByteArray der() const { return m_der; }
    // The subject distinguished name in RFC 4514 text form (most specific part first).
    QString subjectDN() const { return m_subject; }
    QString issuerDN() const { return m_issuer; }
    // The serial number in decimal.
    QString serialNumber() const { return m_serial; }
    QDateTime notBefore() const { return m_notBefore; }
    QDateTime notAfter() const { return m_notAfter; }
    bool isCertificateAuthority() const { return m_ca; }
    // The name a certificate is stored and offered under: subject, " (", serial, ")".
    QString alias() const;

    // Big-endian unsigned bytes as a decimal number ("0" for no bytes).
    static QString decimal(const QByteArray &bigEndian);

private:
    bool m_valid = false;
    QByteArray m_der;
    QString m_subject;
    QString m_issuer;
    QString m_serial;
    QDateTime m_notBefore;
    QDateTime m_notAfter;
    bool m_ca = false;
};

} // namespace ombrel::cert

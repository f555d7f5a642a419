#pragma once

#include "certhelpers/CertificateDetailsDO.h"
#include "certhelpers/X509Certificate.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace ombrel::certhelpers {

// The rows of the certificate viewer's Details table: the eight basic fields, one row per
// extension with its decoded text, and the SHA-1 thumbprint.
class CertDetails
{
public:
    // Appends the certificate's rows to list and returns all rows of list.
    QList<CertificateDetailsDO> returnCertDetailsList(const X509Certificate &cert);

    // The display text of an extension: the text of its decoder, chosen by display name,
    // or the raw value in hex (a blank after every 4 digits, a line feed after every 36)
    // when there is no decoder or decoding fails.
    QString printext(const QString &name, const QByteArray &extensionValue);
    // The registered display name of an identifier, or the identifier.
    static QString getNameFromOID(const QString &oid);
    // The first non-empty line of a text that has several; other texts unchanged.
    static QString addExtDetails(const QString &text);
    // The one form in which the certificate windows show a date: "EEE, MMM d, yyyy" with
    // English names, in the local time zone ("Tue, Jan 2, 2024").
    static QString formatDate(const QDateTime &time);

    QList<CertificateDetailsDO> list;

private:
    void addExtensions(const X509Certificate &cert, const QStringList &oids, const QString &type);
};

} // namespace ombrel::certhelpers

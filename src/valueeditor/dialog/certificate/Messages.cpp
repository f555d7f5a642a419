#include "valueeditor/dialog/certificate/Messages.h"

#include "valueeditor/common/MessageCatalogue.h"

namespace ombrel::valueeditor::dialog::certificate {

const common::MessageCatalogue &Messages::catalogue()
{
    // The three texts ending in ": " are padded so that they line up in the field tree.
    static const common::MessageCatalogue texts(common::MessageCatalogue::Texts{
        {QStringLiteral("CertificateDialog.CertificateDialog"), QStringLiteral("Certificate Editor")},
        {QStringLiteral("CertificateDialog.LoadCertificate"), QStringLiteral("Load Certificate")},
        {QStringLiteral("CertificateDialog.LoadCertificateButton"), QStringLiteral("Load Certificate...")},
        {QStringLiteral("CertificateDialog.SaveCertificate"), QStringLiteral("Save Certificate")},
        {QStringLiteral("CertificateDialog.SaveCertificateButton"), QStringLiteral("Save Certificate...")},
        {QStringLiteral("CertificateInfoComposite.Certificate"), QStringLiteral("Certificate")},
        {QStringLiteral("CertificateInfoComposite.CertificateFieldsLabel"), QStringLiteral("Certificate Fields")},
        {QStringLiteral("CertificateInfoComposite.CertificateHierarchyLabel"), QStringLiteral("Certificate Hierarchy")},
        {QStringLiteral("CertificateInfoComposite.CommonNameLabel"), QStringLiteral("Common name (CN):")},
        {QStringLiteral("CertificateInfoComposite.Critical"), QStringLiteral("Critical")},
        {QStringLiteral("CertificateInfoComposite.CriticalColon"), QStringLiteral("Critical       : ")},
        {QStringLiteral("CertificateInfoComposite.Details"), QStringLiteral("Details")},
        {QStringLiteral("CertificateInfoComposite.ExpiresOnLabel"), QStringLiteral("Expires on:")},
        {QStringLiteral("CertificateInfoComposite.ExtensionOID"), QStringLiteral("Extension OID")},
        {QStringLiteral("CertificateInfoComposite.ExtensionOIDColon"), QStringLiteral("Extension OID  : ")},
        {QStringLiteral("CertificateInfoComposite.ExtensionValue"), QStringLiteral("Extension Value")},
        {QStringLiteral("CertificateInfoComposite.ExtensionValueColon"), QStringLiteral("Extension Value: ")},
        {QStringLiteral("CertificateInfoComposite.Extensions"), QStringLiteral("Extensions")},
        {QStringLiteral("CertificateInfoComposite.FieldValuesLabel"), QStringLiteral("Field Value")},
        {QStringLiteral("CertificateInfoComposite.FingerprintsLabel"), QStringLiteral("Fingerprints")},
        {QStringLiteral("CertificateInfoComposite.General"), QStringLiteral("General")},
        {QStringLiteral("CertificateInfoComposite.IssuedByLabel"), QStringLiteral("Issued By")},
        {QStringLiteral("CertificateInfoComposite.IssuedOnLabel"), QStringLiteral("Issued on:")},
        {QStringLiteral("CertificateInfoComposite.IssuedToLabel"), QStringLiteral("Issued To")},
        {QStringLiteral("CertificateInfoComposite.Issuer"), QStringLiteral("Issuer")},
        {QStringLiteral("CertificateInfoComposite.MD5FingerprintLabel"), QStringLiteral("MD5 fingerprint:")},
        {QStringLiteral("CertificateInfoComposite.NotAfter"), QStringLiteral("Not After")},
        {QStringLiteral("CertificateInfoComposite.NotBefore"), QStringLiteral("Not Before")},
        {QStringLiteral("CertificateInfoComposite.OrganizationLabel"), QStringLiteral("Organization (O):")},
        {QStringLiteral("CertificateInfoComposite.OrganizationalUnitLabel"),
         QStringLiteral("Organizational unit (OU):")},
        {QStringLiteral("CertificateInfoComposite.SHA1FingerprintLabel"), QStringLiteral("SHA1 fingerprint:")},
        {QStringLiteral("CertificateInfoComposite.SerialNumber"), QStringLiteral("Serial Number")},
        {QStringLiteral("CertificateInfoComposite.SerialNumberLabel"), QStringLiteral("Serial number:")},
        {QStringLiteral("CertificateInfoComposite.Signature"), QStringLiteral("Signature")},
        {QStringLiteral("CertificateInfoComposite.SignatureAlgorithm"), QStringLiteral("Signature Algorithm")},
        {QStringLiteral("CertificateInfoComposite.Subject"), QStringLiteral("Subject")},
        {QStringLiteral("CertificateInfoComposite.SubjectPublicKey"), QStringLiteral("Subject Public Key")},
        {QStringLiteral("CertificateInfoComposite.SubjectPublicKeyAlgorithm"),
         QStringLiteral("Subject Public Key Algorithm")},
        {QStringLiteral("CertificateInfoComposite.SubjectPublicKeyInfo"), QStringLiteral("Subject Public Key Info")},
        {QStringLiteral("CertificateInfoComposite.Validity"), QStringLiteral("Validity")},
        {QStringLiteral("CertificateInfoComposite.ValidityLabel"), QStringLiteral("Validity")},
        {QStringLiteral("CertificateInfoComposite.Version"), QStringLiteral("Version")},
    });
    return texts;
}

QString Messages::getString(const QString &key) { return getString(key, QLocale()); }

QString Messages::getString(const QString &key, const QLocale &locale) { return catalogue().getString(key, locale); }

} // namespace ombrel::valueeditor::dialog::certificate

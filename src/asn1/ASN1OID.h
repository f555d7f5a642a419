#pragma once

#include <QString>

namespace ombrel::asn1 {

// Object identifiers with readable names. Identifiers are texts compared exactly: most are
// keyed by their arcs joined by single blanks (the form the DER decoder produces), the
// certificate-extension rows (Netscape Cert Type among them) by their arcs joined by dots
// (the form in which the certificate parser lists a certificate's extensions).
class ASN1OID
{
public:
    // The name registered for an identifier text, or the text itself.
    static QString getName(const QString &id);
    // The identifier text registered for a name, or the name itself.
    static QString getID(const QString &name);
    // Enters both directions, replacing earlier entries with the same key.
    static void registerOID(const QString &id, const QString &name);

    static const QString md2;
    static const QString md4;
    static const QString md5;
    static const QString sha1;
    static const QString rsaEncryption;
    static const QString des_ede3_cbc;
    static const QString rc2_cbc;
    static const QString md2WithRSAEncryption;
    static const QString md4WithRSAEncryption;
    static const QString md5WithRSAEncryption;
    static const QString sha1WithRSAEncryption;

    static const QString country;
    static const QString stateOrProvince;
    static const QString locality;
    static const QString organization;
    static const QString organizationalUnit;
    static const QString commonName;
    static const QString surname;
    static const QString serialNumber;
    static const QString title;
    static const QString description;
    static const QString givenName;
    static const QString initials;
    static const QString uniqueIdentifier;

    static const QString emailAddress;
    static const QString unstructuredName;
    static const QString contentType;
    static const QString messageDigest;
    static const QString signingTime;
    static const QString countersignature;
    static const QString challengePassword;
    static const QString unstructuredAddress;

    static const QString data;
    static const QString signedData;
    static const QString envelopedData;
    static const QString signedAndEnvelopedData;
    static const QString digestedData;
    static const QString encryptedData;
    static const QString ct_authData;
    static const QString macValue;

    static const QString subjectKeyIdentifier;
    static const QString keyUsage;
    static const QString privateKeyUsagePeriod;
    static const QString subjectAltName;
    static const QString issuerAltName;
    static const QString basicConstraints;
    static const QString crlNumber;
    static const QString nameConstraints;
    static const QString crlDistributionPoints;
    static const QString certificatePolicies;
    static const QString policyMappings;
    static const QString authorityKeyIdentifier;
    static const QString policyConstraints;
    static const QString extendedKeyUsage;
    static const QString id_pe_authorityInfoAccess;

    static const QString netscapeCertType;
    static const QString netscapeComment;
    static const QString netscapeCertExt;
    static const QString id_kp_serverAuth;
    static const QString id_kp_clientAuth;
    static const QString id_kp_codeSigning;
    static const QString id_kp_emailProtection;
    static const QString id_kp_ipsecEndSystem;
    static const QString id_kp_ipsecTunnel;
    static const QString id_kp_ipsecUser;
    static const QString id_kp_timeStamping;
    static const QString id_kp_OCSPSigning;
    static const QString id_dsa;
    static const QString dhpublicnumber;

    static const QString X509;
    static const QString ld_ce;
    static const QString pkcs_9;
    static const QString id_pkix;
    static const QString id_kp;
    static const QString authInfoAccessOCSP;
    static const QString authInfoAccesscaIssuers;
    static const QString cpsOID;
    static const QString userNoticeOID;
};

} // namespace ombrel::asn1

/*
 * Keeps a two-way lookup between object identifier texts and readable names, next to constants for
 * the identifiers that code compares against. Both lookup directions and later registrations go
 * through one process-wide table, which fills itself from its own literal rows on first use and is
 * guarded by a read-write lock. The constants and the table are separate copies of the same texts,
 * so a new identifier usually needs a line in both. Matching is by exact text: blanks and dots
 * between arcs make different keys. A lookup that finds nothing returns its argument, so callers
 * get a usable text but no sign of a miss.
 */
#include "asn1/ASN1OID.h"

#include <QHash>
#include <QReadWriteLock>

namespace ombrel::asn1 {

// C++ does not fix the order in which namespace-scope objects of different source files are
// initialised, so a static initialiser elsewhere must not rely on these constants. The lookup
// methods can be called from there, because their table does not use them.
const QString ASN1OID::md2 = QStringLiteral("1 2 840 113549 2 2");
const QString ASN1OID::md4 = QStringLiteral("1 2 840 113549 2 4");
const QString ASN1OID::md5 = QStringLiteral("1 2 840 113549 2 5");
const QString ASN1OID::sha1 = QStringLiteral("1 3 14 3 2 26");
const QString ASN1OID::rsaEncryption = QStringLiteral("1 2 840 113549 1 1 1");
const QString ASN1OID::des_ede3_cbc = QStringLiteral("1 2 840 113549 3 7");
const QString ASN1OID::rc2_cbc = QStringLiteral("1 2 840 113549 3 2");
// These four share every arc but the last with rsaEncryption, so a comparison has to cover the
// whole text: "... 1 1 1" is the key algorithm, "... 1 1 5" a signature with SHA-1.
const QString ASN1OID::md2WithRSAEncryption = QStringLiteral("1 2 840 113549 1 1 2");
const QString ASN1OID::md4WithRSAEncryption = QStringLiteral("1 2 840 113549 1 1 3");
const QString ASN1OID::md5WithRSAEncryption = QStringLiteral("1 2 840 113549 1 1 4");
const QString ASN1OID::sha1WithRSAEncryption = QStringLiteral("1 2 840 113549 1 1 5");

const QString ASN1OID::country = QStringLiteral("2 5 4 6");
const QString ASN1OID::stateOrProvince = QStringLiteral("2 5 4 8");
const QString ASN1OID::locality = QStringLiteral("2 5 4 7");
const QString ASN1OID::organization = QStringLiteral("2 5 4 10");
const QString ASN1OID::organizationalUnit = QStringLiteral("2 5 4 11");
const QString ASN1OID::commonName = QStringLiteral("2 5 4 3");
const QString ASN1OID::surname = QStringLiteral("2 5 4 4");
const QString ASN1OID::serialNumber = QStringLiteral("2 5 4 5");
const QString ASN1OID::title = QStringLiteral("2 5 4 12");
const QString ASN1OID::description = QStringLiteral("2 5 4 13");
const QString ASN1OID::givenName = QStringLiteral("2 5 4 42");
const QString ASN1OID::initials = QStringLiteral("2 5 4 43");
const QString ASN1OID::uniqueIdentifier = QStringLiteral("2 5 4 45");

const QString ASN1OID::emailAddress = QStringLiteral("1 2 840 113549 1 9 1");
const QString ASN1OID::unstructuredName = QStringLiteral("1 2 840 113549 1 9 2");
const QString ASN1OID::contentType = QStringLiteral("1 2 840 113549 1 9 3");
const QString ASN1OID::messageDigest = QStringLiteral("1 2 840 113549 1 9 4");
const QString ASN1OID::signingTime = QStringLiteral("1 2 840 113549 1 9 5");
const QString ASN1OID::countersignature = QStringLiteral("1 2 840 113549 1 9 6");
const QString ASN1OID::challengePassword = QStringLiteral("1 2 840 113549 1 9 7");
const QString ASN1OID::unstructuredAddress = QStringLiteral("1 2 840 113549 1 9 8");

const QString ASN1OID::data = QStringLiteral("1 2 840 113549 1 7 1");
const QString ASN1OID::signedData = QStringLiteral("1 2 840 113549 1 7 2");
const QString ASN1OID::envelopedData = QStringLiteral("1 2 840 113549 1 7 3");
const QString ASN1OID::signedAndEnvelopedData = QStringLiteral("1 2 840 113549 1 7 4");
const QString ASN1OID::digestedData = QStringLiteral("1 2 840 113549 1 7 5");
const QString ASN1OID::encryptedData = QStringLiteral("1 2 840 113549 1 7 6");
// This one and macValue lie below the pkcs_9 arc ("1 2 840 113549 1 9"), not beside the "1 7"
// content types above.
const QString ASN1OID::ct_authData = QStringLiteral("1 2 840 113549 1 9 16 1 2");
const QString ASN1OID::macValue = QStringLiteral("1 2 840 113549 1 9 16 2 8");

// From here to id_pe_authorityInfoAccess the arcs are joined by dots. A text in the blank form,
// such as "2 5 29 15", equals none of these and finds no name, so the separators must be kept when
// a line is added or edited.
const QString ASN1OID::subjectKeyIdentifier = QStringLiteral("2.5.29.14");
const QString ASN1OID::keyUsage = QStringLiteral("2.5.29.15");
const QString ASN1OID::privateKeyUsagePeriod = QStringLiteral("2.5.29.16");
const QString ASN1OID::subjectAltName = QStringLiteral("2.5.29.17");
const QString ASN1OID::issuerAltName = QStringLiteral("2.5.29.18");
const QString ASN1OID::basicConstraints = QStringLiteral("2.5.29.19");
const QString ASN1OID::crlNumber = QStringLiteral("2.5.29.20");
const QString ASN1OID::nameConstraints = QStringLiteral("2.5.29.30");
const QString ASN1OID::crlDistributionPoints = QStringLiteral("2.5.29.31");
const QString ASN1OID::certificatePolicies = QStringLiteral("2.5.29.32");
const QString ASN1OID::policyMappings = QStringLiteral("2.5.29.33");
const QString ASN1OID::authorityKeyIdentifier = QStringLiteral("2.5.29.35");
const QString ASN1OID::policyConstraints = QStringLiteral("2.5.29.36");
const QString ASN1OID::extendedKeyUsage = QStringLiteral("2.5.29.37");
const QString ASN1OID::id_pe_authorityInfoAccess = QStringLiteral("1.3.6.1.5.5.7.1.1");

// The only constant of this group with dots; its table row has the same form, and the two must
// change together.
const QString ASN1OID::netscapeCertType = QStringLiteral("2.16.840.1.113730.1.1");
const QString ASN1OID::netscapeComment = QStringLiteral("2 16 840 1 113730 1 13");
const QString ASN1OID::netscapeCertExt = QStringLiteral("2 16 840 1 113730 1");
const QString ASN1OID::id_kp_serverAuth = QStringLiteral("1 3 6 1 5 5 7 3 1");
const QString ASN1OID::id_kp_clientAuth = QStringLiteral("1 3 6 1 5 5 7 3 2");
const QString ASN1OID::id_kp_codeSigning = QStringLiteral("1 3 6 1 5 5 7 3 3");
const QString ASN1OID::id_kp_emailProtection = QStringLiteral("1 3 6 1 5 5 7 3 4");
const QString ASN1OID::id_kp_ipsecEndSystem = QStringLiteral("1 3 6 1 5 5 7 3 5");
const QString ASN1OID::id_kp_ipsecTunnel = QStringLiteral("1 3 6 1 5 5 7 3 6");
const QString ASN1OID::id_kp_ipsecUser = QStringLiteral("1 3 6 1 5 5 7 3 7");
const QString ASN1OID::id_kp_timeStamping = QStringLiteral("1 3 6 1 5 5 7 3 8");
const QString ASN1OID::id_kp_OCSPSigning = QStringLiteral("1 3 6 1 5 5 7 3 9");
const QString ASN1OID::id_dsa = QStringLiteral("1 2 840 10040 4 1");
const QString ASN1OID::dhpublicnumber = QStringLiteral("1 2 840 10046 2 1");

// The constants from here on have no row in the name table: unless registerOID() adds one,
// getName(ASN1OID::X509) returns "2 5 4" itself. Some are parents of identifiers above, for
// example id_kp of id_kp_serverAuth, which adds the arc " 1".
const QString ASN1OID::X509 = QStringLiteral("2 5 4");
const QString ASN1OID::ld_ce = QStringLiteral("2.5.29");
const QString ASN1OID::pkcs_9 = QStringLiteral("1 2 840 113549 1 9");
const QString ASN1OID::id_pkix = QStringLiteral("1 3 6 1 5 5 7");
const QString ASN1OID::id_kp = QStringLiteral("1 3 6 1 5 5 7 3");
const QString ASN1OID::authInfoAccessOCSP = QStringLiteral("1 3 6 1 5 5 7 48 1");
const QString ASN1OID::authInfoAccesscaIssuers = QStringLiteral("1 3 6 1 5 5 7 48 2");
const QString ASN1OID::cpsOID = QStringLiteral("1 3 6 1 5 5 7 2 1");
const QString ASN1OID::userNoticeOID = QStringLiteral("1 3 6 1 5 5 7 2 2");

namespace {

// Both directions live in one struct so that a single lock covers them and an update of the pair
// is seen whole.
struct NameTable
{
    // Taken by the lookups and by registerOID(), but not during seeding, when no other thread can
    // have the table yet.
    QReadWriteLock lock;
    QHash<QString, QString> id2name;
    // The seeded rows make this the exact inverse of id2name; later registrations may leave
    // several names leading to one identifier.
    QHash<QString, QString> name2id;
};

// Built from literals (not from the constants above) so that the table is complete
// whenever it is first reached.
NameTable &nameTable()
{
    // The language runs each of these static initialisers once, and a second thread arriving
    // meanwhile waits for it. The table has to be declared before seeded, whose initialiser fills
    // it. That initialiser must not call registerOID() or a lookup, since they would enter
    // nameTable() again while its static is still being initialised.
    static NameTable table;
    static const bool seeded = [] {
        NameTable &t = table;
        // Each identifier and each name may appear only once here, or the later row would replace
        // the earlier one in that direction. A row needs no constant: "Smart Card Logon" has none.
        const std::pair<const char *, const char *> rows[] = {
            {"1 2 840 113549 2 2", "md2"},
            {"1 2 840 113549 2 4", "md4"},
            {"1 2 840 113549 2 5", "md5"},
            {"1 3 14 3 2 26", "sha1"},
            {"1 2 840 113549 1 1 1", "rsaEncryption"},
            {"1 2 840 113549 3 7", "des_ede3_cbc"},
            {"1 2 840 113549 3 2", "rc2_cbc"},
            {"1 2 840 113549 1 1 2", "md2WithRSAEncryption"},
            {"1 2 840 113549 1 1 3", "md4WithRSAEncryption"},
            {"1 2 840 113549 1 1 4", "md5WithRSAEncryption"},
            {"1 2 840 113549 1 1 5", "sha1WithRSAEncryption"},
            {"2 5 4 6", "country"},
            {"2 5 4 8", "stateOrProvince"},
            {"2 5 4 7", "locality"},
            {"2 5 4 10", "organization"},
            {"2 5 4 11", "organizationalUnit"},
            {"2 5 4 3", "commonName"},
            {"2 5 4 4", "surname"},
            {"2 5 4 5", "serialNumber"},
            {"2 5 4 12", "title"},
            {"2 5 4 13", "description"},
            {"2 5 4 42", "givenName"},
            {"2 5 4 43", "initials"},
            {"2 5 4 45", "uniqueIdentifier"},
            {"1 2 840 113549 1 9 1", "emailAddress"},
            {"1 2 840 113549 1 9 2", "unstructuredName"},
            {"1 2 840 113549 1 9 3", "contentType"},
            {"1 2 840 113549 1 9 4", "messageDigest"},
            {"1 2 840 113549 1 9 5", "signingTime"},
            {"1 2 840 113549 1 9 6", "countersignature"},
            {"1 2 840 113549 1 9 7", "challengePassword"},
            {"1 2 840 113549 1 9 8", "unstructuredAddress"},
            {"1 2 840 113549 1 7 1", "data"},
            {"1 2 840 113549 1 7 2", "signedData"},
            {"1 2 840 113549 1 7 3", "envelopedData"},
            {"1 2 840 113549 1 7 4", "signedAndEnvelopedData"},
            {"1 2 840 113549 1 7 5", "digestedData"},
            {"1 2 840 113549 1 7 6", "encryptedData"},
            {"1 2 840 113549 1 9 16 1 2", "ct_authData"},
            {"1 2 840 113549 1 9 16 2 8", "macValue"},
            {"2.5.29.14", "Subject Key Identifier"},
            {"2.5.29.15", "Key Usage"},
            {"2.5.29.16", "Private Key Usage Period"},
            {"2.5.29.17", "Subject Alternative Name"},
            {"2.5.29.18", "Issuer Alternative Name"},
            {"2.5.29.19", "Basic Constraints"},
            {"2.5.29.20", "CRL Number"},
            {"2.5.29.30", "Name Constraints"},
            {"2.5.29.31", "CRL Distribution Points"},
            {"2.5.29.32", "Certificate Policies"},
            {"2.5.29.33", "Policy Mappings"},
            {"2.5.29.35", "Authority Key Identifier"},
            {"2.5.29.36", "Policy Constraints"},
            {"2.5.29.37", "Extended Key Usage"},
            {"1.3.6.1.5.5.7.1.1", "Authority Information Access"},
            {"2.16.840.1.113730.1.1", "Netscape Cert Type"},
            {"2 16 840 1 113730 1 13", "Netscape Comment"},
            {"2 16 840 1 113730 1", "Netscape Certificate Extension"},
            {"1 3 6 1 5 5 7 3 1", "TLS Web server authentication"},
            {"1 3 6 1 5 5 7 3 2", "TLS Web client authentication"},
            {"1 3 6 1 5 5 7 3 3", "Code signing"},
            {"1 3 6 1 5 5 7 3 4", "E-mail protection"},
            {"1 3 6 1 5 5 7 3 5", "IP security end system"},
            {"1 3 6 1 5 5 7 3 6", "IP security tunnel termination"},
            {"1 3 6 1 5 5 7 3 7", "IP security user"},
            {"1 3 6 1 5 5 7 3 8", "Timestamping"},
            {"1 3 6 1 5 5 7 3 9", "OCSP Signing"},
            {"1 3 6 1 4 1 311 20 2 2", "Smart Card Logon"},
            {"1 2 840 10040 4 1", "id-dsa"},
            {"1 2 840 10046 2 1", "dhpublicnumber"},
        };
        for (const auto &[id, name] : rows) {
            t.id2name.insert(QString::fromLatin1(id), QString::fromLatin1(name));
            t.name2id.insert(QString::fromLatin1(name), QString::fromLatin1(id));
        }
        return true;
    }();
    Q_UNUSED(seeded);
    return table;
}

} // namespace

QString ASN1OID::getName(const QString &id)
{
    NameTable &t = nameTable();
    // Held until the result has been copied out of the hash, so a registration running at the same
    // time cannot disturb the read.
    QReadLocker locker(&t.lock);
    return t.id2name.value(id, id);
}

QString ASN1OID::getID(const QString &name)
{
    NameTable &t = nameTable();
    QReadLocker locker(&t.lock);
    return t.name2id.value(name, name);
}

// Only entries with the same key are replaced. After registerOID("2 5 4 3", "CN"), getName("2 5 4
// 3") gives "CN", while getID() finds the identifier under both "CN" and the older "commonName".
void ASN1OID::registerOID(const QString &id, const QString &name)
{
    NameTable &t = nameTable();
    // One write lock spans both inserts, so no lookup runs between them.
    QWriteLocker locker(&t.lock);
    t.id2name.insert(id, name);
    t.name2id.insert(name, id);
}

} // namespace ombrel::asn1

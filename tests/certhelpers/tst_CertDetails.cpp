// test-labels: unit
#include "Asn1Output.h"
#include "TestProcess.h"

#include "asn1/ASN1Diagnostics.h"
#include "certhelpers/CertDetails.h"
#include "certhelpers/CertUtil.h"
#include "certhelpers/CertificateDetailsContentProvider.h"
#include "certhelpers/CertificateException.h"
#include "certhelpers/CertificatesContentProvider.h"
#include "certhelpers/QorvParse.h"
#include "certhelpers/QorvSecurity.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace ombrel::certhelpers;
using ombrel::asn1::ASN1Diagnostics;

namespace {

// Certificates are made at test time. The [req] string mask keeps names in PrintableString
// where possible; the second configuration writes UTF8String names.
const char *const opensslConfig = R"(
[req]
distinguished_name = dn
string_mask = default
prompt = no
[dn]
CN = unused
[ca_ext]
basicConstraints = critical, CA:true, pathlen:0
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid:always
nameConstraints = critical, permitted;DNS:.example.com, excluded;IP:10.0.0.0/255.0.0.0, excluded;DNS:.bad.example.com
policyConstraints = requireExplicitPolicy:0, inhibitPolicyMapping:2
policyMappings = 1.2.3.4:1.2.3.5, 1.2.3.6:1.2.3.7
[leaf_ext]
basicConstraints = CA:false
keyUsage = critical, digitalSignature, keyEncipherment
extendedKeyUsage = serverAuth, clientAuth
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid:always, issuer:always
subjectAltName = DNS:leaf.example.com, IP:127.0.0.1, email:leaf@example.com, URI:ldap://leaf.example.com
crlDistributionPoints = URI:http://crl.example.com/ca.crl
authorityInfoAccess = OCSP;URI:http://ocsp.example.com, caIssuers;URI:http://ca.example.com/ca.crt
certificatePolicies = 2.5.29.32.0, @policy
nsCertType = server
1.2.3.4.5 = ASN1:UTF8String:hello world of unknown extensions
[policy]
policyIdentifier = 1.3.6.1.4.1.99999.1
CPS.1 = http://cps.example.com
[utf8_ext]
basicConstraints = critical, CA:true
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid:always, issuer:always
)";

// Extensions whose values hold the string types openssl writes when nothing forces others
// (UTF8String names, a UPN in UTF8String, notices): no string_mask in this configuration.
const char *const opensslDefaultsConfig = R"(
[req]
distinguished_name = dn
prompt = no
[dn]
CN = unused
[ca_ext]
basicConstraints = critical, CA:true
subjectKeyIdentifier = hash
nameConstraints = critical, permitted;dirName:nc_dir, permitted;DNS:.example.com
[nc_dir]
O = Example
CN = Permitted
[leaf_ext]
authorityKeyIdentifier = keyid:always, issuer:always
subjectAltName = DNS:a.example.com, DNS:b.example.com, dirName:san_dir, otherName:1.3.6.1.4.1.311.20.2.3;UTF8:user@example.com, email:u@example.com
crlDistributionPoints = crl_dp, crl_dp2
certificatePolicies = @policy
nsCertType = client, server
[san_dir]
O = Example
CN = Leaf Person
[crl_dp]
fullname = URI:http://crl1.example.com/ca.crl, URI:ldap://crl2.example.com/cn=CA
CRLissuer = dirName:crl_issuer
[crl_dp2]
fullname = URI:http://crl3.example.com/ca.crl
[crl_issuer]
CN = CRL Issuer
[policy]
policyIdentifier = 1.3.6.1.4.1.99999.2
userNotice.1 = @notice
[notice]
explicitText = "Notice for Example"
)";

QString row(const CertificateDetailsDO &d)
{
    return d.name + QStringLiteral(" | ") + d.value + QStringLiteral(" | ") + d.type;
}

// "AB:CD:..." as the details list shows digests: lower case, a blank after every 4 digits.
QString grouped(QByteArray colonHex)
{
    const QByteArray digits = colonHex.replace(":", "").toLower();
    QString text;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        text += QLatin1Char(digits.at(i));
        if ((i + 1) % 4 == 0)
            text += QLatin1Char(' ');
    }
    return text;
}

} // namespace

class tst_CertDetails : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QStringList m_out;
    QString m_caKeyId;

    QString path(const QString &name) const { return m_dir.filePath(name); }

    QByteArray openssl(const QStringList &args)
    {
        const ombrel::test::ProcessResult r = ombrel::test::runProcess(QStringLiteral("openssl"), args, {}, 60000, m_dir.path());
        if (!r.finished || r.exitCode != 0)
            qFatal("%s", qPrintable(r.describe(QStringLiteral("openssl ") + args.join(QLatin1Char(' ')))));
        return r.out;
    }

    QByteArray der(const QString &name) const
    {
        QFile f(path(name + QStringLiteral(".der")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    X509Certificate cert(const QString &name) const { return X509Certificate::fromData(der(name)); }

    // The field of "openssl x509 -noout <options>" after its "=".
    QByteArray field(const QString &name, const QStringList &options)
    {
        const QByteArray line = openssl(QStringList{"x509", "-in", name + ".pem", "-noout"} + options).trimmed();
        return line.mid(line.indexOf('=') + 1);
    }

    // The subject key identifier as the details list shows it.
    QString keyId(const QString &name)
    {
        const QByteArray text = openssl({"x509", "-in", name + ".pem", "-noout", "-ext", "subjectKeyIdentifier"}).trimmed();
        return grouped(text.mid(text.lastIndexOf('\n') + 1).trimmed());
    }

    QString shownDate(const QByteArray &opensslDate)
    {
        // "Dec 16 20:23:57 2026 GMT"
        const QString text = QString::fromLatin1(opensslDate).simplified().remove(QStringLiteral(" GMT"));
        QDateTime utc = QLocale::c().toDateTime(text, QStringLiteral("MMM d HH:mm:ss yyyy"));
        utc.setTimeSpec(Qt::UTC);
        return QLocale().toString(utc.toLocalTime(), QStringLiteral("ddd, MMM d, yyyy"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY(m_dir.isValid());
        QFile config(path(QStringLiteral("ext.cnf")));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write(opensslConfig);
        config.close();
        QFile utf8(path(QStringLiteral("utf8.cnf")));
        QVERIFY(utf8.open(QIODevice::WriteOnly));
        utf8.write(QByteArray(opensslConfig).replace("string_mask = default", "string_mask = utf8only"));
        utf8.close();
        QFile defaults(path(QStringLiteral("defaults.cnf")));
        QVERIFY(defaults.open(QIODevice::WriteOnly));
        defaults.write(opensslDefaultsConfig);
        defaults.close();

        const QStringList ec{"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
        openssl(QStringList{"req", "-new", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "ca.key", "-out", "ca.pem",
                            "-days", "3650", "-subj", "/C=US/O=Example/CN=Test CA", "-config", "ext.cnf", "-extensions",
                            "ca_ext", "-set_serial", "1"});
        openssl(QStringList{"req", "-new"} + ec + QStringList{"-keyout", "leaf.key", "-out", "leaf.csr", "-subj",
                                                              "/C=US/O=Example/CN=leaf.example.com", "-config", "ext.cnf"});
        openssl({"x509", "-req", "-in", "leaf.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-set_serial", "255", "-days", "365",
                 "-extfile", "ext.cnf", "-extensions", "leaf_ext", "-out", "leaf.pem"});
        // Without extensions the certificate is version 1.
        openssl({"x509", "-req", "-in", "leaf.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-set_serial", "1", "-days", "30",
                 "-out", "v1.pem"});
        openssl(QStringList{"req", "-new", "-x509"} + ec
                + QStringList{"-keyout", "utf8.key", "-out", "utf8.pem", "-days", "30", "-utf8", "-subj", "/O=Exämple/CN=UTF8 CA",
                              "-config", "utf8.cnf", "-extensions", "utf8_ext"});
        openssl(QStringList{"req", "-new", "-x509"} + ec
                + QStringList{"-keyout", "slash.key", "-out", "slash.pem", "-days", "30", "-subj", "/CN=a\\/b", "-config",
                              "ext.cnf", "-extensions", "utf8_ext"});
        openssl(QStringList{"req", "-new", "-x509"} + ec
                + QStringList{"-keyout", "dca.key", "-out", "dca.pem", "-days", "30", "-subj", "/O=Example/CN=Default CA",
                              "-config", "defaults.cnf", "-extensions", "ca_ext", "-set_serial", "7"});
        openssl(QStringList{"req", "-new"} + ec
                + QStringList{"-keyout", "dleaf.key", "-out", "dleaf.csr", "-subj", "/CN=leaf", "-config", "defaults.cnf"});
        openssl({"x509", "-req", "-in", "dleaf.csr", "-CA", "dca.pem", "-CAkey", "dca.key", "-set_serial", "9", "-days",
                 "30", "-extfile", "defaults.cnf", "-extensions", "leaf_ext", "-out", "dleaf.pem"});
        for (const char *name : {"ca", "leaf", "v1", "utf8", "slash", "dca", "dleaf"}) {
            const QString n = QString::fromLatin1(name);
            openssl({"x509", "-in", n + ".pem", "-outform", "DER", "-out", n + ".der"});
        }
        m_caKeyId = keyId(QStringLiteral("ca"));
    }

    void init() { ombrel::test::captureAsn1Output(m_out); }
    void cleanup() { ombrel::test::releaseAsn1Output(); }

    void leafRows()
    {
        CertDetails details;
        QStringList rows;
        for (const CertificateDetailsDO &d : details.returnCertDetailsList(cert(QStringLiteral("leaf"))))
            rows << row(d);
        const QString caKeyId = m_caKeyId;
        const QString leafKeyId = keyId(QStringLiteral("leaf"));
        const QString thumbprint = grouped(field(QStringLiteral("leaf"), {"-fingerprint", "-sha1"}));
        QCOMPARE(thumbprint.size(), 50);
        const QStringList expected{
            "Version | V3 | Version 1 Fields Only",
            "Serial Number | 00ff | Version 1 Fields Only",
            "Signature Algorithm | SHA256withRSA | Version 1 Fields Only",
            "Issuer | CN=Test CA,O=Example,C=US | Version 1 Fields Only",
            "Valid From | " + shownDate(field("leaf", {"-startdate"})) + " | Version 1 Fields Only",
            "Valid To | " + shownDate(field("leaf", {"-enddate"})) + " | Version 1 Fields Only",
            "Subject | CN=leaf.example.com,O=Example,C=US | Version 1 Fields Only",
            "Public Key | EC | Version 1 Fields Only",
            "Key Usage | digitalSignature, keyEncipherment | Critical Extensions Only",
            "Basic Constraints | CA: False | Extensions Only",
            "Extended Key Usage | TLS Web server authentication | Extensions Only",
            "Subject Key Identifier | " + leafKeyId + " | Extensions Only",
            "Authority Key Identifier | KeyID: " + caKeyId + " | Extensions Only",
            "Subject Alternative Name | dNSName: leaf.example.com | Extensions Only",
            "CRL Distribution Points | uRID: http://crl.example.com/ca.crl | Extensions Only",
            "Authority Information Access | Access Method: On-line Certificate Status Protocol | Extensions Only",
            "Certificate Policies | Certificate Policy ID: 2 5 29 32 0 | Extensions Only",
            "Netscape Cert Type | SSL server | Extensions Only",
            "1.2.3.4.5 | 0423 0c21 6865 6c6c 6f20 776f 726c 6420 6f66  | Extensions Only",
            "Thumbprint Algorithm | sha1 | Properties Only",
            "Thumbprint | " + thumbprint + " | Properties Only",
        };
        QCOMPARE(rows, expected);
        // The list grows with every call: a viewer makes a new one per certificate.
        QCOMPARE(details.returnCertDetailsList(cert(QStringLiteral("v1"))).size(), expected.size() + 10);
        // Extensions without a decoder write their diagnostics.
        QVERIFY(m_out.contains(QStringLiteral("extname: 1.2.3.4.5")));
        QVERIFY(!m_out.contains(QStringLiteral("extname: Netscape Cert Type")));
    }

    void fullTexts_data()
    {
        QTest::addColumn<QString>("certificate");
        QTest::addColumn<QString>("oid");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("ca basic constraints") << "ca" << "2.5.29.19" << "Basic Constraints"
                                              << "CA: true\nPath Length Constraint: 0";
        QTest::newRow("ca key usage") << "ca" << "2.5.29.15" << "Key Usage" << "keyCertSign, cRLSign";
        QTest::newRow("aki") << "leaf" << "2.5.29.35" << "Authority Key Identifier"
                             << "KeyID: %CAKEYID%\nDirectory Address: C = US,  O = Example,  CN = Test CA\n"
                                "Authority Cert SerialNumber: 01";
        QTest::newRow("san") << "leaf" << "2.5.29.17" << "Subject Alternative Name"
                             << "dNSName: leaf.example.com\nipAddress: 127.0.0.1\nrfc822Name: leaf@example.com\n"
                                "uRID: ldap://leaf.example.com";
        QTest::newRow("eku") << "leaf" << "2.5.29.37" << "Extended Key Usage"
                             << "TLS Web server authentication\nTLS Web client authentication";
        QTest::newRow("aia") << "leaf" << "1.3.6.1.5.5.7.1.1" << "Authority Information Access"
                             << "Access Method: On-line Certificate Status Protocol\nuRID: http://ocsp.example.com\n"
                                "Access Method: Unidentified\nuRID: http://ca.example.com/ca.crt";
        QTest::newRow("policies") << "leaf" << "2.5.29.32" << "Certificate Policies"
                                  << "Certificate Policy ID: 2 5 29 32 0\nCertificate Policy ID: 1 3 6 1 4 1 99999 1\n"
                                     " Qualifier Info: \n  Qualifier ID: CPS\n  Qualifier: http://cps.example.com";
        QTest::newRow("name constraints") << "ca" << "2.5.29.30" << "Name Constraints"
                                          << "permittedSubtrees: \n  generalSubtree\n\tbase: dNSName: .example.com\n"
                                             "excludedSubtrees: \n  generalSubtree\n\tbase: ipAddress: 10.0.0.0.255.0.0.0\n"
                                             "  generalSubtree\n\tbase: dNSName: .bad.example.com";
        QTest::newRow("policy constraints") << "ca" << "2.5.29.36" << "Policy Constraints"
                                            << "requireExplicitPolicy: 0\ninhibitPolicyMapping: 2";
        QTest::newRow("policy mappings") << "ca" << "2.5.29.33" << "Policy Mappings"
                                         << "Issuer Domain Policy: 1 2 3 4\nSubject Domain Policy: 1 2 3 5\n"
                                            "Issuer Domain Policy: 1 2 3 6\nSubject Domain Policy: 1 2 3 7";
        QTest::newRow("utf8 issuer") << "utf8" << "2.5.29.35" << "Authority Key Identifier"
                                     << "KeyID: %UTF8KEYID%\nDirectory Address: O = Ex\u00e4mple,  CN = UTF8 CA\n"
                                        "Authority Cert SerialNumber: %UTF8SERIAL%";
        // Made with openssl's default string types.
        QTest::newRow("defaults: aki with issuer") << "dleaf" << "2.5.29.35" << "Authority Key Identifier"
                                                   << "KeyID: %DCAKEYID%\nDirectory Address: O = Example,  CN = Default CA\n"
                                                      "Authority Cert SerialNumber: 07";
        QTest::newRow("defaults: san with directory name and upn")
            << "dleaf" << "2.5.29.17" << "Subject Alternative Name"
            << "dNSName: a.example.com\ndNSName: b.example.com\ndirectoryName: O = Example,  CN = Leaf Person\n"
               "Unrecognised GeneralName type: 0\nrfc822Name: u@example.com";
        QTest::newRow("defaults: crl points with several names and an issuer")
            << "dleaf" << "2.5.29.31" << "CRL Distribution Points"
            << "uRID: http://crl1.example.com/ca.crl\nuRID: ldap://crl2.example.com/cn=CA\n"
               "uRID: http://crl3.example.com/ca.crl";
        QTest::newRow("defaults: policy with a user notice")
            << "dleaf" << "2.5.29.32" << "Certificate Policies"
            << "Certificate Policy ID: 1 3 6 1 4 1 99999 2\n Qualifier Info: \n  Qualifier ID: 1 3 6 1 5 5 7 2 2\n"
               "  Qualifier: %NOTICE%";
        QTest::newRow("defaults: name constraints with a directory name")
            << "dca" << "2.5.29.30" << "Name Constraints"
            << "permittedSubtrees: \n  generalSubtree\n\tbase: directoryName: O = Example,  CN = Permitted\n"
               "  generalSubtree\n\tbase: dNSName: .example.com";
        QTest::newRow("netscape cert type") << "dleaf" << "2.16.840.1.113730.1.1" << "Netscape Cert Type"
                                            << "SSL client, SSL server";
    }
    void fullTexts()
    {
        QFETCH(QString, certificate);
        QFETCH(QString, oid);
        QFETCH(QString, name);
        QFETCH(QString, text);
        const X509Certificate c = cert(certificate);
        const QByteArray value = c.getExtensionValue(oid);
        QVERIFY(!value.isNull());
        QCOMPARE(CertDetails::getNameFromOID(oid), name);
        text.replace(QStringLiteral("%CAKEYID%"), m_caKeyId);
        text.replace(QStringLiteral("%DCAKEYID%"), keyId(QStringLiteral("dca")));
        text.replace(QStringLiteral("%UTF8KEYID%"), keyId(QStringLiteral("utf8")));
        text.replace(QStringLiteral("%UTF8SERIAL%"), QorvParse::bytes2HexSplit(cert(QStringLiteral("utf8")).getSerialNumber(), 4));
        // The notice as openssl writes it: a SEQUENCE holding the text as a VisibleString.
        text.replace(QStringLiteral("%NOTICE%"),
                     QorvParse::bytes2HexSplit(QByteArray("\x30\x14\x1a\x12Notice for Example"), 4, 36));
        QCOMPARE(CertDetails().printext(name, value), text);
        const bool diagnostics = name.startsWith(QLatin1String("Policy")) || name == QLatin1String("Name Constraints");
        QCOMPARE(m_out.filter(QStringLiteral("extname: ")).value(0), diagnostics ? QStringLiteral("extname: ") + name : QString());
    }

    void rowsKeepTheWholeValue()
    {
        // The table shows an extension's first line; the row keeps all of it for the text area.
        const QList<CertificateDetailsDO> rows = CertDetails().returnCertDetailsList(cert(QStringLiteral("dleaf")));
        const auto san = std::find_if(rows.begin(), rows.end(),
                                      [](const CertificateDetailsDO &d) { return d.name == QLatin1String("Subject Alternative Name"); });
        QVERIFY(san != rows.end());
        QCOMPARE(san->value, QStringLiteral("dNSName: a.example.com"));
        QCOMPARE(san->details.count(QLatin1Char('\n')), 4);
        QVERIFY(san->details.startsWith(san->value + QLatin1Char('\n')));
        QCOMPARE(rows.first().details, rows.first().value);  // single-line rows
        CertificateDetailsContentProvider provider;
        provider.setInput(rows);
        const int row = int(san - rows.begin());
        QCOMPARE(provider.data(provider.index(row, 1)).toString(), san->value);
        QCOMPARE(provider.data(provider.index(row, 1), CertificateDetailsContentProvider::DetailsRole).toString(),
                 san->details);
    }

    void versionOneCertificate()
    {
        const QList<CertificateDetailsDO> rows = CertDetails().returnCertDetailsList(cert(QStringLiteral("v1")));
        QStringList names;
        for (const CertificateDetailsDO &d : rows)
            names << d.name;
        QCOMPARE(names, QStringList({"Version", "Serial Number", "Signature Algorithm", "Issuer", "Valid From",
                                     "Valid To", "Subject", "Public Key", "Thumbprint Algorithm", "Thumbprint"}));
        QCOMPARE(rows.at(0).value, QStringLiteral("V1"));
        QCOMPARE(rows.at(1).value, QStringLiteral("01"));
        // The CA's key and the platform's name for its algorithm.
        const QList<CertificateDetailsDO> ca = CertDetails().returnCertDetailsList(cert(QStringLiteral("ca")));
        QCOMPARE(ca.at(7).value, QStringLiteral("RSA (2048 Bits)"));
        QCOMPARE(ca.at(2).value, QStringLiteral("SHA256withRSA"));
    }

    void extensionHelpers()
    {
        QCOMPARE(CertDetails::addExtDetails(QStringLiteral("\nCA: true\nPath Length Constraint: 0")), QStringLiteral("CA: true"));
        QCOMPARE(CertDetails::addExtDetails(QStringLiteral("abcd \n")), QStringLiteral("abcd \n"));
        QCOMPARE(CertDetails::getNameFromOID(QStringLiteral("1.2.3")), QStringLiteral("1.2.3"));
        // A value that is not an OCTET STRING, or one that does not decode, shows its hex.
        QCOMPARE(CertDetails().printext(QStringLiteral("Key Usage"), QByteArray::fromHex("0500")), QStringLiteral("0500 "));
        QCOMPARE(CertDetails().printext(QStringLiteral("Key Usage"), QByteArray::fromHex("0403030200")), QStringLiteral("0403 0302 00"));
    }

    void certificateUtilities()
    {
        const X509Certificate ca = cert(QStringLiteral("ca"));
        const X509Certificate leaf = cert(QStringLiteral("leaf"));
        const X509Certificate v1 = cert(QStringLiteral("v1"));
        QCOMPARE(CertUtil::getIssuerKeyId(leaf), CertUtil::getSubjectKeyId(ca));
        QCOMPARE(CertUtil::getSubjectKeyId(ca).size(), 20);
        const auto ski = CertUtil::getSubjectKeyIdentifier(ca);
        QVERIFY(ski);
        QCOMPARE(ski->toString()->size(), 50);
        QVERIFY(ski->toString()->endsWith(QLatin1Char(' ')));
        QCOMPARE(CertUtil::getIssuerSerialNumber(leaf)->toString(), QStringLiteral("1"));
        QCOMPARE(CertUtil::getIssuerSerialNumber(ca), std::nullopt);  // key identifier only
        QCOMPARE(CertUtil::getIssuerKeyId(ca), CertUtil::getSubjectKeyId(ca));
        QCOMPARE(CertUtil::getPathLenConstraint(ca), 0);
        QCOMPARE(CertUtil::getPathLenConstraint(leaf), -1);
        QCOMPARE(CertUtil::getPathLenConstraint(v1), -1);
        QVERIFY(CertUtil::getSubjectKeyId(v1).isNull());
        QCOMPARE(CertUtil::getSubjectKeyIdentifier(v1), std::nullopt);
        QCOMPARE(CertUtil::getAuthorityKeyIdentifier(v1), std::nullopt);
        QVERIFY(CertUtil::decodeExtension(leaf.getExtensionValue(QStringLiteral("2.5.29.17"))));
        QCOMPARE(CertUtil::decodeExtension(QByteArray::fromHex("0500")), nullptr);
    }

    void loadingCertificates()
    {
        const QByteArray leafDer = der(QStringLiteral("leaf"));
        QCOMPARE(CertUtil::loadX509Certificate(path(QStringLiteral("leaf.pem"))).getEncoded(), leafDer);
        QCOMPARE(CertUtil::loadX509Certificate(QFileInfo(path(QStringLiteral("leaf.der")))).getEncoded(), leafDer);
        QCOMPARE(CertUtil::loadX509Certificate(leafDer).getSerialNumber(), QByteArray::fromHex("00ff"));
        QBuffer stream;
        stream.setData(QorvSecurity::convertToPEMCertificate(leafDer));
        QVERIFY(stream.open(QIODevice::ReadOnly));
        QCOMPARE(CertUtil::loadX509Certificate(static_cast<QIODevice &>(stream)).getEncoded(), leafDer);
        QVERIFY(!stream.isOpen());
        QVERIFY_THROWS_EXCEPTION(CertificateException, CertUtil::loadX509Certificate(QByteArray("not a certificate")));
        QVERIFY_THROWS_EXCEPTION(CertificateException, CertUtil::loadX509Certificate(leafDer.left(100)));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, CertUtil::loadX509Certificate(path(QStringLiteral("missing.der"))));
    }

    void savingACertificate()
    {
        const QString target = path(QStringLiteral("saved"));
        QVERIFY(QDir().mkpath(target));
        const QByteArray slash = der(QStringLiteral("slash"));
        CertUtil::saveCertToDisk(slash, target);
        const QStringList files = QDir(target).entryList(QDir::Files);
        QCOMPARE(files.size(), 1);
        QVERIFY2(QRegularExpression(QStringLiteral("^CN=a_b_\\d+\\.der$")).match(files.first()).hasMatch(),
                 qPrintable(files.first()));
        QFile saved(QDir(target).filePath(files.first()));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), slash);
        QVERIFY_THROWS_EXCEPTION(CertificateException, CertUtil::saveCertToDisk(QByteArray("x"), target));
    }

    void contentProviders()
    {
        CertificateDetailsContentProvider details;
        details.setInput({CertificateDetailsDO(QStringLiteral("Version"), QStringLiteral("V3"), CertificateDetailsDO::VERSION1)});
        QCOMPARE(details.rowCount(), 1);
        QCOMPARE(details.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Field"));
        QCOMPARE(details.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Value"));
        QCOMPARE(details.data(details.index(0, 1)).toString(), QStringLiteral("V3"));
        QCOMPARE(details.data(details.index(0, 0), Qt::UserRole).toString(), QStringLiteral("Version 1 Fields Only"));
        CertificatesContentProvider aliases;
        aliases.setInput({CertificateDO(QStringLiteral("server")), CertificateDO(QStringLiteral("ca"))});
        QCOMPARE(aliases.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Certificates"));
        QCOMPARE(aliases.data(aliases.index(1, 0)).toString(), QStringLiteral("ca"));
        QCOMPARE(aliases.getElements().first().name, QStringLiteral("server"));
        QCOMPARE(CertificateDetailsDO::ALL_FIELDS, QStringLiteral("<All>"));
    }
};

QTEST_GUILESS_MAIN(tst_CertDetails)
#include "tst_CertDetails.moc"

// test-labels: unit
#include "Asn1Output.h"
#include "asn1/ASN1Diagnostics.h"
#include "asn1/DERCoder.h"
#include "extensions/AuthorityInfoAccess.h"
#include "extensions/AuthorityKeyIdentifier.h"
#include "extensions/BasicConstraints.h"
#include "extensions/CRLDistributionPoints.h"
#include "extensions/CertificatePolicies.h"
#include "extensions/ExtendedKeyUsage.h"
#include "extensions/IssuerAltName.h"
#include "extensions/KeyUsage.h"
#include "extensions/NameConstraints.h"
#include "extensions/NetscapeCertType.h"
#include "extensions/PolicyConstraints.h"
#include "extensions/PolicyMappings.h"
#include "extensions/PrivateKeyUsagePeriod.h"
#include "extensions/SubjectAltName.h"
#include "extensions/SubjectKeyIdentifier.h"

#include <QtTest>

#include <memory>

using namespace ombrel::asn1;
using namespace ombrel::extensions;

namespace {

// ---- building DER by hand ----------------------------------------------------------------

QByteArray tlv(quint8 tag, const QByteArray &contents)
{
    QByteArray length;
    if (contents.size() < 128) {
        length.append(static_cast<char>(contents.size()));
    } else {
        // From 128 octets on, DER wants the long form: an octet holding 0x80 plus the number of
        // length octets, then the length itself, high octet first. For 300 octets the loop
        // prepends 2C, then 01, and the last step prepends 82, giving 82 01 2C. The count must go
        // on last, since it is the size of what the loop has gathered.
        for (qsizetype n = contents.size(); n; n >>= 8)
            length.prepend(static_cast<char>(n & 0xFF));
        length.prepend(static_cast<char>(0x80 | length.size()));
    }
    // The tag is one octet, so the helper covers tag numbers up to 30; the caller passes class and
    // constructed bits inside it, as in 0xA0 for a constructed [0].
    return QByteArray(1, static_cast<char>(tag)) + length + contents;
}

// The comma fold appends the parts from left to right, so the order of the arguments is the order
// in the encoding. With no arguments the fold does nothing and the result is empty, which lets
// seq() produce the empty SEQUENCE 30 00 that several rows use.
template<typename... Parts>
QByteArray cat(const Parts &...parts)
{
    QByteArray all;
    ((all += parts), ...);
    return all;
}

template<typename... Parts>
QByteArray seq(const Parts &...parts)
{
    return tlv(0x30, cat(parts...));
}

// Turns a dotted identifier into a complete OBJECT IDENTIFIER. The text must have at least two
// arcs, because both at(0) and at(1) are read without a check.
QByteArray oid(const char *dotted)
{
    const QList<QByteArray> arcs = QByteArray(dotted).split('.');
    // The first two arcs share one octet, 40 times the first plus the second: 2.5 gives 85, or
    // 0x55. The sum must stay below 128, as no continuation octet is written for it.
    QByteArray contents(1, static_cast<char>(arcs.at(0).toInt() * 40 + arcs.at(1).toInt()));
    for (qsizetype i = 2; i < arcs.size(); ++i) {
        quint64 arc = arcs.at(i).toULongLong();
        QByteArray encoded(1, static_cast<char>(arc & 0x7F));
        // The remaining arcs are written in base 128, high group first, with the top bit set on
        // all groups but the last. For 311 the low group is 37 and the loop then prepends 82,
        // giving 82 37. An arc of 0 skips the loop and stays the single octet 00.
        while (arc >>= 7)
            encoded.prepend(static_cast<char>(0x80 | (arc & 0x7F)));
        contents += encoded;
    }
    return tlv(0x06, contents);
}

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

QByteArray ia5(const char *text)
{
    return tlv(0x16, QByteArray(text));
}

// 0x86 is the primitive context tag [6], the URI choice of a GeneralName. The tag replaces the
// IA5String tag, so the characters follow directly, unlike in ia5(), which keeps the universal tag
// 0x16.
QByteArray uri(const char *text)
{
    return tlv(0x86, QByteArray(text));
}

QByteArray dns(const char *text)
{
    return tlv(0x82, QByteArray(text));
}

// Choice [4] of a GeneralName wraps a whole Name, so the SEQUENCE header stays inside the A4 tag.
// The two SETs hold one attribute each, organization and common name, and are expected as "O =
// Example,  CN = Al" wherever this value is used.
QByteArray directoryName()
{
    return tlv(0xA4, seq(tlv(0x31, seq(oid("2.5.4.10"), tlv(0x13, "Example"))),
                         tlv(0x31, seq(oid("2.5.4.3"), tlv(0x13, "Al")))));
}

// Maps the decoder column of the table to a new object, so no row can see fields that another row
// filled in. An unknown name gives null, which decodes() turns into a failed row; a new extension
// class needs a branch here before rows can use it.
std::unique_ptr<V3Extension> decoderNamed(const QString &name)
{
    if (name == QLatin1String("KeyUsage"))
        return std::make_unique<KeyUsage>();
    if (name == QLatin1String("NetscapeCertType"))
        return std::make_unique<NetscapeCertType>();
    if (name == QLatin1String("BasicConstraints"))
        return std::make_unique<BasicConstraints>();
    if (name == QLatin1String("SubjectKeyIdentifier"))
        return std::make_unique<SubjectKeyIdentifier>();
    if (name == QLatin1String("AuthorityKeyIdentifier"))
        return std::make_unique<AuthorityKeyIdentifier>();
    if (name == QLatin1String("ExtendedKeyUsage"))
        return std::make_unique<ExtendedKeyUsage>();
    if (name == QLatin1String("IssuerAltName"))
        return std::make_unique<IssuerAltName>();
    if (name == QLatin1String("SubjectAltName"))
        return std::make_unique<SubjectAltName>();
    if (name == QLatin1String("PrivateKeyUsagePeriod"))
        return std::make_unique<PrivateKeyUsagePeriod>();
    if (name == QLatin1String("AuthorityInfoAccess"))
        return std::make_unique<AuthorityInfoAccess>();
    if (name == QLatin1String("CRLDistributionPoints"))
        return std::make_unique<CRLDistributionPoints>();
    if (name == QLatin1String("CertificatePolicies"))
        return std::make_unique<CertificatePolicies>();
    if (name == QLatin1String("PolicyMappings"))
        return std::make_unique<PolicyMappings>();
    if (name == QLatin1String("PolicyConstraints"))
        return std::make_unique<PolicyConstraints>();
    if (name == QLatin1String("NameConstraints"))
        return std::make_unique<NameConstraints>();
    return nullptr;
}

// Stands for a decoder that has no text at all, as opposed to one whose text is empty. A key usage
// without set bits expects "", while a key usage that fails to decode expects this marker.
const QString absent = QStringLiteral("<absent>");

} // namespace

// Runs hand-built DER through the extension decoders. The table behind decodes() pins the text,
// the exception message and the captured output for each input, and keptFields() checks values
// that callers read through fields and getters instead of text.
class tst_ExtensionDecoders : public QObject
{
    Q_OBJECT
    QStringList m_out;

private Q_SLOTS:
    // The private key usage rows expect English month names and AM/PM. Setting the default locale
    // once, before the first row, keeps the settings of the machine out of those texts.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    // Qt Test calls init() and cleanup() around each data row, not once per test function.
    // decodes() compares the whole of m_out with the row's list, so lines from an earlier row must
    // not be left in it.
    void init() { ombrel::test::captureAsn1Output(m_out); }
    void cleanup() { ombrel::test::releaseAsn1Output(); }

    // Text and error are separate columns because a decoder may fail halfway: some rows expect an
    // exception and also the text that was gathered before it.
    void decodes_data()
    {
        QTest::addColumn<QString>("decoder");
        QTest::addColumn<QByteArray>("der");
        QTest::addColumn<QString>("text");  // <absent> when init leaves no text
        QTest::addColumn<QString>("error"); // the failure of init, empty when none
        QTest::addColumn<QStringList>("out");

        const QStringList none;
        // The values must be streamed in the order and with the exact types of the columns above,
        // hence the conversion of the decoder name to QString. The defaults let a row that decodes
        // without failure or output stop after its text.
        auto row = [&](const char *tag, const char *decoder, const QByteArray &der, const QString &text,
                       const QString &error = {}, const QStringList &out = {}) {
            QTest::newRow(tag) << QString::fromLatin1(decoder) << der << text << error << out;
        };

        // Key usage and Netscape certificate type.
        row("ku two bits", "KeyUsage", hex("03 02 05 A0"), "digitalSignature, keyEncipherment");
        // After the count of unused bits, bit 0 is the highest bit of the first octet. 86 is 1000
        // 0110, so bits 0, 5 and 6 are set, which gives the three names in that order.
        row("ku ca bits", "KeyUsage", hex("03 02 00 86"), "digitalSignature, keyCertSign, cRLSign");
        row("ku first bit", "KeyUsage", hex("03 02 07 80"), "digitalSignature");
        // The ninth bit, number 8, lies in a second data octet. 00 80 sets that bit alone, so this
        // row fails if just the first octet is looked at.
        row("ku decipherOnly", "KeyUsage", hex("03 03 07 00 80"), "decipherOnly");
        row("ku every bit", "KeyUsage", hex("03 03 07 FF 80"),
            "digitalSignature, nonRepudiation, keyEncipherment, dataEncipherment, keyAgreement, keyCertSign, "
            "cRLSign, encipherOnly, decipherOnly");
        // A data octet is present but no bit is set, so the text is empty and there is no error.
        // The next row has the unused-bits octet and nothing after it, which is an error.
        row("ku no bit", "KeyUsage", hex("03 02 00 00"), "");
        row("ku without data", "KeyUsage", hex("03 01 00"), absent, "KeyUsage: bit string without data");
        row("ku wrong type", "KeyUsage", hex("04 01 00"), absent, "Wrong ASN.1 type for KeyUsage");
        row("netscape", "NetscapeCertType", hex("03 02 00 C0"), "SSL client, SSL server");
        // 07 sets bits 5, 6 and 7, which are the three CA names. All three are expected although
        // the count octet declares one unused bit.
        row("netscape ca", "NetscapeCertType", hex("03 02 01 07"), "SSL CA, S/MIME CA, Object Signing CA");
        row("netscape wrong type", "NetscapeCertType", hex("05 00"), absent, "Wrong ASN.1 type for NetscapeCertType");

        // Basic constraints.
        row("bc empty", "BasicConstraints", seq(), "CA: False\nPath Length Constraint: None");
        row("bc ca", "BasicConstraints", seq(hex("01 01 FF")), "CA: true\nPath Length Constraint: None");
        row("bc ca path 0", "BasicConstraints", seq(hex("01 01 FF"), hex("02 01 00")), "CA: true\nPath Length Constraint: 0");
        // An explicit FALSE is expected as "false", while the empty sequence above is expected as
        // "False". Both spellings are pinned, so merging the two paths changes visible text.
        row("bc not ca", "BasicConstraints", seq(hex("01 01 00")), "CA: false\nPath Length Constraint: None");
        // The nine content octets 01 00 ... 00 are 2 to the power of 64, one more than an unsigned
        // 64-bit integer can hold. The text must still show all digits, so it can't be built from
        // a machine integer.
        row("bc huge path", "BasicConstraints", seq(hex("01 01 FF"), hex("02 09 01 00 00 00 00 00 00 00 00")),
            "CA: true\nPath Length Constraint: 18446744073709551616");
        // The first element is taken as cA by its position, so a sequence that starts with the
        // INTEGER fails on its type and leaves no text.
        row("bc path only", "BasicConstraints", seq(hex("02 01 03")), absent, "Wrong ASN.1 type for BasicConstraints.cA");
        row("bc wrong type", "BasicConstraints", hex("02 01 00"), absent, "Wrong ASN.1 type for BasicConstraints");

        // Key identifiers.
        QByteArray twenty;
        for (int i = 0; i < 20; ++i)
            twenty.append(static_cast<char>(i));
        // Octets are shown in pairs with a space after each full pair, so an even number of octets
        // ends in a space. The next row has three octets and ends in the lone "ef" without one.
        row("ski", "SubjectKeyIdentifier", tlv(0x04, twenty), "0001 0203 0405 0607 0809 0a0b 0c0d 0e0f 1011 1213 ");
        row("ski three octets", "SubjectKeyIdentifier", tlv(0x04, hex("AB CD EF")), "abcd ef");
        row("ski wrong type", "SubjectKeyIdentifier", seq(), absent, "Wrong ASN.1 type for SubjectKeyIdentifier");
        row("aki key id", "AuthorityKeyIdentifier", seq(hex("80 04 01 02 03 04")), "KeyID: 0102 0304 ");
        row("aki full", "AuthorityKeyIdentifier", seq(hex("80 04 01 02 03 04"), tlv(0xA1, directoryName()), hex("82 01 01")),
            "KeyID: 0102 0304 \nDirectory Address: O = Example,  CN = Al\nAuthority Cert SerialNumber: 01");
        // The elements are read by position and not by tag: a lone [2] sits in the first place and
        // is expected as the key identifier. keptFields() pins the same for the getters.
        row("aki serial only", "AuthorityKeyIdentifier", seq(hex("82 01 01")), "KeyID: 01");
        row("aki empty", "AuthorityKeyIdentifier", seq(), absent);
        // The [1] element holds a DNS name where a directory name is handled. The key identifier
        // was read before the failure, so its line is expected together with the error.
        row("aki issuer of another choice", "AuthorityKeyIdentifier", seq(hex("80 01 01"), tlv(0xA1, dns("h"))), "KeyID: 01",
            "Wrong ASN.1 type for *AltName");
        // The label of the serial number is already in the text when the empty value is refused,
        // so the expected text ends right after the label.
        row("aki empty serial", "AuthorityKeyIdentifier", seq(hex("80 01 01"), hex("82 00")),
            "KeyID: 01\nAuthority Cert SerialNumber: ",
            "AuthorityKeyIdentifier: empty serial number");
        row("aki wrong type", "AuthorityKeyIdentifier", hex("04 00"), absent, "Wrong ASN.1 type for AuthorityKeyIdentifier");

        // Extended key usage.
        row("eku", "ExtendedKeyUsage", seq(oid("1.3.6.1.5.5.7.3.1"), oid("1.3.6.1.4.1.311.10.3.4")),
            "TLS Web server authentication\n1 3 6 1 4 1 311 10 3 4");
        // The INTEGER after the three identifiers is passed over: the row expects no error, no
        // captured output and no line for it.
        row("eku named", "ExtendedKeyUsage",
            seq(oid("1.3.6.1.5.5.7.3.2"), oid("1.3.6.1.5.5.7.3.4"), oid("1.3.6.1.4.1.311.20.2.2"), hex("02 01 01")),
            "TLS Web client authentication\nE-mail protection\nSmart Card Logon");
        row("eku empty", "ExtendedKeyUsage", seq(), absent);
        row("eku wrong type", "ExtendedKeyUsage", hex("05 00"), absent, "Wrong ASN.1 type for ExtendedKeyUsage");

        // Alternative names.
        row("san", "SubjectAltName", seq(dns("host1"), hex("87 04 0A 00 00 01")), "dNSName: host1\nipAddress: 10.0.0.1");
        // A UPN: an other name whose value is a UTF8String.
        row("san other name", "SubjectAltName",
            seq(tlv(0xA0, cat(oid("1.3.6.1.4.1.311.20.2.3"), tlv(0xA0, tlv(0x0C, "u@x")))), tlv(0x82, "host")),
            "Unrecognised GeneralName type: 0\ndNSName: host");
        // The 0 in the message is the tag number of the other name. The row above shows that a
        // name following such an entry is still decoded.
        row("san other name of known types", "SubjectAltName", seq(tlv(0xA0, cat(oid("1.2.3"), tlv(0xA0, ia5("x"))))),
            "Unrecognised GeneralName type: 0");
        row("san empty", "SubjectAltName", seq(), absent);
        row("ian", "IssuerAltName", seq(tlv(0x81, "ca@example.com"), uri("http://x"), directoryName()),
            "rfc822Name: ca@example.com\nuRID: http://x\ndirectoryName: O = Example,  CN = Al");
        row("ian wrong type", "IssuerAltName", hex("05 00"), absent, "Wrong ASN.1 type for *AltName");

        // Private key usage period.
        row("pkup", "PrivateKeyUsagePeriod", seq(tlv(0x80, "20240131235959Z"), tlv(0x81, "abc")),
            "Not Before: Jan 31, 2024    11:59:59 PM\nNot After: invalid date", {}, {"Unparseable date: \"abc\""});
        // Just the [1] element is present, yet the date is expected under "Not Before", because
        // the first element counts as the start whatever its tag. In the row above, a date that
        // can't be parsed goes to the captured output and doesn't make init fail.
        row("pkup position", "PrivateKeyUsagePeriod", seq(tlv(0x81, "20300704080910Z")),
            "Not Before: Jul 4, 2030    8:09:10 AM");
        row("pkup wrong type", "PrivateKeyUsagePeriod", hex("05 00"), absent, "Wrong ASN.1 type for PrivateKeyUsagePeriod");

        // Authority information access.
        const QByteArray ocsp = seq(oid("1.3.6.1.5.5.7.48.1"), uri("http://ocsp.example"));
        // The method ending in 48.2 has no name of its own in the output and is expected as
        // "Unidentified", while its location is still printed.
        const QByteArray caIssuers = seq(oid("1.3.6.1.5.5.7.48.2"), uri("http://ca.example/ca.crt"));
        row("aia", "AuthorityInfoAccess", seq(ocsp, caIssuers),
            "Access Method: On-line Certificate Status Protocol\nuRID: http://ocsp.example\n"
            "Access Method: Unidentified\nuRID: http://ca.example/ca.crt");
        // A SET in place of the inner SEQUENCE is accepted and gives the same kind of text. The
        // OCTET STRING in the next row is what triggers the "not sequence" error.
        row("aia set", "AuthorityInfoAccess", seq(tlv(0x31, cat(oid("1.3.6.1.5.5.7.48.1"), uri("u")))),
            "Access Method: On-line Certificate Status Protocol\nuRID: u");
        row("aia not sequence", "AuthorityInfoAccess", seq(tlv(0x04, "x")), absent,
            "AuthorityInfoAccess component is not sequence");
        row("aia wrong type", "AuthorityInfoAccess", hex("05 00"), absent, "Wrong ASN.1 type for AuthorityInfoAccess");

        // CRL distribution points.
        row("crldp with reasons", "CRLDistributionPoints", seq(seq(tlv(0xA0, tlv(0xA0, uri("http://crl/1"))), hex("81 02 05 A0"))),
            "uRID: http://crl/1", {}, {"Not reading CRLDistributionPoints.distributionPoint.reasons"});
        row("crldp two points", "CRLDistributionPoints",
            seq(seq(tlv(0xA0, tlv(0xA0, uri("http://crl/1")))), seq(tlv(0xA0, tlv(0xA0, uri("ldap://crl/2"))))),
            "uRID: http://crl/1\nuRID: ldap://crl/2");
        // The outer A0 is the distribution point name and the inner A0 its full name. The inner
        // tag replaces the SEQUENCE header of the name list, so the two URIs are joined with cat()
        // and not wrapped in seq().
        row("crldp full name of two", "CRLDistributionPoints", seq(seq(tlv(0xA0, tlv(0xA0, cat(uri("a"), uri("b")))))),
            "uRID: a\nuRID: b");
        row("crldp full name of three, then a second point", "CRLDistributionPoints",
            seq(seq(tlv(0xA0, tlv(0xA0, cat(uri("a"), tlv(0x82, "b"), uri("c"))))), seq(tlv(0xA0, tlv(0xA0, uri("d"))))),
            "uRID: a\ndNSName: b\nuRID: c\nuRID: d");
        // A name relative to the CRL issuer ([1]) is not a list of general names.
        row("crldp relative name", "CRLDistributionPoints",
            seq(seq(tlv(0xA0, tlv(0xA1, cat(seq(cat(oid("2.5.4.3"), tlv(0x13, "x"))), seq(cat(oid("2.5.4.3"), tlv(0x13, "y")))))))),
            "Unrecognised GeneralName type: -1");
        // Reasons and CRL issuer are not decoded. Each is reported as a line of captured output,
        // in the order of the elements, and neither counts as a failure nor changes the text.
        row("crldp issuer", "CRLDistributionPoints",
            seq(seq(tlv(0xA0, tlv(0xA0, uri("u"))), hex("81 02 05 A0"), tlv(0xA2, directoryName()))), "uRID: u", {},
            {"Not reading CRLDistributionPoints.distributionPoint.reasons",
             "Not reading CRLDistributionPoints.distributionPoint.cRLIssuer"});
        row("crldp not sequence", "CRLDistributionPoints", seq(hex("05 00")), absent,
            "Wrong ASN.1 type for CRLDistributionPoints.distributionPoint");
        row("crldp wrong type", "CRLDistributionPoints", hex("05 00"), absent, "Wrong ASN.1 type for CRLDistributionPoints");

        // Certificate policies.
        row("policy any", "CertificatePolicies", seq(seq(oid("2.5.29.32.0"))), "Certificate Policy ID: 2 5 29 32 0");
        const QByteArray cps = seq(oid("1.3.6.1.5.5.7.2.1"), ia5("http://cps.example"));
        const QByteArray notice = seq(oid("1.3.6.1.5.5.7.2.2"), seq(tlv(0x16, "Explicit notice text here")));
        // The policy carries two qualifiers, but the expected text shows just the first. The row
        // below puts the notice first to reach its output.
        row("policy cps", "CertificatePolicies", seq(seq(oid("1.2.3.4"), seq(cps, notice))),
            "Certificate Policy ID: 1 2 3 4\n Qualifier Info: \n  Qualifier ID: CPS\n  Qualifier: http://cps.example");
        // A qualifier that is not a string is dumped as its whole encoding: 30 1b is the SEQUENCE
        // header for 27 octets and 16 19 the header of the 25 characters. The line breaks after 18
        // octets, a break that the 20-octet key identifier above doesn't have.
        row("policy notice", "CertificatePolicies", seq(seq(oid("1.2.3.4"), seq(notice))),
            "Certificate Policy ID: 1 2 3 4\n Qualifier Info: \n  Qualifier ID: 1 3 6 1 5 5 7 2 2\n  Qualifier: "
            "301b 1619 4578 706c 6963 6974 206e 6f74 6963 \n6520 7465 7874 2068 6572 65");
        row("policy not sequence", "CertificatePolicies", seq(oid("1.2.3")), absent, "CertificatePolicies component is not sequence");
        // The policy identifier and the heading were written before the type check failed, so they
        // remain in the text beside the error.
        row("policy qualifiers not sequence", "CertificatePolicies", seq(seq(oid("1.2.3"), ia5("x"))),
            "Certificate Policy ID: 1 2 3\n Qualifier Info: ",
            "CertificatePolicies component.policyQualifierInfo is not sequence");
        row("policy wrong type", "CertificatePolicies", hex("05 00"), absent, "Wrong ASN.1 type for CertificatePolicies");

        // Policy mappings and constraints.
        row("mappings", "PolicyMappings", seq(seq(oid("1.2.3"), oid("1.2.4")), seq(oid("1.2.5"), oid("1.2.6"))),
            "Issuer Domain Policy: 1 2 3\nSubject Domain Policy: 1 2 4\nIssuer Domain Policy: 1 2 5\nSubject Domain Policy: 1 2 6");
        row("mappings wrong type", "PolicyMappings", hex("05 00"), absent, "Wrong ASN.1 type for PolicyMappings");
        row("constraints", "PolicyConstraints", seq(hex("80 01 00"), hex("81 01 02")),
            "requireExplicitPolicy: 0\ninhibitPolicyMapping: 2");
        // Here too position decides: the lone [1] element is expected as requireExplicitPolicy,
        // the name of the first place.
        row("constraints by position", "PolicyConstraints", seq(hex("81 01 02")), "requireExplicitPolicy: 2");
        row("constraints empty", "PolicyConstraints", seq(), absent);
        row("constraints no value", "PolicyConstraints", seq(seq()), absent,
            "Wrong ASN.1 type for PolicyConstraints.requireExplicitPolicy");
        row("constraints wrong type", "PolicyConstraints", hex("05 00"), absent, "Wrong ASN.1 type for PolicyConstraints");

        // Name constraints: one subtree, several subtrees, minimum and maximum.
        row("name constraints", "NameConstraints",
            seq(tlv(0xA0, seq(dns(".example.com"))),
                tlv(0xA1, cat(seq(hex("87 08 0A 00 00 00 FF 00 00 00")), seq(dns(".bad"), hex("80 01 00"), hex("81 01 05"))))),
            "permittedSubtrees: \n  generalSubtree\n\tbase: dNSName: .example.com\n"
            "excludedSubtrees: \n  generalSubtree\n\tbase: ipAddress: 10.0.0.0.255.0.0.0\n"
            "  generalSubtree\n\tbase: dNSName: .bad\n\tminimum: 0\n\tmaximum: 5");
        // The only element has tag [1], but as the first one it is expected under
        // "permittedSubtrees". The row above has both parts and shows the two headings in their
        // usual order.
        row("name constraints single part", "NameConstraints", seq(tlv(0xA1, seq(uri("x")))),
            "permittedSubtrees: \n  generalSubtree\n\tbase: uRID: x");
        row("name constraints wrong type", "NameConstraints", hex("05 00"), absent, "Wrong ASN.1 type for NameConstraints");
    }
    void decodes()
    {
        QFETCH(QString, decoder);
        QFETCH(QByteArray, der);
        QFETCH(QString, text);
        QFETCH(QString, error);
        QFETCH(QStringList, out);
        std::unique_ptr<V3Extension> extension = decoderNamed(decoder);
        QVERIFY(extension);
        // Stays empty when nothing is thrown, which matches the default of the error column.
        // Decoding the DER and init() share the try block, so a malformed encoding would show up
        // here as well.
        QString failure;
        try {
            extension->init(DERCoder().decode(der));
        } catch (const std::exception &e) {
            failure = QString::fromUtf8(e.what());
        }
        // Compared first because a failed QCOMPARE leaves the function: on an unexpected exception
        // the report then shows its message and not just a difference in the text.
        QCOMPARE(failure, error);
        QCOMPARE(extension->toString().value_or(absent), text);
        QCOMPARE(m_out, out);
    }

    // Checks stored values that the table can't tell apart by text, above all what happens to
    // numbers that don't fit and to elements read by position.
    void keptFields()
    {
        BasicConstraints path0;
        path0.init(DERCoder().decode(seq(hex("01 01 FF"), hex("02 01 00"))));
        QCOMPARE(path0.pathLenConstraint, 0);
        BasicConstraints huge;
        huge.init(DERCoder().decode(seq(hex("01 01 FF"), hex("02 05 01 00 00 00 00"))));
        // The value is 2 to the power of 32. The field is expected to hold -1 for it, although the
        // text of such a length is printed in full in the "bc huge path" row.
        QCOMPARE(huge.pathLenConstraint, -1);
        BasicConstraints negative;
        negative.init(DERCoder().decode(seq(hex("01 01 FF"), hex("02 01 FF"))));
        // FF is -1 in two's complement. The field then holds the same -1 as for a length that is
        // too large, so callers can't tell the two cases apart by it.
        QCOMPARE(negative.pathLenConstraint, -1);

        AuthorityKeyIdentifier full;
        full.init(DERCoder().decode(seq(hex("80 04 01 02 03 04"), tlv(0xA1, directoryName()), hex("82 01 01"))));
        QCOMPARE(full.getKeyId(), hex("01 02 03 04"));
        QCOMPARE(full.getSerialNumber(), std::optional(BigInteger(1)));
        AuthorityKeyIdentifier negativeSerial;
        negativeSerial.init(DERCoder().decode(seq(hex("80 01 01"), hex("82 02 80 01"))));
        // The contents of the [2] element are read as a signed number: 80 01 is -32768 + 1.
        // Reading them as unsigned would give 32769.
        QCOMPARE(negativeSerial.getSerialNumber()->toString(), QStringLiteral("-32767"));
        AuthorityKeyIdentifier serialOnly;
        serialOnly.init(DERCoder().decode(seq(hex("82 01 07"))));
        QCOMPARE(serialOnly.getKeyId(), hex("07"));
        // The single element went to the key identifier, so the serial number is expected to be
        // unset, which differs from a serial number of zero.
        QCOMPARE(serialOnly.getSerialNumber(), std::nullopt);

        SubjectKeyIdentifier ski;
        ski.init(DERCoder().decode(tlv(0x04, hex("01 02 03 04 05"))));
        QCOMPARE(ski.getKeyId(), hex("01 02 03 04 05"));
        QCOMPARE(ski.toString(), std::optional(QStringLiteral("0102 0304 05")));
    }
};

// The tests need no window system, so the main function sets up a core application only. The moc
// include below is required because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_ExtensionDecoders)
#include "tst_ExtensionDecoders.moc"

#include "certhelpers/CertDetails.h"

#include "asn1/ASN1Diagnostics.h"
#include "asn1/ASN1Exception.h"
#include "asn1/ASN1OID.h"
#include "asn1/BigInteger.h"
#include "asn1/CappedText.h"
#include "asn1/DERCoder.h"
#include "certhelpers/QorvParse.h"
#include "util/JavaDateFormat.h"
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

#include <QCryptographicHash>

#include <algorithm>
#include <memory>
#include <stdexcept>

using namespace ombrel::asn1;
using namespace ombrel::extensions;

namespace ombrel::certhelpers {

namespace {

QString serialText(const QByteArray &raw)
{
    if (raw.isNull())
        return QString();
    // Shortest two's-complement form, a leading zero octet when the top bit is set.
    const QByteArray octets = BigInteger::fromTwosComplement(raw).toTwosComplement();
    QString text;
    for (char c : octets)
        text += QorvParse::byte2Hex(static_cast<quint8>(c));
    return text;
}

// Appends QorvParse::bytes2HexSplit(octets, groupSize, lineSize); past a capped text's limit
// only its length. Each octet gives two digits or more, and the text of the first octets is the
// start of the text of all of them.
void appendHexSplit(CappedText &text, const QByteArray &octets, int groupSize, int lineSize)
{
    const qsizetype room = text.room();
    const qsizetype shown = room < 0 ? octets.size() : std::min(octets.size(), room / 2 + 1);
    const QString start = QorvParse::bytes2HexSplit(octets.first(shown), groupSize, lineSize);
    text.append(start);
    text.skip(QorvParse::bytes2HexSplitSize(octets.size(), groupSize, lineSize) - start.size());
}

QString publicKeyText(const X509Certificate &cert)
{
    const QString algorithm = cert.getPublicKeyAlgorithm();
    const int bits = cert.getPublicKeyBits();
    if (bits < 0)
        return algorithm;
    return algorithm + QStringLiteral(" (") + QString::number(bits) + QStringLiteral(" Bits)");
}

// The decoder for a display name, and whether the extension's diagnostics are written.
std::unique_ptr<V3Extension> decoderFor(const QString &name, bool &diagnostics)
{
    diagnostics = false;
    if (name == QLatin1String("Authority Information Access"))
        return std::make_unique<AuthorityInfoAccess>();
    if (name == QLatin1String("Subject Key Identifier"))
        return std::make_unique<SubjectKeyIdentifier>();
    if (name == QLatin1String("Key Usage"))
        return std::make_unique<KeyUsage>();
    if (name == QLatin1String("Subject Alternative Name"))
        return std::make_unique<SubjectAltName>();
    if (name == QLatin1String("Issuer Alternative Name"))
        return std::make_unique<IssuerAltName>();
    if (name == QLatin1String("Basic Constraints"))
        return std::make_unique<BasicConstraints>();
    if (name == QLatin1String("Certificate Policies"))
        return std::make_unique<CertificatePolicies>();
    if (name == QLatin1String("Authority Key Identifier"))
        return std::make_unique<AuthorityKeyIdentifier>();
    if (name == QLatin1String("Extended Key Usage"))
        return std::make_unique<ExtendedKeyUsage>();
    if (name == QLatin1String("CRL Distribution Points"))
        return std::make_unique<CRLDistributionPoints>();
    if (name == QLatin1String("Private Key Usage Period"))
        return std::make_unique<PrivateKeyUsagePeriod>();
    if (name == QLatin1String("Netscape Cert Type"))
        return std::make_unique<NetscapeCertType>();
    diagnostics = true;
    if (name == QLatin1String("Name Constraints"))
        return std::make_unique<NameConstraints>();
    if (name == QLatin1String("Policy Mappings"))
        return std::make_unique<PolicyMappings>();
    if (name == QLatin1String("Policy Constraints"))
        return std::make_unique<PolicyConstraints>();
    return nullptr;
}

} // namespace

QList<CertificateDetailsDO> CertDetails::returnCertDetailsList(const X509Certificate &cert)
{
    const QString &v1 = CertificateDetailsDO::VERSION1;
    list.append({QStringLiteral("Version"), QStringLiteral("V") + QString::number(cert.getVersion()), v1});
    list.append({QStringLiteral("Serial Number"), serialText(cert.getSerialNumber()), v1});
    list.append({QStringLiteral("Signature Algorithm"), cert.getSigAlgName(), v1});
    list.append({QStringLiteral("Issuer"), cert.getIssuerX500Principal(), v1});
    list.append({QStringLiteral("Valid From"), formatDate(cert.getNotBefore()), v1});
    list.append({QStringLiteral("Valid To"), formatDate(cert.getNotAfter()), v1});
    list.append({QStringLiteral("Subject"), cert.getSubjectX500Principal(), v1});
    list.append({QStringLiteral("Public Key"), publicKeyText(cert), v1});

    addExtensions(cert, cert.getCriticalExtensionOIDs(), CertificateDetailsDO::CRITICAL_EXTENSIONS_ONLY);
    addExtensions(cert, cert.getNonCriticalExtensionOIDs(), CertificateDetailsDO::EXTENSIONS_ONLY);

    list.append({QStringLiteral("Thumbprint Algorithm"), QStringLiteral("sha1"),
                 CertificateDetailsDO::PROPERTIES_ONLY});
    const QByteArray der = cert.getEncoded();
    if (der.isEmpty()) {
        ASN1Diagnostics::err(QStringLiteral("the certificate has no encoding: no thumbprint"));
    } else {
        const QByteArray digest = QCryptographicHash::hash(der, QCryptographicHash::Sha1);
        list.append({QStringLiteral("Thumbprint"), QorvParse::bytes2HexSplit(digest, 4),
                     CertificateDetailsDO::PROPERTIES_ONLY});
    }
    return list;
}

void CertDetails::addExtensions(const X509Certificate &cert, const QStringList &oids, const QString &type)
{
    for (const QString &oid : oids) {
        const QString name = getNameFromOID(oid);
        const QString text = printext(name, cert.getExtensionValue(oid));
        list.append({name, addExtDetails(text), type, text});
    }
}

QString CertDetails::printext(const QString &name, const QByteArray &extensionValue)
{
    const QString rawHex = QorvParse::bytes2HexSplit(extensionValue, 4, 36);
    try {
        const DERCoder coder;
        ASN1ObjectPtr inner;
        const ASN1ObjectPtr outer = coder.decode(extensionValue);
        QByteArray octets;
        if (outer->isASN1Type(ASN1Type::OCTET_STRING)
            && outer->getValue().metaType() == QMetaType::fromType<QByteArray>()) {
            octets = outer->getValue().toByteArray();
            inner = coder.decode(octets);
        }
        bool diagnostics = false;
        std::unique_ptr<V3Extension> decoder = decoderFor(name, diagnostics);
        if (diagnostics) {
            // Built only when somebody reads them: an extension may be large.
            ASN1Diagnostics::out([&] { return QStringLiteral("extname: ") + name; });
            // Of a long value only the start that the line shows is built.
            ASN1Diagnostics::out([&](CappedText &line) {
                line.append(u"exttype: ");
                if (inner)
                    inner->appendText(line);
                else
                    line.append(u"null");
            });
            ASN1Diagnostics::out([&](CappedText &line) {
                line.append(u"extvalu: ");
                ASN1Object::appendValueText(line, inner ? inner->getValue() : QVariant());
            });
            ASN1Diagnostics::out([&](CappedText &line) {
                line.append(u"extbyte: ");
                appendHexSplit(line, octets, 4, 36);
            });
        }
        if (!decoder)
            return rawHex;
        decoder->init(inner);
        const std::optional<QString> text = decoder->toString();
        if (!text)
            throw ASN1Exception(QStringLiteral("Could not read extension: ") + name);
        return *text;
    } catch (const std::exception &e) {
        ASN1Diagnostics::trace(ASN1Diagnostics::Stream::Err, e);
        return rawHex;
    }
}

QString CertDetails::getNameFromOID(const QString &oid)
{
    return ASN1OID::getName(oid);
}

QString CertDetails::formatDate(const QDateTime &time)
{
    return util::JavaDateFormat(QStringLiteral("EEE, MMM d, yyyy")).format(time);
}

QString CertDetails::addExtDetails(const QString &text)
{
    // The first non-empty line when another non-empty one follows; found without splitting
    // the text, which may be the hex of a large extension.
    const qsizetype size = text.size();
    qsizetype start = 0;
    while (start < size && text.at(start) == QLatin1Char('\n'))
        ++start;
    qsizetype end = text.indexOf(QLatin1Char('\n'), start);
    if (end < 0)
        return text;
    qsizetype next = end;
    while (next < size && text.at(next) == QLatin1Char('\n'))
        ++next;
    if (next == size)
        return text;
    return text.mid(start, end - start);
}

} // namespace ombrel::certhelpers

#include "extensions/AuthorityKeyIdentifier.h"

#include "extensions/ExtensionReader.h"
#include "extensions/IssuerAltName.h"

#include "asn1/ASN1Exception.h"
#include "asn1/Name.h"

using namespace ombrel::asn1;

namespace ombrel::extensions {

void AuthorityKeyIdentifier::init(const ASN1ObjectPtr &v)
{
    ExtensionReader::requireType(v, ASN1Type::SEQUENCE,
                                 QStringLiteral("Wrong ASN.1 type for AuthorityKeyIdentifier"));
    for (int i = 0; i < v->size(); ++i) {
        const ASN1ObjectPtr u = ExtensionReader::underlying(ExtensionReader::component(v, i));
        if (u && u->isASN1Type(ASN1Type::OCTET_STRING)) {
            const QByteArray octets = ExtensionReader::octets(u);
            if (i == 0) {
                keyId = octets;
                addLine(QStringLiteral("KeyID: ") + ExtensionReader::hexGroups(octets));
            } else {
                addLine(QStringLiteral("Authority Cert SerialNumber: ") + ExtensionReader::hexGroups(octets));
                if (octets.isEmpty())
                    throw ASN1Exception(QStringLiteral("AuthorityKeyIdentifier: empty serial number"));
                serialNumber = BigInteger::fromTwosComplement(octets);
            }
            continue;
        }
        // The authority certificate issuer: a list of general names.
        const ASN1ObjectPtr names = ExtensionReader::underlying(u);
        if (!names || !names->isASN1Type(ASN1Type::SEQUENCE))
            throw ASN1Exception(QStringLiteral("Wrong ASN.1 type for *AltName"));
        if (names->size() == 0)
            throw ASN1Exception(QStringLiteral("AuthorityKeyIdentifier: empty issuer"));
        QStringList lines;
        for (int j = 0; j < names->size(); ++j)
            lines.append(IssuerAltName::getGNameString(names->getComponent(j)));
        QString issuer = lines.join(QLatin1Char('\n'));
        if (issuer.startsWith(QLatin1String("Unrecognised")))
            issuer = QStringLiteral("Directory Address: ") + IssuerAltName::cleanName(Name(names).toString());
        addLine(issuer);
    }
}

} // namespace ombrel::extensions

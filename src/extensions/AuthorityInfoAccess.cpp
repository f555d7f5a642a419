#include "extensions/AuthorityInfoAccess.h"

#include "extensions/ExtensionReader.h"
#include "extensions/IssuerAltName.h"

#include "asn1/ASN1Exception.h"
#include "asn1/ASN1OID.h"
#include "asn1/Sequence.h"

using namespace ombrel::asn1;

namespace ombrel::extensions {

const QHash<QString, QString> &AuthorityInfoAccess::acc()
{
    static const QHash<QString, QString> table{
        {ASN1OID::authInfoAccessOCSP, QStringLiteral("On-line Certificate Status Protocol")}};
    return table;
}

void AuthorityInfoAccess::init(const ASN1ObjectPtr &v)
{
    ExtensionReader::requireType(v, ASN1Type::SEQUENCE,
                                 QStringLiteral("Wrong ASN.1 type for AuthorityInfoAccess"));
    for (int i = 0; i < v->size(); ++i) {
        const ASN1ObjectPtr description = ExtensionReader::component(v, i);
        if (!dynamic_cast<const Sequence *>(description.get()))
            throw ASN1Exception(QStringLiteral("AuthorityInfoAccess component is not sequence"));
        const QString method = ExtensionReader::text(ExtensionReader::component(description, 0));
        addLine(QStringLiteral("Access Method: ") + acc().value(method, QStringLiteral("Unidentified")));
        addLine(IssuerAltName::getGNameString(ExtensionReader::component(description, 1)));
    }
}

} // namespace ombrel::extensions

#include "extensions/CertificatePolicies.h"

#include "extensions/ExtensionReader.h"

#include "asn1/ASN1Exception.h"
#include "asn1/ASN1OID.h"
#include "asn1/Sequence.h"
#include "certhelpers/QorvParse.h"

using namespace ombrel::asn1;

namespace ombrel::extensions {

const QHash<QString, QString> &CertificatePolicies::qualifierIDName()
{
    static const QHash<QString, QString> table{{ASN1OID::cpsOID, QStringLiteral("CPS")}};
    return table;
}

void CertificatePolicies::init(const ASN1ObjectPtr &v)
{
    ExtensionReader::requireType(v, ASN1Type::SEQUENCE,
                                 QStringLiteral("Wrong ASN.1 type for CertificatePolicies"));
    for (int i = 0; i < v->size(); ++i) {
        const ASN1ObjectPtr policy = ExtensionReader::component(v, i);
        if (!dynamic_cast<const Sequence *>(policy.get()))
            throw ASN1Exception(QStringLiteral("CertificatePolicies component is not sequence"));
        if (policy->size() > 0) {
            addLine(QStringLiteral("Certificate Policy ID: ")
                    + ASN1Object::textOf(ExtensionReader::component(policy, 0)->getValue()));
        }
        if (policy->size() > 1) {
            addLine(QStringLiteral(" Qualifier Info: "));
            const ASN1ObjectPtr qualifiers = ExtensionReader::component(policy, 1);
            if (!dynamic_cast<const Sequence *>(qualifiers.get()))
                throw ASN1Exception(
                    QStringLiteral("CertificatePolicies component.policyQualifierInfo is not sequence"));
            // Only the first qualifier is shown.
            const ASN1ObjectPtr info = ExtensionReader::component(qualifiers, 0);
            const QString id = ExtensionReader::text(ExtensionReader::component(info, 0));
            addLine(QStringLiteral("  Qualifier ID: ") + qualifierIDName().value(id, id));
            const ASN1ObjectPtr qualifier = ExtensionReader::component(info, 1);
            const QVariant text = qualifier->getValue();
            if (text.isValid()) {
                addLine(QStringLiteral("  Qualifier: ") + ASN1Object::textOf(text));
            } else {
                addLine(QStringLiteral("  Qualifier: ")
                        + certhelpers::QorvParse::bytes2HexSplit(qualifier->toDERBytes(), 4, 36));
            }
        }
    }
}

} // namespace ombrel::extensions

#include "extensions/BasicConstraints.h"

#include "extensions/ExtensionReader.h"

#include "asn1/ASN1Exception.h"

using namespace ombrel::asn1;

namespace ombrel::extensions {

void BasicConstraints::init(const ASN1ObjectPtr &v)
{
    ExtensionReader::requireType(v, ASN1Type::SEQUENCE,
                                 QStringLiteral("Wrong ASN.1 type for BasicConstraints"));
    if (v->size() == 0) {
        value = QStringLiteral("CA: False\nPath Length Constraint: None");
        return;
    }
    const QVariant cA = ExtensionReader::component(v, 0)->getValue();
    if (cA.metaType() != QMetaType::fromType<bool>())
        throw ASN1Exception(QStringLiteral("Wrong ASN.1 type for BasicConstraints.cA"));
    value = QStringLiteral("CA: ") + (cA.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
    if (v->size() > 1) {
        const QString length = ASN1Object::textOf(ExtensionReader::component(v, 1)->getValue());
        *value += QStringLiteral("\nPath Length Constraint: ") + length;
        bool ok = false;
        const int n = length.toInt(&ok);
        if (ok && n >= 0)
            pathLenConstraint = n;
    } else {
        *value += QStringLiteral("\nPath Length Constraint: None");
    }
}

} // namespace ombrel::extensions

/*
 * Shows up to two numeric fields, one per line; an empty sequence leaves the display text absent,
 * and components after the second are not read.
 */
#include "extensions/PolicyConstraints.h"

#include "extensions/ExtensionReader.h"

#include "asn1/ASN1Exception.h"

using namespace ombrel::asn1;

namespace ombrel::extensions {

void PolicyConstraints::init(const ASN1ObjectPtr &v)
{
    ExtensionReader::requireType(v, ASN1Type::SEQUENCE,
                                 QStringLiteral("Wrong ASN.1 type for PolicyConstraints"));
    // Fields by position: requireExplicitPolicy, then inhibitPolicyMapping.
    if (v->size() > 0) {
        const ASN1ObjectPtr field = ExtensionReader::component(v, 0);
        // numberText() does not itself throw for a field without a value, so that case is caught
        // before the call.
        if (!field->getValue().isValid())
            throw ASN1Exception(QStringLiteral("Wrong ASN.1 type for PolicyConstraints.requireExplicitPolicy"));
        value = QStringLiteral("requireExplicitPolicy: ") + ExtensionReader::numberText(field);
    }
    if (v->size() > 1) {
        const ASN1ObjectPtr field = ExtensionReader::component(v, 1);
        if (!field->getValue().isValid())
            throw ASN1Exception(QStringLiteral("Wrong ASN.1 type for PolicyConstraints.inhibitPolicyMapping"));
        // addLine() supplies the line feed after the first field: values 0 and 2 give
        // "requireExplicitPolicy: 0" and "inhibitPolicyMapping: 2" on separate lines.
        addLine(QStringLiteral("inhibitPolicyMapping: ") + ExtensionReader::numberText(field));
    }
}

} // namespace ombrel::extensions

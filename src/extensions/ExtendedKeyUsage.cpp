/*
 * Turns each text-valued component of the sequence into one display line, looked up through
 * ASN1OID::getName().
 */
#include "extensions/ExtendedKeyUsage.h"

#include "extensions/ExtensionReader.h"

#include "asn1/ASN1OID.h"

using namespace ombrel::asn1;

namespace ombrel::extensions {

void ExtendedKeyUsage::init(const ASN1ObjectPtr &v)
{
    ExtensionReader::requireType(v, ASN1Type::SEQUENCE,
                                 QStringLiteral("Wrong ASN.1 type for ExtendedKeyUsage"));
    for (int i = 0; i < v->size(); ++i) {
        const QVariant purpose = ExtensionReader::component(v, i)->getValue();
        // A component whose value is not text adds no line and raises no error; an empty sequence
        // leaves the display text absent.
        if (purpose.metaType() == QMetaType::fromType<QString>())
            addLine(ASN1OID::getName(purpose.toString()));
    }
}

} // namespace ombrel::extensions

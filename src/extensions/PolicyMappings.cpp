/*
 * Flattens the mappings into consecutive lines, the issuer's policy before the subject's, with no
 * separator between one mapping and the next.
 */
#include "extensions/PolicyMappings.h"

#include "extensions/ExtensionReader.h"

#include "asn1/ASN1Exception.h"
#include "asn1/Sequence.h"

using namespace ombrel::asn1;

namespace ombrel::extensions {

void PolicyMappings::init(const ASN1ObjectPtr &v)
{
    ExtensionReader::requireType(v, ASN1Type::SEQUENCE, QStringLiteral("Wrong ASN.1 type for PolicyMappings"));
    for (int i = 0; i < v->size(); ++i) {
        const ASN1ObjectPtr mapping = ExtensionReader::component(v, i);
        // This tests the C++ class of the object, not its ASN.1 type as requireType() does for the
        // outer value.
        if (!dynamic_cast<const Sequence *>(mapping.get()))
            throw ASN1Exception(QStringLiteral("PolicyMappings: mapping is not a sequence"));
        // A short mapping is no error: one component gives just the issuer line, and an empty
        // mapping gives none.
        if (mapping->size() > 0) {
            addLine(QStringLiteral("Issuer Domain Policy: ")
                    + ASN1Object::textOf(ExtensionReader::component(mapping, 0)->getValue()));
        }
        if (mapping->size() > 1) {
            addLine(QStringLiteral("Subject Domain Policy: ")
                    + ASN1Object::textOf(ExtensionReader::component(mapping, 1)->getValue()));
        }
    }
}

} // namespace ombrel::extensions

/*
 * Keeps the identifier twice, as raw octets in keyId and as grouped hex in the display text, both
 * set after the type check passes.
 */
#include "extensions/SubjectKeyIdentifier.h"

#include "extensions/ExtensionReader.h"

using namespace ombrel::asn1;

namespace ombrel::extensions {

void SubjectKeyIdentifier::init(const ASN1ObjectPtr &v)
{
    ExtensionReader::requireType(v, ASN1Type::OCTET_STRING,
                                 QStringLiteral("Wrong ASN.1 type for SubjectKeyIdentifier"));
    keyId = ExtensionReader::octets(v);
    value = ExtensionReader::hexGroups(keyId);
}

} // namespace ombrel::extensions

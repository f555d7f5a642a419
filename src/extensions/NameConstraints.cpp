#include "extensions/NameConstraints.h"

#include "extensions/ExtensionReader.h"
#include "extensions/IssuerAltName.h"

#include "asn1/Context.h"

using namespace ombrel::asn1;

namespace ombrel::extensions {

namespace {

// The GeneralSubtrees of a [0] or [1] field as a value whose components are the subtrees.
// The decoder reads a field holding one subtree as explicit tagging (the subtree itself is
// the underlying object) and a field holding several as an implicit SEQUENCE of them.
ASN1ObjectPtr subtreeList(const ASN1ObjectPtr &field)
{
    const ASN1ObjectPtr inner = ExtensionReader::underlying(field);
    if (!inner)
        return field;
    if (field->implicit())
        return inner;
    ASN1ObjectPtr list = ASN1Object::create(ASN1Type::SEQUENCE);
    list->addComponent(inner);
    return list;
}

} // namespace

void NameConstraints::init(const ASN1ObjectPtr &v)
{
    ExtensionReader::requireType(v, ASN1Type::SEQUENCE, QStringLiteral("Wrong ASN.1 type for NameConstraints"));
    if (v->size() > 0)
        value = QStringLiteral("permittedSubtrees: ")
                + getSubtrees(subtreeList(ExtensionReader::component(v, 0)));
    if (v->size() > 1)
        *value += QStringLiteral("\nexcludedSubtrees: ")
                  + getSubtrees(subtreeList(ExtensionReader::component(v, 1)));
}

QString NameConstraints::getSubtrees(const ASN1ObjectPtr &subtrees) const
{
    QString text;
    for (int i = 0; i < subtrees->size(); ++i) {
        const ASN1ObjectPtr s = ExtensionReader::component(subtrees, i);
        text += QStringLiteral("\n  generalSubtree");
        if (s->size() > 0)
            text += QStringLiteral("\n\tbase: ") + IssuerAltName::getGNameString(s->getComponent(0));
        if (s->size() > 1)
            text += QStringLiteral("\n\tminimum: ") + ExtensionReader::numberText(s->getComponent(1));
        if (s->size() > 2)
            text += QStringLiteral("\n\tmaximum: ") + ExtensionReader::numberText(s->getComponent(2));
    }
    return text;
}

} // namespace ombrel::extensions

#pragma once

#include "extensions/V3Extension.h"

namespace ombrel::extensions {

// Name constraints (2.5.29.30): the permitted and the excluded subtrees.
class NameConstraints : public V3Extension
{
public:
    void init(const asn1::ASN1ObjectPtr &value) override;

    // The text of one list of subtrees: a value whose components are GeneralSubtrees.
    QString getSubtrees(const asn1::ASN1ObjectPtr &subtrees) const;
};

} // namespace ombrel::extensions

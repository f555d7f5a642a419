#pragma once

#include "extensions/V3Extension.h"

namespace ombrel::extensions {

// Policy constraints (2.5.29.36): requireExplicitPolicy and inhibitPolicyMapping.
class PolicyConstraints : public V3Extension
{
public:
    void init(const asn1::ASN1ObjectPtr &value) override;
};

} // namespace ombrel::extensions

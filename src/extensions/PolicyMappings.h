#pragma once

#include "extensions/V3Extension.h"

namespace ombrel::extensions {

// Policy mappings (2.5.29.33): issuer and subject domain policy of each mapping.
class PolicyMappings : public V3Extension
{
public:
    void init(const asn1::ASN1ObjectPtr &value) override;
};

} // namespace ombrel::extensions

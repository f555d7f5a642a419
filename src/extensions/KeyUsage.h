#pragma once

#include "extensions/V3Extension.h"

namespace ombrel::extensions {

// Key usage (2.5.29.15): the names of the bits set, "digitalSignature, keyEncipherment".
class KeyUsage : public V3Extension
{
public:
    void init(const asn1::ASN1ObjectPtr &value) override;
};

} // namespace ombrel::extensions

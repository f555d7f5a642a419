#pragma once

#include "extensions/V3Extension.h"

namespace ombrel::extensions {

// Private key usage period (2.5.29.16): "Not Before: " and "Not After: " dates.
class PrivateKeyUsagePeriod : public V3Extension
{
public:
    void init(const asn1::ASN1ObjectPtr &value) override;
};

} // namespace ombrel::extensions

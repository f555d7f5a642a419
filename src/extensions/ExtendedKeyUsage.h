#pragma once

#include "extensions/V3Extension.h"

namespace ombrel::extensions {

// Extended key usage (2.5.29.37): one line per key purpose, by name where the table has one.
class ExtendedKeyUsage : public V3Extension
{
public:
    void init(const asn1::ASN1ObjectPtr &value) override;
};

} // namespace ombrel::extensions

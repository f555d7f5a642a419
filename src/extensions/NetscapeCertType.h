#pragma once

#include "extensions/V3Extension.h"

namespace ombrel::extensions {

// Netscape certificate type (2.16.840.1.113730.1.1): the names of the bits set.
class NetscapeCertType : public V3Extension
{
public:
    void init(const asn1::ASN1ObjectPtr &value) override;
};

} // namespace ombrel::extensions

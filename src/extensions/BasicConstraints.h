#pragma once

#include "extensions/V3Extension.h"

namespace ombrel::extensions {

// Basic constraints (2.5.29.19): "CA: true" and the path length constraint on a second line.
class BasicConstraints : public V3Extension
{
public:
    void init(const asn1::ASN1ObjectPtr &value) override;

    // The path length when it is a 32-bit integer of 0 or more, else -1.
    int pathLenConstraint = -1;
};

} // namespace ombrel::extensions

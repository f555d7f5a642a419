#pragma once

#include "extensions/V3Extension.h"

namespace ombrel::extensions {

// CRL distribution points (2.5.29.31): the names of each distribution point, one a line.
class CRLDistributionPoints : public V3Extension
{
public:
    void init(const asn1::ASN1ObjectPtr &value) override;
};

} // namespace ombrel::extensions

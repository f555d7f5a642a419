#pragma once

#include "extensions/V3Extension.h"

#include <QHash>

namespace ombrel::extensions {

// Certificate policies (2.5.29.32): policy identifiers and their first qualifier.
class CertificatePolicies : public V3Extension
{
public:
    void init(const asn1::ASN1ObjectPtr &value) override;

    // Policy-qualifier identifier (blank-joined) to name.
    static const QHash<QString, QString> &qualifierIDName();
};

} // namespace ombrel::extensions

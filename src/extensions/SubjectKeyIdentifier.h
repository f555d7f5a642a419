#pragma once

#include "extensions/V3Extension.h"

#include <QByteArray>

namespace ombrel::extensions {

// Subject key identifier (2.5.29.14): the key identifier in grouped hex.
class SubjectKeyIdentifier : public V3Extension
{
public:
    void init(const asn1::ASN1ObjectPtr &value) override;

    QByteArray getKeyId() const { return keyId; }

    QByteArray keyId;
};

} // namespace ombrel::extensions

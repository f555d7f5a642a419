#pragma once

#include "extensions/V3Extension.h"

#include "asn1/BigInteger.h"

#include <QByteArray>

namespace ombrel::extensions {

// Authority key identifier (2.5.29.35): key identifier, issuer directory address and
// serial number, one line each. Components are read by position.
class AuthorityKeyIdentifier : public V3Extension
{
public:
    void init(const asn1::ASN1ObjectPtr &value) override;

    QByteArray getKeyId() const { return keyId; }
    std::optional<asn1::BigInteger> getSerialNumber() const { return serialNumber; }

    QByteArray keyId;
    std::optional<asn1::BigInteger> serialNumber;
};

} // namespace ombrel::extensions

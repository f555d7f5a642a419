#pragma once

#include "extensions/V3Extension.h"

namespace ombrel::extensions {

// Issuer alternative name (2.5.29.18): one line per general name. Also the display text of
// a general name that every decoder uses.
class IssuerAltName : public V3Extension
{
public:
    void init(const asn1::ASN1ObjectPtr &value) override;

    // "dNSName: host1", "ipAddress: 10.0.0.1", "directoryName: O = Example,  CN = Alice", or
    // "Unrecognised GeneralName type: " and the choice number.
    static QString getGNameString(const asn1::ASN1ObjectPtr &object);
    // Splits at commas (skipping empty pieces), drops pieces ending with " = null", joins
    // the rest with ", ".
    static QString cleanName(const QString &text);
    // The character codes of an address slot joined by dots.
    static QString getIP(const QString &address);
};

} // namespace ombrel::extensions

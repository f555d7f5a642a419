#pragma once

#include "asn1/ASN1Object.h"

#include <QString>

#include <optional>

namespace ombrel::extensions {

// A decoder of one X.509 v3 certificate extension: init() reads the extension's own ASN.1
// value and builds the display text that toString() returns (absent until init has set it).
// init() throws when the value does not have the expected shape; the caller then shows the
// raw octets.
class V3Extension
{
public:
    virtual ~V3Extension();
    virtual void init(const asn1::ASN1ObjectPtr &value) = 0;
    virtual std::optional<QString> toString() const { return value; }

protected:
    // Adds a line to the display text, with a line feed before every line but the first.
    void addLine(const QString &line);

    std::optional<QString> value;
};

} // namespace ombrel::extensions

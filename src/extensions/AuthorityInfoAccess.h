#pragma once

#include "extensions/V3Extension.h"

#include <QHash>

namespace ombrel::extensions {

// Authority information access (1.3.6.1.5.5.7.1.1): "Access Method: " and the location
// of each access description.
class AuthorityInfoAccess : public V3Extension
{
public:
    void init(const asn1::ASN1ObjectPtr &value) override;

    // Access-method identifier (blank-joined) to name; every other method is "Unidentified".
    static const QHash<QString, QString> &acc();
};

} // namespace ombrel::extensions

#pragma once

#include "util/OmbrelException.h"

#include <QString>

namespace ombrel::asn1 {

// The error of the ASN.1 library: malformed DER, an encoding that does not fit, or a type
// for which no value class exists.
class ASN1Exception : public util::OmbrelException
{
public:
    ASN1Exception();
    explicit ASN1Exception(const QString &message);

    QString getMessage() const { return message(); }
};

} // namespace ombrel::asn1

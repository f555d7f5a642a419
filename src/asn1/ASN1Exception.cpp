/*
 * Both constructors only hand a message on; the default one passes an empty text.
 */
#include "asn1/ASN1Exception.h"

namespace ombrel::asn1 {

ASN1Exception::ASN1Exception()
    : util::OmbrelException(QString())
{
}

ASN1Exception::ASN1Exception(const QString &message)
    : util::OmbrelException(message)
{
}

} // namespace ombrel::asn1

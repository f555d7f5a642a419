#include "asn1/ASN1Exception.h"

namespace ombrel::asn1 {

ASN1Exception::ASN1Exception() = default;

ASN1Exception::ASN1Exception(const QString &message)
    : m_message(message)
    , m_what(message.toUtf8())
{
}

} // namespace ombrel::asn1

#include "certhelpers/QorvBase64EncodingException.h"

namespace ombrel::certhelpers {

QorvBase64EncodingException::QorvBase64EncodingException(const QString &message, const QString &cause)
    : util::OmbrelException(message)
    , m_cause(cause)
{
}

} // namespace ombrel::certhelpers

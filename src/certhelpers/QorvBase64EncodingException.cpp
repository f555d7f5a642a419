#include "certhelpers/QorvBase64EncodingException.h"

namespace ombrel::certhelpers {

QorvBase64EncodingException::QorvBase64EncodingException(const QString &message, const QString &cause)
    : m_message(message)
    , m_cause(cause)
    , m_what(message.toUtf8())
{
}

} // namespace ombrel::certhelpers

#include "certhelpers/CertificateException.h"

namespace ombrel::certhelpers {

CertificateException::CertificateException(const QString &message)
    : m_message(message)
    , m_what(message.toUtf8())
{
}

} // namespace ombrel::certhelpers

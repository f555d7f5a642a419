#include "certhelpers/CertificateException.h"

namespace ombrel::certhelpers {

CertificateException::CertificateException(const QString &message)
    : util::OmbrelException(message)
{
}

} // namespace ombrel::certhelpers

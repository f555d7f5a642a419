#pragma once

#include "util/OmbrelException.h"

#include <QString>

namespace ombrel::certhelpers {

// Certificate data that the X.509 parser cannot read.
class CertificateException : public util::OmbrelException
{
public:
    explicit CertificateException(const QString &message);

    QString getMessage() const { return message(); }
};

} // namespace ombrel::certhelpers

#pragma once

#include "util/OmbrelException.h"

#include <QString>

namespace ombrel::cert {

// A TLS set-up failure of a connect: no usable key-store file, a protocol that is refused or
// unknown, an unreadable key-store list file.
class SSLException : public util::OmbrelException
{
public:
    explicit SSLException(const QString &message) : util::OmbrelException(message) {}

    QString getMessage() const { return message(); }
    QString toString() const { return QStringLiteral("SSLException: ") + message(); }
};

} // namespace ombrel::cert

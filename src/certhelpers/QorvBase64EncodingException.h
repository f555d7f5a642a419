#pragma once

#include "util/OmbrelException.h"

#include <QString>

namespace ombrel::certhelpers {

// The error of the certificate helpers' Base64 codec.
class QorvBase64EncodingException : public util::OmbrelException
{
public:
    explicit QorvBase64EncodingException(const QString &message, const QString &cause = {});

    QString getMessage() const { return message(); }
    // The underlying failure's description, empty when there is none.
    QString getCause() const { return m_cause; }

private:
    QString m_cause;
};

} // namespace ombrel::certhelpers

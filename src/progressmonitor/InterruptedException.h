#pragma once

#include "util/OmbrelException.h"

#include <QString>

namespace ombrel::progressmonitor {

// The failure with which an operation run under a progress monitor ends: cancelled, or
// failed with a message the caller shows or logs.
class InterruptedException : public util::OmbrelException
{
public:
    explicit InterruptedException(const QString &message) : util::OmbrelException(message) {}
    QString getMessage() const { return message(); }
};

} // namespace ombrel::progressmonitor

#pragma once

#include <QString>

#include <stdexcept>

namespace ombrel::progressmonitor {

// The failure with which an operation run under a progress monitor ends: cancelled, or
// failed with a message the caller shows or logs.
class InterruptedException : public std::runtime_error
{
public:
    explicit InterruptedException(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString getMessage() const { return m_message; }

private:
    QString m_message;
};

} // namespace ombrel::progressmonitor

#include "Status.h"

namespace ombrel::messagebox {

Status::Status(int severity, const QString &pluginId, int code, const std::optional<QString> &message,
               const std::optional<Exception> &exception)
    : m_severity(severity)
    , m_pluginId(pluginId)
    , m_code(code)
    , m_message(message)
    , m_exception(exception)
{
}

} // namespace ombrel::messagebox

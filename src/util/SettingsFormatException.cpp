#include "SettingsFormatException.h"

namespace ombrel::util {

SettingsFormatException::SettingsFormatException(const QString &message)
    : m_message(message), m_utf8(message.toUtf8())
{
}

} // namespace ombrel::util

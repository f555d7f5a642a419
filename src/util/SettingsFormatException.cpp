#include "SettingsFormatException.h"

namespace ombrel::util {

SettingsFormatException::SettingsFormatException(const QString &message, Cause cause)
    : OmbrelException(message), m_cause(cause)
{
}

} // namespace ombrel::util

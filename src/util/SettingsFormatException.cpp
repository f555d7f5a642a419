#include "SettingsFormatException.h"

namespace ombrel::util {

SettingsFormatException::SettingsFormatException(const QString &message)
    : OmbrelException(message)
{
}

} // namespace ombrel::util

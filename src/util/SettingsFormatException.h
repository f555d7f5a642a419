#pragma once

#include "util/OmbrelException.h"

#include <QString>

namespace ombrel::util {

// A settings, history or task file that is not in our format or is damaged: not JSON,
// truncated, of a newer format version, a field of the wrong type, or a file in the
// original program's object-serialisation format.
class SettingsFormatException : public OmbrelException
{
public:
    explicit SettingsFormatException(const QString &message);
};

} // namespace ombrel::util

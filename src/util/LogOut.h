#pragma once

#include <QString>

namespace ombrel::util {

// Console trace: one line "Print:" followed directly by the text, on the standard output.
class LogOut
{
public:
    static void Log(const QString &text);
};

} // namespace ombrel::util

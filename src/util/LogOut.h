#pragma once

#include <QString>

namespace ombrel::util {

// Console trace: one line "Print:" followed directly by the text, an info line of the
// "ombrel.log" category (standard output in the program).
class LogOut
{
public:
    static void Log(const QString &text);
};

} // namespace ombrel::util

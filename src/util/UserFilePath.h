#pragma once

#include <QString>

namespace ombrel::util {

// The one rule for a file name a user types, for the files the program writes (exports) and
// reads (imports) alike: a relative name lies in `folder` (a folder the window last used) or,
// without one, in the user's home folder, never in the program's working folder; "~" and
// "~/..." name the home folder; an absolute name stays as it is. Empty stays empty.
QString userFilePath(const QString &typed, const QString &folder = QString());

} // namespace ombrel::util

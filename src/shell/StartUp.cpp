/*
 * Picks the start mode from the arguments, the system name and the edition's export mode.
 */
#include "StartUp.h"

namespace ombrel::shell {

StartMode startModeFor(const QStringList &arguments, const QString &osName, EditionValues::ExportMode exportMode)
{
    using Mode = EditionValues::ExportMode;
    const bool exportLine = arguments.size() == 2 && arguments.first() == QLatin1String("EXPORT");
    if (!exportLine || exportMode == Mode::None)
        return StartMode::Interactive;
    if (exportMode == Mode::ConsoleEverywhere)
        return StartMode::Console;
    // Only the start of the name counts: "Windows 10" gives Console, while "Darwin" gives
    // Unattended.
    return osName.toLower().startsWith(QLatin1String("win")) ? StartMode::Console : StartMode::Unattended;
}

} // namespace ombrel::shell

#pragma once

#include "StaticVersion.h"

#include <QString>
#include <QStringList>

namespace ombrel::shell {

// How the program runs for a command line (the arguments after the program name).
enum class StartMode {
    Interactive, // the splash and the main window
    Unattended,  // the saved task runs without any window
    Console      // the saved task runs with the small console window
};

// Exactly two arguments of which the first is "EXPORT" (case-sensitive) run the saved task
// named by the second: without a window unless the lower-cased system name starts with
// "win", where the console shows the run. Editions without the headless branch always use
// the console; an edition without an unattended mode, and every other command line, start
// the interactive program.
StartMode startModeFor(const QStringList &arguments, const QString &osName,
                       EditionValues::ExportMode exportMode = EditionValues::ExportMode::HeadlessOrConsole);

} // namespace ombrel::shell

#pragma once

#include <QStringList>

namespace ombrel::samples::ui {

// Puts every sample of the program into the sample catalogue: the command-line samples of
// the core packages and the windows of the widget packages. Called once by `ombrel --sample`
// before it looks a name up.
void registerSamples();

// Runs the command line after "--sample": the sample's name, then "--connection <saved name>"
// for samples that work on the current connection, then the sample's own arguments.
int runSampleCommand(const QStringList &arguments);

} // namespace ombrel::samples::ui

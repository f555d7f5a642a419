#pragma once

namespace ombrel::samples::ui {

// Puts every sample of the program into the sample catalogue: the command-line samples of
// the core packages and the windows of the widget packages. Called once by `ombrel --sample`
// before it looks a name up.
void registerSamples();

} // namespace ombrel::samples::ui

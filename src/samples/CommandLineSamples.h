#pragma once

namespace ombrel::samples {

// Puts the command-line samples (the directory client programs, the value try-outs and the
// developer utilities) into the sample catalogue.
void registerCommandLineSamples();

} // namespace ombrel::samples

#include "WindowSamples.h"

#include "samples/CommandLineSamples.h"
#include "samples/SampleCatalogue.h"

namespace ombrel::samples::ui {

void registerSamples()
{
    registerCommandLineSamples();
    // The windows of the widget packages add their rows here, one line per sample.
}

} // namespace ombrel::samples::ui

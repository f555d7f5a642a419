#include "WindowSamples.h"

#include "samples/SampleCatalogue.h"

namespace ombrel::samples::ui {

void registerSamples()
{
    // Each package's samples add their rows here, one line per sample.
    static_cast<void>(&SampleCatalogue::add);
}

} // namespace ombrel::samples::ui

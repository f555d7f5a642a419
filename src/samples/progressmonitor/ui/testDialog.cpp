/*
 * Hands a ten-step simulated job to a progress window and returns 0 once exec() comes back,
 * whatever the outcome.
 */
#include "testDialog.h"

#include "progressmonitor/ui/ProgressOperation.h"
#include "samples/progressmonitor/YourThread.h"

namespace ombrel::samples::progressmonitor::ui {

int testDialog::main()
{
    auto job = std::make_shared<YourThread>(10);
    ombrel::progressmonitor::ProgressOperation window(nullptr, QStringLiteral("Progress Information"), job);
    window.exec();
    return 0;
}

} // namespace ombrel::samples::progressmonitor::ui

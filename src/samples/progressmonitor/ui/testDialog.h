#pragma once

namespace ombrel::samples::progressmonitor::ui {

// Runs the simulated copy of ten files behind the progress window (Cancel enabled) and returns
// when it has ended.
class testDialog
{
public:
    static int main();
};

} // namespace ombrel::samples::progressmonitor::ui

#pragma once

#include <QString>

namespace ombrel::progressmonitor {

// A progress bar and the label above it that belong to the window that runs an operation
// (the connection properties dialog's). The window's implementation changes its widgets
// on its UI thread.
class ProgressDisplay
{
public:
    virtual ~ProgressDisplay() = default;
    // Shows or hides the bar and the label together.
    virtual void setVisible(bool visible) = 0;
    virtual void setMaximum(int maximum) = 0;
    virtual void setSelection(int value) = 0;
    virtual void setText(const QString &text) = 0;
};

} // namespace ombrel::progressmonitor

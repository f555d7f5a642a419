#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace ombrel::connection {

// The Open Connection dialog's shared progress display, which the dialog window registers
// while it is open: connects that have no display of their own report there. The reporter is
// called on the connecting thread; the window posts what it shows to the UI thread.
class ConnectionDialog
{
public:
    using ProgressReporter =
        std::function<void(int step, bool first, bool visible, const QString &message)>;

    // The shared progress bar and label; empty when the dialog is closed.
    static ProgressReporter connectionDialogProgress();
    static void setConnectionDialogProgress(ProgressReporter reporter);
};

} // namespace ombrel::connection

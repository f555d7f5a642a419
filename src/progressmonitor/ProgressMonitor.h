#pragma once

#include <QString>

namespace ombrel::progressmonitor {

// The progress monitor a short operation reports to while a progress area shows it (a
// wizard's or dialog's progress part): the task and its name, work done, the end, and
// whether the user cancelled.
class ProgressMonitor
{
public:
    static constexpr int UNKNOWN = -1;  // total work of a task of unknown length

    virtual ~ProgressMonitor() = default;
    virtual void beginTask(const QString &name, int totalWork) = 0;
    virtual void setTaskName(const QString &name) = 0;
    virtual void worked(int work) = 0;
    virtual void done() = 0;
    virtual bool isCanceled() const = 0;

    // The warm-up at the start of the connect operations: begins the task with `totalWork`
    // (or an unknown amount), then, unless cancelled, reports `increment` units every
    // `increment` ms until `warmUpTime` ms have passed or the user cancels. Returns whether
    // the monitor was cancelled before the warm-up began.
    static bool warmUp(ProgressMonitor &monitor, const QString &title, bool indeterminate, int totalWork = 400,
                       int increment = 100, int warmUpTime = 300);
};

} // namespace ombrel::progressmonitor

#include "ProgressMonitor.h"

#include <QThread>

namespace ombrel::progressmonitor {

bool ProgressMonitor::warmUp(ProgressMonitor &monitor, const QString &title, bool indeterminate, int totalWork,
                             int increment, int warmUpTime)
{
    monitor.beginTask(title, indeterminate ? UNKNOWN : totalWork);
    if (monitor.isCanceled())
        return true;
    for (int elapsed = 0; elapsed < warmUpTime && !monitor.isCanceled(); elapsed += increment) {
        QThread::msleep(static_cast<unsigned long>(increment));
        monitor.worked(increment);
    }
    return false;
}

} // namespace ombrel::progressmonitor

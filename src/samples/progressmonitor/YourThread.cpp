/*
 * Plays a job of timed steps against a monitor: it names each step, sleeps, reports one unit of
 * work and then looks for a cancel.
 */
#include "YourThread.h"

#include "progressmonitor/JobMonitor.h"

#include <QThread>

namespace ombrel::samples::progressmonitor {

void YourThread::run(ombrel::progressmonitor::JobMonitor &monitor)
{
    monitor.beginTask(QStringLiteral("Copying files"), m_workload);
    for (int step = 1;; ++step) {
        monitor.subTask(QStringLiteral("Copying file %1 of %2...").arg(step).arg(m_workload));
        QThread::msleep(ulong(m_stepMs));
        monitor.worked(1);
        ++m_stepsRun;
        // Tested after the step, so a workload of 0 still runs one.
        if (monitor.isCanceled() || step >= m_workload)
            break;
    }
    monitor.done();
}

} // namespace ombrel::samples::progressmonitor

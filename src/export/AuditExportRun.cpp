/*
 * Holds the state that the jobs of one run and their dialog share, guarded by two locks. m_turn is
 * held for the length of an export and keeps exports apart; m_mutex is held briefly and protects
 * the fields. Setters change the view under m_mutex and then call notify(), which hands the
 * listener a copy after unlocking. Cancelling sets a flag that waiting jobs poll and breaks off
 * the running job through its registered monitor.
 */
#include "AuditExportRun.h"

#include "progressmonitor/JobMonitor.h"

#include <QDeadlineTimer>
#include <QMutexLocker>

namespace ombrel::export_ {

AuditExportRun::AuditExportRun(int totalCount) : m_totalCount(totalCount)
{
    m_view.listMaximum = totalCount;
}

void AuditExportRun::setListener(const Listener &listener)
{
    QMutexLocker lock(&m_mutex);
    m_listener = listener;
}

bool AuditExportRun::waitForTurn(std::chrono::milliseconds step)
{
    while (!isCancelled()) {
        if (m_turn.tryLock(int(step.count()))) {
            // A cancel may arrive during the try, which lasts up to one step, so the flag is read
            // again once the lock is held. Without this a cancelled run could still begin an
            // export.
            if (!isCancelled())
                return true;
            m_turn.unlock();
            return false;
        }
    }
    return false;
}

void AuditExportRun::releaseTurn()
{
    // A mutex must be unlocked by the thread that locked it, so this belongs on the thread whose
    // waitForTurn() returned true.
    m_turn.unlock();
}

void AuditExportRun::cancel()
{
    // Holding m_mutex across the monitor's cancel() keeps the job from clearing m_running and
    // destroying the monitor meanwhile. m_mutex is not recursive, so nothing called from that
    // cancel() may enter a locking member of this run.
    QMutexLocker lock(&m_mutex);
    m_cancelled = true;
    // The running job's search is broken off at once; it then removes its unfinished file.
    if (m_running)
        m_running->cancel();
}

bool AuditExportRun::isCancelled() const
{
    QMutexLocker lock(&m_mutex);
    return m_cancelled;
}

void AuditExportRun::cancelForConnectError()
{
    std::function<void()> removed;
    {
        QMutexLocker lock(&m_mutex);
        m_cancelled = true;
        m_errorMessage = QString::fromLatin1(CONNECT_ERROR_MESSAGE);
        m_errorOccured = true;
        // The callback is copied here and called after unlocking, so that it may itself call
        // view() or errorMessage() without deadlock.
        removed = m_listener.statusRemoved;
    }
    if (removed)
        removed();
}

QString AuditExportRun::errorMessage() const
{
    QMutexLocker lock(&m_mutex);
    return m_errorMessage;
}

bool AuditExportRun::errorOccured() const
{
    QMutexLocker lock(&m_mutex);
    return m_errorOccured;
}

void AuditExportRun::setRunningMonitor(progressmonitor::JobMonitor *monitor)
{
    QMutexLocker lock(&m_mutex);
    m_running = monitor;
    // Covers a cancel that came after the job got its turn but before it had a monitor; otherwise
    // the search would run on.
    if (monitor && m_cancelled)
        monitor->cancel();
}

int AuditExportRun::currentCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_currentCount;
}

int AuditExportRun::startExport()
{
    QMutexLocker lock(&m_mutex);
    return ++m_currentCount;
}

AuditExportRun::View AuditExportRun::view() const
{
    QMutexLocker lock(&m_mutex);
    return m_view;
}

void AuditExportRun::notify()
{
    View view;
    std::function<void(const View &)> changed;
    {
        QMutexLocker lock(&m_mutex);
        view = m_view;
        changed = m_listener.changed;
    }
    if (changed)
        changed(view);
}

void AuditExportRun::showMainStatus(const QString &text)
{
    std::function<void(const QString &)> mainStatus;
    {
        QMutexLocker lock(&m_mutex);
        mainStatus = m_listener.mainStatus;
    }
    if (mainStatus)
        mainStatus(text);
}

void AuditExportRun::setLabel(const QString &text, bool red)
{
    {
        QMutexLocker lock(&m_mutex);
        m_view.label = text;
        m_view.labelRed = red;
    }
    notify();
}

void AuditExportRun::setBarMaximum(int maximum)
{
    {
        QMutexLocker lock(&m_mutex);
        m_view.barMaximum = maximum;
    }
    notify();
}

void AuditExportRun::setBarSelection(int selection)
{
    {
        QMutexLocker lock(&m_mutex);
        m_view.barSelection = selection;
    }
    notify();
}

void AuditExportRun::fillBar()
{
    {
        QMutexLocker lock(&m_mutex);
        m_view.barSelection = m_view.barMaximum;
    }
    notify();
}

void AuditExportRun::setListSelection(int selection)
{
    {
        QMutexLocker lock(&m_mutex);
        m_view.listSelection = selection;
    }
    notify();
}

void AuditExportRun::showProcessing(int n)
{
    {
        QMutexLocker lock(&m_mutex);
        // Flag and view share one lock, so a cancel can't slip in between the test and the change.
        if (m_cancelled)
            return;
        // The list bar counts finished exports: with n = 2 of 3 it stands at 1 here and moves to 2
        // in showProcessed().
        m_view.listSelection = n - 1;
        m_view.listLabel = QStringLiteral("Processing %1 of %2").arg(n).arg(m_totalCount);
    }
    notify();
}

void AuditExportRun::showProcessed(int n)
{
    {
        QMutexLocker lock(&m_mutex);
        if (m_cancelled)
            return;
        m_view.listSelection = n;
        m_view.listLabel = QStringLiteral("Processed %1 of %2").arg(n).arg(m_totalCount);
    }
    notify();
    if (n == m_totalCount)
        showStatus();
}

void AuditExportRun::showStatus()
{
    QString status;
    std::function<void(const QString &)> finished;
    {
        QMutexLocker lock(&m_mutex);
        // A plain cancel() sets no message, so the status is then empty unless a connect error
        // left its text.
        status = m_cancelled ? m_errorMessage
                             : QStringLiteral("Export Finished - Number of Files Created: %1").arg(m_totalCount);
        m_view.status = status;
        m_view.statusShown = true;
        finished = m_listener.finished;
    }
    // The view already carries the status when finished() runs, so a listener reading either sees
    // the same text.
    notify();
    if (finished)
        finished(status);
}

void AuditExportRun::jobEnded()
{
    QMutexLocker lock(&m_mutex);
    // Counting under the mutex prevents a lost wake-up: a waiter is either before its test or
    // already waiting.
    ++m_endedJobs;
    m_jobEnded.wakeAll();
}

bool AuditExportRun::waitForJobs(int jobs, std::chrono::milliseconds timeout) const
{
    // One deadline covers all wake-ups: waiting for three jobs with 1000 ms allows 1000 ms in
    // total, not per job.
    QDeadlineTimer deadline(timeout.count());
    QMutexLocker lock(&m_mutex);
    while (m_endedJobs < jobs)
        if (!m_jobEnded.wait(&m_mutex, deadline))
            return m_endedJobs >= jobs;
    return true;
}

} // namespace ombrel::export_

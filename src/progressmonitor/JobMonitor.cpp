/*
 * Keeps the state of one run behind two locks: a QMutex for the progress, its listener and the
 * errors, and a recursive mutex for cancellation. Progress setters change their fields under the
 * QMutex, release it and then call notify(), which hands a copy to changed() and to the listener.
 * cancel() and onCancel() exclude each other, so a listener registered from another thread
 * meanwhile is run by one of them, not missed.
 */
#include "JobMonitor.h"

namespace ombrel::progressmonitor {

JobMonitor::CancelRegistration &JobMonitor::CancelRegistration::operator=(CancelRegistration &&other) noexcept
{
    if (this != &other) {
        // The listener held so far is removed first; otherwise it would stay in the map with no
        // registration left to remove it.
        if (m_monitor)
            m_monitor->removeCancelListener(m_id);
        m_monitor = std::exchange(other.m_monitor, nullptr);
        m_id = other.m_id;
    }
    return *this;
}

JobMonitor::CancelRegistration::~CancelRegistration()
{
    // Null after a move, so one registration removes each id. The pointer is not owning: the
    // monitor must outlive its registrations.
    if (m_monitor)
        m_monitor->removeCancelListener(m_id);
}

void JobMonitor::beginTask(const QString &name, int totalWork)
{
    {
        QMutexLocker lock(&m_mutex);
        m_progress.taskName = name;
        m_progress.totalWork = totalWork;
        m_progress.worked = 0;
        m_progress.done = false;
    }
    notify();
}

void JobMonitor::setTaskName(const QString &name)
{
    {
        QMutexLocker lock(&m_mutex);
        m_progress.taskName = name;
    }
    notify();
}

void JobMonitor::subTask(const QString &name)
{
    {
        QMutexLocker lock(&m_mutex);
        m_progress.subTaskName = name;
    }
    notify();
}

void JobMonitor::worked(int work)
{
    {
        QMutexLocker lock(&m_mutex);
        // Adds to the count: worked(3) then worked(2) gives 5. Nothing caps it at totalWork.
        m_progress.worked += work;
    }
    notify();
}

void JobMonitor::done()
{
    {
        QMutexLocker lock(&m_mutex);
        m_progress.done = true;
    }
    notify();
}

void JobMonitor::notify()
{
    Progress snapshot;
    ProgressListener listener;
    {
        // Both are copied so that the listener runs unlocked and may call progress() without
        // deadlocking on this non-recursive mutex.
        QMutexLocker lock(&m_mutex);
        snapshot = m_progress;
        listener = m_progressListener;
    }
    changed(snapshot);
    if (listener)
        listener(snapshot);
}

void JobMonitor::cancel()
{
    std::lock_guard<std::recursive_mutex> lock(m_cancelMutex);
    if (m_canceled.exchange(true))
        return;
    // Iterates over a copy, since a listener may drop its own registration and erase its map entry
    // during the loop.
    const auto listeners = m_cancelListeners;
    for (const auto &entry : listeners)
        entry.second();
}

JobMonitor::CancelRegistration JobMonitor::onCancel(CancelListener listener)
{
    std::lock_guard<std::recursive_mutex> lock(m_cancelMutex);
    const int id = m_nextListenerId++;
    m_cancelListeners.emplace(id, listener);
    if (m_canceled.load())
        listener();
    return CancelRegistration(this, id);
}

void JobMonitor::removeCancelListener(int id)
{
    std::lock_guard<std::recursive_mutex> lock(m_cancelMutex);
    m_cancelListeners.erase(id);
}

void JobMonitor::setProgressListener(ProgressListener listener)
{
    QMutexLocker lock(&m_mutex);
    m_progressListener = std::move(listener);
}

JobMonitor::Progress JobMonitor::progress() const
{
    QMutexLocker lock(&m_mutex);
    return m_progress;
}

void JobMonitor::reportError(std::exception_ptr failure)
{
    QMutexLocker lock(&m_mutex);
    m_errors.append(failure);
}

QList<std::exception_ptr> JobMonitor::errors() const
{
    QMutexLocker lock(&m_mutex);
    return m_errors;
}

bool JobMonitor::hasErrors() const
{
    QMutexLocker lock(&m_mutex);
    return !m_errors.isEmpty();
}

} // namespace ombrel::progressmonitor

#pragma once

#include "ProgressMonitor.h"

#include <QList>
#include <QMutex>
#include <QString>

#include <atomic>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <utility>

namespace ombrel::progressmonitor {

// The monitor of one job run: what the job reports (task, progress, sub-task texts, the end),
// whether the user cancelled, and the failures the run collected. Every member may be called
// from any thread: the job reports from its worker, a window cancels from the UI thread.
//
// Listeners run on the thread that caused the change (a progress listener on the job's
// worker, a cancel listener on the thread that cancelled); a window that shows the progress
// posts to its own thread itself (util/UiThread.h).
class JobMonitor : public ProgressMonitor
{
public:
    // What the monitor shows at one moment.
    struct Progress
    {
        QString taskName;
        // The step of the task under way ("Copying file 3 of 10..."), shown below the task
        // name; "" when the job names none.
        QString subTaskName;
        int totalWork = UNKNOWN;
        int worked = 0;
        bool done = false;
    };
    using ProgressListener = std::function<void(const Progress &)>;
    using CancelListener = std::function<void()>;

    // Removes its cancel listener when it goes out of scope.
    class CancelRegistration
    {
    public:
        CancelRegistration() = default;
        CancelRegistration(JobMonitor *monitor, int id) : m_monitor(monitor), m_id(id) {}
        CancelRegistration(CancelRegistration &&other) noexcept
            : m_monitor(std::exchange(other.m_monitor, nullptr)), m_id(other.m_id) {}
        CancelRegistration &operator=(CancelRegistration &&other) noexcept;
        ~CancelRegistration();

    private:
        JobMonitor *m_monitor = nullptr;
        int m_id = 0;
    };

    JobMonitor() = default;
    JobMonitor(const JobMonitor &) = delete;
    JobMonitor &operator=(const JobMonitor &) = delete;

    void beginTask(const QString &name, int totalWork) override;
    void setTaskName(const QString &name) override;
    // Names the step under way; the task name stays.
    void subTask(const QString &name);
    void worked(int work) override;
    void done() override;
    bool isCanceled() const override { return m_canceled.load(); }
    // The flag behind isCanceled(), for ldap::CancelScope: JobRunner has every blocking wait
    // of the job's thread watch it.
    const std::atomic<bool> &cancelFlag() const { return m_canceled; }

    // Cancels the run: the flag the job checks between steps, then every cancel listener once
    // (each breaks off a blocking call, e.g. LDAPConnection::cancel()). Later calls do nothing.
    void cancel();
    // Registers a listener for cancel; one added after the cancel runs at once. Keep the
    // registration while the listener's objects live.
    [[nodiscard]] CancelRegistration onCancel(CancelListener listener);

    void setProgressListener(ProgressListener listener);
    Progress progress() const;

    // Collects a failure of the run (the runner reports them once, after the run).
    void reportError(std::exception_ptr failure);
    QList<std::exception_ptr> errors() const;
    bool hasErrors() const;

protected:
    // Called after each change, with the lock released (for monitors that record).
    virtual void changed(const Progress &) {}

private:
    void notify();
    void removeCancelListener(int id);

    mutable QMutex m_mutex;  // guards the progress, its listener and the errors
    Progress m_progress;
    ProgressListener m_progressListener;
    // Held while cancel listeners run, so that a listener is never removed (and its objects
    // destroyed) half-way through its call; recursive for listeners that touch the monitor.
    std::recursive_mutex m_cancelMutex;
    std::map<int, CancelListener> m_cancelListeners;
    int m_nextListenerId = 1;
    std::atomic<bool> m_canceled{false};
    QList<std::exception_ptr> m_errors;
};

} // namespace ombrel::progressmonitor

#pragma once

#include "Job.h"
#include "JobMonitor.h"

#include <QObject>
#include <QPointer>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace ombrel::progressmonitor {

// One run of a job: its monitor, and whether (and how) it has ended.
class JobRun
{
public:
    enum class Outcome { Running, Succeeded, Failed, Cancelled };

    explicit JobRun(std::shared_ptr<JobMonitor> monitor) : m_monitor(std::move(monitor)) {}

    JobMonitor &monitor() const { return *m_monitor; }
    std::shared_ptr<JobMonitor> sharedMonitor() const { return m_monitor; }
    // Blocks until the run has ended (never call it on the UI thread for a job that waits
    // for the UI thread, e.g. one that asks the user). Returns the outcome.
    Outcome wait();
    Outcome outcome() const;
    // The first failure of a failed run.
    std::exception_ptr failure() const;

private:
    friend class JobRunner;
    void finish(Outcome outcome, std::exception_ptr failure);

    std::shared_ptr<JobMonitor> m_monitor;
    mutable std::mutex m_mutex;
    std::condition_variable m_ended;
    Outcome m_outcome = Outcome::Running;
    std::exception_ptr m_failure;
};

// Runs jobs on the worker pool (util/WorkerPool.h: the program's own, bounded with room for
// stuck jobs; never Qt's global pool). While run() runs, the monitor's cancel flag is an
// ldap::CancelScope of the thread, so a Cancel ends every blocking directory wait of the job
// within a second. After run() returns or throws:
// - a failure (thrown, or collected with reportError) is reported once with
//   Job::reportFailure, unless the run was cancelled: a cancelled run ends quietly;
// - `finished` runs on the UI thread while `context` lives (util/UiThread.h), or on the
//   worker when there is no context (unattended runs, tests).
class JobRunner
{
public:
    using Finished = std::function<void(const JobRun &run)>;

    static std::shared_ptr<JobRun> start(std::shared_ptr<Job> job, std::shared_ptr<JobMonitor> monitor = {},
                                         QObject *context = nullptr, Finished finished = {});
    // Runs the job on the calling thread, with the same reporting (for callers that are
    // already on a worker, and for the unattended run).
    static std::shared_ptr<JobRun> runHere(std::shared_ptr<Job> job, std::shared_ptr<JobMonitor> monitor = {});

private:
    static void execute(Job &job, JobRun &run);
};

} // namespace ombrel::progressmonitor

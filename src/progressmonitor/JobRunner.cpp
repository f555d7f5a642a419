/*
 * Runs a job, turns whatever it throws into an outcome, and tells those waiting. start() does this
 * on a pool worker and runHere() on the calling thread; both go through execute(). There, thrown
 * exceptions join the errors the job put into its monitor itself, the first is reported and the
 * others are logged, and finish() then wakes wait(). The `finished` callback comes last, after the
 * outcome is set.
 */
#include "JobRunner.h"

#include "InterruptedException.h"

#include "ldap/CancelScope.h"
#include "ldap/LDAPException.h"
#include "messagebox/ErrorStatus.h"
#include "util/LogCategories.h"
#include "util/OmbrelException.h"
#include "util/UiThread.h"
#include "util/WorkerPool.h"

namespace ombrel::progressmonitor {

namespace {

class FunctionJob : public Job
{
public:
    FunctionJob(const QString &name, std::function<void(JobMonitor &)> work) : m_name(name), m_work(std::move(work)) {}
    QString name() const override { return m_name; }
    void run(JobMonitor &monitor) override { m_work(monitor); }

private:
    QString m_name;
    std::function<void(JobMonitor &)> m_work;
};

} // namespace

void Job::reportFailure(std::exception_ptr failure)
{
    try {
        // Rethrowing is how the type behind the pointer is found; the pointer must not be null.
        // The LDAP handler stands before the general one because handlers are tried in order.
        std::rethrow_exception(failure);
    } catch (const ldap::LDAPException &e) {
        messagebox::ErrorStatus::report(name(), e, nullptr, messagebox::ErrorStatus::LostConnection::ShowError);
    } catch (const std::exception &e) {
        messagebox::ErrorStatus::report(name(), e);
    } catch (...) {
        messagebox::ErrorStatus::report(name(), std::runtime_error("Unknown error"));
    }
}

std::shared_ptr<Job> Job::fromFunction(const QString &name, std::function<void(JobMonitor &)> work)
{
    return std::make_shared<FunctionJob>(name, std::move(work));
}

JobRun::Outcome JobRun::wait()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // The predicate lets a call made after the end return at once, and sends spurious wake-ups
    // back to waiting.
    m_ended.wait(lock, [this] { return m_outcome != Outcome::Running; });
    return m_outcome;
}

JobRun::Outcome JobRun::outcome() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_outcome;
}

std::exception_ptr JobRun::failure() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_failure;
}

void JobRun::finish(Outcome outcome, std::exception_ptr failure)
{
    {
        // Both fields change under one lock, so a caller that has seen Failed also finds the
        // failure.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_outcome = outcome;
        m_failure = failure;
    }
    m_ended.notify_all();
}

void JobRunner::execute(Job &job, JobRun &run)
{
    JobMonitor &monitor = run.monitor();
    // Every blocking wait of the job on this thread (connect, bind, each reply, on any
    // session) ends soon after a Cancel, with or without a cancel listener of the job's own.
    const ldap::CancelScope cancelScope(&monitor.cancelFlag());
    // The thread boundary: nothing a job throws may escape into the pool.
    try {
        job.run(monitor);
    } catch (const InterruptedException &) {
        // An interruption is the expected end only after a Cancel; without one it counts as a
        // failure.
        if (!monitor.isCanceled())
            monitor.reportError(std::current_exception());
    } catch (const ldap::LDAPException &e) {
        // Only the cancel code is swallowed, and only once the flag is set. Any other LDAP error
        // is recorded even after a Cancel.
        if (!(monitor.isCanceled() && e.getResultCode() == ldap::LDAPException::USER_CANCELLED))
            monitor.reportError(std::current_exception());
    } catch (...) {
        monitor.reportError(std::current_exception());
    }
    const auto errors = monitor.errors();
    // Errors are tested before the cancel flag, so a cancelled run that recorded a failure ends as
    // Failed.
    if (!errors.isEmpty()) {
        // Starts at 1 because the first error is reported below: of three errors, two are logged
        // here.
        for (qsizetype i = 1; i < errors.size(); ++i) {
            try {
                std::rethrow_exception(errors[i]);
            } catch (const std::exception &e) {
                qCWarning(util::lcLdap).noquote() << e.what();
            } catch (...) {
            }
        }
        // Reported before finish(), so wait() returns only once the report call is over.
        job.reportFailure(errors.first());
        run.finish(JobRun::Outcome::Failed, errors.first());
    } else {
        run.finish(monitor.isCanceled() ? JobRun::Outcome::Cancelled : JobRun::Outcome::Succeeded, nullptr);
    }
}

std::shared_ptr<JobRun> JobRunner::start(std::shared_ptr<Job> job, std::shared_ptr<JobMonitor> monitor,
                                         QObject *context, Finished finished)
{
    auto run = std::make_shared<JobRun>(monitor ? std::move(monitor) : std::make_shared<JobMonitor>());
    // Made here, while the context is known to be alive.
    QPointer<QObject> guard(context);
    // The guard turns null when the context dies, which would look like having had no context.
    // This flag keeps the two apart, so that `finished` is not run on the worker for a context
    // that is gone.
    const bool hasContext = context != nullptr;
    // The lambda shares ownership of the job and the run, so the caller may drop the returned
    // pointer while the job is still running.
    util::startOnWorker([job = std::move(job), run, guard, hasContext, finished = std::move(finished)] {
        execute(*job, *run);
        if (!finished)
            return;
        if (hasContext)
            util::postToUi(guard, [run, finished] { finished(*run); });
        else
            finished(*run);
    });
    return run;
}

std::shared_ptr<JobRun> JobRunner::runHere(std::shared_ptr<Job> job, std::shared_ptr<JobMonitor> monitor)
{
    auto run = std::make_shared<JobRun>(monitor ? std::move(monitor) : std::make_shared<JobMonitor>());
    // Blocks until the job is over; the returned run already has its final outcome.
    execute(*job, *run);
    return run;
}

} // namespace ombrel::progressmonitor

#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <memory>

namespace ombrel::progressmonitor {

class JobMonitor;

// One long operation: a name, and run(monitor) doing the work on a worker thread. The job
// reports progress to the monitor and checks monitor.isCanceled() between steps. Blocking
// directory waits on the job's own thread, on every session, end by themselves within a
// second of a Cancel (JobRunner makes the monitor's flag an ldap::CancelScope), whatever the
// session's silence bound; the answer of a change already sent is given a short grace first
// where the job asks for it (ldap::CancelShield), and is told as unanswered when it does not
// come. A blocking call on another thread, or one outside the LDAP layer, needs a cancel
// listener (monitor.onCancel) that breaks it off, e.g. one that calls LDAPConnection::cancel(). A failure is thrown out of run() (or handed to
// monitor.reportError() when the job goes on after it); JobRunner collects it and reports it
// once, after the run, through reportFailure.
//
// The worker never touches a widget: whatever a window shows comes from the monitor (see
// ui/ProgressOperation) or is posted to the UI thread (util/UiThread.h).
class Job
{
public:
    virtual ~Job() = default;

    // The task name a progress window shows first.
    virtual QString name() const = 0;
    virtual void run(JobMonitor &monitor) = 0;

    // Reports the first failure of a run to the user: by default through
    // messagebox::ErrorStatus, titled with the job's name. Jobs that show their outcome
    // themselves (a button caption, a result the caller reads) override it to do nothing.
    virtual void reportFailure(std::exception_ptr failure);

    // A job made of a name and a function, for work that needs no class of its own.
    static std::shared_ptr<Job> fromFunction(const QString &name, std::function<void(JobMonitor &)> work);
};

} // namespace ombrel::progressmonitor

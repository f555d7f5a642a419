#pragma once

#include "DeadlineClock.h"

#include <QPointer>
#include <QThread>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace ombrel::util {

// A watchdog for a thread that must not run too long (closing a connection runs its
// disconnect on a worker guarded by a 5000 ms watchdog). A watcher waits the given time; when
// the guarded thread has not been declared done by then and is still running, the watcher
// prints "Killing Thread" and interrupts it from a short-lived interrupter, which prints
// "Interrupting Thread". Watcher and interrupter run on the worker pool (WorkerPool.h).
//
// Interrupting means: the guarded QThread gets requestInterruption(), and the interrupt
// action given at construction runs. A thread blocked in an LDAP call is broken off by an
// action that cancels that call (LDAPConnection::cancel(), after which the call fails with
// 88); a thread that does neither keeps running. The guarded QThread object must outlive
// the watchdog.
//
// Time is read from DeadlineClock::current() when the watchdog is armed, so tests can run it
// on a clock of their own.
class TimeKiller
{
public:
    using Interrupt = std::function<void()>;

    // Arms a watchdog of `millis` ms for the target thread. Returns after 100 ms, with the
    // watcher already waiting.
    TimeKiller(QThread *targetThread, qint64 millis, Interrupt interrupt = {});
    // The same for the calling thread.
    explicit TimeKiller(qint64 millis, Interrupt interrupt = {});
    // Disarms the watchdog and waits for the watcher (and an interrupter it started) to end.
    ~TimeKiller();
    TimeKiller(const TimeKiller &) = delete;
    TimeKiller &operator=(const TimeKiller &) = delete;

    // Disarms: the watcher ends without interrupting anything.
    void done();
    // The watcher starts its wait again with the whole time-out, counted from now.
    void reset();
    void reset(qint64 millis);

private:
    void run();
    void interruptTarget();
    bool targetAlive() const;
    void ended(bool &flag);

    std::shared_ptr<DeadlineClock> clock;
    QPointer<QThread> targetThread;
    qint64 millis;
    Interrupt interrupt;
    bool loop = false;
    bool enabled = false;
    DeadlineClock::TimePoint deadline;
    std::mutex lock;
    std::condition_variable wakeUp;

    // The end of the watcher and of the interrupter, which the destructor waits for.
    std::mutex endLock;
    std::condition_variable endWake;
    bool watcherEnded = false;
    bool interrupterStarted = false;
    bool interrupterEnded = false;
};

} // namespace ombrel::util

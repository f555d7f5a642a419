#include "TimeKiller.h"

#include "WorkerPool.h"
#include "util/LogCategories.h"


namespace ombrel::util {

namespace {

void printLine(const char *text)
{
    qCInfo(util::lcUtil) << text;
}

} // namespace

TimeKiller::TimeKiller(QThread *targetThread, qint64 millis, Interrupt interrupt)
    : clock(DeadlineClock::current()), targetThread(targetThread), millis(millis), interrupt(std::move(interrupt))
{
    {
        std::lock_guard<std::mutex> guard(lock);
        enabled = true;
        deadline = clock->now() + std::chrono::milliseconds(millis);
    }
    startOnWorker([this] { run(); });
    // Give the watcher time to start waiting before the guarded work begins.
    clock->sleepFor(std::chrono::milliseconds(100));
}

TimeKiller::TimeKiller(qint64 millis, Interrupt interrupt)
    : TimeKiller(QThread::currentThread(), millis, std::move(interrupt))
{
}

TimeKiller::~TimeKiller()
{
    done();
    std::unique_lock<std::mutex> guard(endLock);
    endWake.wait(guard, [this] { return watcherEnded && (!interrupterStarted || interrupterEnded); });
}

bool TimeKiller::targetAlive() const
{
    return targetThread && targetThread->isRunning();
}

void TimeKiller::ended(bool &flag)
{
    {
        std::lock_guard<std::mutex> guard(endLock);
        flag = true;
    }
    endWake.notify_all();
}

void TimeKiller::run()
{
    // The pool's thread runs the watcher at the highest priority, and then goes back.
    QThread *self = QThread::currentThread();
    const QThread::Priority before = self->priority();
    self->setPriority(QThread::HighestPriority);
    {
        std::unique_lock<std::mutex> guard(lock);
        while (enabled) {
            // Woken by done() or reset(); a reset moved the deadline.
            clock->waitUntil(guard, wakeUp, deadline, [this] { return !enabled || loop; });
            if (enabled && loop) {
                loop = false;
                continue;
            }
            break;
        }
        if (enabled && targetAlive()) {
            printLine("Killing Thread");
            {
                std::lock_guard<std::mutex> endGuard(endLock);
                interrupterStarted = true;
            }
            startOnWorker([this] {
                interruptTarget();
                ended(interrupterEnded);
            });
            // Still holding the lock: a done() or reset() arriving now waits for this pause.
            clock->sleepFor(std::chrono::milliseconds(1000));
        }
    }
    self->setPriority(before == QThread::InheritPriority ? QThread::NormalPriority : before);
    ended(watcherEnded);
}

void TimeKiller::interruptTarget()
{
    // The interrupter's thread boundary: whatever the action throws is printed and dropped.
    try {
        if (targetThread)
            targetThread->requestInterruption();
        if (interrupt)
            interrupt();
        printLine("Interrupting Thread");
    } catch (const std::exception &e) {
        qCWarning(util::lcUtil).noquote().nospace() << e.what();
    }
}

void TimeKiller::done()
{
    std::lock_guard<std::mutex> guard(lock);
    loop = false;
    enabled = false;
    wakeUp.notify_all();
}

void TimeKiller::reset()
{
    std::lock_guard<std::mutex> guard(lock);
    loop = true;
    deadline = clock->now() + std::chrono::milliseconds(millis);
    wakeUp.notify_all();
}

void TimeKiller::reset(qint64 newMillis)
{
    {
        std::lock_guard<std::mutex> guard(lock);
        millis = newMillis;
    }
    reset();
}

} // namespace ombrel::util

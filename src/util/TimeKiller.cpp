#include "TimeKiller.h"

#include "util/LogCategories.h"


#include <chrono>

namespace ombrel::util {

namespace {

void printLine(const char *text)
{
    qCInfo(util::lcUtil) << text;
}

} // namespace

TimeKiller::TimeKiller(QThread *targetThread, qint64 millis, Interrupt interrupt)
    : targetThread(targetThread), millis(millis), interrupt(std::move(interrupt))
{
    {
        std::lock_guard<std::mutex> guard(lock);
        enabled = true;
    }
    watcherThread.reset(QThread::create([this] { run(); }));
    watcherThread->start(QThread::HighestPriority);
    // Give the watcher time to start waiting before the guarded work begins.
    QThread::msleep(100);
}

TimeKiller::TimeKiller(qint64 millis, Interrupt interrupt)
    : TimeKiller(QThread::currentThread(), millis, std::move(interrupt))
{
}

TimeKiller::~TimeKiller()
{
    done();
    if (watcherThread)
        watcherThread->wait();
    if (interrupterThread)
        interrupterThread->wait();
}

bool TimeKiller::targetAlive() const
{
    return targetThread && targetThread->isRunning();
}

void TimeKiller::run()
{
    std::unique_lock<std::mutex> guard(lock);
    while (enabled) {
        loop = false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(millis);
        // Woken by done() or reset(); a spurious wake-up goes on waiting for the same deadline.
        wakeUp.wait_until(guard, deadline, [this] { return !enabled || loop; });
        if (enabled && loop)
            continue;  // reset: wait again with the whole time-out
        break;
    }
    if (!enabled || !targetAlive())
        return;
    printLine("Killing Thread");
    interrupterThread.reset(QThread::create([this] { interruptTarget(); }));
    interrupterThread->start();
    // Still holding the lock: a done() or reset() arriving now waits for this pause.
    QThread::msleep(1000);
}

void TimeKiller::interruptTarget()
{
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

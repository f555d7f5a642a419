#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace ombrel::util {

// The time that waits with a deadline (watchdogs) are measured by. The program uses the
// machine's steady clock; a test installs a clock that moves only when the test says so, so
// that a watchdog test neither sleeps through its time-outs nor depends on the machine's load.
class DeadlineClock
{
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    virtual ~DeadlineClock() = default;
    virtual TimePoint now() const = 0;
    // Waits on `wake` (with `lock` held, released while waiting) until `done()` holds or the
    // clock reaches `deadline`; returns done().
    virtual bool waitUntil(std::unique_lock<std::mutex> &lock, std::condition_variable &wake, TimePoint deadline,
                           const std::function<bool()> &done) = 0;
    virtual void sleepFor(std::chrono::milliseconds duration) = 0;

    // The clock in use: the steady clock unless a test installed another (nullptr restores it).
    static std::shared_ptr<DeadlineClock> current();
    static void install(std::shared_ptr<DeadlineClock> clock);
};

} // namespace ombrel::util

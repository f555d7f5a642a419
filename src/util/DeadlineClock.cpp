/*
 * Keeps one process-wide clock, a steady clock until install() swaps it. A mutex guards the shared
 * pointer, and current() hands out a copy, so a clock replaced meanwhile lives on until its last
 * holder lets go.
 */
#include "DeadlineClock.h"

#include <thread>

namespace ombrel::util {

namespace {

class SteadyClock : public DeadlineClock
{
public:
    TimePoint now() const override { return std::chrono::steady_clock::now(); }
    bool waitUntil(std::unique_lock<std::mutex> &lock, std::condition_variable &wake, TimePoint deadline,
                   const std::function<bool()> &done) override
    {
        // The predicate form checks done() again after each wake-up, so a spurious one does not
        // end the wait early.
        return wake.wait_until(lock, deadline, done);
    }
    void sleepFor(std::chrono::milliseconds duration) override { std::this_thread::sleep_for(duration); }
};

std::shared_ptr<DeadlineClock> &installed()
{
    static std::shared_ptr<DeadlineClock> clock = std::make_shared<SteadyClock>();
    return clock;
}

std::mutex &installMutex()
{
    static std::mutex m;
    return m;
}

} // namespace

std::shared_ptr<DeadlineClock> DeadlineClock::current()
{
    std::lock_guard<std::mutex> guard(installMutex());
    return installed();
}

void DeadlineClock::install(std::shared_ptr<DeadlineClock> clock)
{
    std::lock_guard<std::mutex> guard(installMutex());
    installed() = clock ? std::move(clock) : std::make_shared<SteadyClock>();
}

} // namespace ombrel::util

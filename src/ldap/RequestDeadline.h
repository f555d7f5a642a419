#pragma once

#include <chrono>

namespace ombrel::ldap {

// When a request's own time limit ends its waits: the moment, and the limit it was reckoned
// from (named in the failure; zero when the caller does not know it). The default is none.
struct RequestDeadline
{
    using Clock = std::chrono::steady_clock;

    RequestDeadline(Clock::time_point at = Clock::time_point::max(), std::chrono::milliseconds limit = {})
        : at(at), limit(limit)
    {
    }
    // The limit from now; none for a zero or negative limit.
    static RequestDeadline after(std::chrono::milliseconds limit)
    {
        if (limit.count() <= 0)
            return {};
        return {Clock::now() + limit, limit};
    }
    bool none() const { return at == Clock::time_point::max(); }

    Clock::time_point at;
    std::chrono::milliseconds limit;
};

} // namespace ombrel::ldap

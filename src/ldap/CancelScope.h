#pragma once

#include <atomic>
#include <chrono>
#include <vector>

namespace ombrel::ldap {

// A cancel flag that every blocking wait on the calling thread watches while the scope lives,
// besides the session's own cancel(): the reply waits of any session, a connect, a TLS
// handshake, a SASL bind and a write the server takes nothing of. A job runner puts its
// monitor's flag here, so a Cancel reaches every wait of the job, also on sessions the job
// opened itself and registered no listener for, and also a wait that begins just after the
// Cancel (a cancel() of the session reaches only the waits already going on).
//
// A wait that begins while the flag is already set is a job's clean-up after its Cancel: it
// still gets kLateGrace to be answered by a server that answers, and ends with 88 after that,
// so a hung server never holds a cancelled job for longer than that.
//
// Scopes nest (an inner scope adds its flag; the outer ones still count). The flag must
// outlive the scope; the scope lives on the stack of the thread it belongs to.
class CancelScope
{
public:
    static constexpr int kLateGraceMs = 500;

    explicit CancelScope(const std::atomic<bool> *flag);
    ~CancelScope();
    CancelScope(const CancelScope &) = delete;
    CancelScope &operator=(const CancelScope &) = delete;

    using Flags = std::vector<const std::atomic<bool> *>;
    // The calling thread's scopes, as a wait that begins now watches them: the flags of
    // `immediate` end it at once (after the late grace when already set), the scopes of
    // `graced` (those a CancelShield covers) only once their grace is over.
    struct Watched
    {
        Flags immediate;
        std::vector<const CancelScope *> graced;
    };
    static Watched watched();
    static bool anySet(const Flags &flags);
    // True when a flag of the calling thread's scopes is set, shielded or not.
    static bool requested();

    // For a shielded wait: whether the flag is set and kLateGraceMs have passed since a
    // shielded wait of this scope first saw it set. The grace is the scope's, not the wait's:
    // several answers waited for one after the other after one Cancel share it, so the last
    // of them ends no later than the first. Any thread may ask.
    bool graceOver() const;

private:
    friend class CancelShield;
    using Clock = std::chrono::steady_clock;
    const std::atomic<bool> *m_flag;
    CancelScope *m_outer;
    mutable std::atomic<Clock::rep> m_cancelSeen{0};  // Clock ticks; 0 until seen
};

// For the answer of a request that cannot be withdrawn once it is sent (a delete, an add, a
// modify, a rename): a Cancel of the scopes around it gives that answer kLateGraceMs to come,
// so that what a server that answers did is still shown and logged, instead of ending the wait
// at once. A server that holds the answer does not hold the job: after the grace the request
// is abandoned and the wait ends with 88 like any cancelled wait (the request is then told as
// unanswered). The session's own cancel() and the bounds of the wait (the silence limit, a
// lost connection) end it as before. Scopes made inside a shield count in full again.
class CancelShield
{
public:
    CancelShield();
    ~CancelShield();
    CancelShield(const CancelShield &) = delete;
    CancelShield &operator=(const CancelShield &) = delete;

private:
    CancelScope *m_previousBoundary;
};

} // namespace ombrel::ldap

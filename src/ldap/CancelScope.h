#pragma once

#include <atomic>
#include <vector>

namespace ombrel::ldap {

// A cancel flag that every blocking wait on the calling thread watches while the scope lives,
// besides the session's own cancel(): the reply waits of any session, a connect, a TLS
// handshake and a SASL bind. A job runner puts its monitor's flag here, so a Cancel reaches
// every wait of the job, also on sessions the job opened itself and registered no listener
// for, and also a wait that begins just after the Cancel (a cancel() of the session reaches
// only the waits already going on).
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

    // The flags of the calling thread's scopes, innermost first: handed to a helper thread that
    // watches a blocking call on this thread's behalf.
    using Flags = std::vector<const std::atomic<bool> *>;
    static Flags current();
    static bool anySet(const Flags &flags);
    // True when a flag of the calling thread's scopes is set.
    static bool requested();

private:
    friend class CancelShield;
    const std::atomic<bool> *m_flag;
    CancelScope *m_outer;
};

// Hides the calling thread's cancel scopes from the waits that begin while it lives: for the
// answer of a request that cannot be withdrawn once it is sent (a modify), which an operation
// waits for past its Cancel so that what the server did is shown and logged. The session's own
// cancel() and the bounds of the wait (the silence limit, a lost connection) still end it.
// Scopes made inside a shield count again.
class CancelShield
{
public:
    CancelShield();
    ~CancelShield();
    CancelShield(const CancelShield &) = delete;
    CancelShield &operator=(const CancelShield &) = delete;

private:
    CancelScope *m_hidden;
};

} // namespace ombrel::ldap

/*
 * Keeps one stack of scopes per thread, linked from the innermost outwards, and walks it to find
 * which cancel flags count for a wait. Constructors push and destructors pop, so scopes and
 * shields have to end in reverse order of creation. A shield only marks a position in that stack.
 */
#include "CancelScope.h"

namespace ombrel::ldap {

namespace {
thread_local CancelScope *t_innermostScope = nullptr;
// The innermost scope when the innermost shield was made: it and the scopes outside it are
// graced; nullptr when no shield covers a scope.
thread_local CancelScope *t_shieldBoundary = nullptr;
} // namespace

CancelScope::CancelScope(const std::atomic<bool> *flag) : m_flag(flag), m_outer(t_innermostScope)
{
    t_innermostScope = this;
}

CancelScope::~CancelScope()
{
    t_innermostScope = m_outer;
}

CancelScope::Watched CancelScope::watched()
{
    Watched watched;
    bool graced = false;
    for (const CancelScope *scope = t_innermostScope; scope; scope = scope->m_outer) {
        // Tested before the null-flag skip, so a boundary scope without a flag still turns grace
        // on for the scopes outside it.
        if (scope == t_shieldBoundary)
            graced = true;
        if (!scope->m_flag)
            continue;
        if (graced)
            watched.graced.push_back(scope);
        else
            watched.immediate.push_back(scope->m_flag);
    }
    return watched;
}

bool CancelScope::anySet(const Flags &flags)
{
    for (const std::atomic<bool> *flag : flags) {
        if (flag->load())
            return true;
    }
    return false;
}

bool CancelScope::requested()
{
    for (const CancelScope *scope = t_innermostScope; scope; scope = scope->m_outer) {
        if (scope->m_flag && scope->m_flag->load())
            return true;
    }
    return false;
}

bool CancelScope::graceOver() const
{
    if (!m_flag || !m_flag->load())
        return false;
    const Clock::rep now = Clock::now().time_since_epoch().count();
    Clock::rep seen = 0;
    // Only the first caller swaps 0 for its own time; a later one gets the stored time back in
    // seen. Stored at 1000 ms, a call at 1400 ms gives false, at 1500 ms true.
    if (m_cancelSeen.compare_exchange_strong(seen, now))
        seen = now;
    return Clock::duration(now - seen) >= std::chrono::milliseconds(kLateGraceMs);
}

CancelShield::CancelShield() : m_previousBoundary(t_shieldBoundary)
{
    t_shieldBoundary = t_innermostScope;
}

CancelShield::~CancelShield()
{
    t_shieldBoundary = m_previousBoundary;
}

} // namespace ombrel::ldap

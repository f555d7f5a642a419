#include "CancelScope.h"

namespace ombrel::ldap {

namespace {
thread_local CancelScope *t_innermostScope = nullptr;
}

CancelScope::CancelScope(const std::atomic<bool> *flag) : m_flag(flag), m_outer(t_innermostScope)
{
    t_innermostScope = this;
}

CancelScope::~CancelScope()
{
    t_innermostScope = m_outer;
}

CancelScope::Flags CancelScope::current()
{
    Flags flags;
    for (const CancelScope *scope = t_innermostScope; scope; scope = scope->m_outer) {
        if (scope->m_flag)
            flags.push_back(scope->m_flag);
    }
    return flags;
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

CancelShield::CancelShield() : m_hidden(t_innermostScope)
{
    t_innermostScope = nullptr;
}

CancelShield::~CancelShield()
{
    t_innermostScope = m_hidden;
}

} // namespace ombrel::ldap

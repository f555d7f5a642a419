#include "LDAPEntry.h"

namespace ombrel::ldap {

const LDAPAttribute *LDAPEntry::getAttribute(const QString &name) const
{
    for (const LDAPAttribute &a : m_attributes) {
        if (a.getName().compare(name, Qt::CaseInsensitive) == 0)
            return &a;
    }
    return nullptr;
}

const LDAPAttribute *LDAPEntry::getAttribute(QLatin1String name) const
{
    for (const LDAPAttribute &a : m_attributes) {
        if (a.getName().compare(name, Qt::CaseInsensitive) == 0)
            return &a;
    }
    return nullptr;
}

} // namespace ombrel::ldap

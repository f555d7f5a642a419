#pragma once

#include "ldap/LDAPControl.h"

#include <QList>
#include <QString>

namespace ombrel::sql {

// One key of a server-side sort request: attribute, direction and an optional matching rule.
struct LDAPSortKey
{
    QString attribute;
    bool reverse = false;
    QString matchingRule;  // empty: the attribute's own ordering rule
};

// The server-side sort request control (RFC 2891, 1.2.840.113556.1.4.473).
class LDAPSortControl
{
public:
    static constexpr const char *OID = "1.2.840.113556.1.4.473";

    LDAPSortControl(const QList<LDAPSortKey> &keys, bool critical) : m_keys(keys), m_critical(critical) {}
    ldap::LDAPControl toControl() const;

private:
    QList<LDAPSortKey> m_keys;
    bool m_critical;
};

} // namespace ombrel::sql

#pragma once

#include "LDAPAttribute.h"

#include <QList>
#include <QString>

namespace ombrel::ldap {

// One directory entry: its DN and its attributes in the order the server sent them.
class LDAPEntry
{
public:
    LDAPEntry() = default;
    explicit LDAPEntry(const QString &dn, const QList<LDAPAttribute> &attributes = {})
        : m_dn(dn), m_attributes(attributes) {}

    QString getDN() const { return m_dn; }
    const QList<LDAPAttribute> &getAttributeSet() const { return m_attributes; }
    // The attribute of that name, letter case ignored; nullptr when the entry has none.
    const LDAPAttribute *getAttribute(const QString &name) const;
    void addAttribute(const LDAPAttribute &attribute) { m_attributes.append(attribute); }

private:
    QString m_dn;
    QList<LDAPAttribute> m_attributes;
};

} // namespace ombrel::ldap

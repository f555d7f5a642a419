#pragma once

#include "LDAPAttribute.h"

#include <QLatin1String>
#include <QList>
#include <QString>

#include <utility>

namespace ombrel::ldap {

// One directory entry: its DN and its attributes in the order the server sent them.
class LDAPEntry
{
public:
    LDAPEntry() = default;
    explicit LDAPEntry(QString dn, QList<LDAPAttribute> attributes = {})
        : m_dn(std::move(dn)), m_attributes(std::move(attributes)) {}

    QString getDN() const { return m_dn; }
    const QList<LDAPAttribute> &getAttributeSet() const { return m_attributes; }
    // The attribute of that name, letter case ignored; nullptr when the entry has none.
    const LDAPAttribute *getAttribute(const QString &name) const;
    // The same for a name written in the code, without making a QString of it.
    const LDAPAttribute *getAttribute(QLatin1String name) const;
    // Whether an attribute's name is `name`, letter case ignored (ASCII names octet by octet
    // with their letters folded, any other as Qt compares text without case).
    static bool sameAttributeName(const QString &attribute, QLatin1String name);
    void addAttribute(LDAPAttribute attribute) { m_attributes.append(std::move(attribute)); }
    // Room for that many attributes (a decoder that knows roughly how many will come).
    void reserveAttributes(qsizetype count) { m_attributes.reserve(count); }

private:
    QString m_dn;
    QList<LDAPAttribute> m_attributes;
};

} // namespace ombrel::ldap

#pragma once

#include <QString>

namespace ombrel::util::misc {

// One directory entry as found by a search and shown in a tree or list.
class LdapItem
{
public:
    LdapItem() = default;
    LdapItem(const QString &parentDn, const QString &dn) : parentDn(parentDn), dn(dn) {}

    QString getParentDn() const { return parentDn; }
    QString getDn() const { return dn; }

    // Natural order: DNs compared ignoring letter case; DNs equal in that sense by exact text.
    int compareTo(const LdapItem &other) const;
    bool operator<(const LdapItem &other) const { return compareTo(other) < 0; }

    QString parentDn;
    QString dn;
    bool hasChild = false;
    int setPosition = 0;
    QString entryType;
};

} // namespace ombrel::util::misc

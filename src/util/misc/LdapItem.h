#pragma once

#include <QString>
#include <QTypeInfo>

#include <optional>

namespace ombrel::util::misc {

// One directory entry as found by a search and handed between tree loading, searches and
// listings. Fields not given stay absent (setPosition 0).
class LdapItem
{
public:
    LdapItem() = default;
    LdapItem(const QString &parentDn, const QString &dn) : parentDn(parentDn), dn(dn) {}
    LdapItem(const QString &parentDn, const QString &dn, const std::optional<QString> &hasChild)
        : parentDn(parentDn), dn(dn), hasChild(hasChild) {}
    LdapItem(const QString &parentDn, const QString &dn, const std::optional<QString> &hasChild,
             const std::optional<QString> &entryType)
        : parentDn(parentDn), dn(dn), hasChild(hasChild), entryType(entryType) {}

    QString getParentDn() const { return parentDn; }
    void setParentDn(const QString &v) { parentDn = v; }
    QString getDn() const { return dn; }
    void setDn(const QString &v) { dn = v; }
    std::optional<QString> getHasChild() const { return hasChild; }
    void setHasChild(const std::optional<QString> &v) { hasChild = v; }
    int getSetPosition() const { return setPosition; }
    void setSetPosition(int v) { setPosition = v; }
    std::optional<QString> getEntryType() const { return entryType; }
    void setEntryType(const std::optional<QString> &v) { entryType = v; }

    // Natural order: DNs compared ignoring letter case; DNs equal in that sense by exact
    // text, so CN=A comes before cn=a.
    int compareTo(const LdapItem &other) const;
    bool operator<(const LdapItem &other) const { return compareTo(other) < 0; }

    QString parentDn;
    QString dn;
    std::optional<QString> hasChild;  // "true" or "false" when the search could tell
    int setPosition = 0;
    std::optional<QString> entryType;  // e.g. "container"
};

} // namespace ombrel::util::misc

// Its fields are Qt's implicitly shared texts (a pointer each, also inside the optionals): a
// list of items grows by moving their bytes, not by moving one item after the other.
Q_DECLARE_TYPEINFO(ombrel::util::misc::LdapItem, Q_RELOCATABLE_TYPE);

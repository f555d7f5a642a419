#pragma once

#include <QString>

#include <utility>

namespace ombrel::groups::util {

// One member of a group, one direct group of an entry, or one group container: the value as
// stored in the directory and its display name (the value's first RDN).
class MembersDO
{
public:
    MembersDO(QString name, QString dn) : name(std::move(name)), dn(std::move(dn)) {}

    QString getName() const { return name; }
    void setName(const QString &v) { name = v; }
    QString getDn() const { return dn; }
    void setDn(const QString &v) { dn = v; }

    // Natural order: the names, letter case ignored (as MemberOfDO).
    int compareTo(const MembersDO &other) const;

    QString name;
    QString dn;
};

} // namespace ombrel::groups::util

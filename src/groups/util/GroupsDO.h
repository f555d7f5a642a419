#pragma once

#include <QString>
#include <QStringList>

namespace ombrel::groups::util {

// One group found by a group search, with every value of its member, uniqueMember and
// memberURL attributes (attribute by attribute, each in the server's order).
class GroupsDO
{
public:
    GroupsDO(const QString &groupName, const QString &dn) : groupName(groupName), dn(dn) {}

    QString getGroupName() const { return groupName; }
    void setGroupName(const QString &v) { groupName = v; }
    QString getDn() const { return dn; }
    void setDn(const QString &v) { dn = v; }
    QStringList getMemberList() const { return memberList; }
    void setMemberList(const QStringList &v) { memberList = v; }

    // Natural order: the group names, letter case ignored (as MemberOfDO).
    int compareTo(const GroupsDO &other) const;

    QString groupName;
    QString dn;
    QStringList memberList;
};

} // namespace ombrel::groups::util

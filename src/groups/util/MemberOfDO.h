#pragma once

#include <QString>

#include <optional>
#include <utility>

namespace ombrel::groups::util {

// One group (or entry) of a membership list. The nested walks also record the path by which
// the membership is inherited ("Self" for a direct one, else the group DNs joined by "#45#")
// and whether the same DN was already listed by another path.
//
// Rows have no equality of their own: two records are the same row only when they are the
// same object.
class MemberOfDO
{
public:
    MemberOfDO(QString groupName, QString dn) : groupName(std::move(groupName)), dn(std::move(dn)) {}
    MemberOfDO(const QString &groupName, const QString &dn, const std::optional<QString> &inheritedFrom)
        : groupName(groupName), dn(dn), inheritedFrom(inheritedFrom) {}
    MemberOfDO(const QString &groupName, const QString &dn, const std::optional<QString> &inheritedFrom,
               bool duplicate)
        : groupName(groupName), dn(dn), inheritedFrom(inheritedFrom), duplicate(duplicate) {}
    virtual ~MemberOfDO() = default;
    MemberOfDO(const MemberOfDO &) = default;
    MemberOfDO &operator=(const MemberOfDO &) = default;
    MemberOfDO(MemberOfDO &&) = default;
    MemberOfDO &operator=(MemberOfDO &&) = default;

    QString getGroupName() const { return groupName; }
    void setGroupName(const QString &v) { groupName = v; }
    QString getDn() const { return dn; }
    void setDn(const QString &v) { dn = v; }
    std::optional<QString> getInheritedFrom() const { return inheritedFrom; }
    void setInheritedFrom(const std::optional<QString> &v) { inheritedFrom = v; }
    bool isDuplicate() const { return duplicate; }
    void setDuplicate(bool v) { duplicate = v; }

    // Natural order: the group names, letter case ignored (each character folded to upper
    // and then to lower case); a name that is a prefix of the other comes first.
    int compareTo(const MemberOfDO &other) const;

    QString groupName;
    QString dn;
    std::optional<QString> inheritedFrom;
    bool duplicate = false;
};

// The rows the nested walks make: a MemberOfDO with nothing of its own.
class MemberOfDONested : public MemberOfDO
{
public:
    using MemberOfDO::MemberOfDO;
};

// Name comparison of the membership records: character by character, each folded to upper
// and then to lower case; the shorter of two names of which one is a prefix comes first.
int compareIgnoreCase(const QString &a, const QString &b);

} // namespace ombrel::groups::util

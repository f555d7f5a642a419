#pragma once

#include <QString>

namespace ombrel::editors::add {

// One entry of a copy or move: its DN as read from the source directory and the source base
// it belongs to (the parent DN of the selected entry whose subtree it is part of), which the
// operation replaces by the target DN. rdn and newParentDn are carried but not filled.
struct EntryDO
{
    QString dn;
    QString parentDn;
    QString rdn;
    QString newParentDn;

    EntryDO() = default;
    EntryDO(const QString &dn, const QString &parentDn) : dn(dn), parentDn(parentDn) {}
    EntryDO(const QString &dn, const QString &parentDn, const QString &rdn, const QString &newParentDn)
        : dn(dn), parentDn(parentDn), rdn(rdn), newParentDn(newParentDn)
    {
    }

    // Two records are the same entry when their DNs are the same text (letter case counts).
    bool operator==(const EntryDO &other) const { return dn == other.dn; }
};

} // namespace ombrel::editors::add

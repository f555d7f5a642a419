#pragma once

#include <QString>
#include <QVariant>

namespace ombrel::util {

// Orders tree items by their label, exactly (by character code, so letter case matters:
// "Zeta" before "alpha"). An argument is a text (its own key) or a tree item given as a
// QModelIndex or QPersistentModelIndex (its display text). Any other kind of argument throws
// std::invalid_argument.
class TreeItemComparator
{
public:
    static int compare(const QVariant &a, const QVariant &b);
    bool operator()(const QVariant &a, const QVariant &b) const { return compare(a, b) < 0; }

    static QString key(const QVariant &item);
};

} // namespace ombrel::util

#pragma once

#include <QString>
#include <QVariant>

namespace ombrel::util {

// Orders and finds tree items by the DN of their entry. An argument is either a text (its
// own key) or a tree item, given as a QModelIndex or QPersistentModelIndex, whose key is its
// data under childDnRole (the empty text when it has none). Keys are compared ignoring
// letter case without a tie-break. Any other kind of argument throws std::invalid_argument.
class ItemComparator
{
public:
    // The model role under which tree items carry the DN of their entry ("childDn").
    static constexpr int childDnRole = Qt::UserRole + 1;

    static int compare(const QVariant &a, const QVariant &b);
    bool operator()(const QVariant &a, const QVariant &b) const { return compare(a, b) < 0; }

    // The key of one argument.
    static QString key(const QVariant &item);
};

} // namespace ombrel::util

/*
 * Reduces both arguments to a QString key and compares the keys, so an index and a plain text can
 * meet in one comparison.
 */
#include "TreeItemComparator.h"

#include <QModelIndex>
#include <QPersistentModelIndex>

#include <stdexcept>

namespace ombrel::util {

QString TreeItemComparator::key(const QVariant &item)
{
    switch (item.metaType().id()) {
    case QMetaType::QString:
        return item.toString();
    case QMetaType::QModelIndex:
        // An invalid index has no data, so its key is the empty text.
        return item.value<QModelIndex>().data(Qt::DisplayRole).toString();
    case QMetaType::QPersistentModelIndex:
        return item.value<QPersistentModelIndex>().data(Qt::DisplayRole).toString();
    default:
        throw std::invalid_argument("TreeItemComparator compares tree items and texts only");
    }
}

int TreeItemComparator::compare(const QVariant &a, const QVariant &b)
{
    return key(a).compare(key(b), Qt::CaseSensitive);
}

} // namespace ombrel::util

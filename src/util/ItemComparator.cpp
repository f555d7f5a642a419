/*
 * Orders tree items and plain texts together by reducing each to a string key and comparing the
 * keys without regard to letter case.
 */
#include "ItemComparator.h"

#include "IgnoreCaseComparator.h"

#include <QModelIndex>
#include <QPersistentModelIndex>

#include <stdexcept>

namespace ombrel::util {

QString ItemComparator::key(const QVariant &item)
{
    switch (item.metaType().id()) {
    case QMetaType::QString:
        return item.toString();
    // An invalid index yields no data, hence an empty key that sorts before any non-empty one.
    case QMetaType::QModelIndex:
        return item.value<QModelIndex>().data(childDnRole).toString();
    case QMetaType::QPersistentModelIndex:
        return item.value<QPersistentModelIndex>().data(childDnRole).toString();
    default:
        throw std::invalid_argument("ItemComparator compares tree items and texts only");
    }
}

int ItemComparator::compare(const QVariant &a, const QVariant &b)
{
    return IgnoreCaseComparator::compare(key(a), key(b));
}

} // namespace ombrel::util

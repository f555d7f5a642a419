#include "browser/maintable/ui/TextColumnSorter.h"

#include <QModelIndex>

namespace ombrel::browser::maintable::ui {

int TextColumnSorter::doCompare(QTableView *, const QModelIndex &e1, const QModelIndex &e2) const
{
    return e1.siblingAtColumn(getColumn()).data().toString().compare(e2.siblingAtColumn(getColumn()).data().toString(),
                                                                     Qt::CaseInsensitive);
}

} // namespace ombrel::browser::maintable::ui

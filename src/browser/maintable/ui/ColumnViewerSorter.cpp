/*
 * Sorts a table by one column, with header clicks stepping through ascending, descending and input
 * order. Sorters on the same view share its Proxy, whose comparator marks the active one; the
 * proxy's lessThan calls back into that sorter's compare.
 */
#include "ColumnViewerSorter.h"

#include <QHeaderView>
#include <QTableView>

namespace ombrel::browser::maintable::ui {

bool ColumnViewerSorter::Proxy::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    if (!m_comparator)
        return left.row() < right.row();
    return m_comparator->compare(m_comparator->viewer, left, right) < 0;
}

ColumnViewerSorter::ColumnViewerSorter(QTableView *viewer, int column)
    : QObject(viewer), viewer(viewer), column(column)
{
    QHeaderView *header = viewer->horizontalHeader();
    header->setSectionsClickable(true);
    connect(header, &QHeaderView::sectionClicked, this, &ColumnViewerSorter::headerClicked);
}

ColumnViewerSorter::Proxy *ColumnViewerSorter::proxy() const
{
    // Looked up on each call, so a model set later is found; null when the view's model is not a
    // Proxy, and clicks then do nothing.
    return dynamic_cast<Proxy *>(viewer->model());
}

void ColumnViewerSorter::headerClicked(int logicalIndex)
{
    if (logicalIndex != column || !proxy())
        return;
    if (proxy()->comparator() != this)
        setSorter(this, ASC);
    else if (direction == ASC)
        setSorter(this, DESC);
    else if (direction == DESC)
        setSorter(this, NONE);
}

int ColumnViewerSorter::compare(QTableView *viewer, const QModelIndex &e1, const QModelIndex &e2) const
{
    // A direction of -1 turns a doCompare result of 5 into -5, which reverses the order.
    return direction * doCompare(viewer, e1, e2);
}

void ColumnViewerSorter::setSorter(ColumnViewerSorter *sorter, int direction)
{
    Proxy *model = sorter->proxy();
    QHeaderView *header = sorter->viewer->horizontalHeader();
    if (!model)
        return;
    if (direction == NONE) {
        header->setSortIndicatorShown(false);
        header->setSortIndicator(-1, Qt::AscendingOrder);
        // With no comparator set, the next click on any sorter's column starts again at ascending,
        // whatever direction still holds.
        model->setComparator(nullptr);
        model->sort(-1);  // the input order
        return;
    }
    header->setSortIndicatorShown(true);
    header->setSortIndicator(sorter->column, direction == ASC ? Qt::AscendingOrder : Qt::DescendingOrder);
    sorter->direction = direction;
    // The comparison carries the direction, so the proxy always sorts "ascending".
    const bool sameColumn = model->comparator() == sorter && model->sortColumn() == sorter->column;
    model->setComparator(sorter);
    // Sorting again by the same column and order can return early in Qt, so a changed direction
    // needs invalidate to take effect.
    if (sameColumn)
        model->invalidate();
    else
        model->sort(sorter->column, Qt::AscendingOrder);
}

} // namespace ombrel::browser::maintable::ui

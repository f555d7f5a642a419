#pragma once

#include <QObject>
#include <QPointer>
#include <QSortFilterProxyModel>

class QTableView;

namespace ombrel::browser::maintable::ui {

// Sorts a table by one column when that column's header is clicked: ascending, then
// descending, then back to the order of the input; a click on another column's header starts
// that column ascending. Subclasses give the comparison of two rows (doCompare); the sorter
// turns it round for descending order.
//
// The table's model must be a ColumnViewerSorter::Proxy over the rows: it holds the sorter in
// force (the table's comparator) and shows the input order while there is none. Rows handed
// to doCompare are indexes of the proxy's source model.
class ColumnViewerSorter : public QObject
{
public:
    static constexpr int ASC = 1;
    static constexpr int NONE = 0;
    static constexpr int DESC = -1;

    class Proxy : public QSortFilterProxyModel
    {
    public:
        using QSortFilterProxyModel::QSortFilterProxyModel;

        ColumnViewerSorter *comparator() const { return m_comparator; }
        void setComparator(ColumnViewerSorter *sorter) { m_comparator = sorter; }

    protected:
        bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

    private:
        QPointer<ColumnViewerSorter> m_comparator;
    };

    // The sorter belongs to the viewer (deleted with it) and does nothing before its column's
    // header is clicked. Makes the header clickable.
    ColumnViewerSorter(QTableView *viewer, int column);

    // direction times doCompare.
    int compare(QTableView *viewer, const QModelIndex &e1, const QModelIndex &e2) const;
    // ASC or DESC: this column becomes the sort column, with its arrow, and the rows are
    // sorted; NONE: no sort column, the rows return to the input order.
    void setSorter(ColumnViewerSorter *sorter, int direction);

    int getDirection() const { return direction; }
    int getColumn() const { return column; }

protected:
    // Negative, zero or positive as e1 sorts before, with or after e2.
    virtual int doCompare(QTableView *viewer, const QModelIndex &e1, const QModelIndex &e2) const = 0;

private:
    void headerClicked(int logicalIndex);
    Proxy *proxy() const;

    QTableView *viewer;
    int column;
    int direction = NONE;
};

} // namespace ombrel::browser::maintable::ui

#include "MembershipTable.h"

#include "browser/maintable/ui/ColumnViewerSorter.h"
#include "groups/util/MemberOfDO.h"

#include <algorithm>

#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPalette>

namespace ombrel::groups::ui {

using browser::maintable::ui::ColumnViewerSorter;

// ---- model ----------------------------------------------------------------------------

MembershipTableModel::MembershipTableModel(QList<Column> columns, QObject *parent)
    : QAbstractTableModel(parent), m_columns(std::move(columns))
{
}

int MembershipTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int MembershipTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant MembershipTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const util::MemberOfDONested &row = *m_rows.at(index.row());
    const Column &column = m_columns.at(index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::ToolTipRole:
        return column.text ? column.text(row) : QVariant();
    case Qt::DecorationRole:
        return column.icon ? QVariant(column.icon(row)) : QVariant();
    case Qt::ForegroundRole:
        return column.action ? QVariant(QPalette().color(QPalette::Link)) : QVariant();
    case Qt::FontRole:
        if (column.action) {
            QFont font;
            font.setUnderline(true);
            return font;
        }
        return {};
    case RowRole:
        return QVariant::fromValue(static_cast<void *>(m_rows.at(index.row()).get()));
    default:
        return {};
    }
}

QVariant MembershipTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_columns.size())
        return m_columns.at(section).title;
    return {};
}

void MembershipTableModel::setRows(const QList<RowPtr> &rows)
{
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

void MembershipTableModel::append(const RowPtr &row)
{
    beginInsertRows({}, int(m_rows.size()), int(m_rows.size()));
    m_rows.append(row);
    endInsertRows();
}

bool MembershipTableModel::remove(const RowPtr &row)
{
    const qsizetype at = m_rows.indexOf(row);
    if (at < 0)
        return false;
    beginRemoveRows({}, int(at), int(at));
    m_rows.removeAt(at);
    endRemoveRows();
    return true;
}

int MembershipTableModel::removeDn(const QString &dn)
{
    int removed = 0;
    for (qsizetype i = m_rows.size() - 1; i >= 0; --i) {
        if (m_rows.at(i)->dn == dn) {
            beginRemoveRows({}, int(i), int(i));
            m_rows.removeAt(i);
            endRemoveRows();
            ++removed;
        }
    }
    return removed;
}

QList<RowPtr> rowsOf(const QList<util::MemberOfDO> &records)
{
    QList<RowPtr> rows;
    for (const util::MemberOfDO &r : records)
        rows.append(std::make_shared<util::MemberOfDONested>(r.groupName, r.dn, r.inheritedFrom, r.duplicate));
    return rows;
}

QList<RowPtr> rowsOf(const QList<util::MemberOfDONested> &records)
{
    QList<RowPtr> rows;
    for (const util::MemberOfDONested &r : records)
        rows.append(std::make_shared<util::MemberOfDONested>(r));
    return rows;
}

// ---- proxy and sorters ----------------------------------------------------------------

class FilterProxy : public ColumnViewerSorter::Proxy
{
public:
    using ColumnViewerSorter::Proxy::Proxy;
    std::function<bool(const util::MemberOfDONested &)> filter;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &) const override
    {
        if (!filter)
            return true;
        const auto *model = static_cast<const MembershipTableModel *>(sourceModel());
        const RowPtr row = model->rowAt(sourceRow);
        return !row || filter(*row);
    }
};

namespace {

class KeySorter : public ColumnViewerSorter
{
public:
    KeySorter(QTableView *viewer, int column, MembershipTableModel *model,
              std::function<QString(const util::MemberOfDONested &)> key)
        : ColumnViewerSorter(viewer, column), m_model(model), m_key(std::move(key))
    {
    }

protected:
    int doCompare(QTableView *, const QModelIndex &e1, const QModelIndex &e2) const override
    {
        const RowPtr a = m_model->rowAt(e1.row());
        const RowPtr b = m_model->rowAt(e2.row());
        if (!a || !b)
            return 0;
        return util::compareIgnoreCase(m_key(*a), m_key(*b));
    }

private:
    MembershipTableModel *m_model;
    std::function<QString(const util::MemberOfDONested &)> m_key;
};

} // namespace

// ---- view -----------------------------------------------------------------------------

MembershipTable::MembershipTable(QList<MembershipTableModel::Column> columns, QWidget *parent)
    : QTableView(parent), m_model(new MembershipTableModel(std::move(columns), this)), m_proxy(new FilterProxy(this))
{
    m_proxy->setSourceModel(m_model);
    setModel(m_proxy);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setShowGrid(true);
    setFrameShape(QFrame::StyledPanel);
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    const auto &cols = m_model->columns();
    for (int c = 0; c < cols.size(); ++c) {
        if (cols.at(c).sortKey)
            new KeySorter(this, c, m_model, cols.at(c).sortKey);
    }
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (index.isValid() && m_model->columns().value(index.column()).action)
            triggerAction(index.row());
    });
}

QList<RowPtr> MembershipTable::visibleRows() const
{
    QList<RowPtr> rows;
    for (int r = 0; r < m_proxy->rowCount(); ++r)
        rows.append(m_model->rowAt(m_proxy->mapToSource(m_proxy->index(r, 0)).row()));
    return rows;
}

RowPtr MembershipTable::selectedRow() const
{
    const QModelIndexList selected = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    if (selected.isEmpty())
        return nullptr;
    return m_model->rowAt(m_proxy->mapToSource(selected.first()).row());
}

int MembershipTable::visibleCount() const
{
    return m_proxy->rowCount();
}

void MembershipTable::setRowFilter(std::function<bool(const util::MemberOfDONested &)> filter)
{
    m_proxy->filter = std::move(filter);
    m_proxy->invalidate();
}

void MembershipTable::setColumnShares(QList<int> percent, QList<int> fixedPixels)
{
    m_percent = std::move(percent);
    m_fixed = std::move(fixedPixels);
    applyWidths();
}

void MembershipTable::setWholeColumn(int column)
{
    m_wholeColumn = column;
    applyWidths();
}

void MembershipTable::triggerAction(int viewRow)
{
    const QModelIndex source = m_proxy->mapToSource(m_proxy->index(viewRow, 0));
    if (const RowPtr row = m_model->rowAt(source.row()))
        Q_EMIT actionTriggered(row);
}

void MembershipTable::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_C && event->modifiers() == Qt::ControlModifier) {
        Q_EMIT copyRowRequested();
        return;
    }
    QTableView::keyPressEvent(event);
}

void MembershipTable::setRows(const QList<RowPtr> &rows)
{
    m_model->setRows(rows);
    // A column shown whole takes the width of its new widest text.
    if (m_wholeColumn >= 0)
        applyWidths();
    // Laid out now rather than on the view's next timer, so that the scroll bars the rows need
    // are in place before the view paints: the rows are drawn once, at the width they keep.
    executeDelayedItemsLayout();
}

void MembershipTable::resizeEvent(QResizeEvent *event)
{
    // The columns are shared out before the view sets its scroll bars for the new size: the
    // other way round, a vertical scroll bar that narrows the viewport would have it show a
    // horizontal one for the columns' old width, and take it away again a moment later.
    applyWidths();
    QTableView::resizeEvent(event);
}

void MembershipTable::applyWidths()
{
    const int columns = m_model->columnCount();
    if (columns == 0 || m_percent.isEmpty())
        return;
    const int w = viewport()->width();
    int fixed = 0;
    for (int c = 0; c < columns; ++c)
        fixed += qMax(m_fixed.value(c, 0), 0);
    // Fixed columns first, then the percentage shares, then the rest to the column that asks
    // for it (a share of -1). A rest column in the middle (the DN between the name and a small
    // last column) gets the spare width as well as one at the end.
    QList<int> widths(columns, 0);
    int used = fixed;
    int restColumn = -1;
    for (int c = 0; c < columns; ++c) {
        if (m_fixed.value(c, 0) > 0) {
            widths[c] = m_fixed.value(c, 0);
        } else if (m_percent.value(c, 0) < 0) {
            if (restColumn < 0)
                restColumn = c;
        } else {
            widths[c] = (w - fixed) * m_percent.value(c, 0) / 100;
            used += widths[c];
        }
    }
    if (m_wholeColumn >= 0 && m_wholeColumn < columns) {
        // Its share is a minimum: a longer text widens it, and a rest column after it takes
        // only what is still left.
        const int whole = std::max(sizeHintForColumn(m_wholeColumn), horizontalHeader()->sectionSizeHint(m_wholeColumn));
        if (whole > widths[m_wholeColumn]) {
            if (m_wholeColumn != restColumn)
                used += whole - widths[m_wholeColumn];
            widths[m_wholeColumn] = whole;
        }
    }
    // The rest column is never narrower than its title: beside a wide column shown whole it
    // would be squeezed to a few pixels, its title cut on both sides, with no scroll bar to
    // reach it; the view scrolls sideways instead.
    if (restColumn >= 0)
        widths[restColumn] = std::max({widths[restColumn], w - used, horizontalHeader()->sectionSizeHint(restColumn)});
    for (int c = 0; c < columns; ++c)
        setColumnWidth(c, qMax(widths.at(c), 20));
}

} // namespace ombrel::groups::ui

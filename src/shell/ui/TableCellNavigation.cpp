#include "TableCellNavigation.h"

#include <QAbstractItemDelegate>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>

namespace ombrel::shell::ui {

namespace {

// Opens the editor of the current cell on Enter (the view itself only does it on F2).
class EnterOpensEditor : public QObject
{
public:
    explicit EnterOpensEditor(QTableView *table)
        : QObject(table), m_table(table)
    {
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        // An open editor takes its own keys: only the table's own Enter arrives here.
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        const QModelIndex current = m_table->currentIndex();
        if (!current.isValid() || !(current.flags() & Qt::ItemIsEditable))
            return false;
        m_table->scrollTo(current);
        m_table->edit(current);
        return true;
    }

private:
    QTableView *m_table;
};

// Draws the table's current cell highlighted in a shade of its own, so that the focused cell
// stands out also inside a selected row.
class FocusCellDelegate : public QStyledItemDelegate
{
public:
    FocusCellDelegate(QTableView *table) : QStyledItemDelegate(table), m_table(table) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (index != m_table->currentIndex()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem focused(option);
        focused.state |= QStyle::State_Selected;
        focused.palette.setBrush(QPalette::Highlight, option.palette.color(QPalette::Highlight).darker(150));
        focused.palette.setBrush(QPalette::HighlightedText, option.palette.color(QPalette::HighlightedText));
        QStyledItemDelegate::paint(painter, focused, index);
    }

private:
    QTableView *m_table;
};

} // namespace

void makeTableColumnBrowsable(QTableView *table)
{
    if (!table)
        return;
    // A table of its own delegate keeps it; the stock one gives way to the focus-cell painter.
    if (!table->itemDelegate() || qstrcmp(table->itemDelegate()->metaObject()->className(), "QStyledItemDelegate") == 0)
        table->setItemDelegate(new FocusCellDelegate(table));
    table->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked
                           | QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                           | QAbstractItemView::AnyKeyPressed);
    table->setTabKeyNavigation(true);
    table->installEventFilter(new EnterOpensEditor(table));
    // Tab and Shift+Tab out of an editor move on in reading order; the view stops at the next
    // cell even when it cannot be edited, so go on to the next one that can.
    QObject::connect(table->itemDelegate(), &QAbstractItemDelegate::closeEditor, table,
                     [table](QWidget *, QAbstractItemDelegate::EndEditHint hint) {
                         if (hint != QAbstractItemDelegate::EditNextItem
                             && hint != QAbstractItemDelegate::EditPreviousItem)
                             return;
                         const QAbstractItemModel *model = table->model();
                         QModelIndex index = table->currentIndex();
                         const int columns = model->columnCount();
                         const int step = hint == QAbstractItemDelegate::EditNextItem ? 1 : -1;
                         int cell = index.row() * columns + index.column();
                         const int cells = model->rowCount() * columns;
                         while (index.isValid() && !(index.flags() & Qt::ItemIsEditable)) {
                             cell += step;
                             if (cell < 0 || cell >= cells)
                                 return;
                             index = model->index(cell / columns, cell % columns);
                         }
                         if (index.isValid() && index != table->currentIndex())
                             table->setCurrentIndex(index);
                     });
    // The cell that becomes current is scrolled into view, its column included.
    QObject::connect(table->selectionModel(), &QItemSelectionModel::currentChanged, table,
                     [table](const QModelIndex &current) {
                         if (current.isValid())
                             table->scrollTo(current);
                     });
}

} // namespace ombrel::shell::ui

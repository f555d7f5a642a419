#include "AttributeTable.h"

#include "AttributeTableEdits.h"

#include "browser/OmbrelBrowser.h"
#include "browser/maintable/ui/ColumnViewerSorter.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/IgnoreCaseComparator.h"
#include "valueeditor/AttributeModifications.h"
#include "valueeditor/ui/BinaryValueEditors.h"
#include "valueeditor/ui/CellEditor.h"
#include "valueeditor/ui/CellEditorFactory.h"
#include "valueeditor/ui/DialogCellEditor.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QScrollBar>
#include <QItemSelectionModel>

#include <algorithm>

namespace ombrel::browser::ui {

using singletons::ReadWriteFileSingleton;

const QStringList AttributeTableModel::headers{QStringLiteral("Attribute Name"), QStringLiteral("Value"),
                                                QStringLiteral("Size"), QStringLiteral("Type/Editor"),
                                                QStringLiteral("Required")};

AttributeTableModel::AttributeTableModel(std::shared_ptr<OmbrelBrowser> browser, QObject *parent)
    : QAbstractTableModel(parent), m_browser(std::move(browser))
{
}

void AttributeTableModel::setRows(const QList<OmbrelAttribute> &rows)
{
    beginResetModel();
    m_rows = rows;
    m_markedRow = -1;
    m_awaitingRows = false;
    endResetModel();
}

void AttributeTableModel::setAwaitingRows(bool awaiting)
{
    m_awaitingRows = awaiting;
}

void AttributeTableModel::insertRowsAt(int r, const QList<OmbrelAttribute> &rows)
{
    if (rows.isEmpty())
        return;
    r = std::clamp(r, 0, int(m_rows.size()));
    beginInsertRows({}, r, r + int(rows.size()) - 1);
    for (int i = 0; i < rows.size(); ++i)
        m_rows.insert(r + i, rows.at(i));
    if (m_markedRow >= r)
        m_markedRow += int(rows.size());
    endInsertRows();
}

void AttributeTableModel::removeRowAt(int r)
{
    if (r < 0 || r >= m_rows.size())
        return;
    beginRemoveRows({}, r, r);
    m_rows.removeAt(r);
    if (m_markedRow == r)
        m_markedRow = -1;
    else if (m_markedRow > r)
        --m_markedRow;
    endRemoveRows();
}

void AttributeTableModel::setMarkedRow(int r)
{
    const int old = m_markedRow;
    m_markedRow = r;
    for (int changed : {old, r}) {
        if (changed >= 0 && changed < m_rows.size())
            Q_EMIT dataChanged(index(changed, 0), index(changed, ColumnCount - 1), {Qt::BackgroundRole});
    }
}

QString AttributeTableModel::editorName(const OmbrelAttribute &row) const
{
    return m_browser ? m_browser->getValueEditors(row.getAttribute(), m_browser->connectionName()) : QString();
}

QString AttributeTableModel::valueText(const OmbrelAttribute &row) const
{
    static const QStringList timeEditors{QStringLiteral("Generalized Time Editor"), QStringLiteral("AD Time Editor"),
                                         QStringLiteral("Unix Time Editor"), QStringLiteral("Nano 100 Editor")};
    const auto bytes = row.getBinaryValue();
    if (bytes && !bytes->isEmpty()) {
        const QString name = row.getAttribute();
        if (timeEditors.contains(editorName(row))
            || name.compare(QLatin1String("createTimeStamp"), Qt::CaseInsensitive) == 0
            || name.compare(QLatin1String("modifyTimeStamp"), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(*bytes);
    }
    return row.getValue().value_or(QString());
}

QString AttributeTableModel::cellText(const QString &text, qint64 size)
{
    if (text.size() <= cellTextLimit)
        return text;
    qsizetype kept = cellTextLimit;
    // A character outside the basic plane is never cut in half.
    if (text.at(kept - 1).isHighSurrogate())
        --kept;
    return text.left(kept) + QStringLiteral("\u2026 (%1 bytes)").arg(QLocale(QLocale::English).toString(size));
}

int AttributeTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int AttributeTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant AttributeTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const OmbrelAttribute &r = m_rows.at(index.row());
    const QString connection = m_browser ? m_browser->connectionName() : QString();
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        switch (index.column()) {
        case NameColumn:
            return r.getAttribute();
        case ValueColumn:
            return role == Qt::DisplayRole ? cellText(valueText(r), r.getSize()) : valueText(r);
        case SizeColumn:
            return QString::number(r.getSize());
        case TypeColumn:
            return r.getAttributeType();
        case RequiredColumn:
            return r.isRequired() ? QStringLiteral("Y") : QStringLiteral("N");
        default:
            return {};
        }
    }
    if (role == Qt::BackgroundRole && index.row() == m_markedRow)
        return QApplication::palette().color(QPalette::Window);
    if (index.column() == NameColumn && role == Qt::ForegroundRole)
        return ReadWriteFileSingleton::getAttributeColor(r.getAttribute(), r.isRequired(), r.isNewValue(), connection);
    if (index.column() == NameColumn && role == Qt::FontRole) {
        const int height = qRound(QApplication::font().pointSizeF() > 0 ? QApplication::font().pointSizeF() : 9);
        if (auto font = ReadWriteFileSingleton::GetFontForAttribute(r.getAttribute(), height, r.isRequired(),
                                                                    r.isNewValue(), connection))
            return *font;
    }
    return {};
}

QVariant AttributeTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
        return headers.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags AttributeTableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.column() == ValueColumn && !m_awaitingRows)
        f |= Qt::ItemIsEditable;
    return f;
}

// ---------------------------------------------------------------------------------------

QWidget *ValueCellDelegate::createEditorFor(const QString &editorName, QWidget *parent)
{
    if (editorName == QLatin1String("Password Text Editor")) {
        auto *edit = new QLineEdit(parent);
        edit->setEchoMode(QLineEdit::Password);
        return edit;
    }
    if (QWidget *editor = valueeditor::ui::CellEditorFactory::createCellEditor(
            editorName, parent, ReadWriteFileSingleton::getEditBorder()))
        return editor;
    return new QLineEdit(parent);
}

namespace {

QString editorNameAt(const QObject *delegateParent, const QModelIndex &index)
{
    const auto *view = qobject_cast<const AttributeTableView *>(delegateParent);
    return view ? AttributeTableEdits::editorFor(view, view->rowAt(index.row())) : QString();
}

} // namespace

QWidget *ValueCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                         const QModelIndex &index) const
{
    QWidget *editor = createEditorFor(editorNameAt(this->parent(), index), parent);
    // The value editors say themselves when a value is to be taken or dropped.
    if (auto *cell = qobject_cast<valueeditor::ui::CellEditor *>(editor))
        valueeditor::ui::CellEditor::bindToDelegate(cell, const_cast<ValueCellDelegate *>(this));
    return editor;
}

void ValueCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const auto *view = qobject_cast<const AttributeTableView *>(parent());
    if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
        edit->setText(index.data(Qt::EditRole).toString());
        return;
    }
    auto *cell = qobject_cast<valueeditor::ui::CellEditor *>(editor);
    if (!cell)
        return;
    if (cell->isActivated())
        return;  // already open: the model's refresh must not reset the editor
    const QString name = editorNameAt(parent(), index);
    if (qobject_cast<valueeditor::ui::RowValueEditor *>(cell) && view) {
        // The byte editors work on the row: its bytes in, new bytes and text out.
        cell->setValue(QVariant::fromValue(view->rowAt(index.row())));
    } else {
        // The stored text, not a readable date the Value column may show instead.
        const QString text = view ? view->rowAt(index.row()).getValue().value_or(QString())
                                  : index.data(Qt::EditRole).toString();
        if (name == QLatin1String("Boolean Editor"))
            cell->setValue(valueeditor::ui::CellEditorFactory::booleanIndexOf(text));
        else
            cell->setValue(text);
    }
    cell->activate();
}

std::optional<OmbrelAttribute> ValueCellDelegate::editedRow(QWidget *editor, const QString &editorName,
                                                            const OmbrelAttribute &oldRow)
{
    OmbrelAttribute row = oldRow;
    if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
        row.value = edit->text();
        return row;
    }
    auto *cell = qobject_cast<valueeditor::ui::CellEditor *>(editor);
    if (!cell || !cell->isValueValid())
        return std::nullopt;
    const QVariant value = cell->getValue();
    if (qobject_cast<valueeditor::ui::RowValueEditor *>(cell)) {
        if (value.metaType() != QMetaType::fromType<OmbrelAttribute>())
            return std::nullopt;
        return value.value<OmbrelAttribute>();
    }
    if (editorName == QLatin1String("Boolean Editor")) {
        const std::optional<QString> text = valueeditor::ui::CellEditorFactory::booleanTextOf(value.toInt());
        if (!text)
            return std::nullopt;  // the empty entry changes nothing
        row.value = *text;
        row.binaryValue = text->toUtf8();  // a Boolean value travels as its bytes
        return row;
    }
    if (!value.isValid())
        return std::nullopt;
    row.value = value.toString();
    return row;
}

void ValueCellDelegate::setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const
{
    auto *view = qobject_cast<AttributeTableView *>(parent());
    if (!view || !index.isValid() || index.row() >= view->model()->rowCount())
        return;
    const OmbrelAttribute oldRow = view->rowAt(index.row());
    const std::optional<OmbrelAttribute> newRow = editedRow(editor, AttributeTableEdits::editorFor(view, oldRow), oldRow);
    if (newRow)
        view->commitValue(oldRow, *newRow);
}

bool ValueCellDelegate::eventFilter(QObject *object, QEvent *event)
{
    // A dialog cell loses the focus to its own modal dialog: that is no end of the edit. The
    // editor says itself when the dialog has given a value or was cancelled.
    if (event->type() == QEvent::FocusOut && qobject_cast<valueeditor::ui::DialogCellEditor *>(object))
        return false;
    return valueeditor::ui::CellEditor::filterDelegateEvent(object, event)
        .value_or(QStyledItemDelegate::eventFilter(object, event));
}

// ---------------------------------------------------------------------------------------

namespace {

class ColumnSorter final : public maintable::ui::ColumnViewerSorter
{
public:
    ColumnSorter(QTableView *viewer, int column, AttributeTableModel *model)
        : ColumnViewerSorter(viewer, column), m_model(model)
    {
    }

protected:
    int doCompare(QTableView *, const QModelIndex &e1, const QModelIndex &e2) const override
    {
        const OmbrelAttribute &a = m_model->row(e1.row());
        const OmbrelAttribute &b = m_model->row(e2.row());
        switch (getColumn()) {
        case AttributeTableModel::NameColumn:
            return util::IgnoreCaseComparator::compare(a.getAttribute(), b.getAttribute());
        case AttributeTableModel::ValueColumn:
            // An absent value sorts as the empty text.
            return util::IgnoreCaseComparator::compare(a.getValue().value_or(QString()),
                                                       b.getValue().value_or(QString()));
        case AttributeTableModel::SizeColumn:
            return a.getSize() < b.getSize() ? -1 : (a.getSize() > b.getSize() ? 1 : 0);
        case AttributeTableModel::TypeColumn:
            return util::IgnoreCaseComparator::compare(a.getAttributeType(), b.getAttributeType());
        default:
            return int(a.isRequired()) - int(b.isRequired());
        }
    }

private:
    AttributeTableModel *m_model;
};

} // namespace

AttributeTableView::AttributeTableView(std::shared_ptr<OmbrelBrowser> browser, QWidget *parent)
    : QTableView(parent), m_model(new AttributeTableModel(std::move(browser), this))
{
    setObjectName(QStringLiteral("attributeTable"));
    auto *proxy = new maintable::ui::ColumnViewerSorter::Proxy(this);
    proxy->setSourceModel(m_model);
    m_proxy = proxy;
    setModel(proxy);
    setItemDelegateForColumn(AttributeTableModel::ValueColumn, new ValueCellDelegate(this));
    // A double click opens the Value cells through the table's menu (its double-click
    // handler); a click on a selected Value cell opens it here.
    setEditTriggers(QAbstractItemView::SelectedClicked);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    verticalHeader()->hide();
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setStretchLastSection(false);
    for (int c = 0; c < AttributeTableModel::ColumnCount; ++c)
        new ColumnSorter(this, c, m_model);
    // Rows a third taller than the text.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() * 8 / 6);
}

namespace {

bool sameValue(const OmbrelAttribute &a, const OmbrelAttribute &b)
{
    return a.getAttribute().compare(b.getAttribute(), Qt::CaseInsensitive) == 0
           && OmbrelAttribute::objectMatch(a.getValue(), b.getValue());
}

} // namespace

void AttributeTableView::setRows(const QList<OmbrelAttribute> &rows)
{
    // The selection belongs to the rows about to go: rows of the same entry take it over.
    const bool sameEntry = !m_rowsDn.isEmpty() && m_rowsDn.compare(m_entryDn, Qt::CaseInsensitive) == 0;
    QList<OmbrelAttribute> selected;
    std::optional<OmbrelAttribute> current;
    if (sameEntry) {
        selected = selectedRows();
        if (currentIndex().isValid() && currentIndex().row() < model()->rowCount())
            current = rowAt(currentIndex().row());
    }
    m_model->setRows(rows);
    m_rowsDn = m_entryDn;
    // The rows are laid out now rather than on the view's next timer, so that the scroll bars
    // they need are in place before the view paints: the rows are then drawn at the width they
    // keep instead of once beside no scroll bar and again beside one.
    executeDelayedItemsLayout();
    if (!selected.isEmpty()) {
        QList<int> again;
        int first = -1;
        for (int r = 0; r < model()->rowCount(); ++r) {
            const OmbrelAttribute &row = rowAt(r);
            const bool wasSelected = std::any_of(selected.cbegin(), selected.cend(),
                                                 [&row](const OmbrelAttribute &s) { return sameValue(s, row); });
            if (!wasSelected)
                continue;
            again.append(r);
            if (current && sameValue(*current, row) && first < 0)
                first = r;
        }
        if (first > 0) {
            again.removeOne(first);
            again.prepend(first);
        }
        if (!again.isEmpty())
            selectViewRows(again, false);
    }
    openPendingEdit();
}

void AttributeTableView::setEntryDn(const QString &dn)
{
    if (m_pendingEdit && m_pendingEdit->dn.compare(dn, Qt::CaseInsensitive) != 0)
        m_pendingEdit.reset();  // another entry is chosen: its rows are not what was asked for
    m_entryDn = dn;
    m_model->setAwaitingRows(true);
}

bool AttributeTableView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    if (trigger == AllEditTriggers && m_model->awaitingRows() && index.isValid()
        && index.column() == AttributeTableModel::ValueColumn && !m_entryDn.isEmpty()) {
        const OmbrelAttribute &row = rowAt(index.row());
        m_pendingEdit = PendingEdit{m_entryDn, row.getAttribute(), row.getValue()};
        // The command chose the row: the re-read under way must not select another one.
        ++m_userSelections;
        return true;
    }
    return QTableView::edit(index, trigger, event);
}

void AttributeTableView::openPendingEdit()
{
    if (!m_pendingEdit)
        return;
    const PendingEdit pending = *m_pendingEdit;
    m_pendingEdit.reset();
    if (pending.dn.compare(m_entryDn, Qt::CaseInsensitive) != 0)
        return;
    // The same value when it is still there, else the first row of the attribute (a value
    // the write just replaced).
    int found = -1;
    for (int r = 0; r < model()->rowCount(); ++r) {
        const OmbrelAttribute &row = rowAt(r);
        if (row.getAttribute().compare(pending.attribute, Qt::CaseInsensitive) != 0)
            continue;
        if (OmbrelAttribute::objectMatch(row.getValue(), pending.value)) {
            found = r;
            break;
        }
        if (found < 0)
            found = r;
    }
    if (found < 0)
        return;  // the attribute is gone (the read failed or the value was deleted)
    selectViewRows({found}, true);
    // Opened once the caller of setRows is done with the rows, so that nothing it does after
    // them closes the editor again.
    const QPersistentModelIndex value(model()->index(found, AttributeTableModel::ValueColumn));
    QMetaObject::invokeMethod(
        this,
        [this, value] {
            if (!value.isValid() || m_model->awaitingRows())
                return;
            setCurrentIndex(value);
            QTableView::edit(value, AllEditTriggers, nullptr);
        },
        Qt::QueuedConnection);
}

QItemSelectionModel::SelectionFlags AttributeTableView::selectionCommand(const QModelIndex &index,
                                                                         const QEvent *event) const
{
    const QItemSelectionModel::SelectionFlags flags = QTableView::selectionCommand(index, event);
    // Only a press of the mouse or a key is the user's own choice; the view's own moves of the
    // current row come without an event.
    if (event && flags != QItemSelectionModel::NoUpdate
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress
            || event->type() == QEvent::MouseButtonDblClick || event->type() == QEvent::MouseMove))
        ++m_userSelections;
    return flags;
}

const OmbrelAttribute &AttributeTableView::rowAt(int viewRow) const
{
    const auto *proxy = static_cast<const QSortFilterProxyModel *>(m_proxy);
    return m_model->row(proxy->mapToSource(proxy->index(viewRow, 0)).row());
}

int AttributeTableView::sourceRow(int viewRow) const
{
    const auto *proxy = static_cast<const QSortFilterProxyModel *>(m_proxy);
    return proxy->mapToSource(proxy->index(viewRow, 0)).row();
}

int AttributeTableView::viewRow(int sourceRow) const
{
    const auto *proxy = static_cast<const QSortFilterProxyModel *>(m_proxy);
    return proxy->mapFromSource(m_model->index(sourceRow, 0)).row();
}

void AttributeTableView::reload(std::function<void()> done)
{
    if (m_reader)
        m_reader(m_entryDn, std::move(done));
    else if (done)
        done();
}

QList<int> AttributeTableView::selectedViewRows() const
{
    QList<int> rows;
    if (!selectionModel())
        return rows;
    for (const QModelIndex &index : selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

QList<OmbrelAttribute> AttributeTableView::selectedRows() const
{
    QList<OmbrelAttribute> rows;
    for (int r : selectedViewRows())
        rows.append(rowAt(r));
    return rows;
}

int AttributeTableView::selectionIndex() const
{
    const QList<int> rows = selectedViewRows();
    if (rows.isEmpty())
        return -1;
    const QModelIndex current = currentIndex();
    if (current.isValid() && rows.contains(current.row()))
        return current.row();
    return rows.first();
}

void AttributeTableView::selectViewRows(const QList<int> &viewRows, bool reveal)
{
    QItemSelection selection;
    for (int r : viewRows) {
        if (r >= 0 && r < model()->rowCount())
            selection.select(model()->index(r, 0), model()->index(r, AttributeTableModel::ColumnCount - 1));
    }
    if (!viewRows.isEmpty() && viewRows.first() >= 0 && viewRows.first() < model()->rowCount())
        selectionModel()->setCurrentIndex(model()->index(viewRows.first(), AttributeTableModel::NameColumn),
                                          QItemSelectionModel::NoUpdate);
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (reveal && !viewRows.isEmpty())
        scrollTo(model()->index(viewRows.last(), 0));
}

void AttributeTableView::insertRowsBelow(int viewRow, const QList<OmbrelAttribute> &rows)
{
    const int at = viewRow < 0 ? 0 : sourceRow(viewRow) + 1;
    m_model->insertRowsAt(at, rows);
    QList<int> inserted;
    for (int i = 0; i < rows.size(); ++i)
        inserted.append(this->viewRow(at + i));
    std::sort(inserted.begin(), inserted.end());
    m_model->setMarkedRow(rows.isEmpty() ? -1 : at);
    selectViewRows(inserted, true);
}

void AttributeTableView::removeViewRow(int viewRow)
{
    if (viewRow >= 0 && viewRow < model()->rowCount())
        m_model->removeRowAt(sourceRow(viewRow));
}

QPersistentModelIndex AttributeTableView::placeOf(int viewRow) const
{
    if (viewRow < 0 || viewRow >= model()->rowCount())
        return {};
    return QPersistentModelIndex(m_model->index(sourceRow(viewRow), 0));
}

void AttributeTableView::removeRowAt(const QPersistentModelIndex &place)
{
    if (place.isValid() && place.model() == m_model)
        m_model->removeRowAt(place.row());
}

void AttributeTableView::editSelectedValues()
{
    for (int r : selectedViewRows()) {
        const QModelIndex value = model()->index(r, AttributeTableModel::ValueColumn);
        selectionModel()->setCurrentIndex(value, QItemSelectionModel::NoUpdate);
        if (edit(value, QAbstractItemView::AllEditTriggers, nullptr))
            return;  // one editor at a time
    }
}

void AttributeTableView::commitValue(const OmbrelAttribute &oldRow, const OmbrelAttribute &newRow)
{
    if (m_writeBack)
        m_writeBack(oldRow, newRow);
}

std::array<int, 5> AttributeTableView::columnShares(int width, bool showSize, bool showType, bool showRequired)
{
    const int name = width * 25 / 100;
    const int size = showSize ? width * 8 / 100 : 0;
    const int type = showType ? width * 12 / 100 : 0;
    const int required = showRequired ? width * 8 / 100 : 0;
    return {name, width - name - size - type - required, size, type, required};
}

int AttributeTableView::computeMinimumColumnWidth(const QFontMetrics &metrics, const QString &text)
{
    return metrics.horizontalAdvance(text) + 15;
}

void AttributeTableView::setColumnVisibility(bool showSize, bool showType, bool showRequired)
{
    m_showSize = showSize;
    m_showType = showType;
    m_showRequired = showRequired;
    shareWidth();
}

void AttributeTableView::shareWidth()
{
    int width = viewport()->width();
    if (width <= 0)
        return;
    const auto shares = columnShares(width, m_showSize, m_showType, m_showRequired);
    {
        // Quietly: the view would take each column change as a resize of its own and repaint
        // the columns again from a timer after the paint already due. Its geometry is brought
        // up to date here instead, and the whole viewport is painted once with the new widths.
        const QSignalBlocker quiet(horizontalHeader());
        for (int c = 0; c < AttributeTableModel::ColumnCount; ++c) {
            setColumnHidden(c, shares[size_t(c)] == 0 && c != AttributeTableModel::ValueColumn);
            setColumnWidth(c, shares[size_t(c)]);
        }
    }
    updateGeometries();
    viewport()->update();
}

void AttributeTableView::resizeEvent(QResizeEvent *event)
{
    // The columns are shared out before the view sets its scroll bars for the new size: the
    // other way round, a vertical scroll bar that narrows the viewport would have it show a
    // horizontal one for the columns' old width and take it away again a moment later.
    shareWidth();
    QTableView::resizeEvent(event);
}

void AttributeTableView::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && state() != EditingState) {
        const QModelIndex current = currentIndex();
        if (current.isValid()) {
            const QModelIndex value = current.siblingAtColumn(AttributeTableModel::ValueColumn);
            setCurrentIndex(value);
            edit(value);
            event->accept();
            return;
        }
    }
    // Only Enter opens an editor; other keys navigate.
    QTableView::keyPressEvent(event);
}

void AttributeTableView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (hint != QAbstractItemDelegate::EditNextItem && hint != QAbstractItemDelegate::EditPreviousItem) {
        QTableView::closeEditor(editor, hint);
        return;
    }
    // Only the Value column is editable: Tab goes on to the Value cell of the next row,
    // Shift+Tab to the one of the previous row.
    const int row = currentIndex().row() + (hint == QAbstractItemDelegate::EditNextItem ? 1 : -1);
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    if (row < 0 || row >= model()->rowCount())
        return;
    const QModelIndex next = model()->index(row, AttributeTableModel::ValueColumn);
    setCurrentIndex(next);
    edit(next);
}

} // namespace ombrel::browser::ui

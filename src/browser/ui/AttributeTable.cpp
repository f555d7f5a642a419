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

void AttributeTableModel::setRowsKeeping(const QList<OmbrelAttribute> &rows, const QList<KeptRow> &kept)
{
    m_awaitingRows = false;
    int marked = -1;
    for (const KeptRow &k : kept) {
        if (k.from == m_markedRow)
            marked = k.to;
    }
    m_markedRow = -1;
    // Every row that is not kept leaves, a run of neighbours at a time, from the end.
    int keptIndex = int(kept.size()) - 1;
    for (int r = int(m_rows.size()) - 1; r >= 0;) {
        if (keptIndex >= 0 && kept.at(keptIndex).from == r) {
            --keptIndex;
            --r;
            continue;
        }
        int first = r;
        while (first - 1 >= 0 && !(keptIndex >= 0 && kept.at(keptIndex).from == first - 1))
            --first;
        beginRemoveRows({}, first, r);
        m_rows.remove(first, r - first + 1);
        endRemoveRows();
        r = first - 1;
    }
    // The kept rows are left, in order: each takes its row read, and the rows read between
    // them come in around them.
    for (int i = 0; i < kept.size(); ++i)
        m_rows[i] = rows.at(kept.at(i).to);
    int at = 0;
    int next = 0;
    for (int i = 0; i <= kept.size(); ++i) {
        const int end = i < kept.size() ? kept.at(i).to : int(rows.size());
        if (end > next) {
            beginInsertRows({}, at, at + end - next - 1);
            for (int t = next; t < end; ++t)
                m_rows.insert(at + t - next, rows.at(t));
            endInsertRows();
            at += end - next;
        }
        at += 1;  // past the kept row
        next = end + 1;
    }
    m_markedRow = marked;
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
        valueeditor::ui::CellEditor::bindToDelegate(cell, const_cast<ValueCellDelegate *>(this), index);
    return editor;
}

void ValueCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const auto *view = qobject_cast<const AttributeTableView *>(parent());
    if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
        // What the user typed is never set back by a refresh of the row.
        if (!edit->isModified())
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
        view->commitValue(index, oldRow, *newRow);
}

bool ValueCellDelegate::eventFilter(QObject *object, QEvent *event)
{
    // A dialog cell loses the focus to its own modal dialog: that is no end of the edit. The
    // editor says itself when the dialog has given a value or was cancelled.
    if (event->type() == QEvent::FocusOut && qobject_cast<valueeditor::ui::DialogCellEditor *>(object))
        return false;
    return valueeditor::ui::CellEditor::filterDelegateEvent(
        this, object, event, [&] { return QStyledItemDelegate::eventFilter(object, event); });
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
    // A row is one line high: a wrapped value (a DN holding a blank) would show only its first
    // line, cut at the blank. The value runs on in its one line to the column's edge instead.
    setWordWrap(false);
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
    if (sameEntry && keepUserWork(rows)) {
        openPendingEdit();
        return;
    }
    m_handedWrites.clear();
    m_handedOver.clear();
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

bool AttributeTableView::keepUserWork(const QList<OmbrelAttribute> &rows)
{
    const int edited = isEditing() && m_editedRow.isValid() && m_editedRow.model() == m_model ? m_editedRow.row() : -1;
    const auto handedOver = [this](int r) {
        return std::any_of(m_handedOver.cbegin(), m_handedOver.cend(),
                           [r](const QPersistentModelIndex &p) { return p.isValid() && p.row() == r; });
    };
    QList<int> begun;
    for (int r = 0; r < m_model->rowCount(); ++r) {
        if (r == edited || (m_model->row(r).isNewValue() && !handedOver(r)))
            begun.append(r);
    }
    if (begun.isEmpty())
        return false;

    const QList<OmbrelAttribute> selected = selectedRows();
    QList<OmbrelAttribute> target = rows;
    // Which places of target hold a kept row.
    QList<bool> taken(target.size(), false);
    QList<AttributeTableModel::KeptRow> kept;
    const auto findRead = [&](const QString &attribute, const std::optional<QString> &value) {
        for (int t = 0; t < target.size(); ++t) {
            if (!taken.at(t) && !target.at(t).isNewValue()
                && target.at(t).getAttribute().compare(attribute, Qt::CaseInsensitive) == 0
                && OmbrelAttribute::objectMatch(target.at(t).getValue(), value))
                return t;
        }
        return -1;
    };
    const auto placeAt = [&](int at, const OmbrelAttribute &row) {
        target.insert(at, row);
        taken.insert(at, true);
    };
    // Kept rows keep their order: each goes after the one before it (floor).
    int floor = 0;
    for (int r : begun) {
        const OmbrelAttribute &row = m_model->row(r);
        int to = -1;
        if (!row.isNewValue()) {
            // The same value read again, else the value a write from this table made of it.
            to = findRead(row.getAttribute(), row.getValue());
            for (int w = m_handedWrites.size() - 1; to < 0 && w >= 0; --w) {
                const HandedWrite &write = m_handedWrites.at(w);
                if (write.attribute.compare(row.getAttribute(), Qt::CaseInsensitive) == 0
                    && OmbrelAttribute::objectMatch(write.oldValue, row.getValue()))
                    to = findRead(row.getAttribute(), write.newValue);
            }
            if (to >= 0 && to < floor) {
                // Read before a kept row that stood above it: it moves below that one.
                const OmbrelAttribute read = target.at(to);
                target.removeAt(to);
                taken.removeAt(to);
                for (auto &k : kept) {
                    if (k.to > to)
                        --k.to;
                }
                floor = kept.isEmpty() ? 0 : kept.last().to + 1;
                placeAt(floor, read);
                to = floor;
            }
            if (to >= 0) {
                taken[to] = true;
                kept.append({r, to});
                floor = to + 1;
                continue;
            }
        }
        // A row added in the table (or a value no longer read): it stays below the row that
        // stood above it, else below the last row of its attribute, else at the end.
        int at = -1;
        if (r > 0) {
            if (!kept.isEmpty() && kept.last().from == r - 1) {
                at = kept.last().to + 1;
            } else {
                const OmbrelAttribute &above = m_model->row(r - 1);
                for (int t = floor; t < target.size() && at < 0; ++t) {
                    if (!taken.at(t) && sameValue(target.at(t), above))
                        at = t + 1;
                }
            }
        }
        for (int t = int(target.size()) - 1; at < 0 && t >= floor; --t) {
            if (target.at(t).getAttribute().compare(row.getAttribute(), Qt::CaseInsensitive) == 0)
                at = t + 1;
        }
        if (at < 0)
            at = int(target.size());
        at = std::max(at, floor);
        placeAt(at, row);
        kept.append({r, at});
        floor = at + 1;
    }

    m_model->setRowsKeeping(target, kept);
    m_rowsDn = m_entryDn;
    m_handedOver.removeIf([](const QPersistentModelIndex &p) { return !p.isValid(); });
    executeDelayedItemsLayout();
    // The rows selected before that are read again are selected again; the current row holds
    // the editor and stays where it is (moving it would close the editor).
    QItemSelection again;
    for (int r = 0; r < model()->rowCount(); ++r) {
        const OmbrelAttribute &row = rowAt(r);
        if (!row.isNewValue() && std::any_of(selected.cbegin(), selected.cend(),
                                             [&row](const OmbrelAttribute &s) { return sameValue(s, row); }))
            again.select(model()->index(r, 0), model()->index(r, AttributeTableModel::ColumnCount - 1));
    }
    if (!again.isEmpty())
        selectionModel()->select(again, QItemSelectionModel::Select);
    viewport()->update();
    return true;
}

void AttributeTableView::setEntryDn(const QString &dn)
{
    if (m_entryDn.compare(dn, Qt::CaseInsensitive) != 0)
        m_handedWrites.clear();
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
    const bool opened = QTableView::edit(index, trigger, event);
    if (opened && state() == EditingState && index.isValid()) {
        m_editedRow = QPersistentModelIndex(m_model->index(sourceRow(index.row()), 0));
        // The user chose this row by opening its editor: a re-read does not select another.
        ++m_userSelections;
    }
    return opened;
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
            // An editor the user opened meanwhile stays theirs.
            if (!value.isValid() || m_model->awaitingRows() || isEditing())
                return;
            setCurrentIndex(value);
            edit(value, AllEditTriggers, nullptr);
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

void AttributeTableView::commitValue(const QModelIndex &viewIndex, const OmbrelAttribute &oldRow,
                                     const OmbrelAttribute &newRow)
{
    if (viewIndex.isValid() && viewIndex.model() == model())
        m_handedOver.append(QPersistentModelIndex(m_model->index(sourceRow(viewIndex.row()), 0)));
    if (!oldRow.isNewValue())
        m_handedWrites.append({oldRow.getAttribute(), oldRow.getValue(), newRow.getValue()});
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

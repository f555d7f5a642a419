#include "AttributeTable.h"

#include "browser/OmbrelBrowser.h"
#include "browser/maintable/ui/ColumnViewerSorter.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/IgnoreCaseComparator.h"
#include "valueeditor/ui/CellEditor.h"
#include "valueeditor/ui/CellEditorFactory.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>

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
    endResetModel();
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
            return valueText(r);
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
    if (index.column() == ValueColumn)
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

QWidget *ValueCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                         const QModelIndex &index) const
{
    const auto *view = qobject_cast<const AttributeTableView *>(this->parent());
    QString name;
    if (view)
        name = view->rowsModel()->editorName(view->rowAt(index.row()));
    return createEditorFor(name, parent);
}

void ValueCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QString text = index.data(Qt::EditRole).toString();
    if (auto *edit = qobject_cast<QLineEdit *>(editor))
        edit->setText(text);
    else if (auto *cell = qobject_cast<valueeditor::ui::CellEditor *>(editor)) {
        const auto *view = qobject_cast<const AttributeTableView *>(parent());
        if (view && view->rowsModel()->editorName(view->rowAt(index.row())) == QLatin1String("Boolean Editor"))
            cell->setValue(valueeditor::ui::CellEditorFactory::booleanIndexOf(text));
        else
            cell->setValue(text);
        cell->activate();
    }
}

void ValueCellDelegate::setModelData(QWidget *, QAbstractItemModel *, const QModelIndex &) const
{
    // Writing an edited value back to the directory is not part of this build: the cell
    // keeps the value the server holds.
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
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    verticalHeader()->hide();
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setStretchLastSection(false);
    for (int c = 0; c < AttributeTableModel::ColumnCount; ++c)
        new ColumnSorter(this, c, m_model);
    // Rows a third taller than the text.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() * 8 / 6);
}

const OmbrelAttribute &AttributeTableView::rowAt(int viewRow) const
{
    const auto *proxy = static_cast<const QSortFilterProxyModel *>(m_proxy);
    return m_model->row(proxy->mapToSource(proxy->index(viewRow, 0)).row());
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
    for (int c = 0; c < AttributeTableModel::ColumnCount; ++c) {
        setColumnHidden(c, shares[size_t(c)] == 0 && c != AttributeTableModel::ValueColumn);
        setColumnWidth(c, shares[size_t(c)]);
    }
}

void AttributeTableView::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    shareWidth();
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

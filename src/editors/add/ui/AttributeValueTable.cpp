/*
 * Shows attribute rows in a sortable table and lets the user edit the Value column.
 * createMainTable stacks the parts: the row model, a sorting proxy over it and a delegate on the
 * Value column. An edit starts in the delegate, which picks an editor by the value-editor name of
 * the row's attribute, and goes back through the proxy into the model, which announces the row as
 * changed. An index from the view must be mapped to the model before its row number is used.
 * Column widths follow a separate rule that runs when the surrounding widget is resized.
 */
#include "AttributeValueTable.h"

#include "browser/OmbrelBrowser.h"
#include "browser/maintable/ui/ColumnViewerSorter.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/IgnoreCaseComparator.h"
#include "util/ui/IconCache.h"
#include "valueeditor/ui/BinaryValueEditors.h"
#include "valueeditor/ui/CellEditor.h"
#include "valueeditor/ui/CellEditorFactory.h"

#include <QCheckBox>
#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTableView>

namespace ombrel::editors::add::ui {

using browser::OmbrelAttribute;
using browser::maintable::ui::ColumnViewerSorter;
using singletons::ReadWriteFileSingleton;

namespace {

const QString kCheckBoxEditor = QStringLiteral("Check Box Editor");
const QString kBooleanEditor = QStringLiteral("Boolean Editor");
const QString kTextEditor = QStringLiteral("Text");

// Case does not matter, so "TRUE" and "true" both tick the box; a missing value or other text such
// as "1" leaves it unticked.
bool isTrue(const std::optional<QString> &value)
{
    return value && value->compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// Gives the editors that work on a row's bytes; nullptr for another name tells createEditor to go
// on to the factory or a plain text field. The names must match exactly, case included.
valueeditor::ui::CellEditor *byteEditorFor(const QString &editorName, QWidget *parent)
{
    using namespace valueeditor::ui;
    if (editorName == QLatin1String("File/Hex Dialog"))
        return new HexValueEditor(parent);
    if (editorName == QLatin1String("AD SID Editor"))
        return new SidValueEditor(parent);
    if (editorName == QLatin1String("AD GUID Editor"))
        return new GuidValueEditor(parent);
    if (editorName == QLatin1String("Password Editor"))
        return new PasswordValueEditor(parent);
    if (editorName == QLatin1String("Image Editor"))
        return new ImageValueEditor(parent);
    if (editorName == QLatin1String("Certificate Editor"))
        return new CertificateValueEditor(parent);
    return nullptr;
}

// Compares rows by the column it was made for. It reads the model directly by row number, so the
// indexes must be the model's own and not the proxy's, where row 0 is the first row as sorted.
class RowSorter final : public ColumnViewerSorter
{
public:
    RowSorter(QTableView *viewer, int column, AttributeValueModel *model) : ColumnViewerSorter(viewer, column), m_model(model) {}

protected:
    int doCompare(QTableView *, const QModelIndex &e1, const QModelIndex &e2) const override
    {
        const OmbrelAttribute &a = m_model->row(e1.row());
        const OmbrelAttribute &b = m_model->row(e2.row());
        switch (getColumn()) {
        case AttributeValueModel::NameColumn:
            return ombrel::util::IgnoreCaseComparator::compare(a.attribute, b.attribute);
        case AttributeValueModel::ValueColumn:
            // A row without a value sorts before a row with one (0 - 1 gives -1), and two rows
            // without a value are equal. The test has to come first, as the comparison after it
            // dereferences both values.
            if (!a.value || !b.value)
                return int(bool(a.value)) - int(bool(b.value));
            return ombrel::util::IgnoreCaseComparator::compare(*a.value, *b.value);
        case AttributeValueModel::TypeColumn:
            return ombrel::util::IgnoreCaseComparator::compare(a.attributeType, b.attributeType);
        case AttributeValueModel::SizeColumn:
            // Compared as numbers, so 9 comes before 10, which the text shown in the column would
            // order the other way round.
            return a.size < b.size ? -1 : (a.size > b.size ? 1 : 0);
        default:
            return int(a.required) - int(b.required);
        }
    }

private:
    AttributeValueModel *m_model;
};

// Runs the width rule after every resize of the composite.
class ResizeRule final : public QObject
{
public:
    // The filter is a child of the composite and goes with it; the table is held by a QPointer
    // because it may be destroyed earlier.
    ResizeRule(QWidget *composite, QTableView *table, bool threeColumns)
        : QObject(composite), m_table(table), m_threeColumns(threeColumns)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize && m_table)
            AttributeValueTable::controlResized2(static_cast<QWidget *>(watched), m_table, m_threeColumns);
        // False lets the composite handle the event as usual; the rule just adds to it.
        return false;
    }

private:
    QPointer<QTableView> m_table;
    bool m_threeColumns;
};

} // namespace

// ---------------------------------------------------------------------------------------

AttributeValueModel::AttributeValueModel(std::shared_ptr<browser::OmbrelBrowser> browser, Options options,
                                         QObject *parent)
    : QAbstractTableModel(parent), m_browser(std::move(browser)), m_options(std::move(options))
{
}

void AttributeValueModel::setRows(const Rows &rows)
{
    // The reset makes the proxy and the views drop their indexes, so a selection or an open cell
    // editor does not survive a change of rows.
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

QString AttributeValueModel::editorName(const OmbrelAttribute &row) const
{
    // Without a browser the name is empty, which matches neither the check box nor the byte
    // editors.
    return m_browser ? m_browser->getValueEditors(row.attribute, m_browser->connectionName()) : QString();
}

QColor AttributeValueModel::nameColour(const OmbrelAttribute &row) const
{
    // The order of the tests sets the priority. A required row still without a value is red
    // whatever else it is, even an objectclass row; then come object class, operational, required,
    // and last whether the row counts as new. A required operational attribute that has a value
    // thus takes colour 3 and not colour 1.
    if (row.required && (!row.value || row.value->isEmpty()))
        return QColor(255, 0, 0);
    const QList<QColor> colours = ReadWriteFileSingleton::getAttributeColorArray();
    // The settings may hold fewer colours than the five asked for here; a missing one gives an
    // invalid QColor instead of an access past the end.
    const auto colour = [&](int i) { return i < colours.size() ? colours.at(i) : QColor(); };
    if (row.attribute.compare(QLatin1String("objectclass"), Qt::CaseInsensitive) == 0)
        return colour(0);
    if (m_browser && ReadWriteFileSingleton::checkOperationalAttribute(row.attribute, m_browser->connectionName()))
        return colour(3);
    if (row.required)
        return colour(1);
    if (!row.newValue)
        return colour(2);
    return colour(4);
}

int AttributeValueModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int AttributeValueModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant AttributeValueModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const OmbrelAttribute &r = m_rows.at(index.row());
    // The column is tested first, so the editor look-up is made for Value cells alone and not for
    // the other cells being painted.
    const bool checkBox = index.column() == ValueColumn && m_options.checkBoxRows && editorName(r) == kCheckBoxEditor;
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case NameColumn:
            return r.attribute;
        case ValueColumn:
            return checkBox ? QString() : r.value.value_or(QString());
        case TypeColumn:
            return r.attributeType;
        case SizeColumn:
            return QString::number(r.size);
        case RequiredColumn:
            return r.required ? QStringLiteral("Y") : QStringLiteral("N");
        }
        break;
    // Editing gets the stored text even in a check-box row, whose display text is empty.
    case Qt::EditRole:
        if (index.column() == ValueColumn)
            return r.value.value_or(QString());
        break;
    case Qt::DecorationRole:
        if (checkBox) {
            auto &icons = ombrel::util::ui::IconCache::instance();
            // The images must be loaded before the list is read; the size test then leaves the
            // cell without an icon if the list is too short.
            icons.initResources();
            const int which = isTrue(r.value) ? ombrel::util::ui::IconCache::checked_2 : ombrel::util::ui::IconCache::unchecked_2;
            if (which < icons.stockImages.size())
                return icons.stockImages.at(which);
        }
        break;
    case Qt::ForegroundRole:
        if (index.column() == NameColumn)
            return nameColour(r);
        break;
    case Qt::FontRole:
        // Without a browser, or when the settings give no font, nothing is returned and the view's
        // own font applies.
        if (index.column() == NameColumn && m_browser) {
            if (const auto font = ReadWriteFileSingleton::GetFontForAttribute(r.attribute, m_options.fontHeight,
                                                                               r.required, r.newValue,
                                                                               m_browser->connectionName()))
                return *font;
        }
        break;
    default:
        break;
    }
    return {};
}

QVariant AttributeValueModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case NameColumn:
        return m_options.firstHeader;
    case ValueColumn:
        return QStringLiteral("Value");
    case TypeColumn:
        return QStringLiteral("Type/Editor");
    case SizeColumn:
        return QStringLiteral("Size");
    case RequiredColumn:
        return QStringLiteral("Required");
    }
    return {};
}

Qt::ItemFlags AttributeValueModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.column() == ValueColumn)
        f |= Qt::ItemIsEditable;
    return f;
}

bool AttributeValueModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // An invalid index has column -1 and is turned away by the column test, so it needs no test of
    // its own.
    if (role != Qt::EditRole || index.column() != ValueColumn || index.row() >= m_rows.size())
        return false;
    OmbrelAttribute &r = m_rows[index.row()];
    // A byte editor hands back a whole row, of which text, bytes and size are taken over while
    // name, type and flags stay. If it brings no bytes, the old size stays.
    if (value.metaType() == QMetaType::fromType<OmbrelAttribute>()) {
        const OmbrelAttribute edited = value.value<OmbrelAttribute>();
        r.value = edited.value;
        r.binaryValue = edited.binaryValue;
        r.size = edited.binaryValue ? int(edited.binaryValue->size()) : r.size;
    } else {
        r.value = value.toString();
    }
    // The whole row is announced and not just the Value cell: an edit can change the size, and a
    // required name loses its red once a value is there (nameColour).
    Q_EMIT dataChanged(this->index(index.row(), 0), this->index(index.row(), ColumnCount - 1));
    return true;
}

// ---------------------------------------------------------------------------------------

namespace {

// Finds the rows model behind a view's index. In a sorted table the view's row 0 may be row 3 of
// the model, so the row number is usable only after mapToSource. Another kind of model gives
// nullptr.
const AttributeValueModel *sourceModel(const QModelIndex &index, QModelIndex *sourceIndex)
{
    const QAbstractItemModel *model = index.model();
    QModelIndex source = index;
    if (const auto *proxy = qobject_cast<const QSortFilterProxyModel *>(model)) {
        source = proxy->mapToSource(index);
        model = proxy->sourceModel();
    }
    *sourceIndex = source;
    return qobject_cast<const AttributeValueModel *>(model);
}

} // namespace

QWidget *AttributeValueDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                              const QModelIndex &index) const
{
    QModelIndex source;
    const AttributeValueModel *model = sourceModel(index, &source);
    const QString name = model ? model->editorName(model->row(source.row())) : QString();
    // `model` needs no null test here: without a model the name is empty and the comparison before
    // it already fails.
    if (name == kCheckBoxEditor && model->options().checkBoxRows)
        return new QCheckBox(parent);
    // Three steps: a byte editor, then the factory for names other than "Text", then a plain line
    // edit when neither gave an editor.
    valueeditor::ui::CellEditor *cell = byteEditorFor(name, parent);
    if (!cell && name != kTextEditor)
        cell = valueeditor::ui::CellEditorFactory::createCellEditor(name, parent,
                                                                   ReadWriteFileSingleton::getEditBorder());
    if (!cell)
        return new QLineEdit(parent);
    // createEditor is const by Qt's interface while the binding takes a changeable delegate, hence
    // the cast.
    valueeditor::ui::CellEditor::bindToDelegate(cell, const_cast<AttributeValueDelegate *>(this), index);
    return cell;
}

bool AttributeValueDelegate::eventFilter(QObject *editor, QEvent *event)
{
    return valueeditor::ui::CellEditor::filterDelegateEvent(
        this, editor, event, [&] { return QStyledItemDelegate::eventFilter(editor, event); });
}

void AttributeValueDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    QModelIndex source;
    const AttributeValueModel *model = sourceModel(index, &source);
    if (!model)
        return;
    const OmbrelAttribute &row = model->row(source.row());
    const QString name = model->editorName(row);
    if (auto *box = qobject_cast<QCheckBox *>(editor)) {
        box->setChecked(isTrue(row.value));
    } else if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
        edit->setText(row.value.value_or(QString()));
    } else if (auto *cell = qobject_cast<valueeditor::ui::CellEditor *>(editor)) {
        // The form of the value has to suit the editor: the whole row where the bytes are needed,
        // a choice index for the Boolean editor, text for the rest.
        if (qobject_cast<valueeditor::ui::RowValueEditor *>(cell))
            cell->setValue(QVariant::fromValue(row));
        else if (name == kBooleanEditor)
            cell->setValue(valueeditor::ui::CellEditorFactory::booleanIndexOf(row.value.value_or(QString())));
        else
            cell->setValue(row.value.value_or(QString()));
        // Activated after the value is in place, so that the editor starts from the row's value.
        cell->activate();
    }
}

void AttributeValueDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    QModelIndex source;
    const AttributeValueModel *rows = sourceModel(index, &source);
    const QString name = rows ? rows->editorName(rows->row(source.row())) : QString();
    if (auto *box = qobject_cast<QCheckBox *>(editor)) {
        // `model` and `index` are the view's, so the write goes through the proxy; the mapped
        // index serves the name look-up alone.
        model->setData(index, box->isChecked() ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
    } else if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
        model->setData(index, edit->text());
    } else if (auto *cell = qobject_cast<valueeditor::ui::CellEditor *>(editor)) {
        const QVariant value = cell->getValue();
        if (name == kBooleanEditor) {
            // Turns the choice index back into text: 1 is stored as "TRUE", 2 as "FALSE", 0 as an
            // empty value, and another number such as 3 as its digits.
            const int choice = value.toInt();
            model->setData(index, choice == 1   ? QStringLiteral("TRUE")
                                  : choice == 2 ? QStringLiteral("FALSE")
                                  : choice == 0 ? QString()
                                                : QString::number(choice));
        } else if (value.isValid()) {
            // Reached with a valid value only, so an editor that has nothing to give leaves the
            // old value. A whole row passes through as it is, for setData to take apart.
            model->setData(index, value.metaType() == QMetaType::fromType<OmbrelAttribute>() ? value
                                                                                           : QVariant(value.toString()));
        }
    }
}

// ---------------------------------------------------------------------------------------

AttributeValueModel *AttributeValueTable::createMainTable(QTableView *table, std::shared_ptr<browser::OmbrelBrowser> browser,
                                                          AttributeValueModel::Options options)
{
    // Replaces the caller's font height with the table's own, rounded to whole points: 8.25 gives
    // 8 and 8.5 gives 9.
    options.fontHeight = int(table->font().pointSizeF() + 0.5);
    auto *model = new AttributeValueModel(std::move(browser), options, table);
    auto *proxy = new ColumnViewerSorter::Proxy(table);
    proxy->setSourceModel(model);
    // The model must be set before the widths further down, since the view has no columns until
    // then.
    table->setModel(proxy);
    table->setItemDelegateForColumn(AttributeValueModel::ValueColumn, new AttributeValueDelegate(table));
    table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                           | QAbstractItemView::EditKeyPressed);
    table->horizontalHeader()->setSectionsMovable(true);
    // A stretched last section would not keep the width that the rule or the user gives it.
    table->horizontalHeader()->setStretchLastSection(false);
    table->horizontalHeader()->setMinimumSectionSize(0);
    table->verticalHeader()->hide();
    // Rows are a third higher than the text.
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() * 8 / 6);
    for (int c = 0; c < AttributeValueModel::ColumnCount; ++c)
        new RowSorter(table, c, model);
    // A new column is closed until the width rule or the user opens it.
    for (int c = 0; c < AttributeValueModel::ColumnCount; ++c)
        table->setColumnWidth(c, 0);
    return model;
}

AttributeValueModel *AttributeValueTable::modelOf(const QTableView *table)
{
    QAbstractItemModel *model = table->model();
    // Works for a table with the rows model set directly as well as for one behind the sorting
    // proxy; a table without a model gives nullptr.
    if (auto *proxy = qobject_cast<QSortFilterProxyModel *>(model))
        model = proxy->sourceModel();
    return qobject_cast<AttributeValueModel *>(model);
}

void AttributeValueTable::setRows(QTableView *table, const AttributeValueModel::Rows &rows)
{
    if (AttributeValueModel *model = modelOf(table)) {
        model->setRows(rows);
        if (!rows.isEmpty())
            table->scrollToBottom();
    }
}

void AttributeValueTable::setTableColumnWidth(QWidget *composite, QTableView *table, bool threeColumns)
{
    // Nothing is sized by this call: the first widths come with the composite's next resize event.
    // A second call adds a second filter beside the first.
    composite->installEventFilter(new ResizeRule(composite, table, threeColumns));
}

QList<int> AttributeValueTable::columnWidths(int width, bool threeColumns)
{
    if (!threeColumns)
        return {width * 50 / 100, width * 50 / 100};
    // Whole-number division drops the fractions, so the third column takes what is left and the
    // three fill the width exactly: 333 gives 133, 156 and 44.
    const int first = width * 40 / 100;
    const int second = width * 47 / 100;
    return {first, second, width - first - second};
}

void AttributeValueTable::controlResized2(QWidget *composite, QTableView *table, bool threeColumns)
{
    // With a contents width of 402, a frame of 1 and no scroll bar, W is 400 and three columns get
    // 160, 188 and 52.
    const QRect area = composite->contentsRect();
    int width = area.width() - 2 * table->frameWidth();
    const int preferredHeight = table->verticalHeader()->length() + table->horizontalHeader()->height()
                                + 2 * table->frameWidth();
    if (preferredHeight > area.height() + table->horizontalHeader()->height())
        width -= table->verticalScrollBar()->sizeHint().width();
    const QList<int> widths = columnWidths(width, threeColumns);
    for (int c = 0; c < widths.size(); ++c)
        table->setColumnWidth(c, widths.at(c));
    // In a layout the layout places the table; otherwise it takes the whole area.
    if (!composite->layout())
        table->setGeometry(area);
}

} // namespace ombrel::editors::add::ui

/*
 * Shows the editor bindings for attributes and for syntaxes in two sortable tables with Add, Edit
 * and Remove. Each table is a view on a BindingRowsProxy over a ValueEditorBindingTable filled
 * from the settings store, so a selected row must be mapped back to its source row before use.
 * Removing a binding and restoring defaults change the store's maps at once. The window's state
 * decides what becomes of that: cancel() puts the working copy back unless apply() has set the
 * applied flag.
 */
#include "ValueEditorsPage.h"

#include "browser/maintable/ui/ColumnViewerSorter.h"
#include "editors/attributes/ui/AttributeEditor.h"
#include "editors/attributes/ui/NewAttributeEditor.h"
#include "editors/attributes/ui/ValueEditorBindingTable.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/IgnoreCaseComparator.h"
#include "util/ui/SWTResourceManager.h"

#include <QEvent>
#include <QHash>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

namespace ombrel::preferences::ui {

using browser::maintable::ui::ColumnViewerSorter;
using editors::attributes::ui::ValueEditorBindingTable;
using singletons::ReadWriteFileSingleton;
using util::tableeditor::EditorDescription;

namespace {

const QString valueEditorsPageAnchor = QStringLiteral("ombrel::preferences::MainPreferences");

// The rows as the page shows them: its own column titles and the editors' images.
class BindingRowsProxy final : public ColumnViewerSorter::Proxy
{
public:
    BindingRowsProxy(QString firstTitle, bool icons, QObject *parent)
        : ColumnViewerSorter::Proxy(parent), m_firstTitle(std::move(firstTitle)), m_icons(icons)
    {
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Only the displayed column titles are replaced; other roles and the vertical header go on
        // to the base class.
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
            switch (section) {
            case ValueEditorBindingTable::SyntaxColumn: return m_firstTitle;
            case ValueEditorBindingTable::DescriptionColumn: return QStringLiteral("Description");
            case ValueEditorBindingTable::EditorColumn: return QStringLiteral("Value Editor");
            default: break;
            }
        }
        return ColumnViewerSorter::Proxy::headerData(section, orientation, role);
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (m_icons && role == Qt::DecorationRole && index.column() == ValueEditorBindingTable::EditorColumn) {
            // Asks this proxy again for the display text; that call skips this branch because of
            // its role, so the recursion ends there. An editor without an image yields an empty
            // variant, and the cell shows its text alone.
            const QIcon icon = ValueEditorsPage::editorIcon(index.data(Qt::DisplayRole).toString());
            return icon.isNull() ? QVariant() : QVariant(icon);
        }
        return ColumnViewerSorter::Proxy::data(index, role);
    }

private:
    QString m_firstTitle;
    bool m_icons;
};

// A header click sorts by that column's text, letter case ignored.
class BindingColumnSorter final : public ColumnViewerSorter
{
public:
    BindingColumnSorter(QTableView *viewer, int column, ValueEditorBindingTable *rows)
        : ColumnViewerSorter(viewer, column), m_rows(rows)
    {
    }

protected:
    int doCompare(QTableView *, const QModelIndex &e1, const QModelIndex &e2) const override
    {
        // The row numbers are looked up directly in m_rows, so e1 and e2 must be source indexes,
        // not those of the sorted view. Their own column is ignored in favour of the sorter's.
        const QString a = m_rows->index(e1.row(), getColumn()).data().toString();
        const QString b = m_rows->index(e2.row(), getColumn()).data().toString();
        return util::IgnoreCaseComparator::compare(a, b);
    }

private:
    ValueEditorBindingTable *m_rows;
};

// Keeps the columns at 35 %, 40 % and the rest of the table's width.
class ValueEditorsColumnWidths final : public QObject
{
public:
    explicit ValueEditorsColumnWidths(QTableView *table) : QObject(table), m_table(table)
    {
        // The filter is a child of the table it watches, so it lives as long as the table and the
        // caller need not keep the pointer.
        table->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_table && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
            int w = m_table->width() - 2 * m_table->frameWidth();
            // On Show the scroll bar's width is taken off even while the bar is hidden, which
            // leaves room for it.
            if (m_table->verticalScrollBar()->isVisible() || event->type() == QEvent::Show)
                w -= m_table->verticalScrollBar()->sizeHint().width();
            w = qMax(w, 30);
            m_table->setColumnWidth(ValueEditorBindingTable::SyntaxColumn, 35 * w / 100);
            m_table->setColumnWidth(ValueEditorBindingTable::DescriptionColumn, 40 * w / 100);
            // The last column takes the remainder, so rounding loses no pixel: a width of 333
            // gives 116, 133 and 84. The floor of 30 above keeps the widths positive, at 10, 12
            // and 8.
            m_table->setColumnWidth(ValueEditorBindingTable::EditorColumn, w - 35 * w / 100 - 40 * w / 100);
        }
        // False lets the table handle the event itself as well.
        return false;
    }

private:
    QTableView *m_table;
};

} // namespace

// Matches the editor's display name exactly, letter case included; a name not listed gives a null
// icon.
QIcon ValueEditorsPage::editorIcon(const QString &editorName)
{
    static const QHash<QString, QString> images{
        {QStringLiteral("Image Editor"), QStringLiteral("images/ImageEditor_16x16.gif")},
        {QStringLiteral("Text Editor"), QStringLiteral("images/TextEditor_16x16.gif")},
        {QStringLiteral("DN Editor"), QStringLiteral("images/DnEditor_16x16.gif")},
        {QStringLiteral("Boolean Editor"), QStringLiteral("images/BooleanEditor_16x16.gif")},
        {QStringLiteral("File/Hex Dialog"), QStringLiteral("images/FileEditor_16x16.gif")},
        {QStringLiteral("Generalized Time Editor"), QStringLiteral("images/GeneralizedTimeEditor_16x16.gif")},
        {QStringLiteral("Password Editor"), QStringLiteral("images/PasswordEditor_16x16.gif")},
        {QStringLiteral("Integer Editor"), QStringLiteral("images/NumberEditor_16x16.gif")},
        {QStringLiteral("AD Time Editor"), QStringLiteral("images/ADTimeEditor_16x16.gif")},
    };
    const auto it = images.constFind(editorName);
    if (it == images.cend())
        return {};
    return QIcon(util::ui::SWTResourceManager::getImage(valueEditorsPageAnchor, it.value()));
}

// The state belongs to the window and must not be null: apply() and cancel() use it unchecked.
ValueEditorsPage::ValueEditorsPage(std::shared_ptr<browser::OmbrelBrowser> browser, WindowState *state,
                                   Options options, QWidget *parent)
    : PreferencePage(QStringLiteral("Value Editors"), QStringLiteral("Apply"), parent),
      m_browser(std::move(browser)), m_state(state), m_options(options)
{
    setObjectName(id());
    m_attributeRows = new ValueEditorBindingTable(this);
    m_syntaxRows = new ValueEditorBindingTable(this);

    // Called once for each table. The attribute flag runs through to createTable(), to the object
    // names (such as "attributeAdd" and "syntaxRemove") and to the button handlers, where it picks
    // the rows and the store's map.
    const auto section = [this](const QString &title, ValueEditorBindingTable *rows, bool attribute) {
        body()->addWidget(new QLabel(title, this));
        auto *grid = new QGridLayout;
        QTableView *table = createTable(rows, attribute);
        // The table spans four rows beside three buttons; the stretch in the empty fourth row
        // keeps the buttons at the top.
        grid->addWidget(table, 0, 0, 4, 1);
        const auto button = [&](const QString &text, int row, void (ValueEditorsPage::*run)(bool)) {
            auto *b = new QPushButton(text, this);
            b->setObjectName((attribute ? QStringLiteral("attribute") : QStringLiteral("syntax")) + text);
            // Captures run and attribute by value, because the handler outlives the calls that
            // pass them in.
            connect(b, &QPushButton::clicked, this, [this, run, attribute] { (this->*run)(attribute); });
            grid->addWidget(b, row, 1);
        };
        button(QStringLiteral("Add"), 0, &ValueEditorsPage::addBinding);
        button(QStringLiteral("Edit"), 1, &ValueEditorsPage::editBinding);
        button(QStringLiteral("Remove"), 2, &ValueEditorsPage::removeBinding);
        grid->setRowStretch(3, 1);
        body()->addLayout(grid, 1);
        return table;
    };
    m_attributeTable = section(QStringLiteral("Attribute Types Editors"), m_attributeRows, true);
    m_syntaxTable = section(QStringLiteral("Syntax Type Editors"), m_syntaxRows, false);
    m_attributeTable->setObjectName(QStringLiteral("attributeTable"));
    m_syntaxTable->setObjectName(QStringLiteral("syntaxTable"));
    reloadRows();
    finish(true);
}

QTableView *ValueEditorsPage::createTable(ValueEditorBindingTable *rows, bool attributeTable)
{
    auto *table = new QTableView(this);
    const QString firstTitle = attributeTable ? (m_options.standAlone ? QStringLiteral("Attribute")
                                                                      : QStringLiteral("attribute"))
                                              : QStringLiteral("Syntax ID");
    auto *proxy = new BindingRowsProxy(firstTitle, !m_options.standAlone, table);
    proxy->setSourceModel(rows);
    table->setModel(proxy);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setShowGrid(true);
    table->setWordWrap(false);
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    // The name column first, as the page shows it.
    table->horizontalHeader()->moveSection(table->horizontalHeader()->visualIndex(ValueEditorBindingTable::SyntaxColumn), 0);
    // Has to stay off, or the last section would stretch and override the width that
    // ValueEditorsColumnWidths gives it.
    table->horizontalHeader()->setStretchLastSection(false);
    // The table always shows its left edge.
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // One sorter for each column, by its logical number, which moving the name column to the front
    // leaves unchanged.
    for (int c = 0; c < ValueEditorBindingTable::ColumnCount; ++c)
        new BindingColumnSorter(table, c, rows);
    new ValueEditorsColumnWidths(table);
    // The clicked index is dropped: the first click of the pair has already selected the row, and
    // editBinding() goes by the selection.
    connect(table, &QTableView::doubleClicked, this, [this, attributeTable] { editBinding(attributeTable); });
    return table;
}

// The tables hold rows of their own, so a change to the store's maps shows only after this runs,
// or after the rows are set directly as removeBinding() does.
void ValueEditorsPage::reloadRows()
{
    m_attributeRows->setBindings(ReadWriteFileSingleton::createEditorArray());
    m_syntaxRows->setBindings(ReadWriteFileSingleton::createSyntaxArray());
}

namespace {

// The selected row of a page table as its source row, or -1.
int valueEditorsSelectedRow(QTableView *table)
{
    const QModelIndexList selected = table->selectionModel() ? table->selectionModel()->selectedRows() : QModelIndexList();
    if (selected.isEmpty())
        return -1;
    // With sorting, row 0 of the view may be row 5 of the source, and the callers index bindings()
    // with the result. The cast relies on createTable() having installed a proxy model.
    auto *proxy = static_cast<QSortFilterProxyModel *>(table->model());
    return proxy->mapToSource(selected.first()).row();
}

} // namespace

void ValueEditorsPage::addBinding(bool attributeTable)
{
    // The dialog opens itself and deletes itself when closed.
    new editors::attributes::ui::NewAttributeEditor(window(), attributeTable ? m_attributeRows : m_syntaxRows,
                                                    attributeTable ? QStringLiteral("attribute") : QStringLiteral("syntax"),
                                                    m_browser);
}

void ValueEditorsPage::editBinding(bool attributeTable)
{
    ValueEditorBindingTable *rows = attributeTable ? m_attributeRows : m_syntaxRows;
    const int row = valueEditorsSelectedRow(attributeTable ? m_attributeTable : m_syntaxTable);
    // With nothing selected the row is -1 and no dialog opens.
    if (row < 0 || row >= rows->bindings().size())
        return;
    new editors::attributes::ui::AttributeEditor(window(), rows, rows->bindings().at(row),
                                                 attributeTable ? QStringLiteral("attribute") : QStringLiteral("syntax"),
                                                 m_browser);
}

void ValueEditorsPage::removeBinding(bool attributeTable)
{
    ValueEditorBindingTable *rows = attributeTable ? m_attributeRows : m_syntaxRows;
    const int row = valueEditorsSelectedRow(attributeTable ? m_attributeTable : m_syntaxTable);
    if (row < 0 || row >= rows->bindings().size())
        return;
    const EditorDescription binding = rows->bindings().at(row);
    // Built-in bindings stay.
    if (!binding.isCustom())
        return;
    // getSyntax() supplies the key for both tables, the attribute one included, and the store is
    // asked with its lower-case form.
    const QString key = binding.getSyntax().toLower();
    if (attributeTable)
        ReadWriteFileSingleton::removeAttributeEditor(key);
    else
        ReadWriteFileSingleton::removeSyntaxEditor(key);
    // The store was changed above; the table is brought into line by dropping the same source row
    // from a copy of its list, without reading the store again.
    QList<EditorDescription> kept = rows->bindings();
    kept.removeAt(row);
    rows->setBindings(kept);
}

bool ValueEditorsPage::apply()
{
    // The edits are in the live maps already; Apply keeps Cancel from taking them back.
    m_state->applied = true;
    return true;
}

void ValueEditorsPage::restoreDefaults()
{
    // Takes effect in the store at once, before any Apply; cancel() can still undo it while the
    // applied flag is false. The reload must follow, or the tables would go on showing the old
    // rows.
    EditorMapsCopy::builtIn().putIntoStore();
    reloadRows();
}

void ValueEditorsPage::cancel()
{
    // Must run while working still holds the maps: StandAlonePreferenceWindow calls it before
    // closeAll() empties them. The tables are not reloaded here.
    if (!m_state->applied)
        m_state->working.putIntoStore();
}

} // namespace ombrel::preferences::ui

/*
 * Shows the schema's attribute names as a table of ticks over an AttributeSelection, which holds
 * the real state. Ticks, Select All and opened files change the selection, and refresh() rebuilds
 * the table from it through the prefix filter and the ticked-only view. A hidden row therefore
 * keeps its tick and still counts when Save or OK asks the selection for its text. OK delivers
 * that text to the statement or the drop-down the caller passed in.
 */
#include "BrowseAttributeList2.h"

#include "browser/OmbrelBrowser.h"
#include "preferences/Preferences.h"
#include "search/TextFiles.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "singletons/SchemaSingleton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace ombrel::search::ui {

using singletons::ReadWriteFileSingleton;

namespace {

Q_LOGGING_CATEGORY(lcAttributes, "ombrel.search")

BrowseAttributeList2::FileChooser &fileChooser()
{
    static BrowseAttributeList2::FileChooser chooser;
    return chooser;
}

// Saving proposes AttributeList.txt in the folder of the last path, whatever that file was called:
// "/home/u/my.txt" leads to "/home/u/AttributeList.txt". Opening starts at the last path itself.
QString defaultChooser(QWidget *parent, bool save, const QString &startPath)
{
    const QString filters = QStringLiteral("*.txt;;*.*");
    if (save) {
        const QString dir = startPath.isEmpty() ? QString() : QFileInfo(startPath).absolutePath() + "/";
        return QFileDialog::getSaveFileName(parent, QStringLiteral("Save"), dir + QStringLiteral("AttributeList.txt"),
                                            filters);
    }
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Open"), startPath, filters);
}

// Without a browser or a loaded schema the list is empty, and the dialog opens with no rows.
QStringList schemaNames(const std::shared_ptr<browser::OmbrelBrowser> &browser)
{
    const auto schema = browser ? browser->getSchemaSingleton() : nullptr;
    return schema ? schema->getAttributeList() : QStringList();
}

} // namespace

// The chooser is shared by every dialog of this class and stays set until replaced. Passing an
// empty function brings the file dialogs back.
void BrowseAttributeList2::setFileChooser(FileChooser chooser)
{
    fileChooser() = std::move(chooser);
}

BrowseAttributeList2::BrowseAttributeList2(QComboBox *returningAttributes, QWidget *parent,
                                           const std::shared_ptr<browser::OmbrelBrowser> &browser,
                                           QPlainTextEdit *statement)
    : QDialog(parent)
    , m_browser(browser)
    , m_returning(returningAttributes)
    , m_statement(statement)
    , m_selection(schemaNames(browser))
{
    setWindowTitle(QStringLiteral("Select Attributes"));
    setWindowModality(Qt::ApplicationModal);
    resize(490, 517);
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->setSpacing(15);
    m_selectAll = new QCheckBox(QStringLiteral("Select All"));
    m_selectAll->setToolTip(QStringLiteral("Select All"));
    top->addWidget(m_selectAll);
    auto *filterIcon = new QLabel;
    filterIcon->setPixmap(QIcon(QStringLiteral(":/images/Filter_16x16.gif")).pixmap(16, 16));
    filterIcon->setToolTip(QStringLiteral("Filter"));
    top->addWidget(filterIcon);
    m_filter = new QLineEdit;
    m_filter->setToolTip(QStringLiteral("Type here to filter the attribute list"));
    top->addWidget(m_filter, 1);
    auto *bar = new QToolBar;
    m_showAll = bar->addAction(QStringLiteral("Show All"));
    m_showAll->setEnabled(false);
    m_save = bar->addAction(QIcon(QStringLiteral(":/images/SaveAs_16x16.gif")), QStringLiteral("Save"));
    m_save->setToolTip(QStringLiteral("Save Attribute List"));
    m_open = bar->addAction(QIcon(QStringLiteral(":/images/Icon_OpenFolder_16x16.gif")), QStringLiteral("Open"));
    m_open->setToolTip(QStringLiteral("Open Attribute List"));
    top->addWidget(bar);
    layout->addLayout(top);

    m_table = new QTableWidget(0, 2);
    m_table->setHorizontalHeaderLabels({QStringLiteral("Select"), QStringLiteral("Attribute Name")});
    m_table->horizontalHeader()->setSectionsMovable(true);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setColumnWidth(0, 70);
    m_table->verticalHeader()->hide();
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // This stops the names being edited as text; the ticks still work, as they depend on the item
    // flags set in refresh().
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(m_table, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_ok = new QPushButton(QStringLiteral("   OK   "));
    m_cancel = new QPushButton(QStringLiteral("   Cancel   "));
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);

    connect(m_table, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (item->column() != 0)
            return;
        // The table row is no guide to the selection's row once a filter hides some, so the index
        // stored by refresh() is used. If rows 4 and 9 are the ones shown, ticking the second
        // table row changes rows()[9].
        const int index = item->data(Qt::UserRole).toInt();
        if (index >= 0 && index < m_selection.rows().size())
            m_selection.rows()[index].selected = item->checkState() == Qt::Checked;
    });
    connect(m_filter, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_filterString = text;
        // Show All stays available while either the filter or the ticked-only view may be hiding
        // rows.
        m_showAll->setEnabled(!text.isEmpty() || m_tickedOnly);
        refresh();
    });
    // The selection changes behind the table's back here, so refresh() has to bring the check
    // boxes up to date.
    connect(m_selectAll, &QCheckBox::toggled, this, [this](bool on) {
        m_selection.selectAll(on, m_filterString);
        refresh();
    });
    connect(m_showAll, &QAction::triggered, this, [this] {
        // The flag is dropped before the filter is cleared, because clear() runs the textChanged
        // handler, which reads it to decide whether Show All is enabled. That handler does not run
        // when the box is already empty, so refresh() is also called directly.
        m_tickedOnly = false;
        m_showAll->setEnabled(false);
        m_filter->clear();
        refresh();
    });
    connect(m_save, &QAction::triggered, this, [this] {
        auto &prefs = ReadWriteFileSingleton::preferences();
        // An empty std::function tests false and selects the default. The conditional yields a
        // temporary, which the const reference keeps alive to the end of the handler.
        const auto &chooser = fileChooser() ? fileChooser() : FileChooser(defaultChooser);
        const QString path = chooser(this, true, prefs.saveDialog);
        prefs.saveDialog = path;
        QString error;
        if (!path.isEmpty()
            && !TextFiles::write(path, AttributeSelection::createSaveAsString(m_selection.createText()), &error))
            qCWarning(lcAttributes, "%s", qPrintable(error));
    });
    connect(m_open, &QAction::triggered, this, [this] {
        const auto &chooser = fileChooser() ? fileChooser() : FileChooser(defaultChooser);
        const QString path = chooser(this, false, ReadWriteFileSingleton::preferences().saveDialog);
        if (!path.isEmpty()) {
            QString text;
            QString error;
            if (TextFiles::read(path, &text, &error)) {
                // Names are ticked only if nameLine() finds a line of them in the text; otherwise
                // the selection stays as it is.
                if (const auto line = AttributeSelection::nameLine(text))
                    m_selection.tickNames(*line);
            } else {
                qCWarning(lcAttributes, "%s", qPrintable(error));
            }
        }
        // The table now lists ticked rows only, and Show All is the way back to the full list.
        m_tickedOnly = true;
        m_showAll->setEnabled(true);
        refresh();
    });
    connect(m_ok, &QPushButton::clicked, this, &BrowseAttributeList2::ok);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    refresh();
}

// The name must match exactly, including case; an unknown name changes no row.
void BrowseAttributeList2::setTicked(const QString &name, bool ticked)
{
    for (auto &row : m_selection.rows())
        if (row.attributeName == name)
            row.selected = ticked;
    refresh();
}

// Rebuilds every row from m_selection, so code that changes the selection, the filter or the
// ticked-only flag must call this afterwards. The blocker keeps itemChanged from treating the
// filling of the table as ticks by the user.
void BrowseAttributeList2::refresh()
{
    const QSignalBlocker blocker(m_table);
    // With sorting on, setting the first cell could move the row, and the name would then land in
    // a different one.
    m_table->setSortingEnabled(false);
    m_table->setRowCount(0);
    const auto &rows = m_selection.rows();
    for (int i = 0; i < rows.size(); ++i) {
        if (!m_filterString.isEmpty() && !AttributeSelection::matchesPrefix(rows[i].attributeName, m_filterString))
            continue;
        // This is checked only during a rebuild: a row unticked in the ticked-only view stays
        // visible until the next refresh.
        if (m_tickedOnly && !rows[i].selected)
            continue;
        const int r = m_table->rowCount();
        m_table->insertRow(r);
        auto *tick = new QTableWidgetItem;
        tick->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        tick->setCheckState(rows[i].selected ? Qt::Checked : Qt::Unchecked);
        // The index into m_selection.rows() travels with the item and lets the itemChanged handler
        // find its row.
        tick->setData(Qt::UserRole, i);
        m_table->setItem(r, 0, tick);
        m_table->setItem(r, 1, new QTableWidgetItem(rows[i].attributeName));
    }
}

// The statement takes precedence when both targets are given. With neither, the dialog just
// closes.
void BrowseAttributeList2::ok()
{
    const QString names = m_selection.createText();
    if (m_statement) {
        // Moving to the end first makes this an append, wherever the user left the cursor.
        m_statement->moveCursor(QTextCursor::End);
        m_statement->insertPlainText(names);
    } else if (m_returning) {
        const QString connection = m_browser ? m_browser->connectionName() : QString();
        // The recent lists are read before the new names are saved. The names are set after the
        // refill because clear() and addItems() change what the box shows. With no recent lists
        // the box keeps its items.
        const QStringList recent = ReadWriteFileSingleton::getReturningAttributes(connection);
        if (!recent.isEmpty()) {
            m_returning->clear();
            m_returning->addItems(recent);
        }
        m_returning->setCurrentText(names);
        ReadWriteFileSingleton::saveReturningAttributes(connection, names);
    }
    accept();
}

} // namespace ombrel::search::ui

/*
 * Shows the rows of a FilterTable as cell widgets and composes them into a filter text. Each edit
 * goes from the widget into m_table first, and the view is then refreshed from there. A change to
 * the set of rows or to an operator goes through rebuild, which makes all cell widgets anew, while
 * a change of attribute, condition or value only needs recompose. Both paths end in recompose,
 * which updates the preview and emits filterChanged. Opening and saving use the table's own row
 * text instead of the composed filter.
 */
#include "FilterBuilder.h"

#include "messagebox/Messages.h"
#include "preferences/Preferences.h"
#include "search/FilterStrings.h"
#include "search/TextFiles.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/ui/PlainTextEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace ombrel::search::ui {

using Kind = FilterTable::Kind;
using singletons::ReadWriteFileSingleton;

namespace {

// One chooser for all builders, created on first use. While it is empty, the real file dialogs are
// used.
FilterBuilder::FileChooser &filterFileChooser()
{
    static FilterBuilder::FileChooser chooser;
    return chooser;
}

// Saving keeps only the folder of the start path and puts the proposed name in it:
// "/home/a/old.txt" with "ldapfilter.txt" starts at "/home/a/ldapfilter.txt". Without a start path
// the bare name is proposed. Opening uses the start path whole and ignores the proposed name.
QString filterDefaultChooser(QWidget *parent, bool save, const QString &startPath, const QString &defaultName,
                       const QString &title)
{
    const QString filters = QStringLiteral("*.txt;;*.*");
    if (save) {
        const QString dir = startPath.isEmpty() ? QString() : QFileInfo(startPath).absolutePath();
        return QFileDialog::getSaveFileName(parent, title,
                                            dir.isEmpty() ? defaultName : dir + "/" + defaultName, filters);
    }
    return QFileDialog::getOpenFileName(parent, title, startPath, filters);
}

QComboBox *readOnlyCombo(const QStringList &items, const QString &current)
{
    auto *combo = new QComboBox;
    combo->addItems(items);
    // A text that is not among the items gives index -1, which leaves nothing selected. Callers
    // connect their signals after this call, so the initial choice does not count as an edit.
    combo->setCurrentIndex(items.indexOf(current));
    return combo;
}

// Completes a typed attribute name inline with the first schema name that begins with it
// (letter case ignored), but never over a typed text that is itself a name of the schema:
// "cn" stays "cn" although "cNAMERecord" begins with it and sorts first.
class AttributeNameCompleter : public QCompleter
{
public:
    AttributeNameCompleter(const QStringList &names, QAbstractItemModel *model, QObject *parent)
        : QCompleter(model, parent), m_names(names)
    {
        setCaseSensitivity(Qt::CaseInsensitive);
        setCompletionMode(QCompleter::InlineCompletion);
    }

    // The returned text is what the completer puts into the edit field, so returning the typed
    // text leaves the field unchanged.
    QString pathFromIndex(const QModelIndex &index) const override
    {
        const QString typed = completionPrefix();
        if (m_names.contains(typed, Qt::CaseInsensitive))
            return typed;
        return QCompleter::pathFromIndex(index);
    }

private:
    const QStringList m_names;
};

// Share of the table's width per column, in percent: the narrow layout (no row operators)
// and the wide one; the last column takes what is left.
constexpr int narrowWidths[9] = {0, 1, 28, 1, 33, 1, 32, 1, 4};
// These shares add up to 96, which leaves about 4 % for the last column and its remove button. The
// narrow layout leaves nothing there, since a row without an operator has no such button.
constexpr int wideWidths[9] = {11, 1, 25, 1, 26, 1, 26, 1, 4};

QToolButton *flatButton(const QString &text)
{
    auto *button = new QToolButton;
    button->setText(text);
    button->setAutoRaise(true);
    return button;
}

} // namespace

void FilterBuilder::setFileChooser(FileChooser chooser)
{
    filterFileChooser() = std::move(chooser);
}

FilterBuilder::FilterBuilder(const QStringList &attributes, const QString &defaultFileName, QWidget *parent)
    : FilterBuilder(attributes, Options{.defaultFileName = [defaultFileName] { return defaultFileName; }}, parent)
{
}

// The table gets its attribute rule before the first rebuild, which runs last because it needs the
// table widget and the preview. That rebuild emits filterChanged before a caller can connect to
// it, so the initial filter has to be fetched with filter().
FilterBuilder::FilterBuilder(const QStringList &attributes, const Options &options, QWidget *parent)
    : QWidget(parent)
    , m_table(attributes)
    , m_options(options)
{
    m_table.setFreeAttributes(options.editableAttributes);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *top = new QHBoxLayout;
    m_notButton = new QCheckBox(QStringLiteral("Not"));
    m_toolBar = new QToolBar;
    QFont small = m_toolBar->font();
    small.setPointSize(7);
    m_toolBar->setFont(small);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_addJoin = m_toolBar->addAction(QIcon(QStringLiteral(":/images/Join_16x16.gif")), QStringLiteral("Add Join"));
    m_addJoin->setToolTip(options.addJoinToolTip);
    if (!options.saveBeforeOpen)
        m_toolBar->addSeparator();
    auto *open = new QAction(QIcon(QStringLiteral(":/images/OpenFolder_12x11.gif")), options.openCaption, this);
    open->setToolTip(options.openToolTip);
    auto *save = new QAction(QIcon(QStringLiteral(":/images/Saveas_11x10LB.gif")), QStringLiteral("Save"), this);
    save->setToolTip(options.saveToolTip);
    if (options.saveBeforeOpen)
        m_toolBar->addActions({save, open});
    else
        m_toolBar->addActions({open, save});
    top->addWidget(m_notButton);
    top->addWidget(m_toolBar);
    top->addStretch();
    layout->addLayout(top);

    auto *split = new QSplitter(Qt::Vertical);
    // Column 0 holds the row operator, 2 the attribute, 4 the condition, 6 the value, 8 the add
    // button and 9 the remove button. Columns 1, 3, 5 and 7 are spacers.
    m_tableWidget = new QTableWidget(0, 10);
    m_tableWidget->horizontalHeader()->hide();
    m_tableWidget->verticalHeader()->hide();
    m_tableWidget->setSelectionMode(QAbstractItemView::NoSelection);
    m_tableWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tableWidget->setShowGrid(false);
    // The columns share the width by the layout's percentages (resizeColumns), so that the
    // attribute, condition and value boxes are wide enough to read their text.
    m_tableWidget->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The spacer columns are 1 % wide: the header's minimum section (a font's width) would
    // make each of them several times that and push the row's last controls out of the table.
    m_tableWidget->horizontalHeader()->setMinimumSectionSize(0);
    // The viewport is watched instead of the table because it also changes width when the vertical
    // scroll bar comes or goes.
    m_tableWidget->viewport()->installEventFilter(this);
    m_bottomText = new util::ui::PlainTextEdit;
    m_bottomText->setReadOnly(true);
    split->addWidget(m_tableWidget);
    split->addWidget(m_bottomText);
    // Extra height is shared 311 to 38, so about 89 % of it goes to the table.
    split->setStretchFactor(0, 311);
    split->setStretchFactor(1, 38);
    layout->addWidget(split);

    connect(m_notButton, &QCheckBox::toggled, this, [this](bool on) {
        m_table.setNegated(on);
        recompose();
    });
    connect(m_addJoin, &QAction::triggered, this, [this] {
        m_table.addJoin();
        rebuild();
    });
    connect(open, &QAction::triggered, this, &FilterBuilder::chooseAndOpen);
    connect(save, &QAction::triggered, this, &FilterBuilder::chooseAndSave);
    rebuild();
}

// Returns the text last composed by recompose, which is empty while the rows make no filter;
// refusal() then gives the reason.
QString FilterBuilder::filter() const
{
    return m_bottomText->toPlainText();
}

bool FilterBuilder::buildTableFromString(const QString &text)
{
    QString error;
    const bool ok = m_table.buildFromString(text, &error);
    // Runs after a failed load too, so that the widgets match the rows that were kept.
    rebuild();
    if (!ok) {
        // The dialog shows only the rows before the line that stopped the loading: the user
        // is told so, over the dialog once it has opened (the dialogs load while they are
        // being built), before a search or OK can store the shortened filter.
        QMetaObject::invokeMethod(
            this,
            [this, error] {
                messagebox::Messages::current()->notify(messagebox::Messages::Severity::Warning,
                                                        window()->windowTitle(), error);
            },
            Qt::QueuedConnection);
    }
    return ok;
}

void FilterBuilder::restoreDefaults()
{
    m_table.reset();
    rebuild();
}

// A file that cannot be read returns before the table is touched. A file that is read but stops
// the loading partway gives a warning and false, yet the rows loaded before that point are shown.
bool FilterBuilder::openFile(const QString &path)
{
    QString text;
    QString error;
    if (!TextFiles::read(path, &text, &error)) {
        QMessageBox::warning(this, QStringLiteral("Open"), error);
        return false;
    }
    if (!m_table.buildFromString(text, &error))
        QMessageBox::warning(this, QStringLiteral("Open"),
                             QStringLiteral("The file \"%1\" is not a complete saved filter: %2").arg(path, error));
    rebuild();
    return error.isEmpty();
}

bool FilterBuilder::saveFile(const QString &path)
{
    QString error;
    // Writes the row text, which buildFromString can load again, not the composed filter from the
    // preview.
    if (!TextFiles::write(path, m_table.saveAsString(), &error)) {
        QMessageBox::warning(this, QStringLiteral("Save"), error);
        return false;
    }
    return true;
}

void FilterBuilder::chooseAndOpen()
{
    auto &prefs = ReadWriteFileSingleton::preferences();
    // The conditional makes a temporary copy of the chooser, and the const reference keeps that
    // copy alive until the function returns.
    const auto &chooser = filterFileChooser() ? filterFileChooser() : FileChooser(filterDefaultChooser);
    const QString path = chooser(this, false, prefs.saveDialog, QString(), m_options.openTitle);
    if (!path.isEmpty())
        openFile(path);
}

void FilterBuilder::chooseAndSave()
{
    auto &prefs = ReadWriteFileSingleton::preferences();
    const auto &chooser = filterFileChooser() ? filterFileChooser() : FileChooser(filterDefaultChooser);
    const QString path = chooser(this, true, prefs.saveDialog, m_options.defaultFileName(), QStringLiteral("Save"));
    // Both dialogs start from this path. It is stored before the file is written, so it is kept
    // even when writing fails, and a cancelled dialog clears it.
    prefs.saveDialog = path.isEmpty() ? QString() : path;
    if (!path.isEmpty())
        saveFile(path);
}

// The lambdas below capture row numbers, which hold only until rows are added or removed. Every
// handler that does so therefore has to call rebuild, which makes new widgets with the new
// numbers.
void FilterBuilder::rebuild()
{
    // Dropping every row releases the old cell widgets (deleted later, so a widget whose
    // signal asked for this rebuild outlives its own signal).
    m_tableWidget->setRowCount(0);
    m_tableWidget->setRowCount(m_table.rowCount());
    bool anyOperator = false;
    for (int row = 0; row < m_table.rowCount(); ++row) {
        const FilterTable::Row &r = m_table.rows()[row];
        // The items have to exist before the widgets are made, because conditionCell fetches them
        // to keep their text equal to what the widget shows.
        for (int column = 0; column < 10; ++column)
            m_tableWidget->setItem(row, column, new QTableWidgetItem);
        if (r.kind == Kind::Join) {
            m_tableWidget->item(row, 4)->setText(r.rowOperator);
            auto *combo = readOnlyCombo(FilterStrings::joinWords, r.rowOperator);
            connect(combo, &QComboBox::currentTextChanged, this, [this](const QString &word) {
                // No row is passed here, unlike with setRowOperator: the join word belongs to the
                // table as a whole.
                m_table.setJoinOperation(word);
                rebuild();
            });
            m_tableWidget->setCellWidget(row, 4, combo);
            auto *remove = flatButton(QStringLiteral("-"));
            remove->setIcon(QIcon(QStringLiteral(":/images/Minus_8x8.gif")));
            remove->setToolTip(QStringLiteral("Remove join"));
            connect(remove, &QToolButton::clicked, this, [this, row] {
                m_table.removeJoin(row);
                rebuild();
            });
            m_tableWidget->setCellWidget(row, 6, remove);
        } else if (r.kind == Kind::Condition) {
            anyOperator = anyOperator || r.hasOperator;
            // A null result means that the row has no widget in that column, as with the operator
            // and remove cells of a row without an operator.
            for (int column : {0, 2, 4, 6, 8, 9})
                if (QWidget *w = conditionCell(row, column))
                    m_tableWidget->setCellWidget(row, column, w);
        }
    }
    // Row operators are never hidden once a row has one.
    m_tableWidget->setColumnHidden(0, !anyOperator);
    m_wideLayout = anyOperator;
    resizeColumns();
    recompose();
}

// At a width of 600 the narrow shares give 168, 198, 192 and 24 for the controls and 24 for the
// four spacers, 606 in all. The condition column drops from 198 to 192 and the last column gets 0.
// The wide shares add up to 576 and leave 24 for the last column, which also takes the pixels lost
// to rounding down.
void FilterBuilder::resizeColumns()
{
    const int width = m_tableWidget->viewport()->width();
    const int *shares = m_wideLayout ? wideWidths : narrowWidths;
    int widths[9];
    int used = 0;
    for (int column = 0; column < 9; ++column) {
        widths[column] = width * shares[column] / 100;
        used += m_tableWidget->isColumnHidden(column) ? 0 : widths[column];
    }
    // The narrow shares add up to more than the whole (101 %): the condition column gives up
    // the excess, so that a row's last control ends inside the table instead of being cut.
    if (used > width) {
        widths[4] = qMax(0, widths[4] - (used - width));
        used = width;
    }
    for (int column = 0; column < 9; ++column)
        m_tableWidget->setColumnWidth(column, widths[column]);
    m_tableWidget->setColumnWidth(9, qMax(0, width - used));
}

bool FilterBuilder::eventFilter(QObject *watched, QEvent *event)
{
    // The event is only observed and still goes on to the viewport.
    if (watched == m_tableWidget->viewport() && event->type() == QEvent::Resize)
        resizeColumns();
    return QWidget::eventFilter(watched, event);
}

// Makes the widget for one cell of a condition row, or returns null where none belongs. Initial
// values are set before the signals are connected, so building a cell never writes back to the
// table. The attribute, condition and value handlers call recompose instead of rebuild, because a
// rebuild would replace the field in the middle of typing.
QWidget *FilterBuilder::conditionCell(int row, int column)
{
    const FilterTable::Row &r = m_table.rows()[row];
    QTableWidgetItem *item = m_tableWidget->item(row, column);
    switch (column) {
    case 0: {
        if (!r.hasOperator)
            return nullptr;
        item->setText(r.rowOperator);
        auto *combo = readOnlyCombo(FilterStrings::joinWords, r.rowOperator);
        connect(combo, &QComboBox::currentTextChanged, this, [this, row](const QString &word) {
            m_table.setRowOperator(row, word);
            rebuild();
        });
        return combo;
    }
    case 2: {
        item->setText(r.attribute);
        auto *combo = readOnlyCombo(m_table.attributes(), r.attribute);
        if (m_options.editableAttributes) {
            combo->setEditable(true);
            // setCompleter needs the line edit that setEditable creates, so the order matters. It
            // also replaces the default completer that comes with an editable box.
            combo->setCompleter(new AttributeNameCompleter(m_table.attributes(), combo->model(), combo));
            // Shows an attribute that is not in the schema list, such as "cn;lang-en", for which
            // readOnlyCombo selected nothing.
            combo->setCurrentText(r.attribute);
        }
        connect(combo, &QComboBox::currentTextChanged, this, [this, row, item](const QString &name) {
            m_table.setAttribute(row, name);
            item->setText(name);
            recompose();
        });
        return combo;
    }
    case 4: {
        item->setText(r.condition);
        auto *combo = readOnlyCombo(FilterStrings::conditionCaptions, r.condition);
        connect(combo, &QComboBox::currentTextChanged, this, [this, row, item](const QString &caption) {
            m_table.setCondition(row, caption);
            item->setText(caption);
            recompose();
        });
        return combo;
    }
    case 6: {
        item->setText(r.value);
        auto *edit = new QLineEdit(r.value);
        connect(edit, &QLineEdit::textChanged, this, [this, row, item](const QString &value) {
            m_table.setValue(row, value);
            item->setText(value);
            recompose();
        });
        return edit;
    }
    case 8: {
        auto *add = flatButton(QStringLiteral("+"));
        add->setIcon(QIcon(QStringLiteral(":/images/Add_8x8.gif")));
        add->setToolTip(QStringLiteral("Add row"));
        connect(add, &QToolButton::clicked, this, [this, row] {
            m_table.addRowBelow(row);
            rebuild();
        });
        return add;
    }
    case 9: {
        // A row without an operator cannot be removed by the user.
        if (!r.hasOperator)
            return nullptr;
        auto *remove = flatButton(QStringLiteral("-"));
        remove->setIcon(QIcon(QStringLiteral(":/images/Minus_8x8.gif")));
        remove->setToolTip(QStringLiteral("Remove row"));
        connect(remove, &QToolButton::clicked, this, [this, row] {
            m_table.removeRow(row);
            rebuild();
        });
        return remove;
    }
    }
    return nullptr;
}

QString FilterBuilder::refusal() const
{
    return m_table.refusal();
}

void FilterBuilder::recompose()
{
    // A row that makes no filter empties the preview, which tells why instead.
    const QString f = m_table.filter();
    // The placeholder is visible only while the preview is empty, so the reason can be set every
    // time.
    m_bottomText->setPlaceholderText(m_table.refusal());
    // Setting equal text again would reset the cursor and selection in the preview. The signal
    // below is emitted in either case.
    if (m_bottomText->toPlainText() != f)
        m_bottomText->setPlainText(f);
    Q_EMIT filterChanged(f);
}

} // namespace ombrel::search::ui

/*
 * Builds a pane for writing SQL against a directory connection: an editor above, with search
 * options, pick lists and an entry tree below. Picks from the lists and the tree go through
 * insertText into the editor, and choosing a tree entry reads its attributes into m_rows, from
 * which the attribute and value lists are filled. Running does not pass the text along: the
 * constructor hands the runner two functions that fetch the statement and the scope. Tree levels
 * and entries arrive through callbacks, so a result is checked against the state of the pane
 * before it is shown. The undo, redo and Run buttons take their state from the document through
 * sqlUndo, which runs on each change of it.
 */
#include "sql/ui/SqlPane.h"

#include "browser/EntryReader.h"
#include "browser/OmbrelBrowser.h"
#include "browser/ui/TextPanes.h"
#include "connection/ConnectionDO.h"
#include "messagebox/Messages.h"
#include "messagebox/ui/DialogAnswer.h"
#include "parser/PersistentDocument.h"
#include "parser/ui/FindReplaceDialog.h"
#include "preferences/FontPreferenceStore.h"
#include "preferences/Preferences.h"
#include "preferences/ui/PreferenceDialogExtend.h"
#include "progressmonitor/ui/ReadWithProgress.h"
#include "search/ui/BrowseAttributeList2.h"
#include "search/ui/PickerLevels.h"
#include "shell/MaximumTextNotifier.h"
#include "shell/OmbrelMainApp.h"
#include "shell/ui/HelpLinks.h"
#include "shell/ui/CommandUnavailable.h"
#include "shell/ui/FieldGuards.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "sql/SqlStatementRunner.h"
#include "sql/SqlText.h"
#include "sql/colouring/CTextTools.h"
#include "sql/ui/SQLExportWizard.h"
#include "sql/ui/SqlHistoryDialog.h"
#include "util/UiThread.h"
#include "util/ui/SWTResourceManager.h"
#include "util/ui/LinkLabel.h"
#include "util/ui/PlainTextEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QButtonGroup>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ombrel::sql::ui {

using singletons::ReadWriteFileSingleton;

namespace {

// Holds the full DN of a tree item, which its visible label may shorten or replace. The next role,
// Qt::UserRole + 1, is taken too: expandItem keeps its "already read" flag there, so a further
// role must start at + 2.
constexpr int sqlPaneDnRole = Qt::UserRole;

// A list that drags the text of its first selected item as plain text.
class SqlPaneDragList : public QListWidget
{
public:
    using QListWidget::QListWidget;

protected:
    QMimeData *mimeData(const QList<QListWidgetItem *> &items) const override
    {
        // The view starts no drag when it gets null here. A non-null object passes to the caller,
        // which owns it from then on.
        if (items.isEmpty())
            return nullptr;
        auto *data = new QMimeData;
        data->setText(items.first()->text());
        return data;
    }
};

// The pane's entry tree: it drags the DN of its first selected item; an item without a DN
// gives no drag.
class SqlPaneDragTree : public QTreeWidget
{
public:
    using QTreeWidget::QTreeWidget;

protected:
    QMimeData *mimeData(const QList<QTreeWidgetItem *> &items) const override
    {
        // The drag carries the DN from the item's data and not its label, so an item shown as
        // "RootDSE" over an empty DN cannot be dragged as that word.
        const QString dn = items.isEmpty() ? QString() : items.first()->data(0, sqlPaneDnRole).toString();
        if (dn.isEmpty())
            return nullptr;
        auto *data = new QMimeData;
        data->setText(dn);
        return data;
    }
};

// An empty path gives a null icon without asking the resource manager, which is how the menu
// entries that have no image are made.
QIcon sqlPaneImage(const QString &path)
{
    return path.isEmpty() ? QIcon() : QIcon(util::ui::SWTResourceManager::getImage(QString(), path));
}

QString sqlPaneFilterPatterns()
{
    // QFileDialog splits its filters at two semicolons, so the result reads "Sql Files
    // (*.sql);;All Files (*.*)". The first entry is the one selected when a dialog opens, so the
    // order of filterNames matters.
    return SqlPane::filterNames.join(QStringLiteral(";;"));
}

} // namespace

// Shown in this order and inserted into the statement exactly as written. The three scope words
// are the ones withScopeWord can append, so the two places must keep the same spelling.
const QStringList SqlPane::sqlStringWords{
    "SELECT", "COUNT(*)", "UPDATE", "UPDATEADD", "UPDATEREPLACE", "DELETE", "INSERT INTO", "WHERE",
    "AND",    "OR",       "FROM",   "SET",       "onelevelscope", "subtreescope", "basescope"};

// Each entry is inserted as it stands, including the spaces inside the longer ones, so an edit
// here changes the text of the statement and not just a label.
const QStringList SqlPane::sqlOperators{"*",
                                        "=",
                                        "!=",
                                        "LIKE",
                                        "NOT",
                                        "<=",
                                        ">=",
                                        "<>",
                                        ",",
                                        "%",
                                        "-=",
                                        "(",
                                        ")",
                                        "IS NULL",
                                        "IS NOT NULL",
                                        "CurrentTimestamp",
                                        "CurrentTimestamp -7 days",
                                        "CurrentTimestamp -2 months",
                                        "CurrentTimestamp -1 years",
                                        "CurrentTimestamp -1 hours",
                                        "CurrentEndofDay",
                                        "CurrentEndofDay -7 days",
                                        "CurrentStartofDay",
                                        "CurrentStartofDay - 7 days",
                                        "RandomAlphabets9",
                                        "RandomNumbers9"};

const QStringList SqlPane::filterNames{QStringLiteral("Sql Files (*.sql)"), QStringLiteral("All Files (*.*)")};

// The order of the steps matters. The document needs its layout before the editor takes it, and
// the actions and the panel's widgets must exist before sqlUndo first runs and before the runner
// can ask for text or scope.
SqlPane::SqlPane(std::shared_ptr<browser::OmbrelBrowser> browser, std::function<SqlStatementRunner *()> runner,
                 QWidget *parent)
    : QWidget(parent), m_browser(std::move(browser)), m_runner(std::move(runner))
{
    setObjectName(QStringLiteral("sqlPane"));
    m_document = new parser::PersistentDocument(this);
    // QPlainTextEdit accepts only a document whose layout is a QPlainTextDocumentLayout. Without
    // this line setDocument would refuse the document, and the editor would show a different one
    // from the one that is opened, saved and watched here.
    m_document->setDocumentLayout(new QPlainTextDocumentLayout(m_document));
    m_editor = new util::ui::PlainTextEdit;
    m_editor->setObjectName(QStringLiteral("sqlEditor"));
    m_editor->setDocument(m_document);
    m_editor->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The font chosen in the font dialog, now and whenever it changes.
    auto &fonts = preferences::FontPreferenceStore::instance();
    // Taken before a chosen font is applied, so that it still is the editor's own font. When
    // fontChanged later comes without a font, the editor goes back to this one.
    const QFont defaultFont = m_editor->font();
    if (const auto chosen = fonts.font())
        m_editor->setFont(*chosen);
    // The editor is the context object of the connection, so the connection ends with it; the
    // lambda uses nothing else of the pane.
    connect(&fonts, &preferences::FontPreferenceStore::fontChanged, m_editor,
            [editor = m_editor, defaultFont](const std::optional<QFont> &font) { editor->setFont(font.value_or(defaultFont)); });
    new colouring::CTextTools(m_document, colouring::CTextTools::Variant::Sql);
    browser::ui::TextPanes::setDropTargetOnStyledText(m_editor);

    m_undo = new QAction(sqlPaneImage(QStringLiteral("images/Undo_9x9.gif")), QStringLiteral("Undo Typing"), this);
    m_undo->setToolTip(QStringLiteral("Undo Typing"));
    connect(m_undo, &QAction::triggered, this, [this] {
        m_editor->undo();
        m_redo->setEnabled(true);
    });
    m_redo = new QAction(sqlPaneImage(QStringLiteral("images/Redo_9x9.gif")), QStringLiteral("Redo Typing"), this);
    m_redo->setToolTip(QStringLiteral("Redo Typing"));
    connect(m_redo, &QAction::triggered, m_editor, &QPlainTextEdit::redo);
    m_open = new QAction(sqlPaneImage(QStringLiteral("images/Folder_9x9.gif")), QStringLiteral("Open"), this);
    m_open->setToolTip(QStringLiteral("Open"));
    connect(m_open, &QAction::triggered, this, [this] {
        const QString path = askOpenPath(this);
        if (!path.isEmpty())
            openFile(path);
    });
    m_save = new QAction(sqlPaneImage(QStringLiteral("images/Save_9x9.gif")), QStringLiteral("Save"), this);
    m_save->setToolTip(QStringLiteral("Save"));
    connect(m_save, &QAction::triggered, this, [this] { saveFile(); });
    // An action without text or icon that starts disabled. createSqlTabFolderToolBar puts it after
    // Save, where it takes a place on the bar but cannot be triggered.
    m_notVisible = new QAction(this);
    m_notVisible->setEnabled(false);
    m_run = new QAction(sqlPaneImage(QStringLiteral("images/Run_9x9.gif")), QStringLiteral("Run SQL"), this);
    m_run->setToolTip(QStringLiteral("Run SQL"));
    connect(m_run, &QAction::triggered, this, [this] { runSql(); });

    QWidget *controls = createPanel();
    m_editor->setMinimumHeight(60);
    auto *splitter = new QSplitter(Qt::Vertical);
    splitter->addWidget(m_editor);
    splitter->addWidget(controls);
    splitter->setStretchFactor(0, 12);
    splitter->setStretchFactor(1, 9);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);

    createEditorMenu();
    // Three signals lead to the same method because each covers a change the others may not
    // report: the text itself, which decides on Run, and the start or end of the undo and redo
    // history.
    connect(m_document, &QTextDocument::contentsChanged, this, [this] { sqlUndo(); });
    connect(m_document, &QTextDocument::undoAvailable, this, [this] { sqlUndo(); });
    connect(m_document, &QTextDocument::redoAvailable, this, [this] { sqlUndo(); });
    // No signal has come yet, so this call sets the starting state: with an empty document undo,
    // redo and Run are all disabled.
    sqlUndo();

    // The pane gives the runner its text and its search level.
    if (SqlStatementRunner *r = m_runner ? m_runner() : nullptr) {
        // The runner keeps the two functions below and may call them after the pane is gone. The
        // QPointer is null by then, and they answer with an empty statement and scope 2 instead of
        // touching the pane.
        const QPointer<SqlPane> self(this);
        r->ports().editorStatement = [self]() -> QString {
            if (!self)
                return QString();
            // A selection wins over the whole text, so one statement out of several can be run by
            // marking it.
            QTextCursor cursor = self->m_editor->textCursor();
            // Qt's selectedText separates lines with the paragraph separator U+2029 and not with a
            // newline. Two marked lines, "SELECT *" and "FROM x", would otherwise reach the runner
            // as one line with a foreign character in it.
            if (cursor.hasSelection())
                return cursor.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
            const QString text = self->m_document->toPlainText();
            // Without a selection the whole text is sent and then marked in the editor, so the
            // marking shows what was taken. As a result, the next key typed replaces the text.
            if (!text.isEmpty())
                self->m_editor->selectAll();
            return text;
        };
        // Scope 2 is the same answer that returnIntScope gives for the sub tree button, which is
        // the one checked at the start.
        r->ports().paneScope = [self] { return self ? self->returnIntScope() : 2; };
    }
}

SqlPane::~SqlPane() = default;

// Fills a grid with the hint in row 0, the search level in row 1, the result layout in row 2 and
// the lists in row 3, then puts it into a scroll area with the buttons underneath. The returned
// widget has no parent; the constructor's splitter takes ownership of it. The method fills the
// member pointers used by the rest of the pane, so it must run once and early.
QWidget *SqlPane::createPanel()
{
    auto *panel = new QWidget;
    auto *grid = new QGridLayout(panel);
    grid->addWidget(new QLabel(hintText), 0, 0, 1, 4);

    auto *levels = new QHBoxLayout;
    levels->addWidget(new QLabel(QStringLiteral("SQL Search Level: ")));
    m_baseLevel = new QRadioButton(QStringLiteral("Base Only"));
    m_baseLevel->setObjectName(QStringLiteral("baseLevelButton"));
    m_oneLevel = new QRadioButton(QStringLiteral("One Level"));
    m_oneLevel->setObjectName(QStringLiteral("oneLevelButton"));
    m_subTree = new QRadioButton(QStringLiteral("Sub Tree (All)"));
    m_subTree->setObjectName(QStringLiteral("subTreeButton"));
    m_subTree->setChecked(true);
    // The level buttons and the layout buttons end up under the same parent, where Qt would treat
    // all five as one exclusive set. Two button groups keep them apart: without them, choosing
    // "Spreadsheet Layout" would clear the search level.
    auto *levelGroup = new QButtonGroup(panel);
    for (QRadioButton *b : {m_baseLevel, m_oneLevel, m_subTree}) {
        levelGroup->addButton(b);
        levels->addWidget(b);
    }
    levels->addSpacing(20);
    levels->addWidget(new QLabel(QStringLiteral("Max Results:")));
    m_maxLimit = new QLineEdit;
    m_maxLimit->setObjectName(QStringLiteral("maxLimitText"));
    m_maxLimit->setFixedWidth(60);
    // Null when there is no browser; both the limit below and the tree's base DN further down
    // allow for that.
    const auto definition = m_browser ? m_browser->getConnectionDO() : nullptr;
    if (m_browser && m_browser->checkIfActiveDirectory()) {
        // For Active Directory the field is fixed at 0 and disabled. The listeners of the other
        // branch are not connected either, so the field neither changes the definition nor follows
        // the tool bar.
        m_maxLimit->setText(QStringLiteral("0"));
        m_maxLimit->setEnabled(false);
    } else {
        // The text is set before the listener is added, so filling the field for the first time is
        // not taken for typing and written back.
        m_maxLimit->setText(definition ? definition->getEntryCountLimit() : QStringLiteral("0"));
        // One limit is in force: a value typed here is the definition's and the tool bar's,
        // and a change made there shows here.
        shell::ui::addIntegerFieldListener(m_maxLimit, 0, [this](const QString &text) {
            // m_showingMaxLimit marks text put in by the notifier below. Without this check such
            // text would go back to the definition and the tool bar it just came from.
            if (m_showingMaxLimit || !m_browser)
                return;
            if (const auto d = m_browser->getConnectionDO())
                d->setEntryCountLimit(text);
            // The tool bar shows the limit of the browser in front. A pane of another connection
            // still updates its own definition but leaves the bar alone.
            if (shell::OmbrelMainApp::currentOmbrelBrowser() == m_browser)
                shell::OmbrelMainApp::updateMaximumText(text);
        });
        connect(shell::MaximumTextNotifier::instance(), &shell::MaximumTextNotifier::changed, m_maxLimit,
                [this](const QString &text) {
                    // The notifier speaks for the current browser only, so panes of other
                    // connections ignore it. Equal text is skipped too, which leaves the cursor in
                    // place while the user types in this very field.
                    if (shell::OmbrelMainApp::currentOmbrelBrowser() != m_browser || m_maxLimit->text() == text)
                        return;
                    // The flag must be set before setText and dropped right after it, because the
                    // field's listener runs in between.
                    m_showingMaxLimit = true;
                    m_maxLimit->setText(text);
                    m_showingMaxLimit = false;
                });
    }
    levels->addWidget(m_maxLimit);
    levels->addStretch(1);
    grid->addLayout(levels, 1, 0, 1, 4);
    // The result layout has a row of its own: one row with the search level is wider than
    // a 1024-pixel screen leaves the pane.
    auto *shownIn = new QHBoxLayout;
    shownIn->addWidget(new QLabel(QStringLiteral("Show Results in: ")));
    m_spreadsheet = new QRadioButton(QStringLiteral("Spreadsheet Layout"));
    m_spreadsheet->setObjectName(QStringLiteral("spreadsheetButton"));
    m_spreadsheet->setToolTip(
        QStringLiteral("This option will display the results in Spreadsheet format,\nFor Select * queries this may "
                       "not be a suitable option due to\nlarge number of attributes/columns."));
    m_traditional = new QRadioButton(QStringLiteral("Traditional Ldap Layout"));
    m_traditional->setObjectName(QStringLiteral("traditionalButton"));
    m_traditional->setToolTip(QStringLiteral(
        "This option will display the results in TreeTable layout,\nThis layout is the best for Select * queries."));
    auto *layoutGroup = new QButtonGroup(panel);
    layoutGroup->addButton(m_spreadsheet);
    layoutGroup->addButton(m_traditional);
    // The layout is remembered by connection name, so panes on the same connection start with the
    // same choice. Without a browser the traditional layout is chosen.
    const bool spreadsheet =
        m_browser && ReadWriteFileSingleton::getReportLayOutForSQL(m_browser->connectionName());
    (spreadsheet ? m_spreadsheet : m_traditional)->setChecked(true);
    // Connected after the initial choice is checked, so building the pane stores nothing. One
    // button is enough to watch: in an exclusive group of two, each change of layout toggles the
    // spreadsheet button on or off.
    connect(m_spreadsheet, &QRadioButton::toggled, this, [this] { storeLayout(); });
    shownIn->addWidget(m_spreadsheet);
    shownIn->addWidget(m_traditional);
    shownIn->addStretch(1);
    grid->addLayout(shownIn, 2, 0, 1, 4);

    // Read once while the panel is built, and used for the four lists and the tree alike.
    const bool drag = ReadWriteFileSingleton::preferences().enableDragNDrop;
    const auto makeList = [drag](const QString &name, QAbstractItemView::SelectionMode mode) {
        auto *list = new SqlPaneDragList;
        list->setObjectName(name);
        list->setSelectionMode(mode);
        list->setDragEnabled(drag);
        return list;
    };
    m_words = makeList(QStringLiteral("sqlWordList"), QAbstractItemView::SingleSelection);
    m_words->addItems(sqlStringWords);
    m_operators = makeList(QStringLiteral("sqlOperatorList"), QAbstractItemView::SingleSelection);
    m_operators->addItems(sqlOperators);
    // Attributes and values allow several selected rows, which the menu entry of addListMenu joins
    // with commas. Words and operators are picked one at a time.
    m_attributes = makeList(QStringLiteral("sqlAttributeList"), QAbstractItemView::ExtendedSelection);
    m_values = makeList(QStringLiteral("sqlValueList"), QAbstractItemView::ExtendedSelection);
    auto *tree = new SqlPaneDragTree;
    m_tree = tree;
    m_tree->setObjectName(QStringLiteral("sqlEntryTree"));
    m_tree->setHeaderHidden(true);
    // The column is as wide as its longest DN, and a horizontal scroll bar reaches the rest:
    // a column held to the tree's width would cut the DNs off where the tree ends.
    m_tree->header()->setStretchLastSection(false);
    m_tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_tree->setDragEnabled(drag);

    for (QListWidget *list : {m_words, m_operators, m_attributes}) {
        connect(list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) { insertText(item->text()); });
    }
    // Unlike the other three lists, values go in as complete literals, so a double click on Smith
    // inserts 'Smith' with its quotes.
    connect(m_values, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { insertText(quotedValue(item->text().trimmed())); });
    addListMenu(m_words, false);
    addListMenu(m_operators, false);
    addListMenu(m_attributes, false);
    addListMenu(m_values, true);
    connect(m_attributes, &QListWidget::itemSelectionChanged, this, [this] { fillValues(); });

    // The tree starts at the connection's base DN (the naming contexts without one).
    const QString base = definition ? definition->getBaseDn().trimmed() : QString();
    auto *root = new QTreeWidgetItem(m_tree, {search::ui::PickerLevels::isRootDse(base) ? QStringLiteral("RootDSE")
                                                                                         : base});
    // Holds the base itself even where the label says "RootDSE". With an empty base the root is
    // still readable by expandItem, but it has no DN to insert, drag or choose.
    root->setData(0, sqlPaneDnRole, base);
    // Nothing has been read below the root yet, and Qt shows no arrow on an item without children.
    // Forcing the arrow lets the user expand it, which is what starts the first read.
    root->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    connect(m_tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) { expandItem(item); });
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        const QString dn = item->data(0, sqlPaneDnRole).toString();
        if (!dn.isEmpty())
            insertText(dn);
    });
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, [this] { chooseEntry(); });
    addTreeMenu();

    grid->addWidget(m_words, 3, 0);
    grid->addWidget(m_operators, 3, 1);
    grid->addWidget(m_tree, 3, 2);
    auto *pick = new QVBoxLayout;
    pick->addWidget(m_attributes);
    pick->addWidget(m_values);
    grid->addLayout(pick, 3, 3);
    grid->setColumnStretch(2, 2);
    grid->setColumnStretch(3, 1);

    auto *buttons = new QHBoxLayout;
    auto *run = new QPushButton(QStringLiteral("Run"));
    run->setObjectName(QStringLiteral("Run"));
    connect(run, &QPushButton::clicked, this, [this] { runSql(); });
    auto *exportButton = new QPushButton(QStringLiteral("Export"));
    exportButton->setObjectName(QStringLiteral("Export"));
    connect(exportButton, &QPushButton::clicked, this, [this] { openSQLExportDialog(false); });
    auto *history = new QPushButton(QStringLiteral("Show History"));
    history->setObjectName(QStringLiteral("Show History"));
    connect(history, &QPushButton::clicked, this, [this] { openSQLHistory(); });
    auto *fromList = util::ui::makeLinkLabel(QStringLiteral("Add To SQL From Attribute List"), [this] {
        search::ui::BrowseAttributeList2 dialog(nullptr, this, m_browser, m_editor);
        dialog.exec();
    });
    fromList->setObjectName(QStringLiteral("addFromAttributeList"));
    auto *examples = util::ui::makeLinkLabel(QStringLiteral("Show SQL Examples"), [this] {
        shell::ui::HelpLinks::openHelpUrl(QStringLiteral("selectstatementexamples.html"), this);
    });
    examples->setObjectName(QStringLiteral("showSqlExamples"));
    buttons->addWidget(run);
    buttons->addWidget(exportButton);
    buttons->addWidget(history);
    buttons->addStretch(1);
    buttons->addWidget(fromList);
    buttons->addWidget(examples);

    // The hint, the options and the lists scroll inside their part of the pane: their own
    // minimum never becomes the main window's, which must fit a small screen. The buttons
    // stay below them, wholly shown however small the part is.
    auto *controls = new QWidget;
    auto *column = new QVBoxLayout(controls);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *scrolled = new QScrollArea;
    scrolled->setObjectName(QStringLiteral("sqlControlsScroll"));
    // Lets the panel grow with the scroll area; without it the panel would keep its own size, and
    // the lists would not use the extra room.
    scrolled->setWidgetResizable(true);
    scrolled->setFrameShape(QFrame::NoFrame);
    scrolled->setWidget(panel);
    column->addWidget(scrolled, 1);
    // The links take their whole width wherever the pane has it (a 1024-pixel screen) but
    // do not raise the pane's minimum width: only the buttons must always show.
    for (QWidget *link : {fromList, examples})
        link->setMinimumWidth(1);
    // Read before the grid's margins change below, since the buttons take over the bottom margin.
    // With margins of 9 on each side, the grid ends up with 9, 9, 9, 0 and the button row with 9,
    // 0, 9, 9 (left, top, right, bottom), so both line up and look like one block.
    const QMargins margins = grid->contentsMargins();
    buttons->setContentsMargins(margins.left(), 0, margins.right(), margins.bottom());
    buttons->setSpacing(grid->horizontalSpacing());
    column->addLayout(buttons);
    grid->setContentsMargins(margins.left(), margins.top(), margins.right(), 0);
    return controls;
}

// Saves the choice at once under the connection's name. runSql reads the saved value and not the
// buttons, so this method is what makes a click on a layout button count for the next run.
void SqlPane::storeLayout()
{
    if (m_browser)
        ReadWriteFileSingleton::setReportLayOutForSQL(m_browser->connectionName(), m_spreadsheet->isChecked());
}

// ---- tool bars and enabling ----

void SqlPane::followFolder(QTabWidget *folder)
{
    // Runs on each tab change of the folder, also when another tab comes forward, so that the SQL
    // menu and tool bar go away as well as appear. The window is looked up each time, and outside
    // the main window nothing happens.
    connect(folder, &QTabWidget::currentChanged, this, [this, folder](int index) {
        auto *window = qobject_cast<shell::ui::OmbrelMainAppWindow *>(this->window());
        if (!window)
            return;
        const bool inFront = folder->widget(index) == this;
        window->forceEnableSQLMenu(inFront);
        window->showSqlToolBar(inFront);
        if (inFront) {
            window->enableSQLMenu(true);
            sqlUndo();
        }
    });
    // The main window sets the SQL bar when this pane's connection tab comes to the front
    // with the pane in front of it; the pane adds its own undo, redo and Run state.
    if (auto *window = qobject_cast<shell::ui::OmbrelMainAppWindow *>(this->window())) {
        // This half looks the window up just once, so followFolder must be called when the pane
        // already sits in the main window; otherwise the connection tabs are not followed.
        QTabWidget *connections = window->tabFolder();
        connect(connections, &QTabWidget::currentChanged, this, [this, folder, connections] {
            QWidget *front = connections->currentWidget();
            // Several panes may listen to the same connection tabs. Only the one inside the front
            // tab, and in front of its own folder, may set the shared undo and redo state.
            if (front && front->isAncestorOf(this) && folder->currentWidget() == this)
                sqlUndo();
        });
    }
}

// Either bar may be null and is then left out. Each bar is cleared first, so calling this again
// does not double the buttons; the pane's actions survive the clearing because the pane is their
// parent. The final sqlUndo brings the window's own actions into line with this pane.
void SqlPane::createSqlTabFolderToolBar(QToolBar *toolBar8, QToolBar *toolBar_1)
{
    if (toolBar8) {
        toolBar8->clear();
        toolBar8->addAction(m_undo);
        toolBar8->addAction(m_redo);
        toolBar8->addSeparator();
        toolBar8->addAction(m_open);
        toolBar8->addAction(m_save);
        toolBar8->addAction(m_notVisible);
        toolBar8->setVisible(true);
    }
    if (toolBar_1) {
        toolBar_1->clear();
        toolBar_1->addAction(m_run);
        toolBar_1->setVisible(true);
    }
    sqlUndo();
}

// Reads the state from the document each time instead of keeping count, so it can be called at any
// moment once the actions exist. Besides the pane's own actions it sets the main window's undo and
// redo actions, found by name and skipped when absent.
void SqlPane::sqlUndo()
{
    const bool canUndo = m_document->isUndoAvailable();
    const bool canRedo = m_document->isRedoAvailable();
    m_undo->setEnabled(canUndo);
    m_redo->setEnabled(canRedo);
    // Run needs at least one character, and blanks count: a document holding a single space
    // enables it.
    m_run->setEnabled(!m_document->isEmpty());
    if (auto *window = qobject_cast<shell::ui::OmbrelMainAppWindow *>(this->window())) {
        if (QAction *a = window->action(QStringLiteral("undoTypingAction")))
            a->setEnabled(canUndo);
        if (QAction *a = window->action(QStringLiteral("redoTypingAction")))
            a->setEnabled(canRedo);
    }
}

// Uses the LDAP scope numbers: 0 for the base entry, 1 for one level, 2 for the whole subtree. The
// last is also the answer when neither of the other buttons is checked.
int SqlPane::returnIntScope() const
{
    if (m_oneLevel->isChecked())
        return 1;
    if (m_baseLevel->isChecked())
        return 0;
    return 2;
}

// The runner is fetched anew on each run and may be null, in which case the click does nothing.
// The text is not handed over here; the functions set in the constructor supply it.
void SqlPane::runSql()
{
    SqlStatementRunner *runner = m_runner ? m_runner() : nullptr;
    if (!runner)
        return;
    // Takes the layout that storeLayout saved for this connection. Without a browser it is false,
    // the traditional layout.
    const bool spreadsheet = m_browser && ReadWriteFileSingleton::getReportLayOutForSQL(m_browser->connectionName());
    runner->runSql(QString(), resultTitle, false, spreadsheet);
}

// Makes the scope part of the text, for uses that do not have the search level buttons at hand. An
// empty statement stays empty, so no scope word stands alone.
QString SqlPane::withScopeWord(const QString &statement, int scope)
{
    if (statement.isEmpty())
        return statement;
    // A statement that names its scope keeps it: the word at its end, or just before its
    // controls clause, read as the export and a saved task read it. The word anywhere else is
    // text.
    if (SqlText::readStatement(statement).scope >= 0)
        return statement;
    // Only 1 and 0 are tested, so every other number falls to the subtree word. With scope 1,
    // "SELECT * FROM x" becomes that text, a newline and "onelevelscope".
    const char *word = scope == 1 ? "onelevelscope" : scope == 0 ? "basescope" : "subtreescope";
    return statement + QLatin1Char('\n') + QLatin1String(word);
}

// Follows the runner's rule of selection first, whole text otherwise. The scope word is added to
// the returned copy, so the editor's text stays as the user wrote it.
QString SqlPane::exportStatement()
{
    QTextCursor cursor = m_editor->textCursor();
    QString statement;
    if (cursor.hasSelection()) {
        statement = cursor.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    } else {
        statement = m_document->toPlainText();
        m_editor->selectAll();
    }
    return withScopeWord(statement, returnIntScope());
}

SQLExportWizard *SqlPane::openSQLExportDialog(bool, const QString &format)
{
    const QString statement = exportStatement();
    int sizeLimit = 0;
    try {
        // The limit comes from the main window's maximum, given as text. Text that cannot be
        // parsed throws, and the export then goes on with 0 instead of stopping.
        sizeLimit = browser::LevelReader::parseMaxResults(shell::OmbrelMainApp::maxResultsText());
    } catch (const std::exception &) {
        sizeLimit = 0;
    }
    return openSqlExportWizard(m_browser, format, statement, QString(), sizeLimit, window());
}

void SqlPane::openSQLHistory()
{
    SqlHistoryDialog::open(this, m_editor);
}

// ---- statement files ----

bool SqlPane::holdsUnsavedText() const
{
    return m_document->isDirty();
}

// True means the caller may throw the text away. A document without changes is not asked about;
// closing the box counts as Cancel and gives false.
bool SqlPane::checkOverwrite()
{
    if (!m_document->isDirty())
        return true;
    QMessageBox box(QMessageBox::Question, QStringLiteral("Are you sure?"),
                    QStringLiteral("You have unsaved changes, if you wish to leave and discard the unsaved changes, "
                                   "click OK"),
                    QMessageBox::Ok | QMessageBox::Cancel, this);
    box.setDefaultButton(QMessageBox::Ok);
    return box.exec() == QMessageBox::Ok;
}

// The question comes before the first change, so Cancel leaves both the text and the file name as
// they were.
void SqlPane::openFile(const QString &fileName)
{
    if (!checkOverwrite())
        return;
    m_document->clear();
    // The name must be set before open, which takes no path and reads the file the document is
    // named after.
    m_document->setFileName(fileName);
    try {
        m_document->open();
    } catch (const std::exception &failure) {
        // Clears away whatever was loaded before the failure, so a part of a file cannot be
        // mistaken for the whole.
        m_document->clear();
        messagebox::Messages::current()->notify(messagebox::Messages::Severity::Error, QStringLiteral("Error"),
                                                QString::fromUtf8(failure.what()));
    }
}

// A document that has a name is written straight back to that file, without a question. An unset
// name and an empty one are treated alike: both bring up the dialog, and cancelling it saves
// nothing.
void SqlPane::saveFile()
{
    const std::optional<QString> name = m_document->getFileName();
    if (name && !name->isEmpty()) {
        saveFileAs(*name);
        return;
    }
    const QString path = askSavePath(this);
    if (!path.isEmpty())
        saveFileAs(path);
}

void SqlPane::saveFileAs(const QString &fileName)
{
    // save takes no path either, so the name goes in first. It stays with the document, and the
    // next Save writes there without asking.
    m_document->setFileName(fileName);
    try {
        m_document->save();
    } catch (const std::exception &failure) {
        messagebox::Messages::current()->notify(
            messagebox::Messages::Severity::Error, QStringLiteral("Error"),
            QStringLiteral("Can't save file ") + fileName + QStringLiteral("; ") + QString::fromUtf8(failure.what()));
    }
}

// Returns one existing file, or an empty string when the dialog is cancelled, which the caller
// takes as "do nothing".
QString SqlPane::askOpenPath(QWidget *parent)
{
    QFileDialog dialog(parent, QString(), QString(), sqlPaneFilterPatterns());
    dialog.setObjectName(QStringLiteral("openSqlDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (!messagebox::ui::execConfirmed(dialog) || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

// Loops until there is a usable answer. A new path is returned at once; for an existing one the
// user is asked, Yes returns it and No starts over with a fresh dialog. Cancelling the file dialog
// is the way out, with an empty string.
QString SqlPane::askSavePath(QWidget *parent)
{
    for (;;) {
        QFileDialog dialog(parent, QString(), QString(), sqlPaneFilterPatterns());
        dialog.setObjectName(QStringLiteral("saveSqlDialog"));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        // Turns off Qt's own overwrite question, since the box below asks it; with both, the user
        // would have to confirm twice.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        if (!messagebox::ui::execConfirmed(dialog) || dialog.selectedFiles().isEmpty())
            return QString();
        const QString path = dialog.selectedFiles().first();
        if (!QFileInfo::exists(path))
            return path;
        QMessageBox box(QMessageBox::Warning, QString(), path + QStringLiteral(" already exists. Do you want to replace it?"),
                        QMessageBox::Yes | QMessageBox::No, parent);
        box.setObjectName(QStringLiteral("replaceSqlFile"));
        if (box.exec() == QMessageBox::Yes)
            return path;
    }
}

// ---- picking ----

void SqlPane::insertText(const QString &text)
{
    // The one way into the editor for double clicks and menu entries of the lists and the tree, so
    // a change in how picked text is placed belongs here.
    browser::ui::TextPanes::setTextOnStyleText(text, m_editor);
}

// Turns a raw value into a literal. Smith becomes 'Smith'; a value that cannot stand in quotes is
// written as the Base64 of its UTF-8 bytes, so that "abc", if it were refused, would read
// Base64Encoded('YWJj').
QString SqlPane::quotedValue(const QString &value)
{
    if (!SqlText::standsInQuotes(value))
        return QStringLiteral("Base64Encoded('") + QString::fromLatin1(value.toUtf8().toBase64()) + QStringLiteral("')");
    return QLatin1Char('\'') + value + QLatin1Char('\'');
}

// Joins the items with a comma and a blank and ends with a blank, so the next pick does not run
// into the last one: cn and sn give "cn, sn ". An empty list would still give that blank, which is
// why addListMenu checks first.
QString SqlPane::joinedItems(const QStringList &items, bool values)
{
    QStringList parts;
    for (const QString &item : items)
        parts << (values ? quotedValue(item) : item);
    return parts.join(QStringLiteral(", ")) + QLatin1Char(' ');
}

// With the ActionsContextMenu policy Qt shows the list's own actions as its context menu, so
// adding the action is all it takes. The values flag is captured and decides whether the items are
// quoted.
void SqlPane::addListMenu(QListWidget *list, bool values)
{
    list->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *add = new QAction(QStringLiteral("Add to the SQL"), list);
    connect(add, &QAction::triggered, this, [this, list, values] {
        QStringList items;
        // Walks the rows instead of using selectedItems, whose order is not promised. The items
        // therefore go in as listed, whatever the order in which they were clicked.
        for (int i = 0; i < list->count(); ++i) {
            if (list->item(i)->isSelected())
                items << list->item(i)->text();
        }
        if (!items.isEmpty())
            insertText(joinedItems(items, values));
    });
    list->addAction(add);
}

void SqlPane::addTreeMenu()
{
    m_tree->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *add = new QAction(QStringLiteral("Add to the SQL"), m_tree);
    connect(add, &QAction::triggered, this, [this] {
        QStringList dns;
        // In tree order, as the tree lists its selection.
        for (QTreeWidgetItemIterator it(m_tree, QTreeWidgetItemIterator::Selected); *it; ++it) {
            const QString dn = (*it)->data(0, sqlPaneDnRole).toString();
            // An item with an empty DN, such as a root without a base, is passed over; if nothing
            // else is selected, nothing is inserted.
            if (!dn.isEmpty())
                dns << dn;
        }
        if (!dns.isEmpty())
            insertText(dns.join(QStringLiteral(", ")) + QLatin1Char(' '));
    });
    m_tree->addAction(add);
    // Qt shows the text after the tab in the menu's shortcut column. The key itself works through
    // setShortcut below.
    auto *refresh = new QAction(sqlPaneImage(QStringLiteral("images/Referesh_16x16.gif")), QStringLiteral("Refresh\tF5"), m_tree);
    refresh->setShortcut(Qt::Key_F5);
    // Limits F5 to the time when the tree has the focus, so it does nothing while the user types
    // in the editor.
    refresh->setShortcutContext(Qt::WidgetShortcut);
    connect(refresh, &QAction::triggered, this, [this] {
        for (QTreeWidgetItem *item : m_tree->selectedItems()) {
            // The flag must be cleared before expandItem is called, because expandItem returns at
            // once for an item marked as read. The old children go first as well, since the read
            // appends its results to what is there.
            item->setData(0, Qt::UserRole + 1, false);
            qDeleteAll(item->takeChildren());
            expandItem(item);
        }
    });
    m_tree->addAction(refresh);
}

// Reads the children of an item on its first expansion and adds them when the result arrives.
// Later expansions show what is there; the Refresh entry is the way to read again.
void SqlPane::expandItem(QTreeWidgetItem *item)
{
    if (!item || item->data(0, Qt::UserRole + 1).toBool())
        return;
    // Set before the read starts, not after it ends, so that collapsing and expanding again while
    // it runs does not start a second read and add the children twice. It also stops the
    // setExpanded at the end from leading back into a read.
    item->setData(0, Qt::UserRole + 1, true);
    const QString dn = item->data(0, sqlPaneDnRole).toString();
    // The callback may come after the tree is gone, so it tests this pointer before it does
    // anything with the item.
    const QPointer<QTreeWidget> tree(m_tree);
    int maxResults = 0;
    try {
        // As in the export, a maximum that cannot be parsed counts as 0 and does not keep the
        // level from being read.
        maxResults = browser::LevelReader::parseMaxResults(shell::OmbrelMainApp::maxResultsText());
    } catch (const std::exception &) {
        maxResults = 0;
    }
    search::ui::PickerLevels::read(this, m_browser, dn, maxResults, search::ui::PickerLevels::childShowAfterMs,
                                   [tree, item, dn](const browser::LevelReader::Result &result) {
                                       if (!tree)
                                           return;
                                       // Nothing read (cancelled, or failed): read again when
                                       // expanded again.
                                       if (result.items.isEmpty() && (result.cancelled || result.failure)) {
                                           // Clears the flag and collapses the item together:
                                           // itemExpanded fires only on a change from collapsed to
                                           // expanded, so an item left open would give the user no
                                           // way to start the read again by expanding it.
                                           item->setData(0, Qt::UserRole + 1, false);
                                           item->setExpanded(false);
                                           return;
                                       }
                                       // A cancelled or failed read that still brought some items
                                       // gets here too. They are shown and the flag stays set, so
                                       // the part that was read is kept until a refresh.
                                       for (const util::misc::LdapItem &child : result.items) {
                                           auto *node = new QTreeWidgetItem(
                                               item, {search::ui::PickerLevels::itemText(dn, child.getDn())});
                                           node->setData(0, sqlPaneDnRole, child.getDn());
                                           // Only a plain "false" hides the arrow. A missing
                                           // answer counts as "may have children", and expanding
                                           // the item then finds out.
                                           if (child.getHasChild().value_or(QString()) != QLatin1String("false"))
                                               node->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
                                       }
                                       // The read succeeded but found nothing, so the arrow that
                                       // was forced on earlier is taken away.
                                       if (item->childCount() == 0)
                                           item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
                                       item->setExpanded(true);
                                   });
}

// Reads the first selected entry and fills the attribute list from it. When the selection becomes
// empty the lists keep the last entry, while an item without a DN, or a pane without a browser,
// empties them. m_rows and the two lists are changed together, because fillValues looks up the
// selected name in m_rows.
void SqlPane::chooseEntry()
{
    const QList<QTreeWidgetItem *> selected = m_tree->selectedItems();
    if (selected.isEmpty())
        return;
    const QString dn = selected.first()->data(0, sqlPaneDnRole).toString();
    const auto browser = m_browser;
    if (!browser || dn.isEmpty()) {
        m_rows.clear();
        m_attributes->clear();
        m_values->clear();
        return;
    }
    const QStringList attributes = ReadWriteFileSingleton::getAllUserAttr(browser->connectionName());
    // Each read carries its own number, and a result counts only while that number is the latest.
    // If entry A is read as 1 and B is then chosen as 2, a late result for A finds 2 and is
    // dropped. Raising the number before cancelling A also keeps A's withoutResult from emptying
    // the lists that now belong to B.
    const quint64 number = ++m_readNumber;
    // The progress window and its Cancel show once the read takes a moment; a later choice
    // cancels this read. A cancelled read leaves the lists empty, as a failed one does.
    if (m_entryRead)
        m_entryRead->monitor().cancel();
    m_entryRead = progressmonitor::runReadWithProgress(
        this,
        {.title = QStringLiteral("Reading Entry.."),
         .message = QStringLiteral("Reading ") + dn,
         .oneAtATime = false,
         .withoutResult =
             [this, number] {
                 if (number != m_readNumber)
                     return;
                 m_rows.clear();
                 m_attributes->clear();
                 m_values->clear();
             }},
        [browser, dn, attributes] { return browser::EntryReader::read(browser, dn, attributes, std::nullopt, 0); },
        [this, number](browser::EntryReader::Result result) {
            if (number != m_readNumber)
                return;  // a later choice wins
            m_attributes->clear();
            m_values->clear();
            // A failed read leaves the three stores empty, so no values of the previous entry
            // remain under the new one, and entryRead is not emitted.
            if (result.error) {
                m_rows.clear();
                return;
            }
            m_rows = result.rows;
            QStringList names;
            for (const browser::OmbrelAttribute &row : std::as_const(m_rows)) {
                // Lists each name once, and only if at least one of its values is not empty. Rows
                // cn=A, cn=B and an empty description give the single name cn; both A and B appear
                // when cn is selected.
                if (row.getValue() && !row.getValue()->isEmpty() && !names.contains(row.getAttribute()))
                    names << row.getAttribute();
            }
            m_attributes->addItems(names);
            // Comes last, when the names are in place, so a listener can use the list right away.
            Q_EMIT entryRead();
        });
}

// Works from the rows kept by chooseEntry, so selecting an attribute does not read the directory.
// When the selection is cleared, for example because the list is being refilled, the values are
// left as they are.
void SqlPane::fillValues()
{
    const QList<QListWidgetItem *> selected = m_attributes->selectedItems();
    if (selected.isEmpty())
        return;
    // The first selected name in list order.
    QString name;
    for (int i = 0; i < m_attributes->count(); ++i) {
        if (m_attributes->item(i)->isSelected()) {
            name = m_attributes->item(i)->text();
            break;
        }
    }
    m_values->clear();
    for (const browser::OmbrelAttribute &row : std::as_const(m_rows)) {
        // A row without a value adds nothing, while an attribute with several rows adds one item
        // for each, in the order they were read.
        if (row.getAttribute() == name && row.getValue())
            m_values->addItem(*row.getValue());
    }
}

// ---- editor menu ----

void SqlPane::createEditorMenu()
{
    // Built once and reused; the editor owns it. The labels given here are also what
    // updateEditorMenu compares to find an entry, so a label changed here must be changed there
    // too.
    m_editorMenu = new QMenu(m_editor);
    m_editorMenu->setObjectName(QStringLiteral("sqlEditorMenu"));
    const auto add = [this](const QString &text, const QString &image, std::function<void()> run) {
        QAction *a = m_editorMenu->addAction(sqlPaneImage(image), text);
        connect(a, &QAction::triggered, this, std::move(run));
    };
    add(QStringLiteral("Run SQL"), QStringLiteral("images/Run16x16.gif"), [this] { runSql(); });
    m_editorMenu->addSeparator();
    add(QStringLiteral("Font"), QStringLiteral("images/Font_16x16.gif"), [this] { openFontSettings(this); });
    m_editorMenu->addSeparator();
    add(QStringLiteral("Undo"), QStringLiteral("images/Undo_16x16.gif"), [this] {
        m_editor->undo();
        m_redo->setEnabled(true);
    });
    add(QStringLiteral("Redo"), QStringLiteral("images/Redo_16x16.gif"), [this] { m_editor->redo(); });
    m_editorMenu->addSeparator();
    add(QStringLiteral("Cut"), QStringLiteral("images/Cut_16x16.gif"), [this] { m_editor->cut(); });
    add(QStringLiteral("Copy"), QStringLiteral("images/Copy_16x16.gif"), [this] { m_editor->copy(); });
    add(QStringLiteral("Paste"), QStringLiteral("images/Paste_16x16.gif"), [this] { m_editor->paste(); });
    m_editorMenu->addSeparator();
    add(QStringLiteral("Find/Replace"), QString(), [this] {
        parser::ui::FindReplaceDialog dialog(this, m_document, m_editor);
        dialog.exec();
    });
    add(QStringLiteral("Select All"), QString(), [this] { m_editor->selectAll(); });
    // Selection, text and clipboard can change between two openings, so the states are worked out
    // just before the menu shows and not kept up to date in between.
    connect(m_editorMenu, &QMenu::aboutToShow, this, [this] { updateEditorMenu(); });
    // Replaces the standard menu of the text edit with this one. The position arrives in the
    // editor's coordinates and has to be mapped to the screen for popup.
    m_editor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_editor, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { m_editorMenu->popup(m_editor->mapToGlobal(at)); });
}

// Finds the entries by label and sets those that depend on the text, the selection, the history or
// the clipboard. Entries that match no branch, such as Font, and the separators keep their state.
void SqlPane::updateEditorMenu()
{
    const bool selection = m_editor->textCursor().hasSelection();
    const bool text = !m_document->isEmpty();
    const QMimeData *clipboard = QApplication::clipboard()->mimeData();
    // The clipboard may have no data object at all. Paste is offered only for content that has a
    // text form, so a copied image alone leaves it disabled.
    const bool paste = clipboard && clipboard->hasText();
    for (QAction *a : m_editorMenu->actions()) {
        const QString label = a->text();
        if (label == QLatin1String("Undo"))
            a->setEnabled(m_document->isUndoAvailable());
        else if (label == QLatin1String("Redo"))
            a->setEnabled(m_document->isRedoAvailable());
        else if (label == QLatin1String("Copy") || label == QLatin1String("Cut"))
            a->setEnabled(selection);
        // Find/Replace opens on an empty editor too (text may be pasted or typed into it later).
        else if (label == QLatin1String("Select All") || label == QLatin1String("Run SQL"))
            a->setEnabled(text);
        else if (label == QLatin1String("Paste"))
            a->setEnabled(paste);
    }
}

void openFontSettings(QWidget *parent)
{
    // Nothing is returned to the caller: a pane learns of a new font through the fontChanged
    // connection made in its constructor.
    preferences::ui::openFontPreferences(parent);
}

} // namespace ombrel::sql::ui

/*
 * Builds a prototype directory browser whose trees read live data while most of its commands only
 * show a placeholder message. The constructor connects first, then creates the widgets, then wires
 * the trees and fills them. Tree items carry their state in data roles, so a branch is read when
 * it is first expanded and not again. The entry tree reads from the server as a job with a
 * progress window, whereas the schema tree waits for a schema fetched in the background. One event
 * filter serves the widgets that have no suitable signal of their own.
 */
#include "TestLdap.h"

#include "samples/ui/PlaceholderCommand.h"

#include "connection/ui/ConnectionDialogWindow.h"
#include "connection/ui/LdapConnectionWizard.h"
#include "parser/ui/FindReplaceDialog.h"
#include "preferences/Preferences.h"
#include "preferences/ProductLinks.h"
#include "preferences/ui/MainPreferences.h"
#include "progressmonitor/ui/CreateTestConnectionWindow.h"
#include "progressmonitor/ui/WaitWithProgress.h"
#include "shell/OmbrelMainApp.h"
#include "shell/StaticVersion.h"
#include "shell/ui/BrowserTabFrame.h"
#include "shell/ui/FieldGuards.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "shell/ui/WelcomeTab.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "sql/colouring/CTextTools.h"
#include "util/UiThread.h"
#include "util/ui/DesktopOpenerUi.h"
#include "util/ui/SWTResourceManager.h"
#include "util/ui/LinkLabel.h"
#include "util/ui/PlainTextEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace ombrel::samples::ui {

namespace {

enum TestLdapRole {
    ChildDnRole = Qt::UserRole + 1,
    AlreadyExpandedRole,
    HasEmptyChildsRole,
    RootElementRole,
    ParentNameRole,
};

// Matches any entry, because every LDAP entry has an object class.
const QString kTestLdapFilter = QStringLiteral("(objectclass=*)");

// Returns a table without rows. Sorting stays on, so code that fills such a table has to switch it
// off meanwhile, as showSchemaItem does.
QTableWidget *testLdapTable(QWidget *parent, const QStringList &columns)
{
    auto *table = new QTableWidget(0, int(columns.size()), parent);
    table->setHorizontalHeaderLabels(columns);
    table->setShowGrid(true);
    for (int c = 0; c < columns.size(); ++c)
        table->setColumnWidth(c, 200);
    table->setSortingEnabled(true);
    return table;
}

// The window's images, through the designer resource cache.
QPixmap testLdapImage(const char *path)
{
    return util::ui::SWTResourceManager::getImage(QStringLiteral("TestLdap"), QString::fromLatin1(path));
}

QPixmap testLdapImage(const QString &path)
{
    return util::ui::SWTResourceManager::getImage(QStringLiteral("TestLdap"), path);
}

// A menu caption without its accelerator text and mnemonic marks; the untitled item gets a name.
QString testLdapCommandName(const QString &caption)
{
    const QString name = PlaceholderCommand::commandName(caption);
    return name.isEmpty() ? QStringLiteral("(untitled check item)") : name;
}

} // namespace

// The order matters. The connect comes first because its result decides whether the entry tree is
// read. The tab widget must exist before its pages, and the pages before setUpSqlEditor and the
// tree connections, since createTableView and createSqlTab set the members used there. The trees
// are filled last, when their signals are already wired.
TestLdap::TestLdap(const Options &options, QWidget *parent) : QMainWindow(parent), m_options(options)
{
    setWindowTitle(QStringLiteral("SWT Application"));
    setWindowIcon(testLdapImage("images/velmironicon.jpg"));
    resize(1308, 764);
    // The connect and bind run as a job while a progress window shows (Cancel leaves the
    // window without a connection, as a failed connect does).
    if (!ombrel::progressmonitor::waitWithProgress(parent, QStringLiteral("SWT Application"),
                                           QStringLiteral("Connecting to ") + options.host + QStringLiteral("..."),
                                           [this, &options](ombrel::progressmonitor::JobMonitor &) {
                                               // The result is kept as text, and an empty text
                                               // means connected; this is the condition tested
                                               // before the trees are read.
                                               m_connectFailure = m_directory.CreateLdapConnection(
                                                   options.host, options.port, options.loginDn, options.password);
                                           }))
        m_connectFailure = QStringLiteral("Cancelled");

    // The titles are plain actions without a menu, so a click on one triggers it at once. The
    // lambda captures its own copy of the text, because the loop variable is gone when the click
    // comes.
    for (const char *title : {"File", "Edit", "Navigation", "Ldap", "Search", "RunSQL", "Export", "Options", "Security", "Help"}) {
        const QString text = QString::fromLatin1(title);
        connect(menuBar()->addAction(text), &QAction::triggered, this, [this, text] { placeholder(text); });
    }
    createNorth();

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("connectionTabs"));
    m_tabs->setCornerWidget(createConnectionFolderControls(), Qt::TopRightCorner);
    m_connectionTabMenu = new QMenu(this);
    placeholderItem(m_connectionTabMenu, QStringLiteral("Close This Connection"));
    m_connectionTabMenu->addSeparator();
    placeholderItem(m_connectionTabMenu, QStringLiteral("Close All Connections"));
    // The default selection of a tab (a double click) is a placeholder too.
    connect(m_tabs->tabBar(), &QTabBar::tabBarDoubleClicked, this,
            [this] { placeholder(QStringLiteral("Double click on a connection tab")); });
    // With this policy the tab bar emits a signal for a right click and shows nothing itself. The
    // position arrives in the tab bar's own coordinates, while popup expects screen coordinates,
    // hence the mapping.
    m_tabs->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_tabs->tabBar(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { m_connectionTabMenu->popup(m_tabs->tabBar()->mapToGlobal(at)); });

    // The first tab: the browser area, the inner folder above the bottom folder (500 : 68).
    auto *browserArea = new QSplitter(Qt::Vertical, m_tabs);
    auto *upper = new QWidget(browserArea);
    // The green is painted only with this on; it shows where the inner folder leaves the area
    // uncovered.
    upper->setAutoFillBackground(true);
    QPalette upperPalette = upper->palette();
    upperPalette.setColor(QPalette::Window, QColor(128, 255, 0));
    upper->setPalette(upperPalette);
    auto *upperLayout = new QVBoxLayout(upper);
    upperLayout->setContentsMargins(0, 0, 0, 0);
    m_inner = new QTabWidget(upper);
    m_inner->setObjectName(QStringLiteral("innerTabs"));
    QPalette innerPalette = m_inner->palette();
    innerPalette.setColor(QPalette::Window, QColor(255, 128, 0));
    m_inner->setPalette(innerPalette);
    upperLayout->addWidget(m_inner);
    m_inner->addTab(createTableView(m_inner), testLdapImage("images/LdapTop_16x16.gif"), QStringLiteral("Table View"));
    auto *schemaView = new QSplitter(Qt::Horizontal, m_inner);
    // Creating a widget with the splitter as its parent is enough to make it a pane, and panes
    // stand in the order of creation: the tree on the left, the table on the right.
    m_schemaTree = new QTreeWidget(schemaView);
    m_schemaTree->setHeaderHidden(true);
    m_schemaTable = testLdapTable(schemaView, {QStringLiteral("Attribute"), QStringLiteral("Value")});
    m_schemaTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Starting widths; the splitter scales them to the room it has, so 281 and 389 act as a ratio
    // of about 42 to 58 percent.
    schemaView->setSizes({281, 389});
    m_inner->addTab(schemaView, QStringLiteral("Schema View"));
    auto *results = new QSplitter(Qt::Horizontal, m_inner);
    new QTreeWidget(results);
    new QTableWidget(results);
    results->setSizes({1, 1});
    m_inner->addTab(results, QStringLiteral("Search Results"));
    m_inner->addTab(createSqlTab(m_inner), QStringLiteral(" SQL "));
    m_inner->addTab(new QWidget(m_inner), QStringLiteral("test"));
    m_innerTabMenu = new QMenu(this);
    placeholderItem(m_innerTabMenu, QStringLiteral("Close This Tab"));
    m_innerTabMenu->addSeparator();
    placeholderItem(m_innerTabMenu, QStringLiteral("Close All Search Tabs"));
    m_inner->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_inner->tabBar(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { m_innerTabMenu->popup(m_inner->tabBar()->mapToGlobal(at)); });
    m_bottom = createBottomFolder(browserArea);
    // On a resize the extra height is shared out by these factors, so of 568 additional pixels
    // about 500 go to the upper folder and 68 to the lower one.
    browserArea->setStretchFactor(0, 500);
    browserArea->setStretchFactor(1, 68);
    m_tabs->addTab(browserArea, options.host.isEmpty() ? QStringLiteral("ldap server") : options.host);
    m_tabs->addTab(createWelcomeTab(), WELCOME_TAB_TEXT);
    setCentralWidget(m_tabs);
    setUpSqlEditor();

    // Connected before the trees are filled, so expanding the top items in code can arrive here
    // too. Those items are marked as already expanded beforehand, and the handlers therefore read
    // nothing for them.
    connect(m_tree, &QTreeWidget::itemExpanded, this, &TestLdap::treeExpandItem);
    connect(m_schemaTree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) {
        // An expanded folder shows the open image (collapsing leaves it); elements keep theirs.
        if (item->childCount() > 0 || item->data(0, RootElementRole).toBool() || !item->parent())
            item->setIcon(0, testLdapImage("images/Icon_OpenFolder_Empty_16x16.gif"));
        schemaTreeExpandItem(item);
    });
    connect(m_schemaTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) { showSchemaItem(item); });
    connect(m_schemaTree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        schemaTreeExpandItem(item);
        item->setExpanded(true);
    });

    if (m_connectFailure.isEmpty()) {
        // The schema loader: the fetch on a worker over the window's session, the result handed
        // to the directory on this thread (dropped if the window is gone by then). No progress
        // window: started by the window's opening, not a click; the window is usable meanwhile.
        util::runThenCallback(
            this, [session = m_directory.session()] { return TestLdapDirectory::fetchSchema(session); },
            [this](std::shared_ptr<ldap::LDAPSchema> schema) {
                // A fetch that yields nothing leaves the directory as it was; setSchema is called
                // with a real schema only.
                if (schema)
                    m_directory.setSchema(std::move(schema));
            });
        // Without a connection this is skipped and the entry tree stays empty, with no top item.
        initializeTree(options.base);
    }
    // Needs no connection, because the categories are a fixed list; only the names below them come
    // from the server.
    initializeSchemaTree();
    // Index 1 is the welcome page, the second tab added above. It comes to the front whether or
    // not the connect succeeded.
    m_tabs->setCurrentIndex(1);
}

// After a normal close this is the second disconnect, since closeEvent has already made one, and
// after a failed connect there may be nothing to end. disconnect() has to accept both.
TestLdap::~TestLdap()
{
    m_directory.disconnect();
}

// Adds an item that only shows the placeholder message. The cleaned-up caption serves as object
// name and as the command in the message, so "&Copy Value" with its key text becomes plain "Copy
// Value". The action is returned for callers that go on to make it checkable or give it shortcuts.
QAction *TestLdap::placeholderItem(QMenu *menu, const QString &caption, const QString &image)
{
    QAction *a = menu->addAction(caption);
    if (!image.isEmpty())
        a->setIcon(testLdapImage(image));
    const QString name = testLdapCommandName(caption);
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, [this, name] { placeholder(name); });
    return a;
}

void TestLdap::addDropDown(QToolBar *bar, QAction *item, QMenu *menu)
{
    // The arrow opens the menu below the item; the item itself does not.
    item->setMenu(menu);
    // The bar creates a button for an action when the action is added, so the item must be in the
    // bar before this call. If no tool button is found, the popup mode is left alone; in Qt's
    // default mode the menu would open only after a long press.
    if (auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(item)))
        button->setPopupMode(QToolButton::MenuButtonPopup);
}

void TestLdap::createNorth()
{
    struct NorthItem
    {
        // A null tip stands for a separator, and the other fields of that row are not read.
        const char *tip;
        const char *text;
        const char *image;
        bool dropDown;
    };
    // The prototype's own copies of these pictures are the program's images of the same
    // commands, named here as the resources spell them.
    static const NorthItem items[] = {
        {"New Browser", "New Browser", "images/NewWindow_16x16.gif", false},
        {"Close Browser", "Close", "images/CloseConnections9x9.gif", true},
        {nullptr, nullptr, nullptr, false},
        {"Cut", "", "images/Cut_16x16.gif", false},
        {"Copy", "", "images/Copy_16x16.gif", false},
        {"Paste", "", "images/Paste_16x16.gif", false},
        {nullptr, nullptr, nullptr, false},
        {"Search", "", "images/Search_16x16.gif", false},
        {nullptr, nullptr, nullptr, false},
        {"Backward", "", "images/Back_16x16.gif", true},
        {"Forward", "", "images/Forward_16x16.gif", true},
        {nullptr, nullptr, nullptr, false},
        {"Rebind", "", "images/Bind_16x16.gif", false},
        {"Connection Properties", "", "images/Configuration_16x16.gif", false},
        {"Sql window", "", "images/SQL_16x16.gif", false},
        {nullptr, nullptr, nullptr, false},
        {"Export Ldif", "", "images/Ldif_16x16.gif", false},
        {"Export Csv", "", "images/Csv_16x16.gif", false},
        {"Export Excel", "", "images/Xls_16x16.gif", false},
        {nullptr, nullptr, nullptr, false},
        {"Print", "", "images/Print_16x16.gif", false},
        {"Help", "", "images/Help_16x16.gif", false},
    };
    auto *tools = addToolBar(QStringLiteral("North"));
    tools->setObjectName(QStringLiteral("north"));
    tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    for (const NorthItem &item : items) {
        if (!item.tip) {
            tools->addSeparator();
            continue;
        }
        const QString tip = QString::fromLatin1(item.tip);
        QAction *a = tools->addAction(testLdapImage(item.image), QString::fromLatin1(item.text));
        a->setToolTip(tip);
        // Many of these items have an empty text, so the tip is what names them for a lookup by
        // object name and in the placeholder message.
        a->setObjectName(tip);
        // The one item here with an action of its own: it opens the connection dialog, and the
        // continue keeps the placeholder from being connected as well.
        if (tip == QLatin1String("Cut")) {
            connect(a, &QAction::triggered, this, &TestLdap::openConnectionDialog);
            continue;
        }
        connect(a, &QAction::triggered, this, [this, tip] { placeholder(tip); });
        if (item.dropDown)
            addDropDown(tools, a, new QMenu(this));
    }
    // The cool bar's one item, "New item": a bar with "Run" and the drop-down "Save" (whose
    // arrow has no menu).
    auto *cool = addToolBar(QStringLiteral("New item"));
    cool->setObjectName(QStringLiteral("coolItem"));
    cool->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    for (const auto &[text, image] : {std::pair{"Run", "images/Run16x16.gif"}, std::pair{"Save", "images/SaveAs_16x16.gif"}}) {
        const QString name = QString::fromLatin1(text);
        QAction *a = cool->addAction(testLdapImage(image), name);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, [this, name] { placeholder(name); });
    }
}

// Builds the two small tool bars that sit in the corner beside the connection tabs. The tab widget
// takes the returned widget over through setCornerWidget, while the add menu belongs to the window
// and is kept in a member.
QWidget *TestLdap::createConnectionFolderControls()
{
    auto *controls = new QWidget(this);
    auto *layout = new QHBoxLayout(controls);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *first = new QToolBar(controls);
    first->setObjectName(QStringLiteral("connectionFolderTools"));
    // Fits the 9 by 9 pixel images, which would otherwise sit in the larger default icon area.
    first->setIconSize(QSize(9, 9));
    m_addMenu = new QMenu(this);
    placeholderItem(m_addMenu, QStringLiteral("Add Attribute"));
    placeholderItem(m_addMenu, QStringLiteral("Add/Remove objectClass"));
    m_addMenu->addSeparator();
    placeholderItem(m_addMenu, QStringLiteral("New User"), QStringLiteral("images/User_16x16.gif"));
    placeholderItem(m_addMenu, QStringLiteral("New Group"), QStringLiteral("images/Group_16x16.gif"));
    m_addMenu->addSeparator();
    placeholderItem(m_addMenu, QStringLiteral("New Entry like this entry"));
    placeholderItem(m_addMenu, QStringLiteral("New Entry from scratch"));
    m_addMenu->addSeparator();
    placeholderItem(m_addMenu, QStringLiteral("New Entry Wizard"), QStringLiteral("images/New_Entry_Wizard_16x16.gif"));
    QMenu *cascade = m_addMenu->addMenu(QStringLiteral("Menu Item"));
    placeholderItem(cascade, QStringLiteral("Select"));
    QAction *add = first->addAction(testLdapImage("images/Add_9x9.gif"), QStringLiteral("Add"));
    add->setObjectName(QStringLiteral("Add"));
    connect(add, &QAction::triggered, this, [this] { placeholder(QStringLiteral("Add")); });
    addDropDown(first, add, m_addMenu);
    QAction *refresh = first->addAction(testLdapImage("images/Referesh_9x9.gif"), QStringLiteral("Refresh"));
    refresh->setObjectName(QStringLiteral("Refresh"));
    connect(refresh, &QAction::triggered, this, [this] { placeholder(QStringLiteral("Refresh")); });
    first->addSeparator();
    QAction *connections = first->addAction(testLdapImage("images/Connections_9x9.gif"), connectionsToggleTip);
    connections->setObjectName(QStringLiteral("showHideConnections"));
    connections->setToolTip(connectionsToggleTip);
    // The flag tells showHidePane which pane is meant: true for the connections, false for the
    // console further down.
    connect(connections, &QAction::triggered, this, [this] { showHidePane(true); });
    QAction *console = first->addAction(testLdapImage("images/Console_9x9.gif"), consoleToggleTip);
    console->setObjectName(QStringLiteral("showHideConsole"));
    console->setToolTip(consoleToggleTip);
    connect(console, &QAction::triggered, this, [this] { showHidePane(false); });
    layout->addWidget(first);

    auto *second = new QToolBar(controls);
    second->setObjectName(QStringLiteral("arrowTools"));
    second->setIconSize(QSize(9, 9));
    QAction *arrow = second->addAction(testLdapImage("images/Arrow_9x9.gif"), QStringLiteral("Arrow"));
    arrow->setObjectName(QStringLiteral("Arrow"));
    connect(arrow, &QAction::triggered, this, [this] { placeholder(QStringLiteral("Arrow")); });
    auto *arrowMenu = new QMenu(second);
    arrowMenu->setObjectName(QStringLiteral("arrowMenu"));
    // The caption is empty, so testLdapCommandName supplies a name; otherwise both the object name
    // and the message would be blank.
    placeholderItem(arrowMenu, QString())->setCheckable(true);  // the untitled check item
    placeholderItem(arrowMenu, QStringLiteral("Save As.."));
    second->setContextMenuPolicy(Qt::CustomContextMenu);
    // The lambda keeps bare pointers. The menu is a child of the tool bar that sends the signal,
    // so it lives as long as the bar does.
    connect(second, &QWidget::customContextMenuRequested, this,
            [second, arrowMenu](const QPoint &at) { arrowMenu->popup(second->mapToGlobal(at)); });
    layout->addWidget(second);
    return controls;
}

// Creates the first inner page and, on the way, the entry tree, the attribute table and the
// table's menu. The constructor connects to the tree later, so this has to run before that.
QWidget *TestLdap::createTableView(QWidget *parent)
{
    auto *page = new QWidget(parent);
    auto *layout = new QVBoxLayout(page);
    auto *filterRow = new QHBoxLayout;
    auto *filter = new QLineEdit(QStringLiteral("--Type Here to Filter DN values --"), page);
    filter->setObjectName(QStringLiteral("typeHereToText"));
    filterRow->addWidget(filter, 1);
    auto *filterImage = new QLabel(page);
    filterImage->setPixmap(testLdapImage("images/Filter_16x16.gif"));
    filterRow->addWidget(filterImage);
    for (const QString &text : {QStringLiteral("Search Base:"), QStringLiteral("Number of Records:")}) {
        auto *field = new QLineEdit(text, page);
        field->setReadOnly(true);
        filterRow->addWidget(field, 1);
    }
    layout->addLayout(filterRow);

    auto *buttons = new QHBoxLayout;
    for (const QString &text : {QStringLiteral("Show AD Names"), QStringLiteral("Show LDAP Names")}) {
        auto *radio = new QRadioButton(text, page);
        radio->setObjectName(text);
        // clicked and not toggled: choosing one of two exclusive buttons toggles both, which would
        // show two messages, while clicked comes once for the button pressed.
        connect(radio, &QRadioButton::clicked, this, [this, text] { placeholder(text); });
        buttons->addWidget(radio);
    }
    struct Button
    {
        const char *text;
        const char *image;
        bool flat;
    };
    for (const Button &b : {Button{"Set Search Base", "images/anonymousBindDN_16x16.gif", false},
                            Button{"Add/Remove Columns", "images/AddRemove_16x16.gif", false},
                            Button{"Export or Schedule", "images/export_wiz.gif", true},
                            Button{"", "images/Referesh_16x16.gif", false}}) {
        const QString text = QString::fromLatin1(b.text);
        auto *button = new QPushButton(testLdapImage(b.image), text, page);
        button->setFlat(b.flat);
        // The image-only button refreshes the table in the program's browser.
        const QString name = text.isEmpty() ? QStringLiteral("Refresh") : text;
        button->setObjectName(name);
        connect(button, &QPushButton::clicked, this, [this, name] { placeholder(name); });
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);

    // The entry tree beside the attribute table.
    auto *split = new QSplitter(Qt::Horizontal, page);
    m_tree = new QTreeWidget(split);
    m_tree->setHeaderHidden(true);
    m_attributeTable = testLdapTable(split, {QStringLiteral("Attribute Type"), QStringLiteral("Value")});
    m_attributeTable->setObjectName(QStringLiteral("attributeTable"));
    // Together with whole-row selection this means that a click anywhere in a row selects that one
    // row and drops the earlier selection.
    m_attributeTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_attributeTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(split, 1);

    // One row of the menu table. A null caption gives a separator, an empty one the cascade, and
    // any other text an item. The part of a caption after the tab is only displayed in the
    // shortcut column; what a key press really does depends on the second field.
    struct Item
    {
        const char *caption;  // nullptr: a separator
        const char *keys;     // the accelerator really bound
        const char *image;
    };
    static const Item items[] = {
        {"Add Attribute\tCtrl+Shift++", "Ctrl+Shift++", nullptr},
        {"Add/Remove Object Classes\tCtrl+Shift+O", "Ctrl+Shift+O", nullptr},
        {"New Value\tCtrl++", "Ctrl++", nullptr},
        {nullptr, nullptr, nullptr},
        {"Edit", nullptr, "images/TextEditor_16x16.gif"},
        {"Delete Attribute/Value\tCtrl+-", "Ctrl+-", "images/Minus_8x8.gif"},
        {"", nullptr, nullptr},  // the "Edit Value With" cascade
        {nullptr, nullptr, nullptr},
        {"Locate DN in DIT\tF3", "F3", nullptr},
        {"Show Attribute in Schema Browser", nullptr, nullptr},
        {nullptr, nullptr, nullptr},
        {"&Copy Value\tCtrl+C", "Ctrl+C", "images/Copy_16x16.gif"},
        {"Paste\tCtrl+V", "Ctrl+V", "images/Paste_16x16.gif"},
        {"Copy Attribute &Name\tCtrl+N", "Ctrl+N", nullptr},
        {"Select &All\tCtrl+A", "Ctrl+A", nullptr},
        {nullptr, nullptr, nullptr},
        {nullptr, nullptr, nullptr},
        {"Reload Attributes\tF5", "F5", "images/Referesh_16x16.gif"},
        {nullptr, nullptr, nullptr},
        // The caption shows Alt+Enter; the key bound is Ctrl+Enter.
        {"Prop&erties\tAlt+Enter", "Ctrl+Return", nullptr},
    };
    m_attributeTableMenu = new QMenu(this);
    m_attributeTableMenu->setObjectName(QStringLiteral("attributeTableMenu"));
    for (const Item &item : items) {
        if (!item.caption) {
            m_attributeTableMenu->addSeparator();
            continue;
        }
        // Looks at the first character of the caption, so it must come after the null test above.
        // The empty string marks the place of the cascade, whose items are built here and not
        // taken from the table.
        if (!*item.caption) {
            QMenu *editWith = m_attributeTableMenu->addMenu(QStringLiteral("Edit Value With"));
            editWith->setObjectName(QStringLiteral("editValueWith"));
            // The editors are checkable one by one and form no exclusive group, so several can be
            // ticked at the same time.
            const auto check = [this, editWith](const QString &caption, const char *image) {
                placeholderItem(editWith, caption, QString::fromLatin1(image))->setCheckable(true);
            };
            check(QStringLiteral("Text Editor"), "images/TextEditor_16x16.gif");
            editWith->addSeparator();
            check(QStringLiteral("Boolean Editor"), "images/BooleanEditor_16x16.gif");
            check(QStringLiteral("DN Editor"), "images/DnEditor_16x16.gif");
            check(QStringLiteral("File/Hex Dialog"), "images/FileEditor_16x16.gif");
            check(QStringLiteral("Image Editor"), "images/ImageEditor_16x16.gif");
            check(QStringLiteral("Number Editor"), "images/NumberEditor_16x16.gif");
            check(QStringLiteral("Password Editor"), "images/PasswordEditor_16x16.gif");
            check(QStringLiteral("Generalized Time Editor"), "images/GeneralizedTimeEditor_16x16.gif");
            editWith->addSeparator();
            placeholderItem(editWith, QStringLiteral("Restore Default Editor"));
            continue;
        }
        QAction *a = placeholderItem(m_attributeTableMenu, QString::fromLatin1(item.caption),
                                     item.image ? QString::fromLatin1(item.image) : QString());
        if (item.keys) {
            // Qt treats the main Return key and the keypad's Enter as different keys. The item
            // bound to Ctrl+Return therefore gets Ctrl+Enter as a second shortcut, and the others
            // keep their single one.
            QList<QKeySequence> keys{QKeySequence(QString::fromLatin1(item.keys))};
            if (keys.constFirst() == QKeySequence(Qt::CTRL | Qt::Key_Return))
                keys.append(QKeySequence(Qt::CTRL | Qt::Key_Enter));
            a->setShortcuts(keys);
            // The key works only while the table or a widget inside it has the focus, which leaves
            // Ctrl+C or Ctrl+V to the SQL editor and the text fields. This context counts for
            // widgets the action was added to, so the addAction below is needed too.
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            m_attributeTable->addAction(a);
        }
    }
    m_attributeTable->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scrolling widget the position is relative to the viewport and not to the table with
    // its headers. Mapping from the table itself would open the menu too far up and to the left.
    connect(m_attributeTable, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        m_attributeTableMenu->popup(m_attributeTable->viewport()->mapToGlobal(at));
    });
    return page;
}

// Builds the editor above a grid of search settings. It only creates the editor and stores it in a
// member; highlighting, context menu and focus follow in setUpSqlEditor once the pages are in
// place.
QWidget *TestLdap::createSqlTab(QWidget *parent)
{
    auto *sash = new QSplitter(Qt::Vertical, parent);
    m_sqlEditor = new util::ui::PlainTextEdit(sash);
    m_sqlEditor->setObjectName(QStringLiteral("sqlEditor"));
    auto *lower = new QWidget(sash);
    auto *grid = new QGridLayout(lower);
    const QColor darkBlue(0, 0, 128);
    // Makes a label in dark blue. The palette is copied, changed in the text role alone and set
    // back, so the label's other colours stay as inherited.
    const auto note = [lower, darkBlue](const QString &text) {
        auto *label = new QLabel(text, lower);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, darkBlue);
        label->setPalette(palette);
        return label;
    };
    // Gives a button its caption as object name and the placeholder as its click action, then
    // hands it back so that the call can be nested in addWidget. The caption must be set before,
    // because it is read here.
    const auto command = [this](QAbstractButton *button) {
        const QString name = button->text();
        button->setObjectName(name);
        connect(button, &QAbstractButton::clicked, this, [this, name] { placeholder(name); });
        return button;
    };
    QLabel *hint = note(QStringLiteral("Double Click, Right Click or Drag to add to the SQL Pane"));
    QFont small = hint->font();
    small.setPointSize(8);
    hint->setFont(small);
    // The hint spans the six columns that the row with the lists and the Run button fills.
    grid->addWidget(hint, 0, 0, 1, 6);
    grid->addWidget(note(QStringLiteral("SQL Search Level: ")), 1, 0);
    auto *levels = new QHBoxLayout;
    auto *base = new QRadioButton(QStringLiteral("Base Only"), lower);
    auto *one = new QRadioButton(QStringLiteral("One Level"), lower);
    auto *sub = new QRadioButton(QStringLiteral("Sub Tree (All)"), lower);
    // Sub Tree is the starting choice.
    sub->setChecked(true);
    levels->addWidget(base);
    levels->addWidget(one);
    levels->addWidget(sub);
    grid->addLayout(levels, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Max Results:"), lower), 1, 2);
    m_maxLimitText = new QLineEdit(QStringLiteral("1000"), lower);
    m_maxLimitText->setObjectName(QStringLiteral("maxLimitText"));
    m_maxLimitText->setFixedWidth(66);
    // Digits only; an emptied field shows "0"; each change is also the main window's maximum.
    shell::ui::addIntegerFieldListener(m_maxLimitText, 0,
                                       [](const QString &text) { shell::OmbrelMainApp::updateMaximumText(text); });
    grid->addWidget(m_maxLimitText, 1, 3);
    grid->addWidget(note(QStringLiteral(" <---- Important SQL Parameters")), 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Show Results in:"), lower), 2, 0);
    auto *layouts = new QHBoxLayout;
    layouts->addWidget(command(new QRadioButton(QStringLiteral("Spreadsheet Layout"), lower)));
    layouts->addWidget(command(new QRadioButton(QStringLiteral("Traditional Ldap Layout"), lower)));
    grid->addLayout(layouts, 2, 1);
    grid->addWidget(new QListWidget(lower), 3, 0);
    grid->addWidget(new QListWidget(lower), 3, 1);
    auto *tree2 = new QTreeWidget(lower);
    tree2->setHeaderHidden(true);
    tree2->setMinimumWidth(410);
    grid->addWidget(tree2, 3, 2);
    auto *list1 = new QListWidget(lower);
    list1->setObjectName(QStringLiteral("list_1"));
    list1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto *addToSql = new QMenu(list1);
    placeholderItem(addToSql, QStringLiteral("Add to the SQL"));
    list1->setContextMenuPolicy(Qt::CustomContextMenu);
    // As with the attribute table, the position is relative to the list's viewport. The menu is a
    // child of the list, so the captured pointers stay valid while the list can send the signal.
    connect(list1, &QWidget::customContextMenuRequested, this,
            [list1, addToSql](const QPoint &at) { addToSql->popup(list1->viewport()->mapToGlobal(at)); });
    grid->addWidget(list1, 3, 3);
    grid->addWidget(new QListWidget(lower), 3, 4);
    auto *run = command(new QPushButton(QStringLiteral("Run"), lower));
    run->setMinimumHeight(42);
    grid->addWidget(run, 3, 5);
    auto *actions = new QHBoxLayout;
    for (const QString &text : {QStringLiteral("Export"), QStringLiteral("Show History")}) {
        auto *button = command(new QPushButton(text, lower));
        button->setFixedSize(232, 42);
        actions->addWidget(button);
    }
    for (const QString &text : {QStringLiteral("Browse Attribute List"), QStringLiteral("Show SQL Examples")}) {
        // The text is captured by value, because the link can be clicked long after the loop has
        // ended.
        auto *link = util::ui::makeLinkLabel(text, [this, text] { placeholder(text); }, lower);
        link->setObjectName(text);
        actions->addWidget(link);
    }
    actions->addStretch(1);
    grid->addLayout(actions, 4, 0, 1, 6);
    sash->setSizes({206, 241});
    return sash;
}

// Builds the closable tabs under the main area. The connection list is the one page kept in a
// member, because its menu and its double click are handled by the window.
QTabWidget *TestLdap::createBottomFolder(QWidget *parent)
{
    auto *bottom = new QTabWidget(parent);
    bottom->setObjectName(QStringLiteral("bottomFolder"));
    bottom->setTabsClosable(true);
    connect(bottom, &QTabWidget::tabCloseRequested, bottom, [bottom](int index) {
        // The page is looked up before the tab goes, since afterwards the same index means the
        // next tab. removeTab only takes the page out of the folder without deleting it, and
        // deleteLater postpones the deletion until the handling of the click is over.
        QWidget *page = bottom->widget(index);
        bottom->removeTab(index);
        page->deleteLater();
    });
    // The folder's minimise and maximise buttons.
    auto *corner = new QToolBar(bottom);
    for (const auto &[text, icon] : {std::pair{"Minimize", QStyle::SP_TitleBarMinButton},
                                     std::pair{"Maximize", QStyle::SP_TitleBarMaxButton}}) {
        const QString name = QString::fromLatin1(text);
        QAction *a = corner->addAction(style()->standardIcon(icon), name);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, [this, name] { placeholder(name); });
    }
    bottom->setCornerWidget(corner, Qt::TopRightCorner);

    m_connectionList = new QTableWidget(bottom);
    m_connectionList->setObjectName(QStringLiteral("connectionList"));
    m_connectionListMenu = new QMenu(this);
    m_connectionListMenu->setObjectName(QStringLiteral("connectionListMenu"));
    placeholderItem(m_connectionListMenu, QStringLiteral("New Connection"), QStringLiteral("images/NewWindow_16x16.gif"));
    placeholderItem(m_connectionListMenu, QStringLiteral("Open Connection"), QStringLiteral("images/Icon_OpenFolder_16x16.gif"));
    m_connectionListMenu->addSeparator();
    placeholderItem(m_connectionListMenu, QStringLiteral("Copy Connection"), QStringLiteral("images/Copy_16x16.gif"));
    placeholderItem(m_connectionListMenu, QStringLiteral("PasteConnection"), QStringLiteral("images/Paste_16x16.gif"));
    placeholderItem(m_connectionListMenu, QStringLiteral("Delete Connection"), QStringLiteral("images/Delete_16x16.gif"));
    m_connectionListMenu->addSeparator();
    placeholderItem(m_connectionListMenu, QStringLiteral("Properties"));
    m_connectionList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_connectionList, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        m_connectionListMenu->popup(m_connectionList->viewport()->mapToGlobal(at));
    });
    // Mouse events over the cells go to the viewport, so the filter sits there. It also catches a
    // double click on the empty area, where a table without rows has no cell to report.
    m_connectionList->viewport()->installEventFilter(this);  // double clicks
    bottom->addTab(m_connectionList, testLdapImage("images/Connections_14x14.gif"), QStringLiteral("Connections"));
    bottom->addTab(new QTableWidget(bottom), testLdapImage("images/Error_14x14.gif"), QStringLiteral("Error Logs"));
    bottom->addTab(new QTableWidget(bottom), testLdapImage("images/ModificationLogs14x14.gif"),
                   QStringLiteral("Modifications Log"));
    bottom->addTab(new QWidget(bottom), testLdapImage("images/Ldap_14x14.gif"), QStringLiteral("Quick Ldap Search"));
    auto *quickSql = new util::ui::PlainTextEdit(bottom);
    new sql::colouring::CTextTools(quickSql->document(), sql::colouring::CTextTools::Variant::Sql);
    bottom->addTab(quickSql, testLdapImage("images/SQL_16x16.gif"), QStringLiteral("Quick SQL Search"));
    // Adding tabs does not move the current index off the first one; this states the starting page
    // explicitly.
    bottom->setCurrentIndex(0);
    return bottom;
}

// Needs the editor made by createSqlTab. The font is remembered as it is at this point, before any
// preference changes it through setFont.
void TestLdap::setUpSqlEditor()
{
    new sql::colouring::CTextTools(m_sqlEditor->document(), sql::colouring::CTextTools::Variant::Sql);
    m_sqlEditor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_sqlEditor, &QWidget::customContextMenuRequested, this, &TestLdap::showSqlMenu);
    m_font = m_sqlEditor->font();
    // Makes the editor the window's focus widget from the start, although another tab is in front
    // when the constructor ends.
    m_sqlEditor->setFocus();
}

void TestLdap::propertyChange(const QString &property, const QVariant &value)
{
    // The wrap setting is taken only from a real boolean; a string such as "true" is ignored. The
    // font setting is more lenient: an invalid or unconvertible value counts as no font and brings
    // back the application's default. Other properties are passed over.
    if (property == QLatin1String("wrap") && value.typeId() == QMetaType::Bool)
        setWrap(value.toBool());
    else if (property == QLatin1String("font"))
        setFont(value.canConvert<QFont>() && value.isValid() ? std::optional<QFont>(value.value<QFont>()) : std::nullopt);
}

// With wrapping the lines break at the editor's width; without it long lines run on and the editor
// scrolls sideways.
void TestLdap::setWrap(bool wrap)
{
    m_sqlEditor->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

// Affects the SQL editor alone. It hides QWidget::setFont for callers that hold a TestLdap, so the
// window's own font is not changed by this call. No font means the application's font.
void TestLdap::setFont(const std::optional<QFont> &font)
{
    m_font = font.value_or(QApplication::font());
    m_sqlEditor->setFont(m_font);
}

// Builds the start page from top to bottom: the links panel, the heading and the actions. Its
// links go by their caption to welcomeLink, except for the two test connections, which have a
// handler of their own. The tab widget must exist, as it is the page's parent.
QWidget *TestLdap::createWelcomeTab()
{
    auto *page = new QWidget(m_tabs);
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, Qt::white);
    page->setPalette(palette);
    auto *layout = new QVBoxLayout(page);
    layout->setSpacing(0);

    // The links panel, its background a gradient repainted on every resize.
    m_linksPanel = new QFrame(page);
    m_linksPanel->setObjectName(QStringLiteral("welcomeLinks"));
    static_cast<QFrame *>(m_linksPanel)->setFrameShape(QFrame::Box);
    m_linksPanel->setAutoFillBackground(true);
    // Installed before the panel is laid out, so its first resize already reaches eventFilter and
    // paints the gradient.
    m_linksPanel->installEventFilter(this);
    auto *links = new QHBoxLayout(m_linksPanel);
    auto *versionBlock = new QGridLayout;
    const auto readOnly = [this](const QString &text) {
        auto *field = new QLineEdit(text, m_linksPanel);
        // A read-only field instead of a label lets the user select and copy the version and the
        // date.
        field->setReadOnly(true);
        return field;
    };
    versionBlock->addWidget(new QLabel(QStringLiteral("Version: "), m_linksPanel), 0, 0);
    versionBlock->addWidget(readOnly(shell::StaticVersion::versionNumber), 0, 1);
    versionBlock->addWidget(new QLabel(QStringLiteral("Release Date:"), m_linksPanel), 1, 0);
    versionBlock->addWidget(readOnly(shell::StaticVersion::versionDate), 1, 1);
    links->addLayout(versionBlock);
    links->addWidget(new QLabel(m_linksPanel));
    struct Block
    {
        const char *text;
        const char *image;
        int width;
    };
    for (const Block &b : {Block{"Product Home", "images/GoHome_16x16.gif", 85}, Block{"Get Support", "images/GetSupport_16x16.gif", 77},
                           Block{"Online Help", "images/OnlineHelp_16x16.gif", 77}, Block{"Options", "images/Options_16x16.gif", 60}}) {
        const QString text = QString::fromLatin1(b.text);
        auto *block = new QWidget(m_linksPanel);
        block->setMinimumWidth(b.width);
        auto *column = new QVBoxLayout(block);
        auto *image = new QLabel(block);
        image->setPixmap(testLdapImage(b.image));
        image->setMinimumHeight(33);
        column->addWidget(image, 0, Qt::AlignHCenter);
        // The caption doubles as the key on which welcomeLink branches. A caption changed here
        // without the same change there would end in the placeholder message.
        auto *label = util::ui::makeLinkLabel(text, [this, text] { welcomeLink(text); }, block);
        label->setObjectName(text);
        column->addWidget(label, 0, Qt::AlignHCenter);
        links->addWidget(block);
    }
    links->addStretch(1);
    layout->addWidget(m_linksPanel);

    // The heading: the getting-started banner and the start-up check box, both in one blue.
    const QColor headingColour(39, 112, 223);
    auto *heading = new QWidget(page);
    QPalette headingPalette = heading->palette();
    // The colour is set on the heading itself; the banner and the check box, created below as its
    // children, take it over by inheritance.
    headingPalette.setColor(QPalette::WindowText, headingColour);
    heading->setPalette(headingPalette);
    auto *headingRow = new QHBoxLayout(heading);
    auto *banner = new QLabel(QStringLiteral("Getting Started"), heading);
    banner->setObjectName(QStringLiteral("gettingStartedBanner"));
    QFont bold = banner->font();
    bold.setBold(true);
    bold.setPointSize(12);
    banner->setFont(bold);
    banner->setFixedSize(500, 21);
    headingRow->addWidget(banner);
    auto *again = new QCheckBox(QStringLiteral("Don't show this next time"), heading);
    again->setObjectName(QStringLiteral("dontShowAgain"));
    again->setToolTip(QStringLiteral("You can always open this screen from the menu Help --> Welcome "));
    connect(again, &QCheckBox::clicked, this, &TestLdap::dontShowAgain);
    headingRow->addWidget(again);
    headingRow->addStretch(1);
    layout->addWidget(heading);

    // The actions: an arrow, the link, and a read-only description below each.
    auto *actionPanel = new QWidget(page);
    auto *actions = new QGridLayout(actionPanel);
    // The next free grid row, captured by reference and advanced by addAction. The first two
    // actions have one description and use the rows 0 to 1 and 2 to 3; the test connections have
    // two and use 4 to 6 and 7 to 9.
    int row = 0;
    const auto addAction = [&](QLabel *link, QLabel *configure, const QStringList &descriptions) {
        auto *arrow = new QLabel(actionPanel);
        arrow->setPixmap(testLdapImage("images/ButtonArrow_14x14.gif"));
        actions->addWidget(arrow, row, 0);
        auto *line = new QHBoxLayout;
        line->addWidget(link);
        if (configure)
            line->addWidget(configure);
        line->addStretch(1);
        // The row is advanced only here, after the arrow was placed, so that arrow and link share
        // a row. The descriptions then take one further row apiece in the link's column.
        actions->addLayout(line, row++, 1);
        for (const QString &description : descriptions) {
            auto *text = new QLineEdit(description, actionPanel);
            text->setReadOnly(true);
            text->setFrame(false);
            actions->addWidget(text, row++, 1);
        }
    };
    for (const auto &[text, description] : {std::pair{"Create a new Connection", "Run a wizard for creating a new connection"},
                                             std::pair{"Open an existing connection", "Invokes a dialog for opening existing connection"}}) {
        const QString name = QString::fromLatin1(text);
        auto *label = util::ui::makeLinkLabel(name, [this, name] { welcomeLink(name); }, actionPanel);
        label->setObjectName(name);
        addAction(label, nullptr, {QString::fromLatin1(description)});
    }
    const preferences::Preferences &p = singletons::ReadWriteFileSingleton::preferences();
    // The flag picks the server: false is the first test server without SSL, true the second one
    // with it. Host and port go into the caption as they are now, whereas openTestConnection reads
    // them afresh at the click.
    for (const bool ssl : {false, true}) {
        const QString host = ssl ? p.testServer2HostName : p.testServer1HostName;
        const QString text = ssl ? shell::ui::WelcomeTab::testConnection2Text(host, p.testServer2Port)
                                 : shell::ui::WelcomeTab::testConnection1Text(host, p.testServer1Port);
        auto *label = util::ui::makeLinkLabel(text, [this, ssl] { openTestConnection(ssl); }, actionPanel);
        label->setObjectName(ssl ? QStringLiteral("testConnection2Link") : QStringLiteral("testConnection1Link"));
        auto *configure = new QLabel(actionPanel);
        configure->setObjectName(ssl ? QStringLiteral("configureTestConnection2") : QStringLiteral("configureTestConnection1"));
        configure->setPixmap(testLdapImage("images/Configure_16x16.gif"));
        configure->setToolTip(QStringLiteral("Double click here to configure the test connection"));
        // A label has no double-click signal, so the window watches its events and opens the test
        // connection preferences from there.
        configure->installEventFilter(this);
        configure->hide();
        (ssl ? m_configure2 : m_configure1) = configure;
        const QString description = ssl ? QStringLiteral("Creates a SSL connection to %1 server, if the server is available.").arg(host)
                                        : QStringLiteral("Creates a non-ssl connection to %1 , if the server is available.").arg(host);
        addAction(label, configure, {description, QStringLiteral("Requires internet connection")});
    }
    layout->addWidget(actionPanel);
    layout->addStretch(1);
    return page;
}

QString TestLdap::placeholderText(const QString &command)
{
    return PlaceholderCommand::text(command);
}

// The common end of the commands that have no function yet; the message names the command that was
// chosen.
void TestLdap::placeholder(const QString &command)
{
    PlaceholderCommand::show(this, command);
}

void TestLdap::openConnectionDialog()
{
    // Created on the heap and shown with show(), because this method returns while the dialog is
    // still open. The attribute deletes it on closing, and the modality still blocks the program's
    // other windows until then.
    auto *dialog = new ombrel::connection::ui::ConnectionDialogWindow(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setWindowIcon(testLdapImage("images/Icon_OpenFolder_16x16.gif"));
    dialog->resize(shell::OmbrelMainApp::windowsPlatform() ? QSize(686, 529) : QSize(786, 575));
    dialog->show();
}

void TestLdap::showHidePane(bool connections)
{
    // The toggles act on the main window's current tab; without one there is nothing to do.
    const auto browser = shell::OmbrelMainApp::currentOmbrelBrowser();
    shell::ui::OmbrelMainAppWindow *main = shell::ui::OmbrelMainAppWindow::instance();
    // The frame needs both a current browser and a main window, and frameOf may still find none.
    // The three cases come out as a null frame and share the status bar message below.
    shell::ui::BrowserTabFrame *frame = browser && main ? main->frameOf(browser) : nullptr;
    if (!frame) {
        statusBar()->showMessage(noBrowserTabText);
        return;
    }
    if (connections)
        frame->showHideConnectionsWindow();
    else
        frame->showHideConsoleWindow();
}

void TestLdap::openTestConnectionPreferences()
{
    auto *dialog = preferences::ui::MainPreferences::open(this, nullptr,
                                                          preferences::ui::MainPreferences::CREATE_TEST_CONNECTIONSCREEN);
    // Both the dialog and its tree item can be null; in that case the preferences are left on the
    // page where they opened.
    if (dialog && dialog->testConnectionTreeItem())
        dialog->tree()->setCurrentItem(dialog->testConnectionTreeItem());
}

void TestLdap::paintWelcomeBackground()
{
    // One row as wide as the window, a gradient from white to green over its first pixels of
    // height, repeated downwards by the panel.
    const QRect area = rect();
    // At least one pixel wide, because an image of width zero is a null image that a painter
    // cannot draw on.
    QImage row(std::max(1, area.width()), 1, QImage::Format_RGB32);
    QPainter painter(&row);
    // Start and end differ only horizontally, so the colour changes from left to right. In a
    // window 1308 pixels wide, the pixel at 654 is halfway between the two colours, about (149,
    // 208, 128).
    QLinearGradient gradient(area.x(), 0, area.x() + area.width(), 0);
    gradient.setColorAt(0, Qt::white);
    gradient.setColorAt(1, QColor(43, 162, 2));
    // The rectangle is five pixels high, but the image has a single row, so the rest is clipped.
    painter.fillRect(QRect(area.x(), area.y(), area.width(), 5), gradient);
    // The painter has to let go of the image before the image is turned into a pixmap.
    painter.end();
    QPalette palette = m_linksPanel->palette();
    // A pixmap brush tiles, so the single row is repeated down the whole height of the panel. The
    // row is as wide as the window and the panel is no wider, which keeps it from repeating
    // sideways.
    palette.setBrush(QPalette::Window, QBrush(QPixmap::fromImage(row)));
    m_linksPanel->setPalette(palette);
}

// Reacts to the resize of the links panel and to double clicks on widgets that have no such
// signal. It only observes: the event goes on to the base class whether or not it matched, so the
// watched widgets still handle it themselves.
bool TestLdap::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_linksPanel && event->type() == QEvent::Resize)
        paintWelcomeBackground();
    else if ((watched == m_configure1 || watched == m_configure2) && event->type() == QEvent::MouseButtonDblClick)
        openTestConnectionPreferences();
    else if (m_connectionList && watched == m_connectionList->viewport() && event->type() == QEvent::MouseButtonDblClick)
        placeholder(QStringLiteral("Double click in Connections"));
    return QMainWindow::eventFilter(watched, event);
}

void TestLdap::welcomeLink(const QString &link)
{
    if (link == QLatin1String("Product Home") || link == QLatin1String("Get Support")) {
        const QString address = link == QLatin1String("Product Home") ? preferences::ProductLinks::productHome()
                                                                       : preferences::ProductLinks::supportPage();
        // Tells the user that there is nothing to open, where an empty address would otherwise be
        // handed to the desktop.
        if (address.isEmpty()) {
            QMessageBox::information(this, link, QStringLiteral("No address is configured for \"%1\" in this build.").arg(link));
            return;
        }
        util::ui::DesktopOpenerUi::open(this, QUrl(address), util::DesktopOpener::Target::WebPage);
    } else if (link == QLatin1String("Options")) {
        // Opens the preferences on the page stored as the last one shown.
        preferences::ui::MainPreferences::open(this, nullptr,
                                               singletons::ReadWriteFileSingleton::preferences().lastPreferenceScreen);
    } else if (link == QLatin1String("Create a new Connection")) {
        // The wizard is a local, which works because exec() returns only when it has been closed.
        ombrel::connection::ui::LdapConnectionWizard wizard(this);
        wizard.setWindowTitle(QStringLiteral("New Ldap Connection"));
        wizard.exec();
    } else {
        placeholder(link); // "Online Help", "Open an existing connection"
    }
}

// Starts a test connection with the host and port from the current preferences, the second
// server's for SSL. The window is opened before the work starts, so it is there to show the
// progress, and it deletes itself on closing.
void TestLdap::openTestConnection(bool ssl)
{
    const preferences::Preferences &p = singletons::ReadWriteFileSingleton::preferences();
    auto *window = new ombrel::progressmonitor::ui::CreateTestConnectionWindow(this, ssl ? p.testServer2HostName : p.testServer1HostName,
                                                                      ssl ? p.testServer2Port : p.testServer1Port, ssl);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->open();
    window->start();
}

void TestLdap::dontShowAgain()
{
    // The settings in memory only; nothing is written here.
    preferences::Preferences &p = singletons::ReadWriteFileSingleton::preferences();
    // The flag settles the welcome page; the rest decides what takes its place. If nothing is to
    // be shown at start, or the new-connection wizard is already chosen, that setting stands.
    // Otherwise the connection dialog is switched on, so that the start is not left without any
    // screen.
    p.showWelcomeScreen = false;
    if (p.showNothing)
        return;
    if (!p.showNewConnectionWizard)
        p.showConnectionDialog = true;
}

// Built anew for each request, because the enabled states are taken once, at this moment, from the
// text, the selection, the undo history and the clipboard. A menu that was kept would show
// outdated states.
QMenu *TestLdap::createSqlMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    QPlainTextEdit *editor = m_sqlEditor;
    const bool hasText = !editor->toPlainText().isEmpty();
    const bool hasSelection = editor->textCursor().hasSelection();
    const QMimeData *clip = QApplication::clipboard()->mimeData();
    // Connects with the menu as context, so the slots are dropped together with the menu. The
    // slot's type is left open, since each caller passes a different lambda.
    const auto add = [menu](const QString &text, bool enabled, auto slot) {
        QAction *a = menu->addAction(text);
        a->setEnabled(enabled);
        QObject::connect(a, &QAction::triggered, menu, slot);
        return a;
    };
    add(QStringLiteral("Run SQL"), hasText, [this] { placeholder(QStringLiteral("Run SQL")); });
    menu->addSeparator();
    add(QStringLiteral("Undo"), editor->document()->isUndoAvailable(), [editor] { editor->undo(); })
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
    add(QStringLiteral("Redo"), editor->document()->isRedoAvailable(), [editor] { editor->redo(); });
    menu->addSeparator();
    add(QStringLiteral("Cut"), hasSelection, [editor] { editor->cut(); });
    add(QStringLiteral("Copy"), hasSelection, [editor] { editor->copy(); });
    // The clipboard may have no data object at all, hence the null test before the question
    // whether it holds text.
    add(QStringLiteral("Paste"), clip && clip->hasText(), [editor] { editor->paste(); });
    menu->addSeparator();
    add(QStringLiteral("Find/Replace"), hasText, [this, editor] {
        // The dialog belongs to the window and not to the menu, which is deleted as soon as it
        // closes. It works on the editor's own document, so a replacement changes the text
        // directly.
        auto *dialog = new parser::ui::FindReplaceDialog(this, editor->document(), editor);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setWindowTitle(QStringLiteral("Find/Replace"));
        dialog->show();
        dialog->raise();
        dialog->activateWindow();
    });
    add(QStringLiteral("Select All"), hasText, [editor] { editor->selectAll(); });
    return menu;
}

void TestLdap::showSqlMenu(const QPoint &position)
{
    QMenu *menu = createSqlMenu(this);
    // A new menu is made for each right click, so the closed one must go. The deletion is
    // deferred, so the slot of the chosen action still runs.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(m_sqlEditor->viewport()->mapToGlobal(position));
}

// Adds one directory entry under a parent. With plainDn the caption is the whole name, as used for
// the entries below the root; otherwise it is shortened.
void TestLdap::addEntryItem(QTreeWidgetItem *parent, const TestLdapDirectory::Item &item, bool plainDn)
{
    auto *child = new QTreeWidgetItem(parent, {plainDn ? item.dn : TestLdapDirectory::subStringDn(item.dn)});
    child->setIcon(0, testLdapImage("images/Icon_ClosedFolder_16x16.gif"));
    // The full name is stored whatever the caption shows, because treeExpandItem reads the
    // children by it.
    child->setData(0, ChildDnRole, item.dn);
    child->setData(0, AlreadyExpandedRole, false);
    const bool children = TestLdapDirectory::hasChildren(item);
    child->setData(0, HasEmptyChildsRole, children);
    if (children)
        new QTreeWidgetItem(child);  // the placeholder that shows the expand control
}

// An empty base means starting at the root: the caption becomes RootDSE, the root's own list is
// read, and its entries show their whole names. With a base, its direct children are read instead
// and shown in short form.
void TestLdap::initializeTree(const QString &base)
{
    auto *top = new QTreeWidgetItem(m_tree, {base.isEmpty() ? QStringLiteral("RootDSE") : base});
    top->setIcon(0, testLdapImage("images/Icon_ClosedFolder_16x16.gif"));
    // The top item gets its children right here and has no stored name. The mark keeps an
    // expansion from reading again with an empty one.
    top->setData(0, AlreadyExpandedRole, true);
    const bool rootDse = base.isEmpty();
    const auto items = readChildren(base, rootDse);
    for (const auto &item : items)
        addEntryItem(top, item, rootDse);
    top->setExpanded(true);
}

QList<TestLdapDirectory::Item> TestLdap::readChildren(const QString &base, bool rootDse)
{
    // Read as a job while a progress window shows; a cancelled read shows no children.
    QList<TestLdapDirectory::Item> items;
    // Through a const reference the job can only call reading methods of the directory.
    const TestLdapDirectory &directory = m_directory;
    // The job fills the local list. On a cancel an empty list is returned whatever the job has
    // stored by then, so the tree does not show half a result.
    if (!ombrel::progressmonitor::waitWithProgress(this, QStringLiteral("SWT Application"), QStringLiteral("Reading ") + base,
                                           [&items, &directory, base, rootDse](ombrel::progressmonitor::JobMonitor &) {
                                               items = rootDse ? directory.ChildListForRootDSE()
                                                               : directory.ChildList(base, 1, kTestLdapFilter);
                                           }))
        return {};
    return items;
}

// Reads the children of an entry at its first expansion. Later expansions end at the first test
// and show the children already there, so the tree does not follow changes made on the server
// meanwhile.
void TestLdap::treeExpandItem(QTreeWidgetItem *item)
{
    if (item->data(0, AlreadyExpandedRole).toBool())
        return;
    // Override cursors form a stack, so this one must be paired with the restore at the end; a
    // return added in between would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // takeChildren only detaches the items and leaves their ownership to the caller, which is why
    // they are deleted here. It has to happen before the real children are added, or those would
    // go as well.
    if (item->data(0, HasEmptyChildsRole).toBool())
        qDeleteAll(item->takeChildren());
    item->setData(0, HasEmptyChildsRole, false);
    for (const auto &child : readChildren(item->data(0, ChildDnRole).toString(), false))
        addEntryItem(item, child, false);
    // Set even when nothing was found, so an empty entry is not read again on the next expansion.
    item->setData(0, AlreadyExpandedRole, true);
    QApplication::restoreOverrideCursor();
}

// Creates the top item and its categories, each with an empty child that makes it expandable
// before the schema is there. The top item is not marked as a category, which is how
// showSchemaItem tells it apart.
void TestLdap::initializeSchemaTree()
{
    const QPixmap closed = testLdapImage("images/Icon_ClosedFolder_Empty_16x16.gif");
    auto *top = new QTreeWidgetItem(m_schemaTree, {QStringLiteral("schema")});
    top->setIcon(0, closed);
    top->setData(0, AlreadyExpandedRole, true);
    for (const QString &category : TestLdapDirectory::categories) {
        auto *item = new QTreeWidgetItem(top, {category});
        item->setIcon(0, closed);
        item->setData(0, HasEmptyChildsRole, true);
        item->setData(0, AlreadyExpandedRole, false);
        item->setData(0, RootElementRole, true);
        new QTreeWidgetItem(item);
    }
    top->setExpanded(true);
}

void TestLdap::schemaTreeExpandItem(QTreeWidgetItem *item)
{
    // Until the loader has read the schema a category keeps its placeholder, so a later
    // expansion reads it.
    if (item->data(0, AlreadyExpandedRole).toBool() || !m_directory.schemaLoaded())
        return;
    if (item->data(0, HasEmptyChildsRole).toBool())
        qDeleteAll(item->takeChildren());
    item->setData(0, HasEmptyChildsRole, false);
    // The category's caption is the key for the lookup, so the text shown in the tree must stay
    // equal to the category name.
    for (const QString &name : m_directory.ChildListSchema(item->text(0))) {
        auto *child = new QTreeWidgetItem(item, {name});
        child->setIcon(0, testLdapImage("images/Attributes_16x16.gif"));
        child->setData(0, RootElementRole, false);
        // Schema elements are leaves. Marked as expanded, they end at the first test of this
        // method when they are activated.
        child->setData(0, AlreadyExpandedRole, true);
        // An element's name alone does not say which category to search; showSchemaItem passes
        // both on.
        child->setData(0, ParentNameRole, item->text(0));
    }
    item->setData(0, AlreadyExpandedRole, true);
}

void TestLdap::showSchemaItem(QTreeWidgetItem *item)
{
    // Qt reports a null item when the tree has no current item any more.
    if (!item)
        return;
    QList<TestLdapDirectory::SchemaRow> rows;
    if (item->data(0, RootElementRole).toBool()) {
        rows.append({QStringLiteral("Name"), item->text(0)});
    } else {
        const auto found = m_directory.ChildListSchemaAttributes(item->data(0, ParentNameRole).toString(), item->text(0));
        if (!found)
            return;  // the top item or an unknown element: the table keeps its content
        rows = *found;
    }
    // With sorting on, the table may move a row as soon as its first cell is set, and the value
    // set next would then land in a different row. Sorting comes back at the end and orders the
    // finished rows.
    m_schemaTable->setSortingEnabled(false);
    // Surplus rows of the previous item are dropped here, and setItem replaces the cells that
    // remain; the table deletes the old ones.
    m_schemaTable->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        m_schemaTable->setItem(r, 0, new QTableWidgetItem(rows.at(r).attribute));
        m_schemaTable->setItem(r, 1, new QTableWidgetItem(rows.at(r).value));
    }
    m_schemaTable->setSortingEnabled(true);
}

// Ends the session at the close itself, because a closed window is not necessarily destroyed: in
// main() it lives on until the event loop has returned.
void TestLdap::closeEvent(QCloseEvent *event)
{
    m_directory.disconnect();
    QMainWindow::closeEvent(event);
}

int TestLdap::main()
{
    // No host, login or naming context is built in: the empty defaults make the connect fail
    // (printed) and the window opens on its welcome page.
    TestLdap window(Options{});
    window.show();
    // The window is a local, so it is destroyed after the event loop ends and before the caller
    // gets the exit code.
    return QApplication::exec();
}

} // namespace ombrel::samples::ui

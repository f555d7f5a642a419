#include "TestLdap.h"

#include "connection/ui/ConnectionDialogWindow.h"
#include "connection/ui/LdapConnectionWizard.h"
#include "parser/ui/FindReplaceDialog.h"
#include "preferences/Preferences.h"
#include "preferences/ProductLinks.h"
#include "preferences/ui/MainPreferences.h"
#include "progressmonitor/ui/CreateTestConnectionWindow.h"
#include "shell/StaticVersion.h"
#include "shell/ui/WelcomeTab.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/ui/DesktopOpenerUi.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ombrel::samples::ui {

namespace {

enum TestLdapRole {
    ChildDnRole = Qt::UserRole + 1,
    AlreadyExpandedRole,
    HasEmptyChildsRole,
    RootElementRole,
    ParentNameRole,
};

const QString kTestLdapFilter = QStringLiteral("(objectclass=*)");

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

} // namespace

TestLdap::TestLdap(const Options &options, QWidget *parent) : QMainWindow(parent), m_options(options)
{
    setWindowTitle(QStringLiteral("SWT Application"));
    resize(1308, 764);
    m_connectFailure = m_directory.CreateLdapConnection(options.host, options.port, options.loginDn, options.password);

    for (const char *title : {"File", "Edit", "Navigation", "Ldap", "Search", "RunSQL", "Export", "Options", "Security", "Help"}) {
        const QString text = QString::fromLatin1(title);
        connect(menuBar()->addAction(text), &QAction::triggered, this, [this, text] { placeholder(text); });
    }
    auto *tools = addToolBar(QStringLiteral("North"));
    for (const char *tip : {"New Browser", "Close Browser", "", "Cut", "Copy", "Paste", "", "Search", "", "Backward",
                            "Forward", "", "Rebind", "Connection Properties", "Sql window", "", "Export Ldif", "Export Csv",
                            "Export Excel", "", "Print", "Help"}) {
        if (!*tip) {
            tools->addSeparator();
            continue;
        }
        const QString text = QString::fromLatin1(tip);
        QAction *a = tools->addAction(text);
        a->setToolTip(text);
        a->setObjectName(text);
        if (text == QLatin1String("Cut")) {
            connect(a, &QAction::triggered, this, &TestLdap::openConnectionDialog);
            continue;
        }
        connect(a, &QAction::triggered, this, [this, text] { placeholder(text); });
        // The drop-down items: the arrow opens their (empty) menu.
        if (text == QLatin1String("Close Browser") || text == QLatin1String("Backward") || text == QLatin1String("Forward")
            || text == QLatin1String("New Browser")) {
            a->setMenu(new QMenu(this));
            if (auto *button = qobject_cast<QToolButton *>(tools->widgetForAction(a)))
                button->setPopupMode(QToolButton::MenuButtonPopup);
        }
    }

    m_tabs = new QTabWidget(this);
    auto *browserArea = new QSplitter(Qt::Vertical, m_tabs);
    auto *inner = new QTabWidget(browserArea);
    // "Table View": the entry tree beside the attribute table.
    auto *tableView = new QSplitter(Qt::Horizontal, inner);
    auto *left = new QWidget(tableView);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->addWidget(new QLineEdit(QStringLiteral("--Type Here to Filter DN values --"), left));
    m_tree = new QTreeWidget(left);
    m_tree->setHeaderHidden(true);
    leftLayout->addWidget(m_tree);
    testLdapTable(tableView, {QStringLiteral("Attribute Type"), QStringLiteral("Value")});
    inner->addTab(tableView, QStringLiteral("Table View"));
    auto *schemaView = new QSplitter(Qt::Horizontal, inner);
    m_schemaTree = new QTreeWidget(schemaView);
    m_schemaTree->setHeaderHidden(true);
    m_schemaTable = testLdapTable(schemaView, {QStringLiteral("Attribute"), QStringLiteral("Value")});
    inner->addTab(schemaView, QStringLiteral("Schema View"));
    auto *results = new QSplitter(Qt::Horizontal, inner);
    new QTreeWidget(results);
    new QTableWidget(results);
    inner->addTab(results, QStringLiteral("Search Results"));
    m_sqlEditor = new QPlainTextEdit(inner);
    m_sqlEditor->setObjectName(QStringLiteral("sqlEditor"));
    m_sqlEditor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_sqlEditor, &QWidget::customContextMenuRequested, this, &TestLdap::showSqlMenu);
    inner->addTab(m_sqlEditor, QStringLiteral(" SQL "));
    inner->addTab(new QWidget(inner), QStringLiteral("test"));
    auto *bottom = new QTabWidget(browserArea);
    bottom->addTab(new QTableWidget(bottom), QStringLiteral("Connections"));
    bottom->addTab(new QTableWidget(bottom), QStringLiteral("Error Logs"));
    bottom->addTab(new QTableWidget(bottom), QStringLiteral("Modifications Log"));
    bottom->addTab(new QWidget(bottom), QStringLiteral("Quick Ldap Search"));
    bottom->addTab(new QPlainTextEdit(bottom), QStringLiteral("Quick SQL Search"));
    browserArea->setStretchFactor(0, 500);
    browserArea->setStretchFactor(1, 68);
    m_tabs->addTab(browserArea, options.host.isEmpty() ? QStringLiteral("ldap server") : options.host);
    m_tabs->addTab(createWelcomeTab(), WELCOME_TAB_TEXT);
    setCentralWidget(m_tabs);

    connect(m_tree, &QTreeWidget::itemExpanded, this, &TestLdap::treeExpandItem);
    connect(m_schemaTree, &QTreeWidget::itemExpanded, this, &TestLdap::schemaTreeExpandItem);
    connect(m_schemaTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) { showSchemaItem(item); });

    if (m_connectFailure.isEmpty()) {
        m_directory.loadSchema();
        initializeTree(options.base);
    }
    initializeSchemaTree();
    m_tabs->setCurrentIndex(1);
}

TestLdap::~TestLdap()
{
    m_directory.disconnect();
}

QWidget *TestLdap::createWelcomeTab()
{
    auto *page = new QWidget(m_tabs);
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, Qt::white);
    page->setPalette(palette);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("Version: ") + shell::StaticVersion::versionNumber, page));
    layout->addWidget(new QLabel(QStringLiteral("Release Date:") + shell::StaticVersion::versionDate, page));
    for (const char *link : {"Product Home", "Get Support", "Online Help", "Options", "Create a new Connection",
                             "Open an existing connection"}) {
        const QString text = QString::fromLatin1(link);
        auto *label = new QLabel(QStringLiteral("<a href=\"\">%1</a>").arg(text), page);
        label->setObjectName(text);
        connect(label, &QLabel::linkActivated, this, [this, text] { welcomeLink(text); });
        layout->addWidget(label);
    }
    const preferences::Preferences &p = singletons::ReadWriteFileSingleton::preferences();
    for (const bool ssl : {false, true}) {
        const QString text = ssl ? shell::ui::WelcomeTab::testConnection2Text(p.testServer2HostName, p.testServer2Port)
                                 : shell::ui::WelcomeTab::testConnection1Text(p.testServer1HostName, p.testServer1Port);
        auto *label = new QLabel(QStringLiteral("<a href=\"\">%1</a>").arg(text.toHtmlEscaped()), page);
        label->setObjectName(ssl ? QStringLiteral("testConnection2Link") : QStringLiteral("testConnection1Link"));
        connect(label, &QLabel::linkActivated, this, [this, ssl] { openTestConnection(ssl); });
        layout->addWidget(label);
    }
    auto *again = new QCheckBox(QStringLiteral("Don't show this next time"), page);
    again->setObjectName(QStringLiteral("dontShowAgain"));
    again->setToolTip(QStringLiteral("You can always open this screen from the menu Help --> Welcome "));
    connect(again, &QCheckBox::clicked, this, &TestLdap::dontShowAgain);
    layout->addWidget(again);
    layout->addStretch(1);
    return page;
}

QString TestLdap::placeholderText(const QString &command)
{
    return QStringLiteral("\"%1\" is a placeholder of this prototype window: it does nothing here. "
                          "The program's main window has the working command.")
        .arg(command);
}

void TestLdap::placeholder(const QString &command)
{
    QMessageBox::information(this, windowTitle(), placeholderText(command));
}

void TestLdap::openConnectionDialog()
{
    auto *dialog = new ombrel::connection::ui::ConnectionDialogWindow(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->resize(786, 575);
    dialog->show();
}

void TestLdap::welcomeLink(const QString &link)
{
    if (link == QLatin1String("Product Home") || link == QLatin1String("Get Support")) {
        const QString address = link == QLatin1String("Product Home") ? preferences::ProductLinks::productHome()
                                                                       : preferences::ProductLinks::supportPage();
        if (address.isEmpty()) {
            QMessageBox::information(this, link, QStringLiteral("No address is configured for \"%1\" in this build.").arg(link));
            return;
        }
        util::ui::DesktopOpenerUi::open(this, QUrl(address), util::DesktopOpener::Target::WebPage);
    } else if (link == QLatin1String("Options")) {
        preferences::ui::MainPreferences::open(this, nullptr,
                                               singletons::ReadWriteFileSingleton::preferences().lastPreferenceScreen);
    } else if (link == QLatin1String("Create a new Connection")) {
        ombrel::connection::ui::LdapConnectionWizard wizard(this);
        wizard.setWindowTitle(QStringLiteral("New Ldap Connection"));
        wizard.exec();
    } else {
        placeholder(link); // "Online Help", "Open an existing connection"
    }
}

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
    p.showWelcomeScreen = false;
    if (p.showNothing)
        return;
    if (!p.showNewConnectionWizard)
        p.showConnectionDialog = true;
}

QMenu *TestLdap::createSqlMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    QPlainTextEdit *editor = m_sqlEditor;
    const bool hasText = !editor->toPlainText().isEmpty();
    const bool hasSelection = editor->textCursor().hasSelection();
    const QMimeData *clip = QApplication::clipboard()->mimeData();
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
    add(QStringLiteral("Paste"), clip && clip->hasText(), [editor] { editor->paste(); });
    menu->addSeparator();
    add(QStringLiteral("Find/Replace"), hasText, [this, editor] {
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
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(m_sqlEditor->viewport()->mapToGlobal(position));
}

void TestLdap::addEntryItem(QTreeWidgetItem *parent, const TestLdapDirectory::Item &item, bool plainDn)
{
    auto *child = new QTreeWidgetItem(parent, {plainDn ? item.dn : TestLdapDirectory::subStringDn(item.dn)});
    child->setData(0, ChildDnRole, item.dn);
    child->setData(0, AlreadyExpandedRole, false);
    const bool children = TestLdapDirectory::hasChildren(item);
    child->setData(0, HasEmptyChildsRole, children);
    if (children)
        new QTreeWidgetItem(child);  // the placeholder that shows the expand control
}

void TestLdap::initializeTree(const QString &base)
{
    auto *top = new QTreeWidgetItem(m_tree, {base.isEmpty() ? QStringLiteral("RootDSE") : base});
    top->setData(0, AlreadyExpandedRole, true);
    const bool rootDse = base.isEmpty();
    const auto items = rootDse ? m_directory.ChildListForRootDSE() : m_directory.ChildList(base, 1, kTestLdapFilter);
    for (const auto &item : items)
        addEntryItem(top, item, rootDse);
    top->setExpanded(true);
}

void TestLdap::treeExpandItem(QTreeWidgetItem *item)
{
    if (item->data(0, AlreadyExpandedRole).toBool())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (item->data(0, HasEmptyChildsRole).toBool())
        qDeleteAll(item->takeChildren());
    item->setData(0, HasEmptyChildsRole, false);
    for (const auto &child : m_directory.ChildList(item->data(0, ChildDnRole).toString(), 1, kTestLdapFilter))
        addEntryItem(item, child, false);
    item->setData(0, AlreadyExpandedRole, true);
    QApplication::restoreOverrideCursor();
}

void TestLdap::initializeSchemaTree()
{
    auto *top = new QTreeWidgetItem(m_schemaTree, {QStringLiteral("schema")});
    top->setData(0, AlreadyExpandedRole, true);
    for (const QString &category : TestLdapDirectory::categories) {
        auto *item = new QTreeWidgetItem(top, {category});
        item->setData(0, HasEmptyChildsRole, true);
        item->setData(0, AlreadyExpandedRole, false);
        item->setData(0, RootElementRole, true);
        new QTreeWidgetItem(item);
    }
    top->setExpanded(true);
}

void TestLdap::schemaTreeExpandItem(QTreeWidgetItem *item)
{
    if (item->data(0, AlreadyExpandedRole).toBool())
        return;
    if (item->data(0, HasEmptyChildsRole).toBool())
        qDeleteAll(item->takeChildren());
    item->setData(0, HasEmptyChildsRole, false);
    for (const QString &name : m_directory.ChildListSchema(item->text(0))) {
        auto *child = new QTreeWidgetItem(item, {name});
        child->setData(0, RootElementRole, false);
        child->setData(0, AlreadyExpandedRole, true);
        child->setData(0, ParentNameRole, item->text(0));
    }
    item->setData(0, AlreadyExpandedRole, true);
}

void TestLdap::showSchemaItem(QTreeWidgetItem *item)
{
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
    m_schemaTable->setSortingEnabled(false);
    m_schemaTable->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        m_schemaTable->setItem(r, 0, new QTableWidgetItem(rows.at(r).attribute));
        m_schemaTable->setItem(r, 1, new QTableWidgetItem(rows.at(r).value));
    }
    m_schemaTable->setSortingEnabled(true);
}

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
    return QApplication::exec();
}

} // namespace ombrel::samples::ui

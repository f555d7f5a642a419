#pragma once

#include "samples/TestLdapDirectory.h"

#include <QFont>
#include <QMainWindow>
#include <QVariant>

#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QTabWidget;
class QTableWidget;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace ombrel::samples::ui {

// An early prototype of the directory browser window, "SWT Application" (1308 x 764): tool
// bar, menu bar and panes, a welcome page ("  Welcome", selected), and in the first connection
// tab an entry tree read level by level, an attribute table and a schema view by category. It
// connects once while it is built; closing it disconnects.
//
// A few commands work: the "Cut" tool item opens the connection dialog, the drop-down arrows
// open their (empty) menus, the two pane toggles show or hide the panes of the main window's
// current tab (when a main window runs in the process), the SQL editor's context menu edits its
// text (with Find/Replace), and the welcome page's links open the product pages, the
// preferences, the new-connection wizard and the two test-server connections, and its check box
// changes the start-up choice. Every other command is a placeholder of the prototype and says so
// when chosen.
class TestLdap : public QMainWindow
{
    Q_OBJECT
public:
    static inline const QString WELCOME_TAB_TEXT = QStringLiteral("  Welcome");
    // The tool tips of the two pane toggles (the second ends with a blank).
    static inline const QString connectionsToggleTip = QStringLiteral("Show list of Connections");
    static inline const QString consoleToggleTip = QStringLiteral("Show log window ");
    // What a pane toggle says in the status bar when no main window runs in the process (or
    // it has no browser tab): the toggles act on the main window's current tab only.
    static inline const QString noBrowserTabText =
        QStringLiteral("The main window has no browser tab open: there is no pane to show or hide.");

    // Where the window connects (no host is built in: the sample's defaults are empty, so the
    // connect fails and is printed) and the naming context it loads the tree from.
    struct Options
    {
        QString host;
        int port = 389;
        QString loginDn;
        QString password;
        QString base;
    };
    explicit TestLdap(const Options &options, QWidget *parent = nullptr);
    ~TestLdap() override;

    QTabWidget *connectionTabs() const { return m_tabs; }
    QTabWidget *innerTabs() const { return m_inner; }
    QTabWidget *bottomFolder() const { return m_bottom; }
    QTreeWidget *tree() const { return m_tree; }
    QTreeWidget *schemaTree() const { return m_schemaTree; }
    QTableWidget *schemaTable() const { return m_schemaTable; }
    QTableWidget *attributeTable() const { return m_attributeTable; }
    QLineEdit *maxLimitText() const { return m_maxLimitText; }
    TestLdapDirectory &directory() { return m_directory; }
    QString connectFailure() const { return m_connectFailure; }
    QPlainTextEdit *sqlEditor() const { return m_sqlEditor; }
    QFont sqlFont() const { return m_font; }

    // The text a placeholder command shows.
    static QString placeholderText(const QString &command);
    // Builds the SQL editor's context menu with its items enabled for the editor's state.
    QMenu *createSqlMenu(QWidget *parent);
    // The context menus of the connection tabs, the attribute table, the inner tabs and the
    // connection list (each built once, shown on a right click).
    QMenu *connectionTabMenu() const { return m_connectionTabMenu; }
    QMenu *attributeTableMenu() const { return m_attributeTableMenu; }
    QMenu *innerTabMenu() const { return m_innerTabMenu; }
    QMenu *connectionListMenu() const { return m_connectionListMenu; }
    QMenu *addMenu() const { return m_addMenu; }

    // The SQL editor's settings: "wrap" (a bool) switches word wrap, "font" (a QFont, or
    // nothing for the default font) sets its font; any other name is ignored.
    void propertyChange(const QString &property, const QVariant &value);
    void setWrap(bool wrap);
    void setFont(const std::optional<QFont> &font);

    // Reads an entry item's children on its first expansion.
    void treeExpandItem(QTreeWidgetItem *item);
    // The entries one level under `base` (the naming contexts for the root DSE).
    QList<TestLdapDirectory::Item> readChildren(const QString &base, bool rootDse);
    // Reads a schema category's elements on its first expansion.
    void schemaTreeExpandItem(QTreeWidgetItem *item);
    // Shows the properties of the selected schema item.
    void showSchemaItem(QTreeWidgetItem *item);

    // The welcome page's "configure" image beside a test link (hidden, as in the prototype):
    // a double click opens the preferences on the test-connection page.
    QLabel *configureImage(int server) const { return server == 1 ? m_configure1 : m_configure2; }

    static int main();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createNorth();
    QWidget *createConnectionFolderControls();
    QWidget *createTableView(QWidget *parent);
    QWidget *createSqlTab(QWidget *parent);
    QTabWidget *createBottomFolder(QWidget *parent);
    QWidget *createWelcomeTab();
    void setUpSqlEditor();
    QAction *placeholderItem(QMenu *menu, const QString &caption, const QString &image = {});
    void addDropDown(QToolBar *bar, QAction *item, QMenu *menu);
    void initializeTree(const QString &base);
    void addEntryItem(QTreeWidgetItem *parent, const TestLdapDirectory::Item &item, bool plainDn);
    void initializeSchemaTree();
    void placeholder(const QString &command);
    void openConnectionDialog();
    void showHidePane(bool connections);
    void welcomeLink(const QString &link);
    void dontShowAgain();
    void openTestConnection(bool ssl);
    void openTestConnectionPreferences();
    void paintWelcomeBackground();
    void showSqlMenu(const QPoint &position);

    Options m_options;
    TestLdapDirectory m_directory;
    QString m_connectFailure;
    QFont m_font;
    QTabWidget *m_tabs = nullptr;
    QTabWidget *m_inner = nullptr;
    QTabWidget *m_bottom = nullptr;
    QTreeWidget *m_tree = nullptr;
    QTreeWidget *m_schemaTree = nullptr;
    QTableWidget *m_schemaTable = nullptr;
    QTableWidget *m_attributeTable = nullptr;
    QTableWidget *m_connectionList = nullptr;
    QLineEdit *m_maxLimitText = nullptr;
    QPlainTextEdit *m_sqlEditor = nullptr;
    QWidget *m_linksPanel = nullptr;
    QLabel *m_configure1 = nullptr;
    QLabel *m_configure2 = nullptr;
    QMenu *m_connectionTabMenu = nullptr;
    QMenu *m_attributeTableMenu = nullptr;
    QMenu *m_innerTabMenu = nullptr;
    QMenu *m_connectionListMenu = nullptr;
    QMenu *m_addMenu = nullptr;
};

} // namespace ombrel::samples::ui

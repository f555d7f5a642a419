#pragma once

#include "samples/TestLdapDirectory.h"

#include <QMainWindow>

class QMenu;
class QPlainTextEdit;
class QTabWidget;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace ombrel::samples::ui {

// An early prototype of the directory browser window, "SWT Application" (1308 x 764): tool
// bar, menu bar and panes, a welcome page ("  Welcome", selected), and in the first connection
// tab an entry tree read level by level, an attribute table and a schema view by category. It
// connects once while it is built; closing it disconnects.
//
// A few commands work: the "Cut" tool item opens the connection dialog, the SQL editor's context
// menu edits its text (with Find/Replace), and the welcome page's links open the product pages,
// the preferences, the new-connection wizard and the two test-server connections, and its check
// box changes the start-up choice.
// Every other command is a placeholder of the prototype and says so when chosen.
class TestLdap : public QMainWindow
{
    Q_OBJECT
public:
    static inline const QString WELCOME_TAB_TEXT = QStringLiteral("  Welcome");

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
    QTreeWidget *tree() const { return m_tree; }
    QTreeWidget *schemaTree() const { return m_schemaTree; }
    QTableWidget *schemaTable() const { return m_schemaTable; }
    TestLdapDirectory &directory() { return m_directory; }
    QString connectFailure() const { return m_connectFailure; }
    QPlainTextEdit *sqlEditor() const { return m_sqlEditor; }

    // The text a placeholder command shows.
    static QString placeholderText(const QString &command);
    // Builds the SQL editor's context menu with its items enabled for the editor's state.
    QMenu *createSqlMenu(QWidget *parent);

    // Reads an entry item's children on its first expansion.
    void treeExpandItem(QTreeWidgetItem *item);
    // Reads a schema category's elements on its first expansion.
    void schemaTreeExpandItem(QTreeWidgetItem *item);
    // Shows the properties of the selected schema item.
    void showSchemaItem(QTreeWidgetItem *item);

    static int main();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void initializeTree(const QString &base);
    void addEntryItem(QTreeWidgetItem *parent, const TestLdapDirectory::Item &item, bool plainDn);
    void initializeSchemaTree();
    QWidget *createWelcomeTab();
    void placeholder(const QString &command);
    void openConnectionDialog();
    void welcomeLink(const QString &link);
    void dontShowAgain();
    void openTestConnection(bool ssl);
    void showSqlMenu(const QPoint &position);

    Options m_options;
    TestLdapDirectory m_directory;
    QString m_connectFailure;
    QTabWidget *m_tabs = nullptr;
    QTreeWidget *m_tree = nullptr;
    QTreeWidget *m_schemaTree = nullptr;
    QTableWidget *m_schemaTable = nullptr;
    QPlainTextEdit *m_sqlEditor = nullptr;
};

} // namespace ombrel::samples::ui

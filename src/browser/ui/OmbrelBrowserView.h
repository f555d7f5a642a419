#pragma once

#include <QModelIndex>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QDropEvent;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QTabWidget;
class QTableWidget;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QTreeView;
class QModelIndex;

namespace ombrel::ldap {
class LDAPConnection;
}
namespace ombrel::browser {
class OmbrelAttribute;
class OmbrelBrowser;
}
namespace ombrel::util::misc {
class LdapItem;
}
namespace ombrel::shell::ui {
struct FrontView;
}
namespace ombrel::progressmonitor {
class EntryTreePort;
class ProgressOperation;
}
namespace ombrel::sql {
class SqlStatementRunner;
}
namespace ombrel::util::dos {
class SQLQueryDO;
}
namespace ombrel::sql::ui {
class SqlPane;
}

namespace ombrel::browser::ui {

class AttributeTableMenu;
class AttributeTableView;
class EntryTreeModel;
class LevelLoadOperation;

// The widgets of one connection's tab above the pane folder: the inner tab folder with the
// Table View (its entry tree and attribute table are filled by the tree loading) and the
// Schema View, the table tool bars (add menu, refresh, pane toggles, view menu) and the
// close menu of the inner tabs. It owns nothing of the connection: the OmbrelBrowser it
// shows lives as long as the tab's frame holds it.
class OmbrelBrowserView : public QWidget
{
    Q_OBJECT
public:
    static inline const QString tableViewCaption = QStringLiteral("    Table View   ");
    static inline const QString schemaViewCaption = QStringLiteral("  Schema View   ");
    static inline const QString sqlCaption = QStringLiteral("   SQL   ");
    static inline const QString filterHint = QStringLiteral("--Type Here to Filter DN values --");
    // The most records the back list of the navigation history holds.
    static constexpr int maxBackRecords = 41;

    explicit OmbrelBrowserView(std::shared_ptr<OmbrelBrowser> browser, QWidget *parent = nullptr);
    ~OmbrelBrowserView() override;

    std::shared_ptr<OmbrelBrowser> browser() const { return m_browser; }
    QTabWidget *tabFolder() const { return m_tabFolder; }
    QTreeWidget *schemaTree() const { return m_schemaTree; }
    QTableWidget *schemaTable() const { return m_schemaTable; }
    QToolBar *toolBar8() const { return m_toolBar8; }
    QToolBar *toolBar_1() const { return m_toolBar_1; }
    QMenu *viewMenu() const { return m_viewMenu; }
    QMenu *addMenu() const { return m_addMenu; }
    QMenu *innerFolderMenu() const { return m_innerMenu; }

    // ---- entry tree and attribute table of the Table View ----
    QTreeView *entryTree() const { return m_entryTree; }
    EntryTreeModel *entryModel() const { return m_entryModel; }
    AttributeTableView *attributeTable() const { return m_attributeTable; }
    // The entry tree of the inner tab in front: the Table View's tree, or the tree of the
    // search-result tab in front (quick search, search window, main-window search, a
    // statement's result as a tree); nullptr for any other tab. The main window's Edit menu
    // and entry commands act on it.
    QTreeView *entryTreeInFront() const;
    // The attribute table beside that tree (nullptr without one).
    AttributeTableView *attributeTableInFront() const;
    // Fills the tree anew from the base (the connection's base DN; "RootDSE" for none) and
    // reads its first level.
    void initializeTree(const QString &base);
    // Reads the level below the item when it has not been read yet (first expansion).
    void treeExpandItem(const QModelIndex &item);
    // Whether entries are dragged from and dropped on a tab's tree: the setting allows it, and
    // the server is neither Active Directory nor AD LDS (except on Windows).
    static bool dragAndDropAllowed(bool enabledInSettings, bool activeDirectoryOrAdam, bool windowsPlatform);
    // Makes the entry tree a drag source and drop target, or neither, by that rule.
    void applyDragAndDrop();
    // The open tab of that connection, or nullptr.
    static OmbrelBrowserView *findView(const QString &connectionName);
    // The entry tree as the entry operations see it (kept for the tab's life).
    std::shared_ptr<progressmonitor::EntryTreePort> treePort() const { return m_treePort; }
    // The entry tree's context menu, built on first use (the server kind is known by then).
    QMenu *entryTreeMenu();
    // The read of a level now running, if any.
    LevelLoadOperation *runningLevelLoad() const;
    // The read of the attribute table's entry now running, if any.
    progressmonitor::ProgressOperation *runningEntryRead() const;
    // Reads the entry of the item into the attribute table (a schema or search root is left
    // alone); done: after the rows are in.
    void setTableViewerInput(const QModelIndex &item, std::function<void()> done = {});
    // Reads the entry of that DN into the attribute table (its rows rebuilt, so editor
    // bindings made meanwhile apply); done: after the rows are in.
    void setInputToCurrentTable(const QString &dn, std::function<void()> done = {});
    // The domain controllers of an Active Directory tab ("--Domain Controllers--" first) once
    // read; none before.
    std::optional<QStringList> dcListForAD() const { return m_dcListForAD; }
    void setDcListForAD(const std::optional<QStringList> &list) { m_dcListForAD = list; }
    // "Up": selects the parent of the selected item; a top-level item stays as it is.
    void goUp();
    // After a reconnect: reads the children of the entry tree's first root item again, when
    // they had been read, and shows its entry; otherwise nothing.
    void setRefreshForDomainChangeAD();
    // Records a selected tree item ("Entry: " and its text) in the navigation history.
    void addTreeItemToHistory(const QModelIndex &item, QObject *tableViewer);
    void showGridLines(bool shown);
    // What this tab shows in front, for the main window's Edit menu and printing.
    shell::ui::FrontView frontView() const;
    // The main window's status labels (no-ops outside a main window).
    void setRightStatus(const QString &text);
    // The "n Items" of an inner tab (its current count): kept on the tab and shown in the
    // main window's right status field while that tab is the one in front.
    static void setItemsStatus(QWidget *innerTab, const QString &text, bool red = false);
    // Shows the kept "n Items" of the inner tab in front (none: the field is cleared), when
    // this connection tab is the main window's tab in front.
    void showItemsStatus();
    void setLeftStatus(const QString &text, bool red);
    void setMiddleStatus(const QString &text);

    // ---- inner tabs ----
    // ---- statements and reports ----
    // The tab's statement runner (made on first use, kept for the tab's life): everything it
    // opens belongs to this tab, whichever tab is in front. A SELECT in the spreadsheet
    // layout opens a report tab.
    sql::SqlStatementRunner &sqlRunner();
    // Runs a catalogue report's statement into a new report tab titled `title`; the tab keeps
    // the catalogue entry for its column choice and search base.
    void runReport(const util::dos::SQLQueryDO &report, const QString &statement, const QString &title);
    // The "   SQL   " pane: built on first call, brought to the front on later ones.
    sql::ui::SqlPane *showSQLTab();
    // The pane once built (nullptr before, or after its tab was closed).
    sql::ui::SqlPane *sqlPane() const;
    // The same pane as a widget.
    QWidget *sqlPaneWidget() const { return m_sqlPane; }
    // Whether an entry has been read into the attribute table since the tab opened.
    bool entryShown() const { return m_entryShown; }

    // Adds a result tab (its caption holds "(" and ")") at the end of the inner folder.
    int addResultTab(QWidget *content, const QString &caption);
    // Takes a result tab whose first read failed, and so holds nothing, out of the inner
    // folder and the tab history. When it was in front, `front` (the tab that was in front
    // when it opened: the SQL pane a statement ran from, the tab a report was chosen on)
    // comes back to the front with its own "n Items", not the neighbour that a closed tab
    // leaves in front: a failure never shows another statement's result. The caller deletes
    // the tab.
    void takeOutFailedTab(QWidget *tab, QWidget *front);
    // Closes the inner tab in front; the SQL tab only once its typed, unsaved text may go
    // ("Are you sure?" answered OK).
    void closeCurrentTab();
    // Whether the tab's SQL editor text may be dropped with the tab: true without a SQL pane
    // or unsaved text, otherwise the user's answer to "Are you sure?".
    bool mayDropSqlText();
    // Whether the tab's SQL editor holds typed text that is not saved (asks nothing).
    bool holdsUnsavedSql() const;
    // Closes every inner tab whose caption holds both "(" and ")", from the last to the first.
    void closeAllSQLTabs();
    // Whether moving to the tab with caption t needs no change of the tool bars.
    bool tabChanges(const QString &caption);
    // Brings the tool bars in step with the inner tab; rebuilt only when tabChanges says so.
    void setTopToolBar(int index);
    // Records the tab in the navigation history (the back list keeps at most 41 records).
    void addTabItemToHistory(int index);
    // The last connection and inner tab brought to the front (shared by every tab).
    static QString previousConnectionName();
    static QString previousTabName();
    static void resetToolBarMemory();

    // ---- table tool bars ----
    // The row filter of the attribute tables chosen in the view menu, and what it keeps.
    enum class RowFilter { All, Required, WithValues };
    RowFilter currentFilter() const { return m_currentFilter; }
    static bool keepsRow(RowFilter filter, const OmbrelAttribute &row);
    // Builds (first time) or refills the two tool bars; check states from the settings.
    void createTabFolderToolBar();
    // The tab's Messages and Connections panes were shown or hidden: the two pane toggles of
    // the tool bar say what a press does next ("Hide log window " / "Show log window ",
    // "Hide Connections List" / "Show Connections List") with the matching images, now and
    // after every refill of the tool bar. A press of the console toggle itself names the
    // connection after the console's tip ("Hide log window <name>"): `consoleTipName`.
    void showPaneState(bool consoleShown, bool connectionsShown, const QString &consoleTipName = QString());
    // The DN of the entry the attribute table is for (the entry tree's current entry item);
    // "" when there is none. "Add Attribute" and "Add/Remove objectClass" need one.
    QString tableEntryDn() const;
    // "Refresh": reads the children of every selected, expanded tree item anew, then, once
    // those levels are in, shows the attributes of the last selected item; a level read that
    // was cancelled or failed ends the refresh there. Nothing happens without a selected item.
    void refreshItem();
    // The same for the items given, showing `shown` afterwards (the tree menu's Refresh).
    void refreshItems(const QModelIndexList &items, const QPersistentModelIndex &shown);

    // ---- schema view ----
    void initializeSchemaTree();
    // Fills a kind node with its element names on first expansion.
    void schemaTreeExpandItem(QTreeWidgetItem *item);
    // Selects the element of that name (letter case ignored) under the kind node and shows
    // its rows; nullptr when there is none.
    QTreeWidgetItem *FindSchemaItemInTree(QTreeWidgetItem *kindNode, const QString &name);
    QTreeWidgetItem *attributeTypeItem() const { return m_attributeTypeItem; }
    // Shows the detail rows of a schema element item (nothing for a kind node).
    void showSchemaRows(QTreeWidgetItem *item);

    // ---- text panes ----
    // The Messages pane: its context menu ("Cut", "Copy", "Paste", "Select All", "Copy Log
    // Filename", enabled as the text and the clipboard allow) and Ctrl+A.
    static void setTextViewer(QPlainTextEdit *viewer, std::function<QString()> logFileName);
    // Inserts the text at the caret, after a blank when the editor holds text already.
    static void setTextOnStyleText(const QString &text, QPlainTextEdit *editor);
    // Makes the editor take dropped plain text (a default drop counts as a copy) through
    // setTextOnStyleText.
    static void setDropTargetOnStyledText(QPlainTextEdit *editor);
    // The drop itself: plain text goes in as a copy. False for a drop without text.
    static bool dropOnStyledText(QPlainTextEdit *editor, QDropEvent *drop);
    // The DN filter field of a report tab: the hint text clears on a click; a text other than
    // the hint applies the filter (given the text), the hint or nothing removes it (nullopt).
    static void setListenerToText(QLineEdit *field, std::function<void(const std::optional<QString> &)> apply);

    // ---- tree items ----
    // Item data under the entry tree's keys ("childDn", "ItemType", "HasEmptyChilds" ...).
    static QVariant itemData(const QTreeWidgetItem *item, const QString &key);
    static void setItemData(QTreeWidgetItem *item, const QString &key, const QVariant &value);
    // The image number of an entry type; -1 for the folder images.
    static int imageOfEntryType(const QString &entryType);
    // Gives a tree item its image, type and, when it may have children, a placeholder child
    // (unless noPlaceholder).
    static void setItemImage(QTreeWidgetItem *item, const util::misc::LdapItem &ldapItem, bool noPlaceholder);

Q_SIGNALS:
    void showHideConnectionsRequested();
    void showHideConsoleRequested();
    // The tab in front changed the kind of tool bars it needs (caption of the new tab).
    void topToolBarChanged(const QString &caption);
    // A level read of the tree has ended; complete: read to its end (not cancelled, not
    // failed).
    void levelLoadEnded(const QPersistentModelIndex &item, bool complete);
    // The domain controllers of an Active Directory tab have been read.
    void domainControllersRead(const QStringList &controllers);
    // A place was recorded in the navigation history.
    void historyRecorded();

private:
    // Reads the domain controllers of an Active Directory tab off the UI thread, then fills
    // the menus that list them.
    void readDomainControllers();
    // The server's kind was decided again (a rebind read the schema): menus and reads follow.
    void followServerKind();
    // Reads the entry of `shown` once the levels of `levels` (read now, or waiting for the
    // running read) are in; nothing when one of them was cancelled or failed.
    void showEntryAfterLevels(QList<QPersistentModelIndex> levels, const QPersistentModelIndex &shown);
    void createTabItems();
    QWidget *createSchemaTab();
    void buildViewMenu();
    void chooseFilter(int which);
    void removeTab(int index);
    void applyPaneState();

    std::shared_ptr<OmbrelBrowser> m_browser;
    QTabWidget *m_tabFolder = nullptr;
    QWidget *m_toolStrip = nullptr;
    QToolBar *m_toolBar8 = nullptr;
    QToolBar *m_toolBar_1 = nullptr;
    QMenu *m_addMenu = nullptr;
    // The panes' state as the tab last reported it; until then the toggles keep their first
    // captions.
    std::optional<std::pair<bool, bool>> m_paneState;
    QString m_consoleTipName;
    QMenu *m_viewMenu = nullptr;
    QMenu *m_innerMenu = nullptr;
    QAction *m_showAllAttributesMenuItem = nullptr;
    QAction *m_showRequiredAttributesMenuItem = nullptr;
    QAction *m_showAttributesWithValueMenuItem = nullptr;
    QAction *m_showSizeColumn = nullptr;
    QAction *m_showTypeColumn = nullptr;
    QAction *m_showRequiredColumn = nullptr;
    QAction *m_showTableGrids = nullptr;
    QTreeWidget *m_schemaTree = nullptr;
    QTableWidget *m_schemaTable = nullptr;
    QTreeWidgetItem *m_attributeTypeItem = nullptr;
    bool m_findAttributeSchema = false;
    RowFilter m_currentFilter = RowFilter::All;
    QTreeView *m_entryTree = nullptr;
    EntryTreeModel *m_entryModel = nullptr;
    AttributeTableView *m_attributeTable = nullptr;
    std::shared_ptr<progressmonitor::EntryTreePort> m_treePort;
    QMenu *m_entryTreeMenu = nullptr;
    QPointer<LevelLoadOperation> m_levelLoad;
    // Set while the tree's current item changes without reading its entry (a new tree, whose
    // root entry is read after its level).
    bool m_entryReadHeld = false;
    QList<OmbrelAttribute> m_allRows;
    quint64 m_readNumber = 0;
    // The table's read in progress; a later selection cancels it.
    QPointer<progressmonitor::ProgressOperation> m_entryRead;
    // The session the table's rows were last read on: a new session of the tab (a reconnect)
    // reads the shown entry again on it.
    std::weak_ptr<ldap::LDAPConnection> m_tableSession;
    void rereadTableOnNewSession();
    std::optional<QStringList> m_dcListForAD;
    QPointer<AttributeTableMenu> m_tableMenu;
    std::unique_ptr<sql::SqlStatementRunner> m_sqlRunner;
    // The SQL pane, made by the SQL package (TabFeatures), and what the tab asks of it.
    QPointer<QWidget> m_sqlPane;
    sql::ui::SqlPane *m_sqlPaneObject = nullptr;
    std::function<QString()> m_sqlPaneText;
    std::function<void(QToolBar *, QToolBar *)> m_sqlPaneToolBar;
    std::function<bool()> m_sqlPaneCheckOverwrite;
    std::function<bool()> m_sqlPaneHoldsUnsavedText;
    // The catalogue entry of the report whose statement is being run (runReport).
    std::unique_ptr<util::dos::SQLQueryDO> m_runningReport;
    bool m_entryShown = false;
};

} // namespace ombrel::browser::ui

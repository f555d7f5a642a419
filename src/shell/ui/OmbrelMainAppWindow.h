#pragma once

#include "FrontView.h"
#include "shell/QuickSearch.h"
#include "util/dos/SQLQueryDO.h"
#include "util/history/ItemHistory.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPrinter;
class QTabWidget;
class QToolBar;
class QToolButton;

namespace ombrel::browser {
class OmbrelBrowser;
}

namespace ombrel::shell::ui {

class BrowserTabFrame;
class OmbrelAdminReportsSplashWindow;
class WelcomeTab;

// The main window: the work area with the tab folder of connections (and the Welcome tab),
// and the status bar with its texts and small tool bar. It keeps the process-wide state of
// OmbrelMainApp current: the browser in front follows the selected tab; closing a tab
// disconnects its browser; with no connection the work area is grey and every
// connection-dependent command is disabled.
class OmbrelMainAppWindow : public QMainWindow
{
    Q_OBJECT
public:
    static inline const QString shellHeading = QStringLiteral("Velmiron Ombrel Admin & Reports");

    // The edition title decides the edition flag. The splash, when given, is closed once the
    // contents are built.
    explicit OmbrelMainAppWindow(const QString &title, OmbrelAdminReportsSplashWindow *splash = nullptr);
    ~OmbrelMainAppWindow() override;

    // The window in front of the program (none before it is built and after it closed).
    static OmbrelMainAppWindow *instance();

    // Shows the window: maximised unless "Don't Start in Full Screen Mode" is stored as
    // "true" (letter case ignored).
    void open();

    // ---- tabs ----
    // Makes the tab's browser the current one and updates the status bar from it.
    void cTabItemSelection(int index);
    // Opens a tab for a browser that has none (selects it otherwise); returns its index.
    int openBrowserTab(const std::shared_ptr<browser::OmbrelBrowser> &browser);
    // Selects the open tab of that name (exact, letter case included); false when none.
    bool compareConnectionExists(const QString &name);
    // Closes one tab (a connection or the Welcome tab), the selected one, or all of them
    // from the last to the first. Typed, unsaved SQL of a tab is asked about first (all
    // connections: one question naming every such tab); askSql false: already answered.
    void closeTab(int index, bool askSql = true);
    void closeSelectedConnectionTab();
    void closeAllConnections();
    // Shows the Welcome tab (creates it when it is not open).
    void showWelcomeTab();
    BrowserTabFrame *currentFrame() const;
    BrowserTabFrame *frameOf(const std::shared_ptr<browser::OmbrelBrowser> &browser) const;

    // ---- commands ----
    // Switches the connection-dependent commands as a connection tab opens (true) or the
    // last one closes (false): with true the entry commands wait for a selected entry, with
    // false the SQL-pane commands and Refresh go off too; the search, Max Results and
    // domain-controller bars follow.
    void enablePrintAndOthers(bool enabled);
    // The domain-controller bar's list: the caption "--Domain Controllers--", then the
    // controllers of the tab in front.
    void showDomainControllers(const QStringList &controllers);
    // Applies the kind of directory in front: the "New Entry" menu, the commands that only
    // one kind offers, and the quick-search attributes.
    void setResetForActiveDirectory();
    // The SQL pane in front (true) disables the entry commands; otherwise the SQL commands.
    void enableSQLMenu(bool sqlPaneInFront);
    void forceEnableSQLMenu(bool enabled);
    // false disables Refresh; true leaves it as it is.
    void enableRefreshAction(bool enabled);
    void enableRefreshMenuItem(bool enabled);
    // The fourteen entry commands as a block.
    void enableEditMenu(bool enabled);
    // The group, password and cut commands from the selection of the Table View in front.
    void enableEditForGroup(const FrontView &view);
    // Rebuilds the cool bar from the tool-bar settings and the connection in front.
    void showNoShowCoolBars(bool update);
    // The ids of the tool bars shown, in order.
    QStringList coolBarIds() const;
    QToolBar *coolBar(const QString &id) const { return m_coolBars.value(id); }
    // The SQL pane shows or hides its tool bar "8".
    void showSqlToolBar(bool shown);
    // The top tool bars and the SQL commands for the inner tab in front of the tab in front
    // (the SQL bar only for the SQL tab); run whenever another tab comes to the front.
    void setTopToolBarOfFront();

    // ---- quick search ----
    // Runs the quick search of the bar on the connection tab in front: the request is built
    // (and kept for lastQuickSearch), then handed to the command registered as
    // "quickSearchResultTab"; without one (a set-up fault) the program says so.
    void searchAndFind();
    std::optional<QuickSearchRequest> lastQuickSearch() const { return m_lastQuickSearch; }
    QComboBox *lookForCombo() const { return m_lookForCombo; }
    QToolButton *operationDropDown() const { return m_operationdropDown; }
    QMenu *operationMenu() const { return m_operationMenu; }
    QLineEdit *searchInText() const { return m_searchInText; }
    QLineEdit *maxResultsField() const { return m_maxResults; }
    QComboBox *domainControllerCombo() const { return m_domainControllerCombo; }
    // Shows the operator's image and checks its menu item ("=" for an unknown text).
    void setSetOperationImage(const QString &operation);

    // ---- catalogue menus ----
    // The row chosen last in "Predefined Searches" or "Reports" with its statement for the
    // connection in front; handed to the command registered as "predefinedQueryAction".
    struct PredefinedQuery
    {
        util::dos::SQLQueryDO row;
        bool forReports = false;
        QString statement;
    };
    std::optional<PredefinedQuery> lastPredefinedQuery() const { return m_lastPredefinedQuery; }

    // Puts the text on the system clipboard as plain text.
    static void copyToClipBoard(const QString &text);

    // ---- menus ----
    QMenu *menu(const QString &title) const { return m_menus.value(title); }
    QMenu *newEntryMenu() const { return m_newEntryMenu; }
    // Fills the Edit menu for what has the focus in the tab in front.
    void refillEditMenu(QMenu *menu);
    // Lets the menu bar go when the menu it drops down has nothing in it.
    void releaseEmptyMenu(QMenu *menu);

    // ---- navigation history ----
    // A place was reached in a browser tab.
    void recordHistory(const util::history::ItemHistory &reached);
    void stepBack();
    void stepForward();
    // A place chosen from the Backward or Forward drop-down menu (by its index in the list).
    void chooseBackward(int index);
    void chooseForward(int index);
    // Shows the place when it still exists.
    bool showHistoryItem(const util::history::ItemHistory &item);

    // ---- printing ----
    // Prints what the tab in front shows (print at once, or the preview window).
    void showPrintPreview(bool printNow);
    // Lays out the printout of the tab in front on a printer (configured from the print
    // settings); false when the tab prints nothing.
    bool printCurrentView(QPrinter &printer);
    // "Page Setup" and "PDF Page Setup": opens the window (or brings the open one to front);
    // the main window stays usable meanwhile.
    void openPageSetup();
    void openPdfPageSetup();

    // ---- SQL export of the result in front ----
    // What the SQL export wizard gets for the tab in front.
    struct SqlExportRequest
    {
        int format = 0;
        // The SQL tab exports through its own wizard.
        bool fromSqlTab = false;
        std::optional<QString> statement;
        QString scope;
        int sizeLimit = 0;
    };
    // Declines (false) without a connection tab, without a selected inner tab, and for a tab
    // that is neither the SQL tab nor an SQL result; otherwise hands the request to the
    // command registered as "sqlExportWizard" (without one, a set-up fault, it says so).
    bool openSQLExportDialogFromMainMenu(int format);
    std::optional<SqlExportRequest> lastSqlExportRequest() const { return m_lastSqlExport; }

    // ---- about and update check ----
    void openAbout();
    void openUpdate();
    // Opens the test-server connection window for the plain (false) or TLS (true) server.
    void openTestConnection(bool ssl);
    // Shows or hides the bottom tabs of the tab in front.
    void showHideBottomWindow();
    // Opens the Open Connection dialog unless it is open (the command registered as
    // "openConnectionAction"; without one, a set-up fault, it says so).
    void openConnectionDialog();
    void resetLabels();

    // Widgets the tests read.
    QTabWidget *tabFolder() const { return tabFolder_2; }
    QWidget *workArea() const { return composite_1; }
    QLineEdit *leftLabel() const { return m_leftLabel; }
    // The left status field's text, in the system red or the normal text colour.
    void setLeftStatus(const QString &text, bool red);
    QLabel *middleLeft() const { return m_middleLeft; }
    QLabel *middleLabel() const { return m_middleLabel; }
    QLabel *rightLabel() const { return m_rightLabel; }
    QLabel *userLabel() const { return m_label; }
    QToolButton *sslToolItem() const { return m_sslToolItem; }
    QToolButton *showBottomPaneToolItem() const { return m_showBottomPaneToolItem; }
    QList<QAction *> connectionActions() const { return m_connectionActions; }
    QAction *action(const QString &objectName) const;

protected:
    void closeEvent(QCloseEvent *event) override;
    // The cool bars wrap again to the new width.
    void resizeEvent(QResizeEvent *event) override;
    // A window of this window that goes (Options > Preferences, after OK or Cancel) may have
    // changed the settings the open Welcome tabs show: they show them again.
    void childEvent(QChildEvent *event) override;

private:
    void createActions();
    void createMenus();
    void createCoolBar();
    QWidget *buildSearchBar(QToolBar *bar);
    void buildMaxResultsBar(QToolBar *bar);
    void buildDomainControllerBar(QToolBar *bar);
    void buildHistoryDropDown(QAction *action, bool backward);
    void updateHistoryActions();
    // The status bar's identity: the DN the tab's session is bound as, or "Anonymous".
    void showIdentity(const QString &boundDN);
    void placeCoolBars();
    void refillNewEntryMenu(bool activeDirectory);
    void fillCatalogueMenu(QMenu *menu, bool forReports);
    void runBuiltIn(const QString &name);
    void toggleToolBar(const QString &name, bool checked);
    bool currentIsActiveDirectory() const;
    QWidget *createStatusBar();
    void createContents();
    void createTabFolderMenu();
    void chooseStartPage();
    void showNoConnectionState();
    // The close steps: asks "Confirm Exit" (when asked to, a connection is open and the
    // settings want it), saves the settings, closes every connection; true when the window
    // may close.
    bool confirmAndRelease(bool ask);
    // The names of the connection tabs whose SQL editor holds typed, unsaved text, in tab order.
    QStringList tabsWithUnsavedSql() const;
    // One question naming those tabs: true when there are none or the user answers OK.
    bool mayDropUnsavedSql(const QStringList &tabs);

    QPointer<OmbrelAdminReportsSplashWindow> m_splash;
    QWidget *composite_1 = nullptr;
    QTabWidget *tabFolder_2 = nullptr;
    QPointer<WelcomeTab> m_welcomeTab;
    QLineEdit *m_leftLabel = nullptr;
    QLabel *m_label = nullptr;
    QLabel *m_middleLeft = nullptr;
    QLabel *m_middleLabel = nullptr;
    QLabel *m_rightLabel = nullptr;
    QToolButton *m_sslToolItem = nullptr;
    QToolButton *m_showBottomPaneToolItem = nullptr;
    QList<QAction *> m_connectionActions;
    QAction *m_backwardAction = nullptr;
    QAction *m_forwardAction = nullptr;
    QHash<QString, std::function<void()>> m_builtIn;
    QHash<QString, QMenu *> m_menus;
    QMenu *m_newEntryMenu = nullptr;
    QHash<QString, QToolBar *> m_coolBars;
    QStringList m_coolBarShown;
    QList<int> m_coolBarBreaks;  // the positions in m_coolBarShown that start a new row
    bool m_sqlBarShown = false;
    QComboBox *m_lookForCombo = nullptr;
    QToolButton *m_operationdropDown = nullptr;
    QMenu *m_operationMenu = nullptr;
    QLineEdit *m_searchInText = nullptr;
    QLineEdit *m_maxResults = nullptr;
    bool m_settingMaxResults = false;
    QComboBox *m_domainControllerCombo = nullptr;
    std::optional<QuickSearchRequest> m_lastQuickSearch;
    std::optional<PredefinedQuery> m_lastPredefinedQuery;
    std::optional<SqlExportRequest> m_lastSqlExport;
    bool m_connectionDialogOpenFlag = false;
    bool m_released = false;
};

} // namespace ombrel::shell::ui

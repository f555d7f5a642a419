#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

class QPlainTextEdit;
class QSplitter;
class QTabWidget;

namespace ombrel::browser {
class OmbrelBrowser;
}
namespace ombrel::browser::ui {
class OmbrelBrowserView;
}
namespace ombrel::log {
class LogListener;
}

namespace ombrel::shell::ui {

class ConnectionsTable;

// The body of one connection tab: the browser view above and the pane folder below, which
// shows the Messages pane (" Messages  ", the connection's operation log, the day's lines
// first), the " Modifications Log  ", the " Quick Ldap Search  " and the connections pane
// (" Connections  "), as the pane commands ask. When no pane is shown the browser view takes
// the whole tab. The tab owns the connection's log.
class BrowserTabFrame : public QWidget
{
    Q_OBJECT
public:
    static inline const QString messagesTabText = QStringLiteral(" Messages  ");
    static inline const QString modificationsLogTabText = QStringLiteral(" Modifications Log  ");
    static inline const QString quickLdapSearchTabText = QStringLiteral(" Quick Ldap Search  ");
    static inline const QString connectionsTabText = QStringLiteral(" Connections  ");
    static inline const QString consoleTabText = messagesTabText;

    BrowserTabFrame(std::shared_ptr<browser::OmbrelBrowser> browser, QWidget *parent = nullptr);
    ~BrowserTabFrame() override;

    std::shared_ptr<browser::OmbrelBrowser> browser() const { return m_browser; }
    log::LogListener *logListener() const { return m_log; }

    // Builds the connections tab, or removes it when it exists. Unless keepOthers, the other
    // tab of the bottom folder goes.
    void createConnectionsTab(bool keepOthers);
    // Builds the Messages tab (removing the other one), or removes it when it exists.
    void createErrorLogTab();
    // The pane toggles: showing one pane removes the other.
    void showHideConnectionsWindow();
    void showHideConsoleWindow();
    // Hides or shows the bottom folder.
    void setBottomHidden(bool hidden);
    bool isBottomHidden() const;

    bool connectionsConsoleShown = false;
    bool errorConsoleShown = false;
    // The view's pane toggles say what the two flags above now are (every pane command of the
    // frame calls it when it is done; a caller that sets the flags itself calls it after).
    void showPaneState(const QString &consoleTipName = QString());
    QTabWidget *bottomFolder() const { return m_bottom; }
    ConnectionsTable *connectionsTable() const;
    QPlainTextEdit *consoleText() const;

    // Ends the connection's log file (the tab is closing).
    void closeLogFile();

    // Rebuild the pane folder: all four panes (Messages selected), or one pane alone.
    void createAllTabItems();
    void createModificationLogsTab();
    void createQuickLdapSearchTab();
    // The index of each pane in the folder when it was made.
    int errorLogsTab = 0;
    int modificationLogsTab = 0;
    int quickLdapSearchTab = 0;
    int connectionsTab = 0;

    browser::ui::OmbrelBrowserView *browserView() const { return m_view; }

Q_SIGNALS:
    // The pane folder's minimize button hid the folder.
    void bottomMinimized();

private:
    void disposeBottomTabs();
    QWidget *makeMessagesPane();
    QWidget *makeConnectionsPane();
    int addPane(QWidget *pane, const char *image, const QString &caption);

    std::shared_ptr<browser::OmbrelBrowser> m_browser;
    log::LogListener *m_log = nullptr;
    QSplitter *m_sash = nullptr;
    QWidget *m_upper = nullptr;
    QTabWidget *m_bottom = nullptr;
    QPointer<QWidget> m_connectionsTabItem;
    QPointer<QWidget> m_errorLogsTabItem;
    QPointer<QObject> m_logPane;
    browser::ui::OmbrelBrowserView *m_view = nullptr;
};

} // namespace ombrel::shell::ui

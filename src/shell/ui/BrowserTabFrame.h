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
namespace ombrel::log {
class LogListener;
}

namespace ombrel::shell::ui {

class ConnectionsTable;

// The body of one connection tab: the browser's area above (filled by the browser view) and
// the bottom folder below, which shows the connections pane (" Connections  ") and/or the
// Messages pane (" Console  ", the connection's operation log, the day's lines first). When
// no pane is shown the upper area takes the whole tab. The tab owns the connection's log.
class BrowserTabFrame : public QWidget
{
    Q_OBJECT
public:
    static inline const QString connectionsTabText = QStringLiteral(" Connections  ");
    static inline const QString consoleTabText = QStringLiteral(" Console  ");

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
    QTabWidget *bottomFolder() const { return m_bottom; }
    ConnectionsTable *connectionsTable() const;
    QPlainTextEdit *consoleText() const;

    // Ends the connection's log file (the tab is closing).
    void closeLogFile();

private:
    void disposeBottomTabs();

    std::shared_ptr<browser::OmbrelBrowser> m_browser;
    log::LogListener *m_log = nullptr;
    QSplitter *m_sash = nullptr;
    QWidget *m_upper = nullptr;
    QTabWidget *m_bottom = nullptr;
    QPointer<QWidget> m_connectionsTabItem;
    QPointer<QWidget> m_errorLogsTabItem;
    QPointer<QObject> m_logPane;
};

} // namespace ombrel::shell::ui

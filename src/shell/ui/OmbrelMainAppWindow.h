#pragma once

#include <QMainWindow>
#include <QPointer>

#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QTabWidget;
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
    // from the last to the first.
    void closeTab(int index);
    void closeSelectedConnectionTab();
    void closeAllConnections();
    // Shows the Welcome tab (creates it when it is not open).
    void showWelcomeTab();
    BrowserTabFrame *currentFrame() const;
    BrowserTabFrame *frameOf(const std::shared_ptr<browser::OmbrelBrowser> &browser) const;

    // ---- commands ----
    void enablePrintAndOthers(bool enabled);
    // Opens the test-server connection window for the plain (false) or TLS (true) server.
    void openTestConnection(bool ssl);
    // Shows or hides the bottom tabs of the tab in front.
    void showHideBottomWindow();
    // Opens the Open Connection dialog unless it is open (not in this build yet: the message).
    void openConnectionDialog();
    void resetLabels();

    // Widgets the tests read.
    QTabWidget *tabFolder() const { return tabFolder_2; }
    QWidget *workArea() const { return composite_1; }
    QLineEdit *leftLabel() const { return m_leftLabel; }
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

private:
    void createActions();
    void createMenus();
    QWidget *createStatusBar();
    void createContents();
    void createTabFolderMenu();
    void chooseStartPage();
    void showNoConnectionState();
    // The close steps: asks "Confirm Exit" (when asked to, a connection is open and the
    // settings want it), saves the settings, closes every connection; true when the window
    // may close.
    bool confirmAndRelease(bool ask);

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
    bool m_connectionDialogOpenFlag = false;
    bool m_released = false;
};

} // namespace ombrel::shell::ui

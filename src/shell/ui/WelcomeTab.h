#pragma once

#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;

namespace ombrel::shell::ui {

// The start page of the main window: version and release date, links to the maker's pages
// and the options, the getting-started banner, and one-click starting points (new
// connection, open connection, on Windows the logged-on domain, and the two test servers
// named by the settings). The test-server rows follow the settings: they are read again each
// time the tab is shown and each time its window becomes active (after the Preferences window
// closed). It keeps no other state: the clicks are signals the main window answers. Where the
// tab is shorter than its lines, the page scrolls; its lines are never pressed together.
class WelcomeTab : public QWidget
{
    Q_OBJECT
public:
    static inline const QString tabText = QStringLiteral("  Welcome");

    explicit WelcomeTab(QWidget *parent = nullptr);

    // The link texts of the two test-server rows.
    static QString testConnection1Text(const QString &host, const QString &port);
    static QString testConnection2Text(const QString &host, const QString &port);
    // Shows the test servers as the settings hold them now.
    void showTestServers();

Q_SIGNALS:
    void productHomeRequested();
    void supportRequested();
    void onlineHelpRequested();
    void optionsRequested();
    void newConnectionRequested();
    void openConnectionRequested();
    void connectToDomainRequested();
    // The plain (first) or the TLS (second) test server.
    void testConnectionRequested(bool ssl);
    void configureTestServerRequested();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Runs the command registered under the name (the package that builds it), else emits
    // the signal for the main window.
    void runOrSignal(const QString &command, void (WelcomeTab::*signal)());
    QLabel *link(const QString &text, const QString &dataKey, std::function<void()> action);
    QWidget *m_header = nullptr;
    QLabel *m_testLink1 = nullptr;
    QLabel *m_testLink2 = nullptr;
    QLabel *m_testText1 = nullptr;
    QLabel *m_testText2 = nullptr;
};

} // namespace ombrel::shell::ui

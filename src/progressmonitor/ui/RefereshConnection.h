#pragma once

#include <QDialog>

#include <atomic>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

namespace ombrel::browser {
class OmbrelBrowser;
}
namespace ombrel::connection {
class ConnectionDO;
class OmbrelConnection;
}

namespace ombrel::progressmonitor::ui {

// The reconnect window: re-establishes the session of one connection tab. The old session is
// closed and a new one made on a worker from the tab's definition (or, for a switch to another
// domain controller, from the definition given, which then becomes the tab's); the window
// shows the connect's steps and "   Cancel   ". When run() returns, the tab holds the new
// session or none (failure shown as "Connection Error", or cancelled: a session that arrives
// after the cancel is closed, so nothing half-connected stays in the tab).
class RefereshConnection : public QDialog
{
    Q_OBJECT
public:
    struct Options
    {
        // "Reconnecting, please wait.." (a command) instead of "Connection Lost, reconnecting..".
        bool showDialog = false;
        // The definition to connect the tab with instead of its own (controller switch).
        std::shared_ptr<connection::ConnectionDO> connectionDO;
        // Tell the user the new controller when the switch succeeded.
        bool fromAction = false;
    };

    RefereshConnection(QWidget *parent, std::shared_ptr<browser::OmbrelBrowser> browser, Options options);
    ~RefereshConnection() override;

    // Runs the reconnect in the window (on the UI thread; returns when it is over).
    static void run(QWidget *parent, const std::shared_ptr<browser::OmbrelBrowser> &browser, Options options);
    // The forced re-establishment of the tab in front (what "Reconnect" of the lost-connection
    // prompt does): its session is closed and made again in this window, over the window in
    // front. The tab's SQL engine shares the tab's session and takes up the new one at its
    // next statement, so nothing of the old session is used again. Nothing without a tab.
    static void forceRefreshConnection(bool showDialog);

    void start();
    QPushButton *cancelButton() const { return m_cancel; }

    // Cancel: breaks off the connect; the window closes when it has come back.
    void reject() override;

private:
    void ended(bool succeeded, const QString &failure);

    std::shared_ptr<browser::OmbrelBrowser> ombrelBrowser;
    Options m_options;
    QLabel *label21;
    QLabel *label_2;
    QProgressBar *progressBar_1;
    QPushButton *m_cancel;
    std::shared_ptr<connection::OmbrelConnection> ombrelConnection;
    std::shared_ptr<std::atomic<bool>> processCancel;
    bool finalStep = false;
    bool m_running = false;
};

} // namespace ombrel::progressmonitor::ui

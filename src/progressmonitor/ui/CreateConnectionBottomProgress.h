#pragma once

#include "progressmonitor/JobMonitor.h"

#include <QDialog>

#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

namespace ombrel::browser {
class OmbrelBrowser;
}
namespace ombrel::connection {
class ConnectionDO;
}

namespace ombrel::progressmonitor::ui {

// "Ldap Server Connection - <name>": opens one saved definition (from the Connections pane)
// behind a small progress window. When a tab of that name is open it is brought to the front
// instead. The connect runs on a worker; Cancel breaks it off and a session that arrives
// afterwards is closed. On success the tab opens, "Connected to <host>:<port>" goes to its
// log and the window closes; a failure (a declined certificate included) is shown as
// "Connection Error" and the window closes.
class CreateConnectionBottomProgress : public QDialog
{
    Q_OBJECT
public:
    CreateConnectionBottomProgress(QWidget *parent, std::shared_ptr<connection::ConnectionDO> connectionDO);
    ~CreateConnectionBottomProgress() override;

    // Starts the connect (once); the window shows itself.
    void start();
    QLabel *pleaseWaitLabel() const { return m_label; }
    std::shared_ptr<browser::OmbrelBrowser> browser() const { return m_browser; }

    // Cancel: breaks off a connect in progress (the window closes when it has ended).
    void reject() override;

private:
    std::shared_ptr<connection::ConnectionDO> connectionDO;
    QLabel *m_label;
    QProgressBar *m_bar;
    QPushButton *m_cancel;
    std::shared_ptr<JobMonitor> m_monitor;
    std::shared_ptr<browser::OmbrelBrowser> m_browser;
    bool m_running = false;
    bool m_started = false;
};

} // namespace ombrel::progressmonitor::ui

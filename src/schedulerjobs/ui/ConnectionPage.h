#pragma once

#include "ScheduleWizardPage.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace ombrel::connection {
class ConnectionDO;
}
namespace ombrel::progressmonitor {
class JobMonitor;
}

namespace ombrel::schedulerjobs::ui {

// "Connection Parameters" of an edited task: host, port, protocol, TLS and referrals of the
// task's connection definition, with a connection test that always reaches the server.
class ConnectionPage : public ScheduleWizardPage
{
public:
    explicit ConnectionPage(std::shared_ptr<connection::ConnectionDO> connectionDO);
    ~ConnectionPage() override;

    bool canFlipToNextPage() override;

    QComboBox *hostName;
    QComboBox *port;
    QComboBox *protocol;
    QCheckBox *enableReferralsButton;
    QCheckBox *useSSL;
    QPushButton *testConnectionButton;

private:
    void testConnection();
    // A changed host, port or protocol puts the caption back and drops the last reason.
    void resetTestCaption();

    std::shared_ptr<connection::ConnectionDO> connectionDO;
    QProgressBar *m_bar;
    // Why the last test failed, beside the caption "Failed - Retry?"; hidden otherwise.
    QLabel *m_testReason;
    std::shared_ptr<progressmonitor::JobMonitor> m_monitor;
    bool m_running = false;
};

} // namespace ombrel::schedulerjobs::ui

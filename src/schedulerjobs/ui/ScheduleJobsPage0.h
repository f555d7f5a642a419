#pragma once

#include "ScheduleWizardPage.h"

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ombrel::connection {
class ConnectionDO;
}
namespace ombrel::progressmonitor {
class JobMonitor;
}

namespace ombrel::schedulerjobs::ui {

// "Credentials to Use": anonymous, or a bind DN with a password that the task keeps (simple
// authentication is accepted only with "Save Password"), written into the task's connection
// definition. "Check Credentials" binds once on a fresh connection of its own, in the
// background, and shows the outcome on the button.
class ScheduleJobsPage0 : public ScheduleWizardPage
{
public:
    explicit ScheduleJobsPage0(std::shared_ptr<connection::ConnectionDO> connectionDO);
    ~ScheduleJobsPage0() override;

    bool canFlipToNextPage() override;

    QRadioButton *anonymousAuthenticationButton;
    QRadioButton *simpleAuthenticationButton;
    QLineEdit *bindDN;
    QLineEdit *password;
    QCheckBox *savePasswordButton;
    QPushButton *checkCredentialsButton;
    // The whole reason of a check that could not connect, below the fields.
    QLabel *checkCredentialsReason;

private:
    void initializeFields();
    void setCredentialsEnabled(bool enabled);
    void chooseAnonymous();
    void checkCredentials();

    std::shared_ptr<connection::ConnectionDO> connectionDO;
    std::shared_ptr<progressmonitor::JobMonitor> m_monitor;
    bool m_running = false;
};

} // namespace ombrel::schedulerjobs::ui

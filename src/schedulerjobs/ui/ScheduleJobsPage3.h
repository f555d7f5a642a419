#pragma once

#include "ScheduleWizardPage.h"

#include <memory>

class QLineEdit;
class QPlainTextEdit;

namespace ombrel::connection {
class ConnectionDO;
}
namespace ombrel::schedulerjobs::scheduler {
class UnAttendedExportDO;
}

namespace ombrel::schedulerjobs::ui {

class ScheduleJobsPage1;
class ScheduleJobsPage2;

// "Save Task": the task's name, the text to give cron, and, on Finish, the task record built
// from every page and saved.
class ScheduleJobsPage3 : public ScheduleWizardPage
{
public:
    ScheduleJobsPage3(ScheduleJobsPage1 *page1, ScheduleJobsPage2 *page2,
                      std::shared_ptr<scheduler::UnAttendedExportDO> task, bool fromSavedJob);

    bool canFlipToNextPage() override;
    bool canFinish() { return canFlipToNextPage(); }
    QString genereateSchedulerCommand() const;
    // Builds the record from the pages and saves it; throws util::OmbrelException when the
    // task file cannot be written (the saved list stays as it was).
    std::shared_ptr<scheduler::UnAttendedExportDO> createUnAttendedExportDO(
        const std::shared_ptr<connection::ConnectionDO> &connectionDO,
        const std::shared_ptr<connection::ConnectionDO> &exportDO, const QString &exportType);

    QLineEdit *jobName;
    QPlainTextEdit *outputTextBox;

private:
    ScheduleJobsPage1 *page1;
    ScheduleJobsPage2 *page2;
    std::shared_ptr<scheduler::UnAttendedExportDO> task;
    bool fromSavedJob;
    QString connectionName;
};

} // namespace ombrel::schedulerjobs::ui

#pragma once

#include <QWizard>

#include <functional>
#include <memory>

namespace ombrel::connection {
class ConnectionDO;
}
namespace ombrel::schedulerjobs::scheduler {
class UnAttendedExportDO;
}

namespace ombrel::schedulerjobs::ui {

class ConnectionPage;
class ScheduleJobsPage0;
class ScheduleJobsPage1;
class ScheduleJobsPage2;
class ScheduleJobsPage3;

// "Export Scheduler": turns one export into a saved task. A new task (from an export page)
// shows the credentials, output-file, e-mail and save pages; an edited task (from "Saved
// Tasks") shows its export's own page and the connection page in front of them. The pages edit
// copies: nothing reaches the saved task before Finish, and Finish is offered only on the save
// page with a usable name.
class ScheduleJobs : public QWizard
{
public:
    // The export's own page for an edited task, built by the export wizards: the task code, the
    // wizard's copy of the export settings (the page writes its controls back into it) and
    // the wizard (the SQL page changes its code with setExportType). nullptr: no such page.
    using ExportPageFactory = std::function<QWizardPage *(const QString &taskCode,
                                                          const std::shared_ptr<connection::ConnectionDO> &exportDO,
                                                          ScheduleJobs *wizard)>;
    static void setExportPageFactory(ExportPageFactory factory);
    // The factory in force (so that another package can add its tasks' pages to it).
    static ExportPageFactory exportPageFactory();

    // fileName: the export page's file-name text (empty: none); task: the task being edited,
    // or for a new task the last saved one (starting values), or nullptr.
    ScheduleJobs(const QString &fileName, std::shared_ptr<scheduler::UnAttendedExportDO> task, bool fromSavedJobs,
                 std::shared_ptr<connection::ConnectionDO> exportDO, const QString &exportType,
                 QWidget *parent = nullptr);
    ~ScheduleJobs() override;

    // ---- the openers: each shows the wizard (not modal) and returns when it is closed ----
    // A new task from an export page (its file-name text, its settings, its task code).
    static void openScheduleWizard(QWidget *parent, const QString &fileName,
                                   std::shared_ptr<connection::ConnectionDO> exportDO, const QString &taskCode);
    // A saved task to edit.
    static void editSavedTask(QWidget *parent, const std::shared_ptr<scheduler::UnAttendedExportDO> &task);
    // The wizard as the openers show it (title, size, frame), not yet shown.
    static ScheduleJobs *create(QWidget *parent, const QString &fileName,
                                std::shared_ptr<scheduler::UnAttendedExportDO> task, bool fromSavedJobs,
                                std::shared_ptr<connection::ConnectionDO> exportDO, const QString &taskCode);

    // Saves the task (asking first when it would replace another task); false keeps the
    // wizard open.
    bool performFinish();
    void accept() override;
    // Has every page the user went through write what it shows into the task's records;
    // false (that page shown with its message) when one of them is no longer complete.
    bool writePages();

    void setExportType(const QString &code) { exportType = code; }
    QString getExportType() const { return exportType; }
    std::shared_ptr<connection::ConnectionDO> getCloneDO() const { return cloneDO; }
    std::shared_ptr<connection::ConnectionDO> getExportDO() const { return exportDO; }

    ConnectionPage *connectionPage = nullptr;
    ScheduleJobsPage0 *page0 = nullptr;
    ScheduleJobsPage1 *page1 = nullptr;
    ScheduleJobsPage2 *page2 = nullptr;
    ScheduleJobsPage3 *page3 = nullptr;

private:
    std::shared_ptr<scheduler::UnAttendedExportDO> unAttendedExportDO;
    bool fromSavedJobs;
    std::shared_ptr<connection::ConnectionDO> exportDO;
    QString exportType;
    std::shared_ptr<connection::ConnectionDO> cloneDO;
};

} // namespace ombrel::schedulerjobs::ui

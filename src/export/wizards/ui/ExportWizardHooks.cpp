/*
 * Forwards an export page's requests to the scheduler, the saved task list and the preferences,
 * and in the other direction supplies the scheduler with export pages. The page calls the open
 * functions directly, whereas registerScheduleExportPages() installs a factory that the schedule
 * wizard calls later with a task code and the task's settings.
 */
#include "ExportWizardHooks.h"

#include "export/wizards/ExportWizardMember.h"
#include "schedulerjobs/scheduler/ScheduleJobsDO.h"
#include "schedulerjobs/scheduler/UnAttendedExportDO.h"
#include "export/wizards/ui/ExportWizardPage1.h"
#include "preferences/ui/PreferenceCommands.h"
#include "schedulerjobs/ui/SavedJobsDialog.h"
#include "schedulerjobs/ui/ScheduleJobs.h"
#include "shell/OmbrelMainApp.h"
#include "singletons/UnattendedExportSingleton.h"

namespace ombrel::export_::wizards::ui {

void openScheduleForWizard(QWidget *parent, const QString &fileName,
                           const std::shared_ptr<connection::ConnectionDO> &exportParameters,
                           const ExportWizardMember &member)
{
    schedulerjobs::ui::ScheduleJobs::openScheduleWizard(parent, fileName, exportParameters, member.taskCode);
}

void openSavedTasks(QWidget *parent)
{
    schedulerjobs::ui::SavedJobsDialog::openSavedTasks(parent);
}

void openDateTimeFormatPreferences(const std::shared_ptr<browser::OmbrelBrowser> &browser, QWidget *parent)
{
    preferences::ui::openDateTimeFormatPreferences(parent, browser);
}

void registerScheduleExportPages()
{
    // An edited task shows its export's own page, built for the task's saved settings.
    schedulerjobs::ui::ScheduleJobs::setExportPageFactory(
        [](const QString &taskCode, const std::shared_ptr<connection::ConnectionDO> &exportDO,
           schedulerjobs::ui::ScheduleJobs *wizard) -> QWizardPage * {
            // A code that belongs to no member yields no page.
            const ExportWizardMember *member = ExportWizardMember::forTaskCode(taskCode);
            if (!member)
                return nullptr;
            ExportWizardPage1::Setup setup;
            setup.kind = member->kind;
            setup.parentShell = wizard;
            // This is the tab current when the page is built, which may belong to another
            // connection than the task; the page then disables its browse buttons.
            setup.browser = shell::OmbrelMainApp::currentOmbrelBrowser();
            // Shared, not copied: the page writes each complete state back into this object.
            setup.savedDO = exportDO;
            return new ExportWizardPage1(setup, wizard);
        });
}

std::shared_ptr<schedulerjobs::scheduler::UnAttendedExportDO> lastSavedTask()
{
    const auto jobs = singletons::UnattendedExportSingleton::instance().scheduleJobsDO();
    // Covers both a missing store and an empty list, on which last() must not be called.
    if (!jobs || jobs->unattendedExportDOList.isEmpty())
        return nullptr;
    return jobs->unattendedExportDOList.last();
}

} // namespace ombrel::export_::wizards::ui

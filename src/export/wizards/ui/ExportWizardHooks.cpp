#include "ExportWizardHooks.h"

#include "export/wizards/ExportWizardMember.h"
#include "schedulerjobs/scheduler/ScheduleJobsDO.h"
#include "schedulerjobs/scheduler/UnAttendedExportDO.h"
#include "shell/ui/NotBuiltYet.h"
#include "singletons/UnattendedExportSingleton.h"

namespace ombrel::export_::wizards::ui {

void openScheduleForWizard(QWidget *parent, const QString &, const std::shared_ptr<connection::ConnectionDO> &,
                           const ExportWizardMember &member)
{
    // The scheduler window is not part of this build: the file name, lastSavedTask(), the
    // export parameters and member.taskCode are what it takes.
    shell::ui::showNotInThisBuildYet(parent, member.scheduleCaption.trimmed());
}

void openSavedTasks(QWidget *parent)
{
    shell::ui::showNotInThisBuildYet(parent, QStringLiteral("View Saved for Scheduling"));
}

void openDateTimeFormatPreferences(const std::shared_ptr<browser::OmbrelBrowser> &, QWidget *parent)
{
    shell::ui::showNotInThisBuildYet(parent, QStringLiteral("DateTime Format"));
}

std::shared_ptr<schedulerjobs::scheduler::UnAttendedExportDO> lastSavedTask()
{
    const auto jobs = singletons::UnattendedExportSingleton::instance().scheduleJobsDO();
    if (!jobs || jobs->unattendedExportDOList.isEmpty())
        return nullptr;
    return jobs->unattendedExportDOList.last();
}

} // namespace ombrel::export_::wizards::ui

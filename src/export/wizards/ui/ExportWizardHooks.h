#pragma once

#include <QString>

#include <memory>

class QWidget;

namespace ombrel::browser {
class OmbrelBrowser;
}
namespace ombrel::connection {
class ConnectionDO;
}
namespace ombrel::schedulerjobs::scheduler {
class UnAttendedExportDO;
}

namespace ombrel::export_::wizards {
struct ExportWizardMember;
}

namespace ombrel::export_::wizards::ui {

// The windows of other parts of the program that an export wizard page opens. Each is one
// function here, so that the page never names those windows itself.

// Schedule: the scheduler window ("Export Scheduler") for a new task made from the page:
// the page's file name, the last saved task as the template of the file and mail settings,
// the page's export parameters and its task code.
void openScheduleForWizard(QWidget *parent, const QString &fileName,
                           const std::shared_ptr<connection::ConnectionDO> &exportParameters,
                           const ExportWizardMember &member);
// "View Saved for Scheduling": the list of saved tasks.
void openSavedTasks(QWidget *parent);
// "DateTime Format": the Preferences window on its General page for the tab.
void openDateTimeFormatPreferences(const std::shared_ptr<browser::OmbrelBrowser> &browser, QWidget *parent);

// The task saved most recently (the last of the store's list), the scheduler's template; none
// when nothing is saved.
std::shared_ptr<schedulerjobs::scheduler::UnAttendedExportDO> lastSavedTask();

// Lets the schedule wizard show an edited task's own export page (called once at start-up).
void registerScheduleExportPages();

} // namespace ombrel::export_::wizards::ui

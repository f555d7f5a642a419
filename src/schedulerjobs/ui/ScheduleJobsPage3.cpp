#include "ScheduleJobsPage3.h"

#include "SavedJobsDialog.h"
#include "ScheduleJobsPage1.h"
#include "ScheduleJobsPage2.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "schedulerjobs/scheduler/ScheduledTaskStore.h"
#include "schedulerjobs/scheduler/UnAttendedExportDO.h"
#include "shell/OmbrelMainApp.h"
#include "shell/ui/HelpLinks.h"
#include "util/ui/LinkLabel.h"
#include "util/ui/PlainTextEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace ombrel::schedulerjobs::ui {

using scheduler::ScheduledTaskStore;

ScheduleJobsPage3::ScheduleJobsPage3(ScheduleJobsPage1 *page1, ScheduleJobsPage2 *page2,
                                     std::shared_ptr<scheduler::UnAttendedExportDO> task, bool fromSavedJob)
    : ScheduleWizardPage(QStringLiteral("page3"), QStringLiteral("Save Task"),
                         QStringLiteral("Please follow the instructions in the text box and click 'Finish' to save task")),
      jobName(new QLineEdit), outputTextBox(new util::ui::PlainTextEdit), page1(page1), page2(page2), task(std::move(task)),
      fromSavedJob(fromSavedJob)
{
    if (this->task)
        connectionName = this->task->connectionName;
    jobName->setObjectName(QStringLiteral("jobName"));
    outputTextBox->setObjectName(QStringLiteral("outputTextBox"));
    outputTextBox->setReadOnly(true);
    outputTextBox->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Task Name:")), 0, 0);
    grid->addWidget(jobName, 0, 1);
    auto *help = util::ui::makeLinkLabel(QStringLiteral("How to schedule tasks using Cron?"), [this] {
        shell::ui::HelpLinks::openHelpUrl(QStringLiteral("schedulingtasks.html"), this);
    });
    auto *saved = util::ui::makeLinkLabel(QStringLiteral("View Saved Tasks"), [this] { SavedJobsDialog::openSavedTasks(this); });
    grid->addWidget(help, 1, 0);
    grid->addWidget(saved, 1, 1, Qt::AlignRight);
    grid->addWidget(outputTextBox, 2, 0, 1, 2);
    content()->addLayout(grid, 1);

    jobName->setText(this->task && fromSavedJob ? this->task->getStage3_jobName() : ScheduledTaskStore::proposeName());
    outputTextBox->setPlainText(genereateSchedulerCommand());

    connect(jobName, &QLineEdit::textChanged, this, [this] {
        outputTextBox->setPlainText(genereateSchedulerCommand());
        updateButtons();
    });
}

QString ScheduleJobsPage3::genereateSchedulerCommand() const
{
    // The line names the task as the store keeps it (its composed form).
    return ScheduledTaskStore::schedulerCommand(scheduler::UnAttendedExportDO::normalizedName(jobName->text()),
                                                ScheduledTaskStore::programPath());
}

bool ScheduleJobsPage3::canFlipToNextPage()
{
    const QString problem = ScheduledTaskStore::nameProblem(jobName->text());
    updateStatus(problem);
    return problem.isEmpty();
}

std::shared_ptr<scheduler::UnAttendedExportDO>
ScheduleJobsPage3::createUnAttendedExportDO(const std::shared_ptr<connection::ConnectionDO> &connectionDO,
                                            const std::shared_ptr<connection::ConnectionDO> &exportDO,
                                            const QString &exportType)
{
    auto record = std::make_shared<scheduler::UnAttendedExportDO>();
    record->stage1_writeToFile = page1->writeToAButton->isChecked();
    record->stage1_directoryName = page1->directoryName->currentText();
    record->stage1_fileName = page1->fileName->currentText();
    record->stage1_appendDate = page1->appendDateButton->isChecked();
    record->stage1_dateFormat = page1->dateFormat->currentText();
    record->stage1_replaceFile = page1->replacefileIfExistsButton->isChecked();
    record->stage2_sendEmail = page2->sendEmailButton->isChecked();
    record->stage2_serverName = page2->serverName->currentText();
    record->smtpPortNumberString = page2->smtpPortNumberString;
    record->useTLS = page2->useTLS;
    record->stage2_defaultUsernameString = page2->defaultUsernameString;
    record->setStage2_defaultUserpasswordString(page2->defaultUserpasswordString);
    record->stage2_fromEmail = page2->fromEmail->text();
    record->stage2_toEmail = page2->toEmail->text();
    record->stage2_ccEmail = page2->ccEmail->text();
    record->stage2_subject = page2->subject->text();
    record->stage2_emailAppendDate = page2->emailAppendDateButton->isChecked();
    record->stage2_emailDateFormat = page2->emailDateFormat->currentText();
    record->stage2_message = page2->message->toPlainText();
    record->stage2_appendSystemAndError = page2->appendSystemAndButton->isChecked();
    record->stage2_attachFileToEmail = page2->attachFileToButton->isChecked();
    record->stage2_fileName = page2->fileName->currentText();
    record->stage2_appendDateTime = page2->appendDateTimeButton->isChecked();
    record->stage2_filedateFormat = page2->dateFormat->currentText();
    record->setStage3_jobName(jobName->text());
    if (fromSavedJob && task) {
        record->connectionName = task->connectionName;
    } else if (const auto browser = shell::OmbrelMainApp::currentOmbrelBrowser()) {
        record->connectionName = browser->connectionName();
    } else if (connectionDO) {
        record->connectionName = connectionDO->getConnectionName();
    }
    // The task owns its records: a later edit of another task never reaches them.
    record->setConnectionDO(connectionDO ? connectionDO->clone() : nullptr);
    record->setExportDO(exportDO ? exportDO->clone() : nullptr);
    // One name for a new task's file: the export settings carry the one the file page shows
    // (the run decides the path from the file page's fields alone). An edited task's export
    // page shows and keeps its own field.
    if (const auto settings = record->getExportDO(); settings && !fromSavedJob) {
        settings->setExportFileName(record->stage1_writeToFile
                                        ? QDir(record->stage1_directoryName).filePath(record->stage1_fileName)
                                        : record->stage2_fileName);
    }
    record->exportType = exportType;
    ScheduledTaskStore::save(record);
    return record;
}

} // namespace ombrel::schedulerjobs::ui

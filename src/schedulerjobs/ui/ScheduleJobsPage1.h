#pragma once

#include "ScheduleWizardPage.h"

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;

namespace ombrel::schedulerjobs::scheduler {
class UnAttendedExportDO;
}

namespace ombrel::schedulerjobs::ui {

// "Write to a File?": whether the run writes a file that stays, its folder and name, the
// date prefix and whether an existing file may be replaced. The save page reads the controls.
class ScheduleJobsPage1 : public ScheduleWizardPage
{
public:
    // task: the task being edited, the last saved task for a new one, or nullptr; file: the
    // export's output file (may be empty).
    ScheduleJobsPage1(std::shared_ptr<scheduler::UnAttendedExportDO> task, const QString &file, bool fromSaved);

    bool canFlipToNextPage() override;
    // Told when "Write to a File" changes (the e-mail page's attachment name follows it).
    std::function<void(bool writeToFile)> writeToFileChanged;

    QCheckBox *writeToAButton;
    QGroupBox *composite_1;
    QComboBox *directoryName;
    QPushButton *browseButton;
    QComboBox *fileName;
    QCheckBox *appendDateButton;
    QComboBox *dateFormat;
    QCheckBox *replacefileIfExistsButton;

private:
    void initializeFields(const std::shared_ptr<scheduler::UnAttendedExportDO> &task, const QString &file,
                          bool fromSaved);
};

} // namespace ombrel::schedulerjobs::ui

/*
 * Shows the wizard page that decides whether the export is kept as a file, and under which folder,
 * name and date prefix. The constructor fills the drop-down lists from saved tasks, lets
 * initializeFields choose the starting values, then connects the signals. The task is only read
 * here; the choices stay in the public controls. Changes lead to updateButtons, and
 * canFlipToNextPage judges the fields. A change of the main check box is also passed on through
 * writeToFileChanged.
 */
#include "ScheduleJobsPage1.h"

#include "SavedJobsDialog.h"

#include "schedulerjobs/scheduler/ScheduledTaskStore.h"
#include "schedulerjobs/scheduler/UnAttendedExportDO.h"
#include "util/ui/LinkLabel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace ombrel::schedulerjobs::ui {

using scheduler::ScheduledTaskStore;

// The task may be null, which means there are no earlier choices to start from. It is used during
// construction and not kept by the page.
ScheduleJobsPage1::ScheduleJobsPage1(std::shared_ptr<scheduler::UnAttendedExportDO> task, const QString &file,
                                     bool fromSaved)
    : ScheduleWizardPage(QStringLiteral("page1"), QStringLiteral("Write to a File?"),
                         QStringLiteral("Please Click 'Next' to continue..")),
      writeToAButton(new QCheckBox(QStringLiteral("Write to a File"))),
      composite_1(new QGroupBox(QStringLiteral("Enter Directory Location and File Name"))),
      directoryName(new QComboBox), browseButton(new QPushButton(QStringLiteral("Browse"))), fileName(new QComboBox),
      appendDateButton(new QCheckBox(QStringLiteral("Prefix with DateTime"))), dateFormat(new QComboBox),
      replacefileIfExistsButton(new QCheckBox(QStringLiteral("Replace File if Exists")))
{
    content()->addWidget(writeToAButton);
    auto *grid = new QGridLayout(composite_1);
    directoryName->setEditable(true);
    fileName->setEditable(true);
    dateFormat->setEditable(true);
    dateFormat->setMinimumWidth(85);
    directoryName->setObjectName(QStringLiteral("directoryName"));
    fileName->setObjectName(QStringLiteral("fileName"));
    dateFormat->setObjectName(QStringLiteral("dateFormat"));
    grid->addWidget(new QLabel(QStringLiteral("Directory:")), 0, 0);
    grid->addWidget(directoryName, 0, 1, 1, 2);
    grid->addWidget(browseButton, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("File Name:")), 1, 0);
    grid->addWidget(fileName, 1, 1);
    grid->addWidget(appendDateButton, 1, 2);
    grid->addWidget(dateFormat, 1, 3);
    grid->addWidget(replacefileIfExistsButton, 2, 0, 1, 4);
    content()->addWidget(composite_1);
    auto *edit = util::ui::makeLinkLabel(QStringLiteral("Edit Saved Tasks"), [this] { SavedJobsDialog::openSavedTasks(this); });
    content()->addWidget(edit);
    content()->addStretch(1);

    directoryName->addItems(ScheduledTaskStore::distinctValues(ScheduledTaskStore::Field::DirectoryName));
    fileName->addItems(ScheduledTaskStore::distinctValues(ScheduledTaskStore::Field::FileName));
    dateFormat->addItems(ScheduledTaskStore::dateFormatsArray);
    dateFormat->setCurrentIndex(0);
    // Filling an empty combo box selects its first item, which would put a folder from some saved
    // task into the field. Clearing the text keeps the list as an offer only. The date format
    // keeps its first entry as the default.
    directoryName->setEditText(QString());
    fileName->setEditText(QString());

    initializeFields(task, file, fromSaved);

    connect(writeToAButton, &QCheckBox::toggled, this, [this](bool on) {
        composite_1->setVisible(on);
        updateButtons();
        // The callback is empty until the e-mail page sets it, and calling an empty std::function
        // throws.
        if (writeToFileChanged)
            writeToFileChanged(on);
    });
    for (QComboBox *box : {directoryName, fileName, dateFormat})
        connect(box, &QComboBox::editTextChanged, this, [this] { updateButtons(); });
    connect(appendDateButton, &QCheckBox::toggled, this, [this] { updateButtons(); });
    connect(replacefileIfExistsButton, &QCheckBox::toggled, this, [this] { updateButtons(); });
    connect(browseButton, &QPushButton::clicked, this, [this] {
        const QString chosen = QFileDialog::getExistingDirectory(this, QStringLiteral("Select Directory"),
                                                                 directoryName->currentText());
        // A cancelled dialog returns an empty string, and the folder already entered stays.
        if (!chosen.isEmpty())
            directoryName->setEditText(chosen);
    });
}

// Takes the file from the task or from the export, and the other choices from the task if there is
// one. For a new task with file "/data/out/users.ldif", the name becomes "users.ldif" and the
// folder "/data/out", while the check boxes and date format come from the last saved task. With an
// empty file, that task's name and folder are used too.
void ScheduleJobsPage1::initializeFields(const std::shared_ptr<scheduler::UnAttendedExportDO> &task,
                                         const QString &file, bool fromSaved)
{
    // A path that ends in a slash has no file name and counts as no export file, just like an
    // empty one.
    const QString exportName = file.isEmpty() ? QString() : QFileInfo(file).fileName();
    // The folder the export writes into, whole: the night's run does not start in the folder
    // the window was started from, so a relative name would point elsewhere.
    const QString exportFolder = exportName.isEmpty() ? QString() : QFileInfo(file).absolutePath();
    if (task) {
        // An edited task shows its own file. A new one starts from the last saved task's choices,
        // but the file, folder and name, is the export's own whenever the export names one: an
        // earlier task's folder and name would have this task write over that task's file.
        const bool ownFile = fromSaved || exportName.isEmpty();
        fileName->setEditText(ownFile ? task->stage1_fileName : exportName);
        directoryName->setEditText(ownFile ? task->stage1_directoryName : exportFolder);
        writeToAButton->setChecked(task->stage1_writeToFile);
        appendDateButton->setChecked(task->stage1_appendDate);
        replacefileIfExistsButton->setChecked(task->stage1_replaceFile);
        dateFormat->setEditText(task->stage1_dateFormat);
    } else {
        if (!exportName.isEmpty()) {
            fileName->setEditText(exportName);
            directoryName->setEditText(exportFolder);
        }
        // Without a task the file is written with a date prefix. The replace box is left
        // unchecked, so replacing a file has to be chosen.
        writeToAButton->setChecked(true);
        appendDateButton->setChecked(true);
    }
    // Set by hand because the toggled signal, which does this later, is not connected yet.
    composite_1->setVisible(writeToAButton->isChecked());
}

// The fields count only while a file is to be written, so texts left in the hidden group cannot
// block the page. The date format is needed only with the prefix on: an empty format with the
// prefix off passes.
bool ScheduleJobsPage1::canFlipToNextPage()
{
    if (writeToAButton->isChecked()) {
        if (directoryName->currentText().isEmpty()) {
            updateStatus(QStringLiteral("Directory Name must be specified"));
            return false;
        }
        if (fileName->currentText().isEmpty()) {
            updateStatus(QStringLiteral("File Name must be specified"));
            return false;
        }
        if (appendDateButton->isChecked() && dateFormat->currentText().isEmpty()) {
            updateStatus(QStringLiteral("Date Format must be specified"));
            return false;
        }
    }
    updateStatus(QString());
    return true;
}

} // namespace ombrel::schedulerjobs::ui

/*
 * Shows the wizard page for mailing the result: server, attachment, addresses, subject and
 * message. It is built after the file page and starts from that page's controls, so its attachment
 * fields agree with the file being written. Port, login and TLS choice have no control here; they
 * live in members that openOptions edits through a dialog and openTestMail passes on. Edits lead
 * to updateButtons, and canFlipToNextPage reports the first gap and also switches the test mail
 * link. The task is only read.
 */
#include "ScheduleJobsPage2.h"

#include "MailDialog.h"
#include "ScheduleJobsPage1.h"
#include "SendTestEmailDialog.h"
#include "messagebox/ui/DialogAnswer.h"

#include "schedulerjobs/scheduler/ScheduledTaskStore.h"
#include "schedulerjobs/scheduler/UnAttendedExportDO.h"
#include "shell/StaticVersion.h"
#include "util/ui/LinkLabel.h"
#include "util/ui/PlainTextEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace ombrel::schedulerjobs::ui {

using scheduler::ScheduledTaskStore;

// page1 must not be null and must already be filled, because initializeFields reads its check
// boxes and texts. The task may be null for a first task without earlier choices.
ScheduleJobsPage2::ScheduleJobsPage2(ScheduleJobsPage1 *page1, std::shared_ptr<scheduler::UnAttendedExportDO> task,
                                     const QString &file, bool fromSaved)
    : ScheduleWizardPage(QStringLiteral("page2"), QStringLiteral("Send Email?"),
                         QStringLiteral("Please click 'Next' to continue")),
      sendEmailButton(new QCheckBox(QStringLiteral("Send Email"))), serverName(new QComboBox),
      attachFileToButton(new QCheckBox(QStringLiteral("Attach file to email"))), fileName(new QComboBox),
      appendDateTimeButton(new QCheckBox(QStringLiteral("Prefix with DateTime"))), dateFormat(new QComboBox),
      fromEmail(new QLineEdit), toEmail(new QLineEdit), ccEmail(new QLineEdit), subject(new QLineEdit),
      emailAppendDateButton(new QCheckBox(QStringLiteral("Append DateTime"))), emailDateFormat(new QComboBox),
      message(new util::ui::PlainTextEdit), appendSystemAndButton(new QCheckBox(QStringLiteral("Append System and Error Messages"))),
      sendATestEmail(util::ui::makeLinkLabel(QStringLiteral("Send a Test Email"), [this] { openTestMail(); })), page1(page1),
      m_fileNameLabel(new QLabel(QStringLiteral("File Name:")))
{
    for (QComboBox *box : {serverName, fileName, dateFormat, emailDateFormat})
        box->setEditable(true);
    dateFormat->setMinimumWidth(85);
    emailDateFormat->setMinimumWidth(85);
    serverName->setObjectName(QStringLiteral("serverName"));
    fileName->setObjectName(QStringLiteral("attachmentName"));
    fromEmail->setObjectName(QStringLiteral("fromEmail"));
    toEmail->setObjectName(QStringLiteral("toEmail"));
    subject->setObjectName(QStringLiteral("subject"));
    message->setObjectName(QStringLiteral("message"));
    content()->addWidget(sendEmailButton);

    auto *server = new QGroupBox(QStringLiteral("Email Server Configuration"));
    auto *serverGrid = new QGridLayout(server);
    serverGrid->addWidget(new QLabel(QStringLiteral("SMTP Hostname:")), 0, 0);
    serverGrid->addWidget(serverName, 0, 1);
    auto *options = util::ui::makeLinkLabel(QStringLiteral("Options.."), [this] { openOptions(); });
    options->setObjectName(QStringLiteral("options"));
    serverGrid->addWidget(options, 0, 2);
    content()->addWidget(server);

    auto *attachment = new QGroupBox(QStringLiteral("Send file as an email attachment"));
    auto *attachGrid = new QGridLayout(attachment);
    attachGrid->addWidget(attachFileToButton, 0, 0, 1, 4);
    attachGrid->addWidget(m_fileNameLabel, 1, 0);
    attachGrid->addWidget(fileName, 1, 1);
    attachGrid->addWidget(appendDateTimeButton, 1, 2);
    attachGrid->addWidget(dateFormat, 1, 3);
    content()->addWidget(attachment);

    auto *mail = new QGroupBox(QStringLiteral(
        "Enter email content (separate multiple recipients with a comma e.g. admin@example.com,help@example.com)"));
    auto *mailGrid = new QGridLayout(mail);
    mailGrid->addWidget(new QLabel(QStringLiteral("From:")), 0, 0);
    mailGrid->addWidget(fromEmail, 0, 1, 1, 3);
    mailGrid->addWidget(new QLabel(QStringLiteral("To:")), 1, 0);
    mailGrid->addWidget(toEmail, 1, 1, 1, 3);
    mailGrid->addWidget(new QLabel(QStringLiteral("CC:")), 2, 0);
    mailGrid->addWidget(ccEmail, 2, 1, 1, 3);
    mailGrid->addWidget(new QLabel(QStringLiteral("Subject:     ")), 3, 0);
    mailGrid->addWidget(subject, 3, 1);
    mailGrid->addWidget(emailAppendDateButton, 3, 2);
    mailGrid->addWidget(emailDateFormat, 3, 3);
    mailGrid->addWidget(new QLabel(QStringLiteral("Message:   ")), 4, 0);
    mailGrid->addWidget(message, 4, 1, 1, 3);
    mailGrid->addWidget(appendSystemAndButton, 5, 1, 1, 3);
    mailGrid->addWidget(sendATestEmail, 6, 1, 1, 3);
    content()->addWidget(mail, 1);
    // The groups that disableEnable greys out. sendEmailButton sits outside them, or it could not
    // be used to turn mail on again.
    m_frames = {server, attachment, mail};

    serverName->addItems(ScheduledTaskStore::distinctValues(ScheduledTaskStore::Field::ServerName));
    fileName->addItems(ScheduledTaskStore::distinctValues(ScheduledTaskStore::Field::AttachmentName));
    serverName->setEditText(QString());
    fileName->setEditText(QString());
    dateFormat->addItems(ScheduledTaskStore::dateFormatsArray);
    emailDateFormat->addItems(ScheduledTaskStore::dateFormatsArray);

    // Comes after the lists are filled, since adding items to an empty combo box selects the first
    // and would replace the text set here. It comes before the connections, so the fill does not
    // trigger updateButtons.
    initializeFields(task, file, fromSaved);

    connect(sendEmailButton, &QCheckBox::toggled, this, [this](bool on) {
        disableEnable(on);
        updateButtons();
    });
    // The attachment name is not in this list. canFlipToNextPage does not test it, so editing it
    // cannot change the answer.
    for (QComboBox *box : {serverName, dateFormat, emailDateFormat})
        connect(box, &QComboBox::editTextChanged, this, [this] { updateButtons(); });
    for (QLineEdit *box : {fromEmail, toEmail, ccEmail, subject})
        connect(box, &QLineEdit::textChanged, this, [this] { updateButtons(); });
    connect(message, &QPlainTextEdit::textChanged, this, [this] { updateButtons(); });
    for (QCheckBox *box : {attachFileToButton, appendDateTimeButton, emailAppendDateButton, appendSystemAndButton})
        connect(box, &QCheckBox::toggled, this, [this] { updateButtons(); });
    // Takes over the file page's single callback slot. The callback holds a plain pointer to this
    // page, so the file page must not fire it once this page is gone. While a file is written, the
    // attachment fields here are locked.
    page1->writeToFileChanged = [this](bool writeToFile) { disableEnableFileName(!writeToFile); };
}

// The attachment name has several sources. An edited task shows its own. A new task takes the name
// on the file page if a file is written; otherwise it takes the export's, so "/data/users.ldif"
// gives "users.ldif", and falls back to the last saved task's name when the export has none. The
// remaining fields come from the task, or from defaults without one.
void ScheduleJobsPage2::initializeFields(const std::shared_ptr<scheduler::UnAttendedExportDO> &task,
                                         const QString &file, bool fromSaved)
{
    const QString exportName = file.isEmpty() ? QString() : QFileInfo(file).fileName();
    const bool writesFile = page1->writeToAButton->isChecked();
    if (task) {
        if (fromSaved) {
            fileName->setEditText(task->stage2_fileName);
        } else if (!writesFile) {
            // The attachment is named after the export's file, as the file page's name is.
            fileName->setEditText(exportName.isEmpty() ? task->stage2_fileName : exportName);
        } else {
            fileName->setEditText(page1->fileName->currentText());
        }
        sendEmailButton->setChecked(task->stage2_sendEmail);
        serverName->setEditText(task->stage2_serverName);
        appendDateTimeButton->setChecked(task->stage2_appendDateTime);
        dateFormat->setEditText(task->stage2_filedateFormat);
        fromEmail->setText(task->stage2_fromEmail);
        toEmail->setText(task->stage2_toEmail);
        ccEmail->setText(task->stage2_ccEmail);
        subject->setText(task->stage2_subject);
        emailAppendDateButton->setChecked(task->stage2_emailAppendDate);
        emailDateFormat->setEditText(task->stage2_emailDateFormat);
        message->setPlainText(task->stage2_message);
        appendSystemAndButton->setChecked(task->stage2_appendSystemAndError);
        smtpPortNumberString = task->smtpPortNumberString;
        useTLS = task->useTLS;
        // A password that cannot be read back must not stop the page from opening. Only the
        // password is emptied; the user name and the other settings are still loaded.
        try {
            defaultUserpasswordString = task->getStage2_defaultUserpasswordString();
        } catch (const std::exception &) {
            defaultUserpasswordString.clear();
        }
        defaultUsernameString = task->stage2_defaultUsernameString;
        attachFileToButton->setChecked(task->stage2_attachFileToEmail);
    } else {
        fileName->setEditText(exportName);
        // All options start switched on, but server, sender and recipient stay empty, so the page
        // cannot be passed until they are entered. The port also stays empty and TLS off until the
        // options dialog changes them.
        for (QCheckBox *box :
             {sendEmailButton, appendDateTimeButton, emailAppendDateButton, appendSystemAndButton, attachFileToButton})
            box->setChecked(true);
        subject->setText(QStringLiteral("Scheduled LDAP Export"));
        message->setPlainText(QStringLiteral("Scheduled LDAP Export from ") + shell::StaticVersion::productDisplayName);
        dateFormat->setCurrentIndex(0);
        emailDateFormat->setCurrentIndex(0);
    }
    // Placed after both branches because the file page overrides what the task said: if the task
    // had the attachment prefix off but the file page has it on, it ends up on, with the file
    // page's date format. This holds for edited tasks too.
    if (writesFile) {
        appendDateTimeButton->setChecked(page1->appendDateButton->isChecked());
        dateFormat->setEditText(page1->dateFormat->currentText());
        disableEnableFileName(false);
    }
    // The toggled signal is not connected yet, so the groups are matched to the check box by hand.
    disableEnable(sendEmailButton->isChecked());
}

void ScheduleJobsPage2::disableEnable(bool enabled)
{
    for (QGroupBox *frame : m_frames)
        frame->setEnabled(enabled);
}

// Works independently of disableEnable. Qt keeps a widget that was disabled itself disabled when
// its group is enabled again, so switching mail off and on does not unlock these fields. Enabling
// them inside a disabled group takes effect once the group is enabled.
void ScheduleJobsPage2::disableEnableFileName(bool enabled)
{
    // The list type is spelled out because the pointers have different classes and no common type
    // could be deduced.
    for (QWidget *w : std::initializer_list<QWidget *>{fileName, m_fileNameLabel, appendDateTimeButton, dateFormat})
        w->setEnabled(enabled);
}

// Only the first gap is reported, in the order of the tests: with both sender and subject empty,
// the status asks for the sender. CC may stay empty. A date format is needed only if its own check
// box is on. With mail switched off nothing is tested and the page passes.
bool ScheduleJobsPage2::canFlipToNextPage()
{
    if (sendEmailButton->isChecked()) {
        QString problem;
        if (serverName->currentText().isEmpty())
            problem = QStringLiteral("SMPT Host Name must be specified");
        else if (fromEmail->text().isEmpty())
            problem = QStringLiteral("Email From must be specified, seperate multiple receipients with a comma");
        else if (toEmail->text().isEmpty())
            problem = QStringLiteral("Email To must be specified, seperate multiple receipients with a comma");
        else if (subject->text().isEmpty())
            problem = QStringLiteral("Subject must be specified, seperate multiple receipients with a comma");
        else if (message->toPlainText().isEmpty())
            problem = QStringLiteral("Message must be specified, seperate multiple receipients with a comma");
        else if (appendDateTimeButton->isChecked() && dateFormat->currentText().isEmpty())
            problem = QStringLiteral("File Date Format must be specified");
        else if (emailAppendDateButton->isChecked() && emailDateFormat->currentText().isEmpty())
            problem = QStringLiteral("Email Date Format must be specified");
        // The test mail link needs the same complete fields as the next page. With mail off it is
        // not touched here, but its group is disabled anyway.
        sendATestEmail->setEnabled(problem.isEmpty());
        if (!problem.isEmpty()) {
            updateStatus(problem);
            return false;
        }
    }
    updateStatus(QString());
    return true;
}

// The results are taken over only after the dialog is confirmed; otherwise the held settings and
// the server name stay as they were. The addresses are passed in but not read back.
void ScheduleJobsPage2::openOptions()
{
    MailDialog dialog(this, defaultUserpasswordString, serverName->currentText(), defaultUsernameString,
                      toEmail->text(), fromEmail->text(), smtpPortNumberString, ccEmail->text(), useTLS);
    if (!messagebox::ui::execConfirmed(dialog))
        return;
    defaultUserpasswordString = dialog.defaultUserpasswordString;
    defaultUsernameString = dialog.defaultUsernameString;
    smtpPortNumberString = dialog.smtpPortNumberString;
    useTLS = dialog.useTLS;
    // Done last: a changed name fires editTextChanged and so updateButtons, by which time the
    // other settings are in place.
    serverName->setEditText(dialog.smtpHostNameString);
}

// Uses what the page holds at this moment, not the values of the saved task, and takes nothing
// back from the dialog. In this constructor the TLS choice comes before the CC address, the
// reverse of MailDialog.
void ScheduleJobsPage2::openTestMail()
{
    SendTestEmailDialog dialog(this, defaultUserpasswordString, serverName->currentText(), defaultUsernameString,
                               toEmail->text(), fromEmail->text(), smtpPortNumberString, useTLS, ccEmail->text());
    dialog.exec();
}

} // namespace ombrel::schedulerjobs::ui

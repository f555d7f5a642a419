#pragma once

#include "ScheduleWizardPage.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace ombrel::schedulerjobs::scheduler {
class UnAttendedExportDO;
}

namespace ombrel::schedulerjobs::ui {

class ScheduleJobsPage1;

// "Send Email?": whether the result is mailed, the SMTP server (with the port, login and TLS
// choice that "Options.." edits), the attachment name, the addresses, subject and message.
class ScheduleJobsPage2 : public ScheduleWizardPage
{
public:
    ScheduleJobsPage2(ScheduleJobsPage1 *page1, std::shared_ptr<scheduler::UnAttendedExportDO> task,
                      const QString &file, bool fromSaved);

    bool canFlipToNextPage() override;
    void disableEnable(bool enabled);
    void disableEnableFileName(bool enabled);

    QCheckBox *sendEmailButton;
    QComboBox *serverName;
    QCheckBox *attachFileToButton;
    QComboBox *fileName;
    QCheckBox *appendDateTimeButton;
    QComboBox *dateFormat;
    QLineEdit *fromEmail;
    QLineEdit *toEmail;
    QLineEdit *ccEmail;
    QLineEdit *subject;
    QCheckBox *emailAppendDateButton;
    QComboBox *emailDateFormat;
    QPlainTextEdit *message;
    QCheckBox *appendSystemAndButton;
    QLabel *sendATestEmail;

    // Held without a control of their own.
    QString smtpPortNumberString;
    bool useTLS = false;
    QString defaultUsernameString;
    QString defaultUserpasswordString;

    void openOptions();
    void openTestMail();

private:
    void initializeFields(const std::shared_ptr<scheduler::UnAttendedExportDO> &task, const QString &file,
                          bool fromSaved);

    ScheduleJobsPage1 *page1;
    QList<QGroupBox *> m_frames;
    QLabel *m_fileNameLabel;
};

} // namespace ombrel::schedulerjobs::ui

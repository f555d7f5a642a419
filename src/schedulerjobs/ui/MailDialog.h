#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ombrel::schedulerjobs::ui {

// "SMTP Configuration": the SMTP server, login, port and TLS choice of a task. OK (only with a
// server) hands them back; Cancel changes nothing.
class MailDialog : public QDialog
{
public:
    MailDialog(QWidget *parent, const QString &password, const QString &server, const QString &userName,
               const QString &to, const QString &from, const QString &port, const QString &cc, bool useTls);

    QString smtpHostNameString;
    QString smtpPortNumberString;
    QString defaultUsernameString;
    QString defaultUserpasswordString;
    bool useTLS = false;

    QString message() const;
    bool canFlipToNextPage();

    QComboBox *smtpHostName;
    QLineEdit *defaultUsername;
    QLineEdit *defaultUserpassword;
    QLineEdit *smtpPortNumber;
    QCheckBox *useTlsButton;
    QPushButton *okButton;

private:
    QLabel *m_message;
    QString m_to, m_from, m_cc;
};

} // namespace ombrel::schedulerjobs::ui

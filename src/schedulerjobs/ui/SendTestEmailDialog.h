#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace ombrel::schedulerjobs::ui {

// "Send Test Email": one test message with the SMTP settings given, sent on Send; the outcome
// is added to the log box, which keeps every earlier outcome while the dialog is open.
class SendTestEmailDialog : public QDialog
{
public:
    SendTestEmailDialog(QWidget *parent, const QString &password, const QString &server, const QString &userName,
                        const QString &to, const QString &from, const QString &port, bool useTls, const QString &cc);

    bool canFlipToNextPage();
    QString message() const;
    void send();

    QLineEdit *fromEmail;
    QLineEdit *toEmail;
    QLineEdit *cc;
    QPlainTextEdit *outputLog;
    QPushButton *sendButton;

private:
    QLabel *m_message;
    QString m_password, m_server, m_userName, m_port;
    bool m_useTls;
};

} // namespace ombrel::schedulerjobs::ui

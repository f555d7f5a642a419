#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>

namespace ombrel::schedulerjobs::scheduler {

class UnAttendedExportDO;

// One mail message sent over SMTP: the result mail of a saved task (subject with its date,
// body with the count and the run's error text, the result file attached when asked) or a
// test mail of the mail dialogs. The outcome is written to the scheduler log (and, for a test
// mail, to the caller's log box); sendMessage never throws.
//
// Credentials travel only encrypted: "Use TLS" is TLS from the first byte, and without it a
// user name and password need the server's STARTTLS. Server certificates are verified against
// the system's trusted authorities, or against the file that OMBREL_MAIL_CA_FILE names. The
// protocol trace of a test mail never shows the user name or the password.
class SendEmail
{
public:
    // The result mail of a task. count -1 and -25 mean there is no count to report. The mail
    // of a `failed` run tells no count and carries the error text whatever the task asks.
    // `leftOut`, the export's note of entries left out of the file, is told whatever the task
    // asks: a reader of the mail would otherwise take the file for the whole result.
    SendEmail(const UnAttendedExportDO &task, int count, const QString &errorMessage, const QString &file,
              bool failed = false, const QString &leftOut = QString());
    // A test mail with the settings as typed; `outputLog` receives the outcome text.
    SendEmail(const QString &password, const QString &host, const QString &userName, const QString &to,
              const QString &from, const QString &port, bool useTLS, const QString &subject, const QString &message,
              std::function<void(const QString &)> outputLog, const QString &cc);

    // Sends the message; true when the server took it.
    bool sendMessage();

    QString subject() const { return m_subject; }
    QString message() const { return m_message; }
    // The port used: the one given, or "25" when none was.
    QString port() const;

    // The subject of a task mail sent now.
    static QString composeSubject(const UnAttendedExportDO &task);
    // The body of a task mail.
    static QString composeMessage(const UnAttendedExportDO &task, int count, const QString &errorMessage,
                                  bool failed = false, const QString &leftOut = QString());
    // The value of the "Date:" header (RFC 5322): "Fri, 18 Dec 2026 03:04:05 +0100", English
    // names and the zone as a numeric offset.
    static QByteArray dateHeader(const QDateTime &time);

private:
    QString m_host;
    QString m_port;
    bool m_useTLS = false;
    QString m_user;
    QString m_password;
    QString m_from;
    QString m_to;
    QString m_cc;
    QString m_subject;
    QString m_message;
    QString m_file;
    bool m_attach = false;
    bool m_debug = false;
    std::function<void(const QString &)> m_outputLog;
};

} // namespace ombrel::schedulerjobs::scheduler

#include "SendEmail.h"

#include "RunScheduler.h"
#include "UnAttendedExportDO.h"

#include "log/SchedulerLogListener.h"
#include "util/Clock.h"
#include "util/JavaDateFormat.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QLocale>
#include <QLoggingCategory>
#include <QMimeDatabase>
#include <QStringList>
#include <QSysInfo>
#include <QUuid>

#include <curl/curl.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace ombrel::schedulerjobs::scheduler {

namespace {

// The addresses of a comma-separated list, each as the bare address ("Name <a@b>" gives a@b).
QStringList sendEmailAddresses(const QString &list)
{
    QStringList out;
    for (QString part : list.split(QLatin1Char(','))) {
        part = part.trimmed();
        const qsizetype open = part.indexOf(QLatin1Char('<'));
        const qsizetype close = part.lastIndexOf(QLatin1Char('>'));
        if (open >= 0 && close > open)
            part = part.mid(open + 1, close - open - 1).trimmed();
        if (!part.isEmpty())
            out << part;
    }
    return out;
}

// A header value: plain when it is printable ASCII, otherwise an encoded word.
QByteArray sendEmailHeaderText(const QString &text)
{
    bool plain = true;
    for (QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e) {
            plain = false;
            break;
        }
    }
    if (plain)
        return text.toLatin1();
    return "=?UTF-8?B?" + text.toUtf8().toBase64() + "?=";
}

QByteArray sendEmailCrLf(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    bytes.replace("\r\n", "\n");
    bytes.replace('\n', "\r\n");
    return bytes;
}

struct SendEmailUpload
{
    QByteArray data;
    qsizetype offset = 0;
};

size_t sendEmailRead(char *buffer, size_t size, size_t count, void *user)
{
    auto *upload = static_cast<SendEmailUpload *>(user);
    const size_t room = size * count;
    const size_t left = size_t(upload->data.size() - upload->offset);
    const size_t n = left < room ? left : room;
    std::memcpy(buffer, upload->data.constData() + upload->offset, n);
    upload->offset += qsizetype(n);
    return n;
}

// The protocol trace of a test mail: a diagnostic, off unless "ombrel.mail.debug" is switched
// on (QT_LOGGING_RULES), so that standard output carries only the program's own lines.
Q_LOGGING_CATEGORY(lcMailTrace, "ombrel.mail", QtInfoMsg)

// The server's replies and the client's commands, with everything a login sends replaced by
// stars.
int sendEmailTrace(CURL *, curl_infotype type, char *data, size_t size, void *)
{
    if (!lcMailTrace().isDebugEnabled())
        return 0;
    if (type != CURLINFO_HEADER_IN && type != CURLINFO_HEADER_OUT && type != CURLINFO_TEXT)
        return 0;
    const QByteArray text(data, qsizetype(size));
    if (type == CURLINFO_HEADER_OUT) {
        static const char *const shown[] = {"EHLO", "HELO", "MAIL", "RCPT", "DATA", "QUIT", "STARTTLS", "RSET", "NOOP"};
        const QByteArray word = text.trimmed().split(' ').value(0).toUpper();
        bool known = false;
        for (const char *w : shown)
            known = known || word == w;
        if (word == "AUTH")
            qCDebug(lcMailTrace, "> AUTH %s *****", text.trimmed().split(' ').value(1).constData());
        else if (known)
            qCDebug(lcMailTrace, "> %s", text.trimmed().constData());
        else
            qCDebug(lcMailTrace, "> *****");
    } else {
        qCDebug(lcMailTrace, "%s %s", type == CURLINFO_HEADER_IN ? "<" : "*", text.trimmed().constData());
    }
    return 0;
}

} // namespace

QByteArray SendEmail::dateHeader(const QDateTime &time)
{
    const int offset = time.offsetFromUtc();
    const int minutes = (offset < 0 ? -offset : offset) / 60;
    return QLocale::c().toString(time, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss ")).toLatin1()
           + (offset < 0 ? '-' : '+') + QByteArray::number(minutes / 60).rightJustified(2, '0')
           + QByteArray::number(minutes % 60).rightJustified(2, '0');
}

SendEmail::SendEmail(const UnAttendedExportDO &task, int count, const QString &errorMessage, const QString &file,
                     bool failed, const QString &leftOut)
    : m_host(task.stage2_serverName), m_port(task.smtpPortNumberString), m_useTLS(task.useTLS),
      m_user(task.stage2_defaultUsernameString), m_from(task.stage2_fromEmail), m_to(task.stage2_toEmail),
      m_cc(task.stage2_ccEmail), m_subject(composeSubject(task)),
      m_message(composeMessage(task, count, errorMessage, failed, leftOut)),
      m_file(file), m_attach(task.stage2_attachFileToEmail)
{
    try {
        m_password = task.getStage2_defaultUserpasswordString();
    } catch (const std::exception &) {
        // A password that cannot be read back is no password: the send goes without login
        // and the server says what it thinks of that.
        std::fputs("The mail password of the task could not be read back.\n", stderr);
    }
}

SendEmail::SendEmail(const QString &password, const QString &host, const QString &userName, const QString &to,
                     const QString &from, const QString &port, bool useTLS, const QString &subject,
                     const QString &message, std::function<void(const QString &)> outputLog, const QString &cc)
    : m_host(host), m_port(port), m_useTLS(useTLS), m_user(userName), m_password(password), m_from(from), m_to(to),
      m_cc(cc), m_subject(subject), m_message(message), m_debug(true), m_outputLog(std::move(outputLog))
{
}

QString SendEmail::port() const
{
    return m_port.trimmed().isEmpty() ? QStringLiteral("25") : m_port.trimmed();
}

QString SendEmail::composeSubject(const UnAttendedExportDO &task)
{
    QString subject = task.stage2_subject;
    if (task.stage2_emailAppendDate) {
        if (util::JavaDateFormat::checkPattern(task.stage2_emailDateFormat).isEmpty()) {
            subject += QStringLiteral(" (")
                       + util::JavaDateFormat(task.stage2_emailDateFormat).format(util::Clock::currentDateTime())
                       + QLatin1Char(')');
        } else {
            std::fprintf(stderr, "The date pattern of the mail's subject is not supported: %s\n",
                         qPrintable(task.stage2_emailDateFormat));
        }
    }
    return subject;
}

QString SendEmail::composeMessage(const UnAttendedExportDO &task, int count, const QString &errorMessage, bool failed,
                                 const QString &leftOut)
{
    QString message = task.stage2_message;
    // A failed run has no total to tell, and its mail always says why it failed: a reader
    // who did not ask for the error texts would otherwise take the mail for a success.
    if (count != -1 && count != -25 && !failed)
        message += QStringLiteral("\nTotal Count: ") + QString::number(count);
    if (!leftOut.isEmpty())
        message += QStringLiteral("\n") + leftOut;
    if (!errorMessage.isNull() && (task.stage2_appendSystemAndError || failed))
        message += QStringLiteral("\n\n") + errorMessage;
    return message;
}

bool SendEmail::sendMessage()
{
    static const bool curlReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    log::SchedulerLogListener &log = log::SchedulerLogListener::instance();
    QString failure;
    const auto fail = [&](const QString &text) {
        failure = text;
        return false;
    };
    const auto send = [&]() -> bool {
        if (!curlReady)
            return fail(QStringLiteral("The mail library could not be started."));
        if (m_host.trimmed().isEmpty())
            return fail(QStringLiteral("No SMTP host was given."));
        QString from = m_from.trimmed();
        if (from.isEmpty()) {
            if (m_user.trimmed().isEmpty())
                return fail(QStringLiteral("No local address defined"));
            from = m_user.contains(QLatin1Char('@')) ? m_user.trimmed()
                                                     : m_user.trimmed() + QLatin1Char('@') + QSysInfo::machineHostName();
        }
        const QStringList fromAddresses = sendEmailAddresses(from);
        if (fromAddresses.size() != 1 || !fromAddresses.first().contains(QLatin1Char('@')))
            return fail(QStringLiteral("Illegal address in the From field: ") + from);
        const QStringList to = sendEmailAddresses(m_to);
        const QStringList cc = sendEmailAddresses(m_cc);
        if (to.isEmpty() && cc.isEmpty())
            return fail(QStringLiteral("No recipient addresses"));
        const bool attach = m_attach && !m_file.isEmpty();
        if (attach && !QFileInfo(m_file).isFile())
            return fail(QStringLiteral("The file to attach does not exist: ") + QFileInfo(m_file).absoluteFilePath());

        std::unique_ptr<CURL, void (*)(CURL *)> curl(curl_easy_init(), curl_easy_cleanup);
        if (!curl)
            return fail(QStringLiteral("The mail library could not be started."));
        char errorBuffer[CURL_ERROR_SIZE] = {};
        CURL *c = curl.get();
        const QByteArray url = (m_useTLS ? "smtps://" : "smtp://") + m_host.trimmed().toUtf8() + ':' + port().toUtf8();
        curl_easy_setopt(c, CURLOPT_URL, url.constData());
        curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
        curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 30L);
        curl_easy_setopt(c, CURLOPT_TIMEOUT, 300L);
        const QByteArray caFile = qgetenv("OMBREL_MAIL_CA_FILE");
        if (!caFile.isEmpty())
            curl_easy_setopt(c, CURLOPT_CAINFO, caFile.constData());
        const bool login = !m_user.isEmpty() && !m_password.isEmpty();
        const QByteArray user = m_user.toUtf8();
        const QByteArray password = m_password.toUtf8();
        if (login) {
            curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
            curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
            // Never a login in clear: without TLS from the start the server must offer STARTTLS.
            if (!m_useTLS)
                curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        }
        const QByteArray mailFrom = fromAddresses.first().toUtf8();
        curl_easy_setopt(c, CURLOPT_MAIL_FROM, mailFrom.constData());
        curl_slist *recipients = nullptr;
        for (const QString &address : to + cc)
            recipients = curl_slist_append(recipients, address.toUtf8().constData());
        const auto freeRecipients = qScopeGuard([&] { curl_slist_free_all(recipients); });
        curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients);
        if (m_debug) {
            curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
            curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, sendEmailTrace);
        }

        QList<QByteArray> headers;
        headers << "Date: " + dateHeader(util::Clock::currentDateTime());
        headers << "From: " + from.toUtf8();
        headers << "To: " + m_to.trimmed().toUtf8();
        if (!cc.isEmpty())
            headers << "Cc: " + m_cc.trimmed().toUtf8();
        headers << "Subject: " + sendEmailHeaderText(m_subject);
        headers << "Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + "@"
                       + QSysInfo::machineHostName().toUtf8() + ">";
        headers << "MIME-Version: 1.0";

        SendEmailUpload upload;
        curl_slist *headerList = nullptr;
        const auto freeHeaders = qScopeGuard([&] { curl_slist_free_all(headerList); });
        std::unique_ptr<curl_mime, void (*)(curl_mime *)> mime(nullptr, curl_mime_free);
        if (attach) {
            const QString path = QFileInfo(m_file).absoluteFilePath();
            log.publishMessage(QStringLiteral("Attaching File:") + path);
            for (const QByteArray &h : headers)
                headerList = curl_slist_append(headerList, h.constData());
            curl_easy_setopt(c, CURLOPT_HTTPHEADER, headerList);
            mime.reset(curl_mime_init(c));
            curl_mimepart *text = curl_mime_addpart(mime.get());
            const QByteArray body = sendEmailCrLf(m_message);
            curl_mime_data(text, body.constData(), size_t(body.size()));
            curl_mime_type(text, "text/plain; charset=UTF-8");
            curl_mime_encoder(text, "quoted-printable");
            curl_mimepart *file = curl_mime_addpart(mime.get());
            curl_mime_filedata(file, QFile::encodeName(path).constData());
            curl_mime_filename(file, QFileInfo(path).fileName().toUtf8().constData());
            const QByteArray type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).name().toUtf8();
            curl_mime_type(file, type.isEmpty() ? "application/octet-stream" : type.constData());
            curl_mime_encoder(file, "base64");
            curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());
        } else {
            headers << "Content-Type: text/plain; charset=UTF-8";
            headers << "Content-Transfer-Encoding: 8bit";
            upload.data = headers.join("\r\n") + "\r\n\r\n" + sendEmailCrLf(m_message) + "\r\n";
            curl_easy_setopt(c, CURLOPT_READFUNCTION, sendEmailRead);
            curl_easy_setopt(c, CURLOPT_READDATA, &upload);
            curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
        }
        const CURLcode result = curl_easy_perform(c);
        if (result != CURLE_OK) {
            QString text = QString::fromUtf8(curl_easy_strerror(result));
            if (errorBuffer[0])
                text += QStringLiteral(": ") + QString::fromUtf8(errorBuffer);
            return fail(text);
        }
        return true;
    };

    if (send()) {
        if (m_debug) {
            if (m_outputLog)
                m_outputLog(QStringLiteral(">>>>>Test Email has been sent successfully"));
        } else {
            RunScheduler::writeOutput(QStringLiteral("Email has been sent successfully"));
        }
        return true;
    }
    std::fprintf(stderr, "Email Process Failed: %s\n", qPrintable(failure));
    if (m_debug && m_outputLog)
        m_outputLog(QStringLiteral("Mail failure: ") + failure);
    log.publishMessage(QStringLiteral("Email Process Failed"));
    log.publishMessage(failure);
    if (!m_debug)
        std::fprintf(stdout, "Email Process Failed\n%s\n", qPrintable(failure));
    return false;
}

} // namespace ombrel::schedulerjobs::scheduler

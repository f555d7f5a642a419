/*
 * Turns a caught failure into a status, a log line and a dialog or prompt. Reporting writes the
 * log line first, then hands over to the registered ErrorReport. The dialog's message and the
 * status's message can differ: for an LDAP failure the first defaults to the failure's own
 * message, the second prefers the server's diagnostic.
 */
#include "ErrorStatus.h"

#include "ErrorReport.h"
#include "ldap/LDAPException.h"
#include "log/LogListener.h"
#include "util/OmbrelException.h"

namespace ombrel::messagebox {

Status ErrorStatus::create(const QString &message, const QString &fullText, int code)
{
    Status::Exception exception;
    exception.localizedMessage = fullText;
    exception.text = fullText;
    return Status(Status::ERROR, pluginId, code, message, exception);
}

QString ErrorStatus::reasonOf(const ldap::LDAPException &failure)
{
    // Trimming makes a diagnostic of blanks only count as none.
    const QString diagnostic = failure.getLDAPErrorMessage().trimmed();
    return diagnostic.isEmpty() ? failure.getMessage() : diagnostic;
}

QString ErrorStatus::failureLine(const QString &message, const ldap::LDAPException &failure, const QString &entry)
{
    QString line = message;
    // The server's text is skipped when the message already contains it, compared
    // case-sensitively. "Busy" with server text "try later" gives "Busy: try later"; an empty
    // message gives just "try later", without a separator.
    const QString server = failure.getLDAPErrorMessage().trimmed();
    // A message of several lines gets the server's text as a line of its own.
    if (!server.isEmpty() && !line.contains(server))
        line += (line.isEmpty() ? QString() : line.contains(QLatin1Char('\n')) ? QStringLiteral("\n") : QStringLiteral(": "))
                + server;
    if (!entry.isEmpty() && !line.contains(entry))
        line += QStringLiteral(" - Entry: ") + entry;
    return line;
}

Status ErrorStatus::create(const ldap::LDAPException &failure, int code)
{
    return create(reasonOf(failure), failure.toString(), code);
}

// The dynamic type decides, so an LDAP failure caught as std::exception keeps its diagnostic and
// full text.
Status ErrorStatus::create(const std::exception &failure, int code)
{
    // A directory failure handed over as any failure still reads as one.
    if (const auto *ldapFailure = dynamic_cast<const ldap::LDAPException *>(&failure))
        return create(*ldapFailure, code);
    // The program's own failures (a file, a parse) say what went wrong in their own words;
    // they carry no result code.
    if (const auto *own = dynamic_cast<const util::OmbrelException *>(&failure))
        return create(own->message(), own->fullText(), code);
    const QString text = QString::fromUtf8(failure.what());
    return create(text, text, code);
}

void ErrorStatus::report(const QString &title, const ldap::LDAPException &failure, log::LogListener *log,
                         LostConnection lostConnection, const std::optional<QString> &message)
{
    // Logged before the dialog, because showError on the UI thread returns only once the dialog is
    // closed.
    if (log)
        logError(*log, failureLine(failure.getMessage(), failure));
    if (lostConnection == LostConnection::OfferReconnect
        && failure.getResultCode() == ldap::LDAPException::CONNECT_ERROR) {
        ErrorReport::current()->showReconnect();
        return;
    }
    ErrorReport::current()->showError(title, message ? message : std::optional<QString>(failure.getMessage()),
                                     create(failure));
}

// Overloads are chosen by the static type: an LDAP failure passed as std::exception lands here and
// gets the error dialog, even for CONNECT_ERROR. Callers wanting the reconnect prompt must pass it
// as LDAPException.
void ErrorStatus::report(const QString &title, const std::exception &failure, log::LogListener *log,
                         const std::optional<QString> &message)
{
    const Status status = create(failure);
    const QString failureMessage = util::messageOf(failure);
    if (log)
        logError(*log, failureMessage);
    ErrorReport::current()->showError(title, message ? message : std::optional<QString>(failureMessage), status);
}

bool ErrorStatus::reportAndAskAbort(const QString &title, const ldap::LDAPException &failure,
                                    log::LogListener *log, const std::optional<QString> &message)
{
    if (log)
        logError(*log, failureLine(failure.getMessage(), failure));
    if (failure.getResultCode() == ldap::LDAPException::CONNECT_ERROR) {
        ErrorReport::current()->showReconnect();
        return false;
    }
    // Only Abort yields true; closing the dialog counts as going on, like OK.
    return ErrorReport::current()->askErrorOrAbort(
               title, message ? message : std::optional<QString>(failure.getMessage()), create(failure))
           == ErrorReport::ErrorAnswer::Abort;
}

void ErrorStatus::logError(log::LogListener &log, const QString &message)
{
    log.publishMessage(log.getPrefixString() + QStringLiteral("Error: ") + message + QLatin1Char('\n'));
}

} // namespace ombrel::messagebox

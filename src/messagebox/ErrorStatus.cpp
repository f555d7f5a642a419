#include "ErrorStatus.h"

#include "ErrorReport.h"
#include "ldap/LDAPException.h"
#include "log/LogListener.h"

namespace ombrel::messagebox {

Status ErrorStatus::create(const QString &message, const QString &fullText, int code)
{
    Status::Exception exception;
    exception.localizedMessage = fullText;
    exception.text = fullText;
    return Status(Status::ERROR, pluginId, code, message, exception);
}

Status ErrorStatus::create(const ldap::LDAPException &failure, int code)
{
    return create(failure.getMessage(), failure.toString(), code);
}

Status ErrorStatus::create(const std::exception &failure, int code)
{
    const QString text = QString::fromUtf8(failure.what());
    return create(text, text, code);
}

void ErrorStatus::report(const QString &title, const ldap::LDAPException &failure, log::LogListener *log,
                         LostConnection lostConnection, const std::optional<QString> &message)
{
    if (log)
        logError(*log, failure.getMessage());
    if (lostConnection == LostConnection::OfferReconnect
        && failure.getResultCode() == ldap::LDAPException::CONNECT_ERROR) {
        ErrorReport::current()->showReconnect();
        return;
    }
    ErrorReport::current()->showError(title, message ? message : std::optional<QString>(failure.getMessage()),
                                     create(failure));
}

void ErrorStatus::report(const QString &title, const std::exception &failure, log::LogListener *log,
                         const std::optional<QString> &message)
{
    const Status status = create(failure);
    if (log)
        logError(*log, status.getMessage().value_or(QString()));
    ErrorReport::current()->showError(title, message ? message : status.getMessage(), status);
}

bool ErrorStatus::reportAndAskAbort(const QString &title, const ldap::LDAPException &failure,
                                    log::LogListener *log, const std::optional<QString> &message)
{
    if (log)
        logError(*log, failure.getMessage());
    if (failure.getResultCode() == ldap::LDAPException::CONNECT_ERROR) {
        ErrorReport::current()->showReconnect();
        return false;
    }
    return ErrorReport::current()->askErrorOrAbort(
               title, message ? message : std::optional<QString>(failure.getMessage()), create(failure))
           == ErrorReport::ErrorAnswer::Abort;
}

void ErrorStatus::logError(log::LogListener &log, const QString &message)
{
    log.publishMessage(log.getPrefixString() + QStringLiteral("Error: ") + message + QLatin1Char('\n'));
}

} // namespace ombrel::messagebox

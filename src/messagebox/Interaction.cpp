/*
 * Supplies the default answers for when nobody can be asked: each question is told as a message
 * and then answered with a fixed value that needs no person. The defaults of the other ports speak
 * through the current Messages, so a handler registered there receives their texts too. The
 * default Messages in turn writes to the error output through a logging category.
 */
#include "Interaction.h"

#include "util/LogCategories.h"

namespace ombrel::messagebox {

namespace {
// One message per call, written in one piece so that messages of several threads do not mix.
void writeToErrorOutput(const QString &text)
{
    qCWarning(util::lcMessage).noquote() << text;
}
} // namespace

// A port added later needs its own line here, or its registered handler outlives the reset.
void resetInteraction()
{
    Messages::setCurrent(nullptr);
    ErrorReport::setCurrent(nullptr);
    OverwritePrompt::setCurrent(nullptr);
    NewNamePrompt::setCurrent(nullptr);
    CertificateTrust::setCurrent(nullptr);
    Credentials::setCurrent(nullptr);
}

QString Messages::severityText(Severity severity)
{
    return severity == Severity::Error     ? QStringLiteral("Error")
           : severity == Severity::Warning ? QStringLiteral("Warning")
                                           : QStringLiteral("Information");
}

void Messages::notify(Severity severity, const QString &title, const QString &text)
{
    writeToErrorOutput(severityText(severity) + QStringLiteral(": ") + title + QStringLiteral(": ") + text);
}

void Messages::notifyLater(Severity severity, const QString &title, const QString &text)
{
    // Nothing is deferred by default: the text has been passed on when this returns.
    notify(severity, title, text);
}

int Messages::ask(const QString &title, const QString &text, const QStringList &)
{
    notify(Severity::Warning, title, text);
    // The offered choices are ignored, and -1 is no valid position in their list.
    return -1;
}

void ErrorReport::showError(const QString &title, const std::optional<QString> &message, const Status &status)
{
    // Only a missing message falls back to the status's; one that is present but empty stays
    // empty. The exception's text follows on a line of its own.
    QString text = message.value_or(status.getMessage().value_or(QString()));
    if (status.getException())
        text += QLatin1Char('\n') + status.getException()->text;
    Messages::current()->notify(Messages::Severity::Error, title, text);
}

ErrorReport::ErrorAnswer ErrorReport::askErrorOrAbort(const QString &title, const std::optional<QString> &message,
                                                      const Status &status)
{
    showError(title, message, status);
    // Ok means go on, so ErrorStatus::reportAndAskAbort returns false and an unattended operation
    // continues after the failure.
    return ErrorAnswer::Ok;
}

void ErrorReport::showReconnect()
{
    Messages::current()->notify(Messages::Severity::Error, QStringLiteral("Connect Error"),
                                QStringLiteral("The server closed the connection."));
}

OverwritePrompt::OverwriteAnswer OverwritePrompt::askOverwrite(const QString &question)
{
    Messages::current()->notify(Messages::Severity::Warning, QStringLiteral("Confirm"), question);
    return OverwriteAnswer::Cancel;
}

NewNamePrompt::NewNameAnswer NewNamePrompt::askNewName(Question &question)
{
    Messages::current()->notify(Messages::Severity::Warning, QStringLiteral("DN Conflict"), question.labelText);
    // The question is passed by non-const reference but left unchanged here.
    return NewNameAnswer::Cancel;
}

CertificateTrust::TrustAnswer CertificateTrust::evaluateCertificate(const CertificateQuestion &question)
{
    Messages::current()->notify(Messages::Severity::Warning, QStringLiteral("Certificate Warning"),
                                QStringLiteral("The certificate of %1:%2 is not trusted: %3")
                                    .arg(question.host)
                                    .arg(question.port)
                                    .arg(question.reason));
    // Closed counts as a refusal, so an untrusted chain is not accepted without a person.
    return TrustAnswer::Closed;
}

std::optional<QString> Credentials::keystorePassword(const KeystorePasswordQuestion &question)
{
    Messages::current()->notify(
        Messages::Severity::Warning, QStringLiteral("Keystore Password"),
        QStringLiteral("The key store %1 does not open with the password at hand").arg(question.storePath));
    // The same result as a cancelled prompt; the question's opens callback is not called, as there
    // is no candidate to try.
    return std::nullopt;
}

} // namespace ombrel::messagebox

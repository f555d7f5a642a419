#include "Interaction.h"

#include "util/LogCategories.h"

#include <QMutex>

namespace ombrel::messagebox {

namespace {
QMutex registryMutex;
std::shared_ptr<Interaction> registered;

// One message per call, written in one piece so that messages of several threads do not mix.
void writeToErrorOutput(const QString &text)
{
    qCWarning(util::lcMessage).noquote() << text;
}

QString kindText(Interaction::Severity severity)
{
    return severity == Interaction::Severity::Error     ? QStringLiteral("Error")
           : severity == Interaction::Severity::Warning ? QStringLiteral("Warning")
                                                        : QStringLiteral("Information");
}
} // namespace

void Interaction::notify(Severity severity, const QString &title, const QString &text)
{
    writeToErrorOutput(kindText(severity) + QStringLiteral(": ") + title + QStringLiteral(": ") + text);
}

void Interaction::notifyLater(Severity severity, const QString &title, const QString &text)
{
    notify(severity, title, text);
}

int Interaction::ask(const QString &title, const QString &text, const QStringList &)
{
    notify(Severity::Warning, title, text);
    return -1;
}

void Interaction::showError(const QString &title, const std::optional<QString> &message, const Status &status)
{
    QString text = message.value_or(status.getMessage().value_or(QString()));
    if (status.getException())
        text += QLatin1Char('\n') + status.getException()->text;
    notify(Severity::Error, title, text);
}

int Interaction::askErrorOrAbort(const QString &title, const std::optional<QString> &message,
                                 const Status &status)
{
    showError(title, message, status);
    return 0;
}

void Interaction::showReconnect()
{
    notify(Severity::Error, QStringLiteral("Connect Error"),
           QStringLiteral("LDAPException: Connection closed by the application"));
}

int Interaction::askOverwrite(const QString &question)
{
    notify(Severity::Warning, QStringLiteral("Confirm"), question);
    return OverwriteAnswer::Cancel;
}

int Interaction::askNewName(NewNameQuestion &question)
{
    notify(Severity::Warning, QStringLiteral("DN Conflict"), question.labelText);
    return NewNameAnswer::Cancel;
}

int Interaction::evaluateCertificate(const CertificateQuestion &question)
{
    notify(Severity::Warning, QStringLiteral("Certificate Warning"),
           QStringLiteral("The certificate of %1:%2 is not trusted: %3")
               .arg(question.host)
               .arg(question.port)
               .arg(question.reason));
    return -1;
}

std::optional<QString> Interaction::keystorePassword(const KeystorePasswordQuestion &question)
{
    notify(Severity::Warning, QStringLiteral("Keystore Password"),
           QStringLiteral("The key store %1 does not open with the password at hand").arg(question.storePath));
    return std::nullopt;
}

Interaction &Interaction::current()
{
    static Interaction fallback;
    QMutexLocker lock(&registryMutex);
    return registered ? *registered : fallback;
}

void Interaction::setCurrent(std::shared_ptr<Interaction> interaction)
{
    QMutexLocker lock(&registryMutex);
    registered = std::move(interaction);
}

} // namespace ombrel::messagebox

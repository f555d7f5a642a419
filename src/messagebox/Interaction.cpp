#include "Interaction.h"

#include <QMutex>
#include <QTextStream>

namespace ombrel::messagebox {

namespace {
QMutex registryMutex;
std::shared_ptr<Interaction> registered;
}

void Interaction::notify(Severity severity, const QString &title, const QString &text)
{
    QTextStream err(stderr);
    const char *kind = severity == Severity::Error ? "Error"
                       : severity == Severity::Warning ? "Warning" : "Information";
    err << kind << ": " << title << ": " << text << Qt::endl;
}

int Interaction::ask(const QString &title, const QString &text, const QStringList &)
{
    notify(Severity::Warning, title, text);
    return -1;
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

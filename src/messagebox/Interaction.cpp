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

/*
 * Keeps one process-wide look-up function behind a mutex and forwards editor name requests to it.
 */
#include "util/ValueEditorNames.h"

#include <QMutex>
#include <QMutexLocker>

namespace ombrel::util {

namespace {

QMutex g_lock;
ValueEditorNames::Resolver g_resolver;

} // namespace

void ValueEditorNames::setResolver(Resolver resolver)
{
    QMutexLocker lock(&g_lock);
    g_resolver = std::move(resolver);
}

QString ValueEditorNames::editorNameFor(const QString &attributeName, bool unattended,
                                        std::shared_ptr<ombrel::ldap::LDAPConnection> session,
                                        const QString &connectionName)
{
    // Calling under the lock would deadlock a look-up that itself calls setResolver.
    Resolver resolver;
    {
        // Export workers ask while the UI thread may register: copy, then call unlocked.
        QMutexLocker lock(&g_lock);
        resolver = g_resolver;
    }
    // Calling an empty std::function would throw std::bad_function_call.
    if (!resolver)
        return {};
    return resolver(attributeName, unattended, std::move(session), connectionName);
}

} // namespace ombrel::util

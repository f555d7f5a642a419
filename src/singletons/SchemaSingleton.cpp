#include "SchemaSingleton.h"

namespace ombrel::singletons {

bool SchemaSingleton::hasObjectClass(const QString &name) const
{
    return objectClassMap && objectClassMap->find(name) != objectClassMap->end();
}

bool SchemaSingleton::isEDirectory() const
{
    return hasObjectClass(QStringLiteral("ndspkiDirectory")) || hasObjectClass(QStringLiteral("ndapLoginMgmt"));
}

} // namespace ombrel::singletons

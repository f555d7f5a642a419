/*
 * Fills one shared schema pointer under a mutex, by a load or with an empty schema, and hands out
 * that same object until it is reset.
 */
#include "LoadSchemaForUnattended.h"

#include "SchemaSingleton.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPException.h"

namespace ombrel::singletons {

LoadSchemaForUnattended &LoadSchemaForUnattended::instance()
{
    static LoadSchemaForUnattended loader;
    return loader;
}

void LoadSchemaForUnattended::loadSchema(ldap::LDAPConnection &connection)
{
    // Held through the whole load: a second thread waits here, then finds the schema set and
    // leaves its own connection unused.
    QMutexLocker lock(&m_lock);
    if (schemaSingleton)
        return;
    auto schema = std::make_shared<SchemaSingleton>();
    schema->load(connection);  // throws before anything is kept
    schemaSingleton = std::move(schema);
}

std::shared_ptr<SchemaSingleton>
LoadSchemaForUnattended::getSchemaSingleton(const std::shared_ptr<ldap::LDAPConnection> &connection)
{
    {
        // This scope must end before loadSchema() locks m_lock again, since a QMutex locked twice
        // by one thread deadlocks.
        QMutexLocker lock(&m_lock);
        if (schemaSingleton)
            return schemaSingleton;
    }
    if (!connection) {
        throw ldap::LDAPException::withMessage(
            ldap::LDAPException::LOCAL_ERROR,
            QStringLiteral("The schema of the unattended run is not loaded and no connection was given to load it"));
    }
    loadSchema(*connection);
    return loaded();
}

void LoadSchemaForUnattended::keepEmpty()
{
    // A schema already loaded stays; otherwise the empty one makes the pointer non-null, so later
    // loadSchema() calls return at once.
    QMutexLocker lock(&m_lock);
    if (!schemaSingleton)
        schemaSingleton = std::make_shared<SchemaSingleton>();
}

std::shared_ptr<SchemaSingleton> LoadSchemaForUnattended::loaded() const
{
    QMutexLocker lock(&m_lock);
    return schemaSingleton;
}

void LoadSchemaForUnattended::resetForTesting()
{
    LoadSchemaForUnattended &loader = instance();
    QMutexLocker lock(&loader.m_lock);
    // Callers still holding the old schema keep it alive.
    loader.schemaSingleton.reset();
}

} // namespace ombrel::singletons

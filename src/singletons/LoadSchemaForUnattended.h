#pragma once

#include <QMutex>

#include <memory>

namespace ombrel::ldap {
class LDAPConnection;
}

namespace ombrel::singletons {

class SchemaSingleton;

// The schema of an unattended run: a run has no browser tab and so no tab's schema cache,
// but its value conversions, editor look-ups and server-kind tests need the server's
// schema. The first caller with the run's session loads it (schema, property maps, name
// lists, as a tab loads its own); every later caller gets that one, whatever session it
// passes.
//
// A load that fails is not kept: the error reaches the caller and the next caller with a
// session tries again. Asking without a session before anything is loaded is an error too,
// so that no conversion quietly goes on without a schema.
class LoadSchemaForUnattended
{
public:
    static LoadSchemaForUnattended &instance();

    // Loads the schema through the session when none is loaded yet. LDAP errors reach the
    // caller.
    void loadSchema(ldap::LDAPConnection &connection);
    // The loaded schema; loads it first through the session when none is loaded yet.
    // Throws LDAPException when nothing is loaded and no session is given, or when the load
    // fails.
    std::shared_ptr<SchemaSingleton> getSchemaSingleton(const std::shared_ptr<ldap::LDAPConnection> &connection);
    // Keeps an empty schema when none is loaded: the run goes on without the server's
    // schema (its bind may not read it, and a tab goes on with a warning then), and later
    // callers get that one instead of meeting the same refusal again.
    void keepEmpty();
    // The loaded schema, or nullptr (never loads).
    std::shared_ptr<SchemaSingleton> loaded() const;

    // Forgets the loaded schema (tests run several "runs" in one process).
    static void resetForTesting();

private:
    LoadSchemaForUnattended() = default;

    mutable QMutex m_lock;  // held during a load, so two threads never load twice
    std::shared_ptr<SchemaSingleton> schemaSingleton;
};

} // namespace ombrel::singletons

#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace ombrel::ldap {
class LDAPConnection;
}

namespace ombrel::singletons {

class SchemaSingleton;

// Which value editor an attribute gets, as a browser tab or an unattended run decides it:
// the attribute's own row of the attribute map, else the row of its syntax (the "SYNTAX"
// property in the connection's schema cache) in the syntax map; when that names no editor,
// the "unknowntype" row, else the syntax row again; "" when nothing is found.
class ValueEditorLookup
{
public:
    // schema may be nullptr (no schema loaded): only the attribute map answers then.
    static QString getValueEditors(const QString &attributeName, SchemaSingleton *schema);

    // The schema cache that a value conversion works with: the current browser tab's, or the
    // unattended run's for its session.
    using SchemaSource = std::function<std::shared_ptr<SchemaSingleton>(
        bool unattended, std::shared_ptr<ldap::LDAPConnection> session, const QString &connectionName)>;
    // Registers the look-up with util::ValueEditorNames, so that the value conversions find
    // editors through the maps and the schema the source gives; an empty source removes it.
    static void install(SchemaSource source);
    // The source of the program: the schema of the open tab of the connection the work
    // belongs to (the tab in front when no open tab has that name), or for an unattended
    // look-up the run's own schema (LoadSchemaForUnattended), loaded through the session on
    // first use; that look-up throws LDAPException when there is no schema and no session.
    static std::shared_ptr<SchemaSingleton> currentBrowserSchema(bool unattended,
                                                                 std::shared_ptr<ldap::LDAPConnection> session,
                                                                 const QString &connectionName);
    // The source of an unattended run, which has no tab: the run's own schema for every
    // look-up, whether or not the caller says it is unattended (loaded through the session
    // on first use; throws LDAPException when there is no schema and no session).
    static std::shared_ptr<SchemaSingleton> unattendedRunSchema(bool unattended,
                                                                std::shared_ptr<ldap::LDAPConnection> session,
                                                                const QString &connectionName);
    // The schema cache the installed source gives (nullptr without one).
    static std::shared_ptr<SchemaSingleton> schemaFor(bool unattended, std::shared_ptr<ldap::LDAPConnection> session,
                                                      const QString &connectionName);
};

} // namespace ombrel::singletons

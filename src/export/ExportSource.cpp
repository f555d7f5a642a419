/*
 * Gathers what an export needs from its connection into one plain value, either from a tab or from
 * a bare session. The tab road asks the tab for its server kind and schema, while the session road
 * loads a schema first and works the server kind out from attribute names. Both end by storing a
 * function that finds a value editor later, during the export, and what that function captures
 * decides what it keeps alive.
 */
#include "ExportSource.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "editors/add/util/CreateAttributeList.h"
#include "shell/OmbrelMainApp.h"
#include "singletons/LoadSchemaForUnattended.h"
#include "singletons/SchemaSingleton.h"

namespace ombrel::export_ {

ExportSource ExportSource::forBrowser(const std::shared_ptr<browser::OmbrelBrowser> &browser)
{
    ExportSource source;
    // Without a tab the source stays at its defaults: no session, no schema and an editorOf with
    // no target, which must not be called.
    if (!browser)
        return source;
    source.session = browser->getConn();
    // Tried once only. The session is read again afterwards because the first pointer was empty,
    // and it may still be empty.
    if (!source.session) {
        shell::OmbrelMainApp::reconnect(browser);
        source.session = browser->getConn();
    }
    source.connectionName = browser->connectionName();
    source.eDirectory = browser->checkIfEDirectory();
    source.activeDirectory = browser->checkIfActiveDirectory();
    source.schema = browser->getSchemaSingleton();
    // The stored function holds the tab weakly, so a running export does not keep a closed tab
    // alive. Once the tab is gone, look-ups give an empty editor name.
    std::weak_ptr<browser::OmbrelBrowser> weak = browser;
    const QString name = source.connectionName;
    source.editorOf = [weak, name](const QString &attribute) {
        const auto b = weak.lock();
        return b ? b->getValueEditors(attribute, name) : QString();
    };
    return source;
}

ExportSource ExportSource::forSession(const std::shared_ptr<ldap::LDAPConnection> &session,
                                      const QString &connectionName)
{
    ExportSource source;
    source.session = session;
    source.connectionName = connectionName;
    source.unattended = true;
    if (session) {
        singletons::LoadSchemaForUnattended::instance().loadSchema(*session);
        // May be empty, in which case both server kinds stay false.
        source.schema = singletons::LoadSchemaForUnattended::instance().loaded();
        // eDirectory: its schema has the eDirectory names and neither of the Active Directory ones.
        if (const auto schema = source.schema) {
            source.activeDirectory = schema->checkAttributeExist(QStringLiteral("sAMAccountName"));
            // A schema with ndspkiDirectory and neither Active Directory name gives eDirectory.
            // One with sAMAccountName gives activeDirectory only, and one with
            // msDS-UserAccountDisabled alone gives neither.
            source.eDirectory = !schema->checkAttributeExist(QStringLiteral("sAMAccountName"))
                                && !schema->checkAttributeExist(QStringLiteral("msDS-UserAccountDisabled"))
                                && (schema->checkAttributeExist(QStringLiteral("ndspkiDirectory"))
                                    || schema->checkAttributeExist(QStringLiteral("ndapLoginMgmt")));
        }
    }
    // Captures the session by shared pointer, so each copy of this function keeps the session
    // alive. It is set even when the session is empty.
    source.editorOf = [session, connectionName](const QString &attribute) {
        return editors::add::util::CreateAttributeList::getValueEditorsForUnattendedExport(attribute, session,
                                                                                            connectionName);
    };
    return source;
}

} // namespace ombrel::export_

#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace ombrel::browser {
class OmbrelBrowser;
}
namespace ombrel::ldap {
class LDAPConnection;
}
namespace ombrel::singletons {
class SchemaSingleton;
}

namespace ombrel::export_ {

// Where an export reads from: the session, whether to page (never against eDirectory), the
// value editor of each attribute, and the schema (required attributes of statement files).
// Made once when the export starts, from the connection tab it was started on or from the
// session of an unattended run, and kept for the whole export.
struct ExportSource
{
    std::shared_ptr<ldap::LDAPConnection> session;
    QString connectionName;
    bool eDirectory = false;
    // Active Directory (its schema has sAMAccountName; for a tab, unless the tab ignores the
    // server kind).
    bool activeDirectory = false;
    bool unattended = false;
    std::function<QString(const QString &attributeName)> editorOf;
    std::shared_ptr<singletons::SchemaSingleton> schema;

    // The tab's session (reconnecting it first when it has none), its editors and schema.
    // The session is empty when the tab has none and the reconnect gave none.
    static ExportSource forBrowser(const std::shared_ptr<browser::OmbrelBrowser> &browser);
    // An unattended run's session: editors and server kind from the run's schema (loaded
    // through the session).
    static ExportSource forSession(const std::shared_ptr<ldap::LDAPConnection> &session,
                                   const QString &connectionName);
};

} // namespace ombrel::export_

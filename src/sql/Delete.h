#pragma once

#include "sql/PendingChanges.h"

namespace ombrel::sql {

class JdbcLdapDelete;

// Carries out a DELETE: finds the entries (the one entry named, for a DELETE without WHERE)
// and deletes them deepest first, so that a subtree goes leaves before parents. The
// workbench road leaves them pending until confirm(); the file road deletes at once and
// stops at the first refused entry.
class Delete
{
public:
    // 1 when entries were found (pending, or deleted on the file road), -1 when none.
    int doDeleteJldap(JdbcLdapDelete &statement, int scope, const QString &sqlText, int limit, bool forFile);
    // For callers that hold only the statement: the statement's own scope, no history; with
    // forFile the entries are deleted at once. The number of entries found.
    int doDeleteJldap(JdbcLdapDelete &statement, bool forFile);
    // Entries found elsewhere: -1 for none, else 1 (deleted at once with forFile).
    int processDelete(const QList<table::AttributeDO> &entries, const std::shared_ptr<ldap::LDAPConnection> &session,
                      bool forFile);
    // Deletes each entry in order; the first refusal ends the run with a SQLNamingException
    // that names the entry and the entries deleted before it.
    static void processRecordsForFile(const QList<table::AttributeDO> &entries, ldap::LDAPConnection &session);

    const PendingChanges &getPending() const { return pending; }
    AppliedChanges confirm(const std::function<bool()> &stop = {});
    int count = 0;
    int errorsCount = 0;

private:
    QList<table::AttributeDO> find(JdbcLdapDelete &statement, std::optional<int> scope, int limit);
    // The entries a DELETE without WHERE names below dn: its immediate children, or (subtree)
    // everything below it and dn itself, deepest first, read level by level (the walk of the
    // tree's Delete). More than `limit` entries (when above 0) throws the size-limit error.
    static QList<table::AttributeDO> below(ldap::LDAPConnection &session, const QString &dn, bool subtree, int limit);
    PendingChanges pending;
};

} // namespace ombrel::sql

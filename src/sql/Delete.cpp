#include "Delete.h"

#include "ldap/LDAPConnection.h"
#include "ldap/LDAPSearchResults.h"
#include "sql/JdbcLdapDelete.h"
#include "sql/JndiLdapConnection.h"
#include "sql/RetrieveResults.h"
#include "sql/SQLNamingException.h"
#include "sql/SqlHistory.h"

namespace ombrel::sql {

QList<table::AttributeDO> Delete::find(JdbcLdapDelete &statement, std::optional<int> scope, int limit)
{
    QList<table::AttributeDO> entries;
    if (statement.isSimple()) {
        // No WHERE: the one entry named, when it exists.
        const auto session = statement.getConnection();
        const QString dn = JndiLdapConnection::getRealBase(statement);
        try {
            session->read(dn, {QStringLiteral("1.1")});
            entries << entryRow(dn);
        } catch (const ldap::LDAPException &e) {
            if (e.getResultCode() != ldap::LDAPException::NO_SUCH_OBJECT)
                throw SQLNamingException(e);
        }
        return entries;
    }
    auto results = scope ? RetrieveResults::searchUpInsJldap(statement, *scope, limit)
                         : RetrieveResults::searchUpInsJldap(statement);
    try {
        while (results->hasMore())
            entries << entryRow(results->next().getDN());
    } catch (const ldap::LDAPException &e) {
        throw SQLNamingException(e);
    }
    return deepestFirst(entries);
}

int Delete::doDeleteJldap(JdbcLdapDelete &statement, int scope, const QString &sqlText, int limit, bool forFile)
{
    const QList<table::AttributeDO> entries = find(statement, scope, limit);
    if (!forFile) {
        const JndiLdapConnection *con = statement.getJDBCConnection();
        recordSqlHistory(sqlText, int(entries.size()), con ? con->getConnectionName() : QString());
    }
    return processDelete(entries, statement.getConnection(), forFile);
}

int Delete::doDeleteJldap(JdbcLdapDelete &statement, bool forFile)
{
    const QList<table::AttributeDO> entries = find(statement, std::nullopt, 0);
    processDelete(entries, statement.getConnection(), forFile);
    return int(entries.size());
}

int Delete::processDelete(const QList<table::AttributeDO> &entries,
                          const std::shared_ptr<ldap::LDAPConnection> &session, bool forFile)
{
    if (entries.isEmpty())
        return -1;
    const QList<table::AttributeDO> ordered = deepestFirst(entries);
    if (forFile) {
        processRecordsForFile(ordered, *session);
        return 1;
    }
    pending = PendingChanges();
    pending.kind = PendingChanges::Kind::Delete;
    pending.entries = ordered;
    pending.session = session;
    return 1;
}

void Delete::processRecordsForFile(const QList<table::AttributeDO> &entries, ldap::LDAPConnection &session)
{
    QStringList applied;
    for (const table::AttributeDO &row : entries) {
        try {
            session.deleteEntry(row.getAttributeName());
        } catch (const ldap::LDAPException &e) {
            SQLNamingException error(e);
            error.setAppliedEntries(applied);
            error.setFailedEntry(row.getAttributeName());
            throw error;
        }
        applied << row.getAttributeName();
    }
}

AppliedChanges Delete::confirm(const std::function<bool()> &stop)
{
    const AppliedChanges applied = applyPendingChanges(pending, stop);
    count += applied.count;
    errorsCount += applied.errorsCount;
    pending = PendingChanges();
    return applied;
}

} // namespace ombrel::sql

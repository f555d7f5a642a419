#include "Delete.h"

#include "ldap/LDAPConnection.h"
#include "ldap/LDAPSearchResults.h"
#include "novell/SubtreeReads.h"
#include "sql/JdbcLdapDelete.h"
#include "sql/JndiLdapConnection.h"
#include "sql/RetrieveResults.h"
#include "sql/SQLNamingException.h"
#include "sql/SqlHistory.h"

namespace ombrel::sql {

QList<table::AttributeDO> Delete::below(ldap::LDAPConnection &session, const QString &dn, bool subtree, int limit)
{
    QList<table::AttributeDO> entries;
    const auto add = [&entries, limit, &dn](const QString &found) {
        // Nothing is deleted from a subtree larger than the limit: its first part would go and
        // the rest stay, with the entry itself refused.
        if (limit > 0 && entries.size() >= limit)
            throw ldap::LDAPException(
                ldap::LDAPException::SIZE_LIMIT_EXCEEDED,
                QStringLiteral("More than %1 entries below %2: nothing was deleted").arg(limit).arg(dn));
        entries << entryRow(found);
    };
    const QList<ldap::LDAPEntry> children = novell::SubtreeReads::readChildren(session, dn);
    if (!subtree) {
        // One level: the immediate children alone. A child that holds entries of its own is
        // refused by the server, never emptied: its children are not what was chosen.
        for (const ldap::LDAPEntry &child : children)
            add(child.getDN());
        return entries;
    }
    novell::SubtreeReads::deepestFirst(
        children, {.children = [&session](const QString &parent) { return novell::SubtreeReads::readChildren(session, parent); },
                   .visit = add,
                   .stopped = {}});
    add(dn);
    return entries;
}

QList<table::AttributeDO> Delete::find(JdbcLdapDelete &statement, std::optional<int> scope, int limit)
{
    QList<table::AttributeDO> entries;
    if (statement.isSimple()) {
        // No WHERE: the one entry named, when it exists, or, with a scope written, what lies
        // below it.
        const auto session = statement.getConnection();
        const QString dn = JndiLdapConnection::getRealBase(statement);
        try {
            if (statement.getSearchScope() == 0) {
                // The entry named itself, also when it is an alias or a referral object.
                const ldap::LDAPSearchConstraints asNamed = session->getSearchConstraints().forWriteTargets();
                session->read(dn, {QStringLiteral("1.1")}, &asNamed);
                entries << entryRow(dn);
            } else {
                entries = below(*session, dn, statement.getSearchScope() == 2, limit);
            }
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
            // A referral object found is deleted itself, never the entry its referral names.
            session.deleteEntry(row.getAttributeName(), ldap::writeControls());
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

#pragma once

#include "sql/PendingChanges.h"

#include <optional>

namespace ombrel::sql {

class JdbcLdapUpdate;

// Carries out an UPDATE in its three modes: UPDATE (code 2: replace; a repeated name adds; an
// unquoted null deletes the attribute), UPDATEADD (code 0: add values) and UPDATEREPLACE
// (code 5: exchange the value that the WHERE names). The value keywords "RandomAlphabetsN",
// "RandomNumbersN" and the relative time words are validated before anything is searched and
// rendered once per entry when the changes are applied.
//
// Two roads: the workbench road finds the entries, records the history row and leaves the
// entries and modifications pending (getPending()); nothing changes before confirm(). The
// file road (forFile) applies at once, stopping at the first refused entry.
class Update
{
public:
    static constexpr int UPDATEREPLACE = 5;
    static inline const QString randomAlphabets = QStringLiteral("RandomAlphabets");
    static inline const QString randomNumbers = QStringLiteral("RandomNumbers");

    // 1 when entries were found (pending, or applied on the file road), -1 when none.
    int doUpdateJldap(JdbcLdapUpdate &statement, int scope, const QString &sqlText, int limit, int code,
                      bool forFile, const QString &connectionName);
    // For callers that hold only the statement: every SET item a replace, the statement's
    // own scope, applied at once; the number of entries changed.
    int doUpdateJldap(JdbcLdapUpdate &statement, const QString &connectionName);
    int doUpdateReplaceJldap(JdbcLdapUpdate &statement, int scope, const QString &sqlText, int limit, bool forFile,
                             const QString &connectionName);

    // Applies the modifications to each DN in order; the first refusal ends the run with a
    // SQLNamingException that names the entry and the entries changed before it. `regenerate`
    // tells per modification whether its value is a random or time word, rendered per entry.
    static void processRecordsForFile(const QStringList &dns, ldap::LDAPConnection &session,
                                      const QList<ldap::LDAPModification> &modifications,
                                      const QList<bool> &regenerate, const QString &connectionName);

    // Whether the value holds a random or time keyword (and it is valid); throws SQLException
    // with the engine's "Syntax Error: ..." or "Not a correct syntax..." message otherwise.
    // Only a value written without quotes is asked: a quoted value is text as written.
    static bool ifContainsRandom(const QString &name, const std::optional<QString> &value,
                                 const QString &connectionName);
    static bool checkForTimeStampAttribute(const QString &value, const std::optional<QString> &name,
                                           const QString &connectionName);
    // The value to write for one entry: a fresh random text or the time computed now.
    static std::optional<QString> replaceWithRandom(const QString &name, const std::optional<QString> &value,
                                                    const QString &connectionName);
    // The modifications with their random and time values rendered for one entry: those whose
    // flag in `regenerate` is set.
    static QList<ldap::LDAPModification> regenerated(const QList<ldap::LDAPModification> &modifications,
                                                     const QList<bool> &regenerate, const QString &connectionName);

    // The changes waiting for confirmation (workbench road).
    const PendingChanges &getPending() const { return pending; }
    // Applies the pending changes (going on after a refused entry) and counts them.
    AppliedChanges confirm(const std::function<bool()> &stop = {});
    int count = 0;
    int errorsCount = 0;

private:
    int findAndHandOn(JdbcLdapUpdate &statement, int scope, int limit, bool useScope, const QString &historyText,
                      bool forFile, const QList<ldap::LDAPModification> &modifications,
                      const QList<bool> &regenerate, const QString &connectionName);

    PendingChanges pending;
};

// The attribute with the value: the decoded bytes of a "Base64Encoded('...')" value, the
// UTF-8 text otherwise.
ldap::LDAPAttribute valueAttribute(const QString &name, const QString &value, bool quoted = false);

} // namespace ombrel::sql

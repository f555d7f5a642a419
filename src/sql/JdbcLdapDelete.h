#pragma once

#include "sql/Delete.h"
#include "sql/JdbcLdapSqlAbs.h"

namespace ombrel::sql {

// A DELETE statement: delete [scope] from base [where condition]. With WHERE it deletes the
// entries that the scope and filter select below base. Without WHERE it deletes the one entry
// named, unless a scope is written: between DELETE and FROM, or as the statement's scope word
// (applyScopeWord): objectScope the entry alone, oneLevelScope its immediate children (the
// entry stays), subTreeScope the entry with everything below it, deepest first.
class JdbcLdapDelete : public JdbcLdapSqlAbs
{
public:
    void init(JndiLdapConnection *connection, const QString &sql) override;
    void init(JndiLdapConnection *connection, const QString &sql, const SqlStore &store) override;
    bool isUpdate() const override { return true; }
    void setValue(int position, const std::optional<QString> &value) override { setArg(position, position, value); }
    const SqlStore &getSqlStore() const override { return store; }
    // Deletes what the statement selects at once; the number of entries deleted.
    std::optional<int> executeUpdate() override;
    // The workbench form (see Delete::doDeleteJldap).
    int executeUpdate(int scope, const QString &sqlText, int limit, bool forFile);

    JndiLdapConnection *getCon() const { return con; }
    bool isSimple() const { return simple; }
    // The scope word the statement ended with (0 base, 1 one level, 2 subtree), taken off by
    // the caller before init: a DELETE without WHERE applies it to the entry it names. A
    // DELETE with WHERE takes its scope from the workbench's argument instead.
    void applyScopeWord(int scopeWord);
    Delete &getDelete() { return del; }
    // The scope name written between DELETE and FROM, trimmed ("delete subTreeScope from
    // ..."); empty when there is none (or the statement has no DELETE ... FROM). The one
    // reading of that place, for init and for the roads that refuse a scope.
    static QString writtenScope(const QString &sql);

private:
    SqlStore store;
    QString SQL;
    Delete del;
    bool simple = false;
};

} // namespace ombrel::sql

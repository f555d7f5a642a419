#pragma once

#include "sql/Delete.h"
#include "sql/JdbcLdapSqlAbs.h"

namespace ombrel::sql {

// A DELETE statement: delete [scope] from base [where condition]. Without WHERE it deletes
// the one entry named; with WHERE the entries that the scope and filter select below base.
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
    Delete &getDelete() { return del; }

private:
    SqlStore store;
    QString SQL;
    Delete del;
    bool simple = false;
};

} // namespace ombrel::sql

#pragma once

#include "sql/JdbcLdapSqlAbs.h"
#include "sql/UpdateSet.h"

namespace ombrel::sql {

// An UPDATE ENTRY statement:
//   update entry [scope;]base do command set attribute=value[, ...] [do ...] [where condition]
// with the commands "add", "replace" and "delete" (a delete clause lists whole attributes, or
// name=value for one value). An unquoted "?" in add and replace clauses is a parameter.
class JdbcLdapUpdateEntry : public JdbcLdapSqlAbs
{
public:
    static inline const QString DEFAULT_SEARCH_FILTER = QStringLiteral("(objectClass=*)");

    void init(JndiLdapConnection *connection, const QString &sql) override;
    void init(JndiLdapConnection *connection, const QString &sql, const SqlStore &store) override;
    bool isUpdate() const override { return true; }
    void setValue(int position, const std::optional<QString> &value) override;
    const SqlStore &getSqlStore() const override { return sqlStore; }
    // Applies the clauses at once; the number of entries modified.
    std::optional<int> executeUpdate() override;

    QList<std::optional<QString>> getArgVals() const { return argVals; }
    QList<UpdateSet> getCmds() const { return cmds; }
    void setCmds(const QList<UpdateSet> &c) { cmds = c; }
    int getNumArgs() const { return numArgs; }
    std::optional<QString> getCmd() const { return cmd; }

private:
    std::optional<QString> cmd;
    QList<UpdateSet> cmds;
    int numArgs = 0;
    QList<std::optional<QString>> argVals;
    SqlStore sqlStore;
    QList<int> offset;
};

} // namespace ombrel::sql

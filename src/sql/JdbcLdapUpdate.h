#pragma once

#include "sql/JdbcLdapSqlAbs.h"
#include "sql/Update.h"

namespace ombrel::sql {

// An UPDATE statement: update [scope;]base set attribute=value[, ...] [where condition].
// Blanks around "=" outside quotes do not count; one pair of quotes around a value is
// removed and remembered (a quoted 'null' is the text null, an unquoted null deletes). An
// unquoted "?" is a parameter; SET parameters are numbered before the WHERE parameters.
// Without WHERE every entry below the base is selected ("(objectClass=*)").
class JdbcLdapUpdate : public JdbcLdapSqlAbs
{
public:
    static inline const QString DEFAULT_SEARCH_FILTER = QStringLiteral("(objectClass=*)");

    void init(JndiLdapConnection *connection, const QString &sql) override;
    void init(JndiLdapConnection *connection, const QString &sql, const SqlStore &store) override;
    // The scope name written before the base ("update subTreeScope;ou=x set ..."), trimmed;
    // empty when the base carries none (or the statement has no UPDATE ... SET).
    static QString writtenScope(const QString &sql);
    bool isUpdate() const override { return true; }
    void setValue(int position, const std::optional<QString> &value) override;
    const SqlStore &getSqlStore() const override { return store; }
    // Finds the entries and applies the SET list to each at once; the number changed.
    std::optional<int> executeUpdate() override;
    // The workbench form (see Update::doUpdateJldap).
    int executeUpdate(int scope, const QString &sqlText, int limit, int code, bool forFile,
                      const QString &connectionName);
    // Throws "UPDATE can not execute a query".
    void executeQuery() const;

    JndiLdapConnection *getCon() const { return con; }
    QStringList getFields() const { return fields; }
    QList<std::optional<QString>> getVals() const { return vals; }
    QList<bool> getQuoted() const { return quoted; }
    int getBorder() const { return border; }
    Update &getUpdate() { return update; }

private:
    Update update;
    SqlStore store;
    QStringList fields;
    QList<std::optional<QString>> vals;
    QList<bool> quoted;
    QList<int> offset;
    int border = 0;
};

} // namespace ombrel::sql

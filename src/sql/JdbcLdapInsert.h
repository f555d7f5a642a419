#pragma once

#include "sql/JdbcLdapSqlAbs.h"

#include <QSet>

namespace ombrel::sql {

// An INSERT statement: insert into dn (column[, ...]) values (value[, ...]). Each value loses
// exactly one matching pair of quotes; an unquoted "?" is a parameter. A DN component
// without "=" takes its value from the column of that name (escaped as an RDN value).
class JdbcLdapInsert : public JdbcLdapSqlAbs
{
public:
    void init(JndiLdapConnection *connection, const QString &sql) override;
    void init(JndiLdapConnection *connection, const QString &sql, const SqlStore &store) override;
    bool isUpdate() const override { return true; }
    // Refuses a position that is no "?" of the values ("<position> out of bounds").
    void setValue(int position, const std::optional<QString> &value) override;
    const SqlStore &getSqlStore() const override { return store; }
    // Adds the entry; 1.
    std::optional<int> executeUpdate() override;
    QString getStatementBase() const override { return getDistinguishedName(); }

    // The DN of the new entry, before the connection's base DN completes it.
    QString getDistinguishedName() const;
    QStringList getVals() const { return vals; }
    QList<Pair> getFieldsMap() const { return fieldsMap; }
    std::optional<QSet<QString>> getDontAdd() const { return dontAdd; }
    std::optional<QString> getDefOC() const { return defOC; }

private:
    std::optional<QSet<QString>> dontAdd;
    QString dn;
    QStringList fields;
    QStringList dnFields;
    QList<Pair> fieldsMap;
    QString sql;
    SqlStore store;
    QStringList vals;
    QList<int> offset;
    std::optional<QString> defOC;
};

} // namespace ombrel::sql

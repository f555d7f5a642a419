#pragma once

#include "sql/JdbcLdapSqlAbs.h"
#include "sql/PageObject.h"

namespace ombrel::ldap {
class LDAPSearchResults;
}

namespace ombrel::sql {

// A SELECT statement:
//   select field[ as alias][, ...] | * from [scope;]base [where condition] [order by key[, ...]]
// parsed into base, scope, filter, attributes, alias maps and sort keys. Executed by
// RetrieveResults: a running search (executeQuery) or the search description that report
// tabs and export jobs page through (executeQueryExport).
class JdbcLdapSelect : public JdbcLdapSqlAbs
{
public:
    static inline const QString DEFAULT_SEARCH_FILTER = QStringLiteral("(objectClass=*)");
    // The refusal of a statement whose FROM names no search base.
    static inline const QString missingSearchBase =
        QStringLiteral("Missing search base after FROM (a DN, or RootDSE for every naming context)");

    JdbcLdapSelect();

    void init(JndiLdapConnection *connection, const QString &sql) override;
    void init(JndiLdapConnection *connection, const QString &sql, const SqlStore &store) override;
    // The same parse; with `operational` the field list becomes the connection's
    // operational attributes followed by the selected fields, or, for "*", the connection's
    // user-attribute list.
    void initForExport(JndiLdapConnection *connection, const QString &sql, bool operational,
                       const QString &connectionName);
    bool isUpdate() const override { return false; }
    bool getRetrieveDN() const override { return retreiveDN; }
    // Refuses a position outside the argument slots with "<position> out of bounds".
    void setValue(int position, const std::optional<QString> &value) override;
    const SqlStore &getSqlStore() const override { return sqlStore; }
    std::optional<int> executeUpdate() override { return std::nullopt; }

    // Starts the search (ORDER BY as a critical server-side sort control).
    std::unique_ptr<ldap::LDAPSearchResults> executeQuery();
    // The search description for report tabs and exports; nothing is searched.
    PageObject executeQueryExport(int scope, int sizeLimit);

    QStringList getSearchAttributes() const { return fields; }
    std::optional<QString> getSearchString() const { return where; }
    int getMaxRecords() const { return maxRows; }
    void setMaxRecords(int n) { maxRows = n; }
    std::optional<QStringList> getSortBy() const { return sortBy; }
    std::optional<QMap<QString, QString>> getFieldMap() const { return fieldMap; }
    std::optional<QMap<QString, QString>> getRevFieldMap() const { return revFieldMap; }

private:
    void parse(JndiLdapConnection *connection, const QString &sql);
    void procOrderBy(const QString &text, qsizetype position);
    void fillStore(const QString &text);

    QStringList fields;
    int maxRows = -1;
    SqlStore sqlStore;
    std::optional<QStringList> sortBy;
    std::optional<QMap<QString, QString>> fieldMap;
    std::optional<QMap<QString, QString>> revFieldMap;
    bool retreiveDN = false;
};

} // namespace ombrel::sql

#pragma once

#include "sql/TableDef.h"

#include <QStringList>

namespace ombrel::sql {

// A minimal result set over rows already in memory: maps (column rows of table definitions)
// or a table of texts with column names. Only next(), getString(name) and the column names
// do real work; the typed getters answer 0 or nothing.
class ObjRS
{
public:
    using MapRow = TableDef::ColumnRow;

    // No data: no rows, no columns.
    ObjRS() : wasNullFlag(true) {}
    // Rows that are maps; the columns are the first row's keys, lower-cased.
    explicit ObjRS(const QList<MapRow> &rows);
    // A table of texts and its column names.
    ObjRS(const QList<QStringList> &table, const QStringList &fieldNames);

    bool next();
    // The value of a column of the current row: for map rows by the key exactly as the map
    // holds it (absent: a null text); for a table by column name. Throws SQLException for a
    // name the table has no column of.
    QString getString(const QString &name) const;
    QString getString(int) const { return QString(QLatin1String("")); }
    int getInt(int) const { return 0; }
    bool wasNull() const { return false; }
    // The column names (ObjRsMetaData's getColumnName, one-based).
    QStringList getFieldNames() const { return fieldNames; }
    int getColumnCount() const { return int(fieldNames.size()); }

private:
    QList<MapRow> mapRows;
    QList<QStringList> table;
    QHash<QString, int> nameMap;
    QStringList fieldNames;
    bool isTable = false;
    int curr = 0;
    bool isFirst = true;
    bool wasNullFlag = false;
};

// The database metadata of the driver surface: fixed answers, the URL, the user and the
// column query over the connection's table definitions.
class JndiLdapConnection;
class JdbcLdapDBMetaData
{
public:
    explicit JdbcLdapDBMetaData(JndiLdapConnection *con) : con(con) {}

    std::optional<QString> getURL() const;
    std::optional<QString> getUserName() const;
    // The column rows of the tables whose name matches the table pattern and whose column
    // name matches the column pattern: "%" alone matches all, "x%" a prefix, else equality.
    ObjRS getColumns(const QString &catalog, const QString &schemaPattern, const QString &tableNamePattern,
                     const QString &columnNamePattern) const;
    int getDatabaseMajorVersion() const { return 3; }
    int getDriverMajorVersion() const { return 3; }
    int getMaxColumnNameLength() const { return 255; }
    int getMaxColumnsInOrderBy() const { return 1; }
    int getMaxConnections() const { return 10; }
    int getMaxStatementLength() const { return 1024; }
    bool allTablesAreSelectable() const { return true; }
    bool supportsTransactions() const { return false; }

    static bool matches(const QString &pattern, const QString &name);

private:
    JndiLdapConnection *con;
};

} // namespace ombrel::sql

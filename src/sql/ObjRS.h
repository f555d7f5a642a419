#pragma once

#include "sql/TableDef.h"

#include <QByteArray>
#include <QDateTime>
#include <QIODevice>
#include <QStringList>
#include <QTextStream>

#include <functional>
#include <memory>
#include <optional>

namespace ombrel::sql {

// A minimal result set over rows already in memory: maps (column rows of table definitions),
// one object seen through its getters, or a table of texts with column names. Only next(),
// getString(name) and the column names do real work; every typed getter answers a fixed
// value (false, 0 or nothing) whatever the row holds, and every change does nothing.
class ObjRS
{
public:
    using MapRow = TableDef::ColumnRow;
    // One getter of an object row: the property name as spelled ("Name") and its reading.
    struct Getter
    {
        QString name;
        std::function<std::optional<QString>()> read;
    };

    // No data: no rows, no columns.
    ObjRS() : wasNullFlag(true) {}
    // Rows that are maps; the columns are the first row's keys, lower-cased.
    explicit ObjRS(const QList<MapRow> &rows);
    // A table of texts and its column names (a name given twice keeps its last position).
    ObjRS(const QList<QStringList> &table, const QStringList &fieldNames);
    // One object row: a column per getter, named as spelled, read by its lower-case name.
    explicit ObjRS(const QList<Getter> &getters);

    // The next row; false after the last (the last row's values stay readable).
    bool next();
    // The value of a column of the current row: for map rows by the key exactly as the map
    // holds it (absent: a null text); for an object row by the getter's lower-case name (""
    // when it gives nothing); for a table by column name. Throws SQLException for a name
    // the table or object has no column of.
    QString getString(const QString &name) const;
    QString getString(int) const { return QString(QLatin1String("")); }

    // Fixed answers, by index and by name alike.
    template <typename Column> bool getBoolean(Column) const { return false; }
    template <typename Column> int getInt(Column) const { return 0; }
    template <typename Column> qint64 getLong(Column) const { return 0; }
    template <typename Column> double getDouble(Column) const { return 0; }
    template <typename Column> std::optional<QString> getObject(Column) const { return std::nullopt; }
    template <typename Column> std::optional<QString> getBigDecimal(Column) const { return std::nullopt; }
    template <typename Column> std::optional<QDateTime> getDate(Column) const { return std::nullopt; }
    template <typename Column> std::optional<QDateTime> getTime(Column) const { return std::nullopt; }
    template <typename Column> std::optional<QDateTime> getTimestamp(Column) const { return std::nullopt; }
    template <typename Column> std::optional<QByteArray> getBytes(Column) const { return std::nullopt; }
    template <typename Column> std::unique_ptr<QIODevice> getBinaryStream(Column) const { return nullptr; }
    template <typename Column> std::unique_ptr<QIODevice> getAsciiStream(Column) const { return nullptr; }
    template <typename Column> std::unique_ptr<QTextStream> getCharacterStream(Column) const { return nullptr; }
    int findColumn(const QString &) const { return 0; }
    int getRow() const { return 0; }
    bool wasNull() const { return false; }
    bool isFirst() const { return false; }
    bool isLast() const { return false; }
    bool first() { return false; }
    bool last() { return false; }
    bool previous() { return false; }
    bool absolute(int) { return false; }
    bool relative(int) { return false; }
    void beforeFirst() {}
    void afterLast() {}
    void close() {}
    template <typename Column, typename Value> void updateObject(Column, const Value &) {}

    // The column names (ObjRsMetaData's getColumnName, one-based).
    QStringList getFieldNames() const { return fieldNames; }
    int getColumnCount() const { return int(fieldNames.size()); }
    // The one-based column name; throws std::out_of_range outside 1..count.
    QString getColumnName(int column) const;
    // The label is always "" (fixed answer of the metadata).
    QString getColumnLabel(int) const { return QString(QLatin1String("")); }

private:
    QList<MapRow> mapRows;
    QList<QStringList> table;
    QList<Getter> getters;
    QHash<QString, int> nameMap;
    QStringList fieldNames;
    bool isTable = false;
    bool isObject = false;
    int curr = 0;
    bool isFirstRow = true;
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

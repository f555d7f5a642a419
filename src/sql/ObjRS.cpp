#include "ObjRS.h"

#include "sql/JndiLdapConnection.h"
#include "sql/SQLException.h"

#include <stdexcept>
#include <string>

namespace ombrel::sql {

ObjRS::ObjRS(const QList<MapRow> &rows) : mapRows(rows)
{
    if (!rows.isEmpty()) {
        for (const auto &pair : rows.first())
            fieldNames << pair.first.toLower();
    }
}

ObjRS::ObjRS(const QList<QStringList> &rows, const QStringList &names) : table(rows), fieldNames(names), isTable(true)
{
    for (int i = 0; i < names.size(); ++i)
        nameMap.insert(names.at(i), i);
}

ObjRS::ObjRS(const QList<Getter> &objectGetters) : getters(objectGetters), isObject(true)
{
    for (int i = 0; i < getters.size(); ++i) {
        fieldNames << getters.at(i).name;
        nameMap.insert(getters.at(i).name.toLower(), i);
    }
}

QString ObjRS::getColumnName(int column) const
{
    if (column < 1 || column > fieldNames.size())
        throw std::out_of_range("column index out of range: " + std::to_string(column));
    return fieldNames.at(column - 1);
}

bool ObjRS::next()
{
    if (wasNullFlag)
        return false;
    // One object is one row.
    const int size = isObject ? 1 : isTable ? int(table.size()) : int(mapRows.size());
    if (isFirstRow) {
        isFirstRow = false;
        return size > 0;
    }
    if (curr >= size - 1)
        return false;
    ++curr;
    return true;
}

QString ObjRS::getString(const QString &name) const
{
    if (wasNullFlag)
        return QString(QLatin1String(""));
    if (isObject) {
        // Looked up by the lower-case property name only: "Name" is no key, "name" is.
        const auto it = nameMap.constFind(name);
        if (it == nameMap.constEnd())
            throw SQLException(QStringLiteral("No getter for ") + name);
        const std::optional<QString> value = getters.at(it.value()).read();
        return value ? *value : QString(QLatin1String(""));
    }
    if (isTable) {
        const auto it = nameMap.constFind(name);
        if (it == nameMap.constEnd() || curr >= table.size() || it.value() >= table.at(curr).size())
            throw SQLException(QStringLiteral("No column ") + name);
        return table.at(curr).at(it.value());
    }
    if (curr >= mapRows.size())
        return QString();
    const QVariant value = TableDef::value(mapRows.at(curr), name);
    return value.isValid() ? value.toString() : QString();
}

std::optional<QString> JdbcLdapDBMetaData::getURL() const
{
    return con->getURL();
}

std::optional<QString> JdbcLdapDBMetaData::getUserName() const
{
    return con->getUser();
}

bool JdbcLdapDBMetaData::matches(const QString &pattern, const QString &name)
{
    if (pattern == QLatin1String("%"))
        return true;
    const qsizetype percent = pattern.indexOf(QLatin1Char('%'));
    if (percent >= 0)
        return name.startsWith(pattern.left(percent));
    return name == pattern;
}

ObjRS JdbcLdapDBMetaData::getColumns(const QString &, const QString &, const QString &tableNamePattern,
                                     const QString &columnNamePattern) const
{
    QList<ObjRS::MapRow> rows;
    const auto &tables = con->getTableDefs();
    for (auto it = tables.cbegin(); it != tables.cend(); ++it) {
        if (!matches(tableNamePattern, it.key()))
            continue;
        for (const TableDef::ColumnRow &row : it.value()->getTable()) {
            if (matches(columnNamePattern, TableDef::value(row, QStringLiteral("COLUMN_NAME")).toString()))
                rows << row;
        }
    }
    return ObjRS(rows);
}

} // namespace ombrel::sql

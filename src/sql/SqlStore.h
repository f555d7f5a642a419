#pragma once

#include "sql/Pair.h"
#include "sql/UpdateSet.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace ombrel::sql {

// The result of parsing one statement: filled once by the parser, read by the execution and
// kept by the engine connection's statement cache so that a text met again is not parsed
// again. Which fields a statement kind fills is said at each field.
class SqlStore
{
public:
    SqlStore() = default;
    explicit SqlStore(const QString &sql) : sql(sql) {}

    // The statement text as handed to the parser (SELECT keeps it trimmed).
    QString getSQL() const { return sql; }
    // INSERT through a table: upper-cased names never written to the new entry.
    std::optional<QSet<QString>> getDontAdd() const { return dontAdd; }
    void setDontAdd(const std::optional<QSet<QString>> &v) { dontAdd = v; }
    // The LDAP filter with "{n}" placeholders (SELECT, UPDATE, DELETE, UPDATE ENTRY).
    std::optional<QString> getWhere() const { return where; }
    void setWhere(const std::optional<QString> &v) { where = v; }
    // The search base (SELECT and DELETE).
    QString getFrom() const { return from; }
    void setFrom(const QString &v) { from = v; }
    // SELECT: the selected attributes (empty for "*"); UPDATE: the SET names; INSERT: columns.
    QStringList getFields() const { return fields; }
    void setFields(const QStringList &v) { fields = v; }
    int getScope() const { return scope; }
    void setScope(int v) { scope = v; }
    // How many argument slots a set-up from the store makes.
    int getArgs() const { return numArgs; }
    void setArgs(int v) { numArgs = v; }
    // UPDATE's SET values, INSERT's values, in the order of the fields.
    QStringList getInsertFields() const { return insertFields; }
    void setInsertFields(const QStringList &v) { insertFields = v; }
    // UPDATE: which SET values were written in quotes (a quoted 'null' is the text null).
    QList<bool> getQuotedFields() const { return quotedFields; }
    void setQuotedFields(const QList<bool> &v) { quotedFields = v; }
    // UPDATE and UPDATE ENTRY: the search base; INSERT: the DN text of the new entry.
    QString getDistinguishedName() const { return dn; }
    void setDistinguishedName(const QString &v) { dn = v; }
    // UPDATE and INSERT: for the k-th "?" among the values, the index of its value.
    QList<int> getFieldOffset() const { return fieldOffset; }
    void setFieldOffset(const QList<int> &v) { fieldOffset = v; }
    // UPDATE: the number of "?" in the SET list, or -1 without WHERE.
    int getBorder() const { return border; }
    void setBorder(int v) { border = v; }
    // INSERT: one pair per column value, in column order.
    QList<Pair> getFieldsMap() const { return fieldsMap; }
    void setFieldsMap(const QList<Pair> &v) { fieldsMap = v; }
    // INSERT: the components of the DN text.
    QStringList getDnFields() const { return dnfields; }
    void setDnFields(const QStringList &v) { dnfields = v; }
    std::optional<QString> getCommand() const { return command; }
    void setCommand(const std::optional<QString> &v) { command = v; }
    // UPDATE ENTRY: one entry per "do" clause.
    QList<UpdateSet> getCmds() const { return cmds; }
    void setCmds(const QList<UpdateSet> &v) { cmds = v; }
    // UPDATE ENTRY: 0, 1, 2, ... one per "?" value of its SET lists.
    QList<int> getOffsetList() const { return offsetList; }
    void setOffsetList(const QList<int> &v) { offsetList = v; }
    // UPDATE ENTRY and DELETE: the number of "?" of the WHERE text.
    int getWhereArgs() const { return whereArgs; }
    void setWhereArgs(int v) { whereArgs = v; }
    // SELECT: the ORDER BY keys as written; absent without ORDER BY.
    std::optional<QStringList> getOrderby() const { return orderby; }
    void setOrderby(const std::optional<QStringList> &v) { orderby = v; }
    // SELECT: alias to attribute and attribute to alias; absent without aliases.
    std::optional<QMap<QString, QString>> getFieldMap() const { return fieldMap; }
    void setFieldMap(const std::optional<QMap<QString, QString>> &v) { fieldMap = v; }
    std::optional<QMap<QString, QString>> getRevFieldMap() const { return revFieldMap; }
    void setRevFieldMap(const std::optional<QMap<QString, QString>> &v) { revFieldMap = v; }
    // INSERT through a table: the default object class.
    std::optional<QString> getDefOC() const { return defOC; }
    void setDefaultOC(const std::optional<QString> &v) { defOC = v; }
    // DELETE: no WHERE (delete the one entry named).
    bool getSimple() const { return simple; }
    void setSimple(bool v) { simple = v; }
    // SELECT: the DN is returned as a column.
    bool getDN() const { return getDn; }
    void setDN(bool v) { getDn = v; }

private:
    QString sql;
    std::optional<QSet<QString>> dontAdd;
    std::optional<QString> where;
    QString from;
    QStringList fields;
    int scope = 0;
    int numArgs = 0;
    QStringList insertFields;
    QList<bool> quotedFields;
    QString dn;
    QList<int> fieldOffset;
    int border = 0;
    QList<Pair> fieldsMap;
    QStringList dnfields;
    std::optional<QString> command;
    QList<UpdateSet> cmds;
    QList<int> offsetList;
    int whereArgs = 0;
    std::optional<QStringList> orderby;
    std::optional<QMap<QString, QString>> fieldMap;
    std::optional<QMap<QString, QString>> revFieldMap;
    std::optional<QString> defOC;
    bool simple = false;
    bool getDn = false;
};

} // namespace ombrel::sql

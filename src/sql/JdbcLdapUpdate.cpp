/*
 * Parses an UPDATE into parallel lists of attribute names, values and quote flags plus a filter,
 * and routes parameter values to the right list. The offsets and the border computed while parsing
 * are what setValue uses to tell SET parameters from WHERE parameters. Parsing also fills a
 * SqlStore, from which the other init rebuilds the same state. The change itself is carried out by
 * the Update member, which receives this statement.
 */
#include "JdbcLdapUpdate.h"

#include "sql/JndiLdapConnection.h"
#include "sql/SQLException.h"
#include "sql/SqlText.h"

namespace ombrel::sql {

// Reads the text as written, without resolving the table through a connection, and answers with an
// empty string where init would throw. "update subTreeScope;ou=x set a=b" gives "subTreeScope".
QString JdbcLdapUpdate::writtenScope(const QString &sql)
{
    const qsizetype updateAt = SqlText::findKeyword(sql, QStringLiteral("update"));
    const qsizetype setAt = updateAt < 0 ? -1 : SqlText::findKeyword(sql, QStringLiteral("set"), updateAt + 6);
    if (setAt < 0)
        return {};
    const QString baseText = sql.mid(updateAt + 6, setAt - updateAt - 6).trimmed();
    const qsizetype semi = baseText.indexOf(QLatin1Char(';'));
    return semi >= 0 ? baseText.left(semi).trimmed() : QString();
}

void JdbcLdapUpdate::init(JndiLdapConnection *connection, const QString &sql)
{
    con = connection;
    // The lists are appended to below, so leftovers from an earlier init would shift the indexes
    // kept in offset.
    fields.clear();
    vals.clear();
    quoted.clear();
    offset.clear();
    SqlText::checkQuotes(sql);
    const qsizetype updateAt = SqlText::findKeyword(sql, QStringLiteral("update"));
    if (updateAt < 0)
        throw SQLException(QStringLiteral("Missing UPDATE"));
    const qsizetype setAt = SqlText::findKeyword(sql, QStringLiteral("set"), updateAt + 6);
    if (setAt < 0)
        throw SQLException(QStringLiteral("Missing SET"));
    const QString baseText = con->resolveTable(sql.mid(updateAt + 6, setAt - updateAt - 6).trimmed());
    const qsizetype semi = baseText.indexOf(QLatin1Char(';'));
    const QString scopeName = semi >= 0 ? baseText.left(semi).trimmed() : defaultScopeName();
    const std::optional<int> found = lookupScope(scopeName);
    // The name is passed on only if it was written; an unknown default scope gives the bare
    // message.
    if (!found)
        throw SQLException(unknownScopeMessage(QStringLiteral("Unrecognized Search Scope"), semi >= 0 ? scopeName : QString()));
    scope = *found;
    from = semi >= 0 ? baseText.mid(semi + 1).trimmed() : baseText;

    const qsizetype whereAt = SqlText::findKeyword(sql, QStringLiteral("where"), setAt + 3);
    const QString setText = sql.mid(setAt + 3, (whereAt >= 0 ? whereAt : sql.size()) - setAt - 3);
    for (const QString &rawItem : SqlText::explodeDN(setText)) {
        const QString item = rawItem.trimmed();
        const qsizetype eq = SqlText::indexOutsideQuotes(item, QLatin1Char('='));
        if (eq < 0)
            throw SQLException(QStringLiteral("SET item without '=': ") + item);
        const QString name = item.left(eq).trimmed();
        if (name.isEmpty())
            throw SQLException(QStringLiteral("SET item without an attribute name: ") + item);
        const SqlText::Value read = SqlText::readValue(item.mid(eq + 1));
        const QString value = read.text;
        const bool wasQuoted = read.quoted;
        // Missing and quoted-empty values are refused with different messages: "a=" ends here,
        // "a=''" at the next test.
        if (!wasQuoted && value.isEmpty())
            throw SQLException(QStringLiteral("SET item without a value: ") + item);
        if (value.isEmpty())
            throw SQLException(SqlText::emptyValueMessage(name, sql));
        // Records the index the value is about to get in vals, so this has to come before the
        // append. A quoted '?' is ordinary text and gets no offset.
        if (!wasQuoted && value == QLatin1String("?"))
            offset << int(vals.size());
        fields << name;
        vals << value;
        quoted << wasQuoted;
    }
    if (fields.isEmpty())
        throw SQLException(QStringLiteral("Missing SET list"));
    // The number of SET parameters, and so the position of the first WHERE parameter. For "set
    // a=?, b=c, d=? where cn=?" offset is 0, 2 and border is 2.
    border = int(offset.size());

    if (whereAt < 0) {
        where = DEFAULT_SEARCH_FILTER;
        // Marks a statement without WHERE, as distinct from 0, which means a WHERE exists but the
        // SET list has no parameters.
        border = -1;
        // Creates an empty list so that args can be dereferenced when the store is filled; with a
        // WHERE, translateWhere creates it.
        makeArgs(0);
    } else {
        where = translateWhere(sql.mid(whereAt + 5), std::nullopt);
    }

    store = SqlStore(sql);
    store.setFields(fields);
    store.setDistinguishedName(from);
    store.setArgs(int(args->size()));
    QStringList texts;
    for (const auto &v : vals)
        texts << v.value_or(QString());
    store.setInsertFields(texts);
    store.setQuotedFields(quoted);
    store.setFieldOffset(offset);
    store.setWhere(where);
    store.setBorder(border);
    store.setScope(scope);
}

// Values return in their stored order, so the indexes in offset still point at the right entries
// of vals. WHERE slots are recreated empty.
void JdbcLdapUpdate::init(JndiLdapConnection *connection, const QString &, const SqlStore &s)
{
    con = connection;
    store = s;
    fields = s.getFields();
    from = s.getDistinguishedName();
    offset = s.getFieldOffset();
    where = s.getWhere();
    border = s.getBorder();
    scope = s.getScope();
    makeArgs(s.getArgs());
    vals.clear();
    for (const QString &v : s.getInsertFields())
        vals << v;
    quoted = s.getQuotedFields();
}

// Positions below the border go through offset into vals, the others into the WHERE slots. With
// offset 0, 2 and border 2, position 1 sets vals[2] and position 2 sets slot 0. Without WHERE
// every position has to be a SET parameter.
void JdbcLdapUpdate::setValue(int position, const std::optional<QString> &value)
{
    if (position < 0)
        throw SQLException(QString::number(position) + QStringLiteral(" out of bounds"));
    if (border == -1 || position < border) {
        if (position >= offset.size())
            throw SQLException(QString::number(position) + QStringLiteral(" out of bounds"));
        vals[offset.at(position)] = value;
        return;
    }
    // The original position is passed along so that an error names the caller's number: position 3
    // with border 2 and one WHERE slot reports "3 out of bounds".
    setArg(position - border, position, value);
}

std::optional<int> JdbcLdapUpdate::executeUpdate()
{
    // Without a connection the name passed on is empty.
    return update.doUpdateJldap(*this, con ? con->getConnectionName() : QString());
}

int JdbcLdapUpdate::executeUpdate(int scopeArg, const QString &sqlText, int limit, int code, bool forFile,
                                  const QString &connectionName)
{
    return update.doUpdateJldap(*this, scopeArg, sqlText, limit, code, forFile, connectionName);
}

void JdbcLdapUpdate::executeQuery() const
{
    throw SQLException(QStringLiteral("UPDATE can not execute a query"));
}

} // namespace ombrel::sql

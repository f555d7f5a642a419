/*
 * Cuts a SELECT text at its keyword offsets into fields, scope, base, filter and sort keys, and
 * copies the result into a SqlStore. The store-based init reverses that copy, so a text parsed
 * once can be set up again without parsing. Both ways fill the same members, which RetrieveResults
 * then reads through the statement passed to it, so an init has to come before setValue and
 * execution.
 */
#include "JdbcLdapSelect.h"

#include "ldap/LDAPSearchResults.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "sql/JndiLdapConnection.h"
#include "sql/RetrieveResults.h"
#include "sql/SQLException.h"
#include "sql/SqlText.h"

namespace ombrel::sql {

JdbcLdapSelect::JdbcLdapSelect()
{
    // The base class starts this at 0; a SELECT carries -1 until setTimeOut is called.
    queryTimeOut = -1;
}

void JdbcLdapSelect::init(JndiLdapConnection *connection, const QString &sql)
{
    parse(connection, sql);
    fillStore(sql.trimmed());
}

void JdbcLdapSelect::initForExport(JndiLdapConnection *connection, const QString &sql, bool operational,
                                   const QString &connectionName)
{
    parse(connection, sql);
    if (operational) {
        // parse leaves the list empty for "*", so emptiness is the test for it here. fillStore has
        // to wait until this replacement is done, or the store would keep the shorter list.
        if (fields.isEmpty())
            fields = singletons::ReadWriteFileSingleton::getAllUserAttr(connectionName);
        else
            fields = singletons::ReadWriteFileSingleton::getAllOperationalAttr(connectionName) + fields;
    }
    fillStore(sql.trimmed());
}

// Needs a non-null connection, which resolves the table text, supplies the default scope and
// translates the condition. Offsets refer to the trimmed text, so "select" has to sit at 0. In
// "select cn from ou=x" FROM is found at 10, and the four characters from 6 trim to "cn".
void JdbcLdapSelect::parse(JndiLdapConnection *connection, const QString &sql)
{
    con = connection;
    retreiveDN = false;
    fields.clear();
    fieldMap.reset();
    revFieldMap.reset();
    sortBy.reset();
    // Only a WHERE creates argument slots, so slots from an earlier parse would survive a text
    // without one.
    args.reset();
    const QString text = sql.trimmed();
    SqlText::checkQuotes(text);
    if (SqlText::findKeyword(text, QStringLiteral("select")) != 0)
        throw SQLException(QStringLiteral("Missing SELECT"));
    const qsizetype fromAt = SqlText::findKeyword(text, QStringLiteral("from"), 6);
    if (fromAt < 0)
        throw SQLException(QStringLiteral("Missing FROM"));
    const QString fieldList = text.mid(6, fromAt - 6).trimmed();
    if (fieldList.isEmpty())
        throw SQLException(QStringLiteral("Missing field list"));

    if (fieldList.compare(QLatin1String("*"), Qt::CaseInsensitive) == 0) {
        // The field list stays empty here; only the DN flag is set.
        retreiveDN = true;
    } else {
        for (const QString &piece : fieldList.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            QString field = piece.trimmed();
            if (field.isEmpty())
                continue;
            // The lower-cased copy serves the search alone, so alias and field keep their written
            // case. "cn AS Name" matches at 2, giving field "cn" and alias "Name"; fieldMap then
            // leads from Name to cn and revFieldMap from cn to Name.
            const qsizetype as = field.toLower().indexOf(QLatin1String(" as "));
            if (as >= 0) {
                const QString alias = field.mid(as + 4).trimmed();
                field = field.left(as).trimmed();
                // Both maps are created together at the first alias, so a statement without
                // aliases leaves them absent rather than empty.
                if (!fieldMap) {
                    fieldMap.emplace();
                    revFieldMap.emplace();
                }
                fieldMap->insert(alias, field);
                revFieldMap->insert(field, alias);
            }
            if (field.compare(QLatin1String("DN"), Qt::CaseInsensitive) == 0)
                retreiveDN = true;
            fields << field;
        }
    }

    const qsizetype bodyAt = fromAt + 4;
    const qsizetype whereAt = SqlText::findKeyword(text, QStringLiteral("where"), bodyAt);
    const qsizetype orderAt = SqlText::findKeyword(text, QStringLiteral("order by"), bodyAt);
    // WHERE and ORDER BY may come in either order, so the base ends at whichever is found first,
    // or at the end of the text.
    qsizetype fromEnd = text.size();
    if (whereAt >= 0)
        fromEnd = whereAt;
    if (orderAt >= 0 && orderAt < fromEnd)
        fromEnd = orderAt;
    const QString fromText = con->resolveTable(text.mid(bodyAt, fromEnd - bodyAt).trimmed());

    // The semicolon is sought after resolveTable, so a scope in the resolved text counts too.
    // "oneLevelScope;ou=x" gives scope 1 and base "ou=x"; plain "ou=x" takes the connection's
    // default scope.
    const qsizetype semi = fromText.indexOf(QLatin1Char(';'));
    const QString scopeName = semi >= 0 ? fromText.left(semi).trimmed() : defaultScopeName();
    from = semi >= 0 ? fromText.mid(semi + 1).trimmed() : fromText;
    const std::optional<int> found = lookupScope(scopeName);
    if (!found)
        throw SQLException(unknownScopeMessage(QStringLiteral("Scope not recognized"), semi >= 0 ? scopeName : QString()));
    scope = *found;
    // A statement that stops after FROM names no search base: refused like any other
    // incomplete statement, never read as the connection's base (the whole directory is
    // "RootDSE", written as such).
    if (from.isEmpty())
        throw SQLException(missingSearchBase);

    if (whereAt >= 0) {
        const qsizetype start = whereAt + 5;
        // An ORDER BY written before the WHERE does not bound the condition, which then runs to
        // the end of the text.
        const qsizetype end = orderAt > whereAt ? orderAt : text.size();
        where = translateWhere(text.mid(start, end - start), fieldMap);
    } else {
        where = DEFAULT_SEARCH_FILTER;
    }
    if (orderAt >= 0)
        procOrderBy(text, orderAt);
}

// The position must be that of ORDER BY in the same text. Blank keys are dropped, so "order by cn,
// ,sn" yields cn and sn, while a list with nothing but blanks and commas is refused.
void JdbcLdapSelect::procOrderBy(const QString &text, qsizetype position)
{
    const qsizetype length = SqlText::keywordLength(text, QStringLiteral("order by"), position);
    QString rest = text.mid(position + length);
    // ORDER BY ends the statement, unless a WHERE follows it.
    const qsizetype whereAt = SqlText::findKeyword(rest, QStringLiteral("where"));
    if (whereAt >= 0)
        rest = rest.left(whereAt);
    QStringList keys;
    for (const QString &key : rest.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (!key.trimmed().isEmpty())
            keys << key.trimmed();
    }
    if (keys.isEmpty())
        throw SQLException(QStringLiteral("Missing ORDER BY key"));
    sortBy = keys;
}

// Takes a snapshot of the current members, so it has to run after everything that changes them.
// Only the number of arguments is stored, not their values.
void JdbcLdapSelect::fillStore(const QString &text)
{
    sqlStore = SqlStore(text);
    sqlStore.setOrderby(sortBy);
    sqlStore.setWhere(where);
    sqlStore.setFrom(from);
    sqlStore.setFields(fields);
    sqlStore.setDN(retreiveDN);
    sqlStore.setScope(scope);
    sqlStore.setFieldMap(fieldMap);
    sqlStore.setRevFieldMap(revFieldMap);
    sqlStore.setArgs(args ? int(args->size()) : 0);
}

void JdbcLdapSelect::init(JndiLdapConnection *connection, const QString &, const SqlStore &store)
{
    con = connection;
    sqlStore = store;
    where = store.getWhere();
    from = store.getFrom();
    fields = store.getFields();
    retreiveDN = store.getDN();
    scope = store.getScope();
    sortBy = store.getOrderby();
    fieldMap = store.getFieldMap();
    revFieldMap = store.getRevFieldMap();
    // The slots come back empty, so values have to be set again for each statement made from a
    // store.
    makeArgs(store.getArgs());
}

void JdbcLdapSelect::setValue(int position, const std::optional<QString> &value)
{
    // A SELECT has parameters in its condition only, so slot and position are the same number.
    setArg(position, position, value);
}

std::unique_ptr<ldap::LDAPSearchResults> JdbcLdapSelect::executeQuery()
{
    return RetrieveResults::searchJldap(*this);
}

// The scope argument travels beside the statement; the parsed scope member is not changed here.
PageObject JdbcLdapSelect::executeQueryExport(int scopeArg, int sizeLimit)
{
    return RetrieveResults::searchUpInsJldapQueueForExport(*this, scopeArg, *this, sizeLimit);
}

} // namespace ombrel::sql

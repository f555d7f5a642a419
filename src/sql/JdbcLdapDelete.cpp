#include "JdbcLdapDelete.h"

#include "sql/JndiLdapConnection.h"
#include "sql/SQLException.h"
#include "sql/SqlText.h"

namespace ombrel::sql {

namespace {

struct Places
{
    qsizetype deleteAt = -1;
    qsizetype fromAt = -1;
};

Places placesOf(const QString &sql)
{
    Places places;
    places.deleteAt = SqlText::findKeyword(sql, QStringLiteral("delete"));
    if (places.deleteAt >= 0)
        places.fromAt = SqlText::findKeyword(sql, QStringLiteral("from"), places.deleteAt + 6);
    return places;
}

} // namespace

QString JdbcLdapDelete::writtenScope(const QString &sql)
{
    const Places places = placesOf(sql);
    if (places.deleteAt < 0 || places.fromAt < 0)
        return {};
    return sql.mid(places.deleteAt + 6, places.fromAt - places.deleteAt - 6).trimmed();
}

void JdbcLdapDelete::init(JndiLdapConnection *connection, const QString &sql)
{
    con = connection;
    SQL = sql;
    SqlText::checkQuotes(sql);
    const Places places = placesOf(sql);
    if (places.deleteAt < 0)
        throw SQLException(QStringLiteral("Missing DELETE"));
    const qsizetype fromAt = places.fromAt;
    if (fromAt < 0)
        throw SQLException(QStringLiteral("Missing FROM"));
    const QString scopeText = writtenScope(sql);
    const qsizetype whereAt = SqlText::findKeyword(sql, QStringLiteral("where"), fromAt + 4);
    const std::optional<int> found = lookupScope(scopeText.isEmpty() ? defaultScopeName() : scopeText);
    if (!scopeText.isEmpty() && !found)
        throw SQLException(unknownScopeMessage(QStringLiteral("Unrecognized Search Scope"), scopeText));
    if (whereAt < 0) {
        from = sql.mid(fromAt + 4).trimmed();
        if (from.isEmpty())
            throw SQLException(QStringLiteral("Missing entry to delete"));
        simple = true;
        // A scope written between DELETE and FROM says which entries below the one named go.
        scope = scopeText.isEmpty() ? 0 : *found;
        where.reset();
        makeArgs(0);
    } else {
        from = sql.mid(fromAt + 4, whereAt - fromAt - 4).trimmed();
        if (!found)
            throw SQLException(QStringLiteral("Unrecognized Search Scope"));
        scope = *found;
        simple = false;
        where = translateWhere(sql.mid(whereAt + 5), std::nullopt);
    }
    store = SqlStore(sql);
    store.setFrom(from);
    store.setSimple(simple);
    store.setScope(scope);
    store.setWhere(where);
    store.setWhereArgs(int(args->size()));
}

void JdbcLdapDelete::init(JndiLdapConnection *connection, const QString &sql, const SqlStore &s)
{
    con = connection;
    SQL = sql;
    store = s;
    from = s.getFrom();
    simple = s.getSimple();
    scope = s.getScope();
    where = s.getWhere();
    makeArgs(s.getWhereArgs());
}

void JdbcLdapDelete::applyScopeWord(int scopeWord)
{
    if (!simple || scopeWord < 0 || scopeWord > 2)
        return;
    scope = scopeWord;
    store.setScope(scope);
}

std::optional<int> JdbcLdapDelete::executeUpdate()
{
    return del.doDeleteJldap(*this, true);
}

int JdbcLdapDelete::executeUpdate(int scopeArg, const QString &sqlText, int limit, bool forFile)
{
    return del.doDeleteJldap(*this, scopeArg, sqlText, limit, forFile);
}

} // namespace ombrel::sql

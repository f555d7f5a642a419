/*
 * Chooses a statement class from the leading words of a text, sets it up from the connection's
 * cache or by parsing, and runs it. loadSQL is the common first step and leaves the statement in
 * stmt, where the run methods pick it up. Query rows go through the single res member into a new
 * result set, while batches keep their own list of prepared statements.
 */
#include "JdbcLdapStatement.h"

#include "ldap/LDAPSearchResults.h"
#include "sql/JdbcLdapDelete.h"
#include "sql/JdbcLdapInsert.h"
#include "sql/JdbcLdapSelect.h"
#include "sql/JdbcLdapUpdate.h"
#include "sql/JdbcLdapUpdateEntry.h"
#include "sql/JndiLdapConnection.h"
#include "sql/LdapResultSet.h"
#include "sql/SQLException.h"

namespace ombrel::sql {

JdbcLdapStatement::JdbcLdapStatement(JndiLdapConnection *connection) : res(connection), con(connection) {}

// Defined here because destroying the unique_ptr needs the complete LdapResultSet type, which the
// header only declares.
JdbcLdapStatement::~JdbcLdapStatement() = default;

void JdbcLdapStatement::loadSQL(const QString &sql)
{
    const QString kind = sql.trimmed().toLower();
    // The next character must not be a letter or digit: "select*" counts as select, "selection"
    // does not.
    auto startsWord = [&kind](const QString &word) {
        return kind.startsWith(word) && (kind.size() == word.size() || !kind.at(word.size()).isLetterOrNumber());
    };
    std::shared_ptr<JdbcLdapSqlAbs> statement;
    if (startsWord(QStringLiteral("select")))
        statement = std::make_shared<JdbcLdapSelect>();
    else if (startsWord(QStringLiteral("insert")))
        statement = std::make_shared<JdbcLdapInsert>();
    else if (kind.startsWith(QLatin1String("update entry")))
        statement = std::make_shared<JdbcLdapUpdateEntry>();
    else if (startsWord(QStringLiteral("delete")))
        statement = std::make_shared<JdbcLdapDelete>();
    else if (startsWord(QStringLiteral("update")))
        statement = std::make_shared<JdbcLdapUpdate>();
    else
        throw SQLException(QStringLiteral("Opperation not suported"));
    stmt = statement;
    if (const auto cached = con->getCache(sql)) {
        stmt->init(con, sql, *cached);
        return;
    }
    stmt->init(con, sql);
    // Reached only when init did not throw, so a text that fails to parse is not cached.
    con->cacheStatement(sql, stmt->getSqlStore());
}

LdapResultSet &JdbcLdapStatement::runQuery()
{
    auto *select = dynamic_cast<JdbcLdapSelect *>(stmt.get());
    if (!select) {
        if (dynamic_cast<JdbcLdapUpdate *>(stmt.get()))
            throw SQLException(QStringLiteral("UPDATE can not execute a query"));
        throw SQLException(QStringLiteral("Not a query: ") + stmt->getSqlStore().getSQL());
    }
    // Refills the shared res, and the next line destroys the previous result set. A reference
    // returned by an earlier query is therefore no longer valid.
    res.unpackJldap(select->executeQuery(), select->getRetrieveDN(), select->getSqlStore().getFrom(),
                    con->getBaseDN(), select->getSqlStore().getRevFieldMap());
    rs = std::make_unique<LdapResultSet>(con, this, &res, select->getBaseContext());
    return *rs;
}

LdapResultSet &JdbcLdapStatement::executeQuery(const QString &sql)
{
    loadSQL(sql);
    return runQuery();
}

int JdbcLdapStatement::executeUpdate(const QString &sql)
{
    loadSQL(sql);
    // A SELECT reports no count and gives -1 here, without being searched.
    return stmt->executeUpdate().value_or(-1);
}

// Accepts queries only: other kinds are loaded and then refused by runQuery before they run.
bool JdbcLdapStatement::execute(const QString &sql)
{
    executeQuery(sql);
    return true;
}

void JdbcLdapStatement::addBatch(const QString &sql)
{
    loadSQL(sql);
    if (!stmt->isUpdate())
        throw SQLException(sql + QStringLiteral(" is not an update"));
    statements << stmt;
}

QList<int> JdbcLdapStatement::executeBatch()
{
    QList<int> counts;
    for (const auto &statement : statements) {
        // Makes getStatement return the entry being run. An exception ends the loop, and the list
        // is kept in either case until clearBatch.
        stmt = statement;
        counts << stmt->executeUpdate().value_or(-1);
    }
    return counts;
}

void JdbcLdapStatement::cancel()
{
    throw SQLException(QStringLiteral("not implemented"));
}

} // namespace ombrel::sql

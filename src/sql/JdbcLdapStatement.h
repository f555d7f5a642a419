#pragma once

#include "sql/JdbcLdapSqlAbs.h"
#include "sql/UnpackResults.h"

#include <memory>

namespace ombrel::sql {

class LdapResultSet;

// The statement object of the driver surface: turns a text into the right statement kind
// (reusing the connection's stored parse of the same text), runs it and answers rows as an
// LdapResultSet or a count. UPDATE and DELETE texts are carried out at once.
class JdbcLdapStatement
{
public:
    explicit JdbcLdapStatement(JndiLdapConnection *connection);
    virtual ~JdbcLdapStatement();

    // Picks the kind by the first keyword ("Opperation not suported" for anything else) and
    // parses the text, or sets it up from the connection's cache.
    void loadSQL(const QString &sql);
    // Runs a SELECT; a new result set positioned before the first row.
    LdapResultSet &executeQuery(const QString &sql);
    // Runs a modifying statement; the number of entries changed (1 for an INSERT).
    int executeUpdate(const QString &sql);
    bool execute(const QString &sql);
    // Refuses a SELECT with "<text> is not an update".
    void addBatch(const QString &sql);
    void clearBatch() { statements.clear(); }
    QList<int> executeBatch();
    LdapResultSet *getResultSet() const { return rs.get(); }
    JndiLdapConnection *getConnection() const { return con; }
    JdbcLdapSqlAbs *getStatement() const { return stmt.get(); }

    int getMaxRows() const { return maxResults; }
    void setMaxRows(int n) { maxResults = n; }
    void setFetchSize(int n) { maxResults = n; }
    int getFetchSize() const { return -1; }
    int getQueryTimeout() const { return timeOut; }
    void setQueryTimeout(int t) { timeOut = t; }
    // Refused: "not implemented".
    void cancel();

protected:
    LdapResultSet &runQuery();

    QList<std::shared_ptr<JdbcLdapSqlAbs>> statements;
    std::shared_ptr<JdbcLdapSqlAbs> stmt;
    UnpackResults res;
    std::unique_ptr<LdapResultSet> rs;
    JndiLdapConnection *con;
    int maxResults = -1;
    int timeOut = -1;
};

} // namespace ombrel::sql

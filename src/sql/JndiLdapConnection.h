#pragma once

#include "sql/SqlStore.h"
#include "sql/SqlToLdap.h"
#include "sql/TableDef.h"

#include <QMap>
#include <QMutex>
#include <QString>

#include <memory>
#include <optional>

namespace ombrel::browser {
class OmbrelBrowser;
}
namespace ombrel::ldap {
class LDAPConnection;
}

namespace ombrel::sql {

class JdbcLdapSqlAbs;
class JdbcLdapStatement;
class JdbcLdapPreparedStatement;

// The engine's connection: one LDAP session and what parsed statements need from the place
// where they run (base DN, default scope, WHERE translator, limits, statement cache, row
// options). Made over a live session (a browser tab's, used as it is) or from a
// "jdbc:ldap://host:port/base" URL with properties, which opens and binds its own session
// through the connection layer (TLS with the program's trust decision when "secure" is true).
class JndiLdapConnection
{
public:
    using Properties = QMap<QString, QString>;

    explicit JndiLdapConnection(std::shared_ptr<ldap::LDAPConnection> session);
    // The engine connection of a browser: over its live session (nothing when it has none),
    // completing relative bases with its connection's base DN, default scope "subTreeScope",
    // history rows under its connection's name.
    static std::unique_ptr<JndiLdapConnection> createConnection(const browser::OmbrelBrowser &browser);
    // Throws SQLNamingException when the URL is malformed or the server cannot be reached or
    // refuses the bind; SQLException for a limit that is no number.
    JndiLdapConnection(const QString &url, const Properties &properties);
    ~JndiLdapConnection();
    JndiLdapConnection(const JndiLdapConnection &) = delete;
    JndiLdapConnection &operator=(const JndiLdapConnection &) = delete;

    std::shared_ptr<ldap::LDAPConnection> getConnection() const { return con; }
    QString getBaseContext() const { return baseDN; }
    QString getBaseDN() const { return baseDN; }
    QString getCatalog() const { return baseDN; }
    void setBaseDN(const QString &dn) { baseDN = dn; }
    // The default scope name of statements without a scope prefix.
    std::optional<QString> getScope() const { return scope; }
    std::optional<QString> getSearchScope() const { return scope; }
    void setScope(const QString &s) { scope = s; }
    int getMaxSizeLimit() const { return size; }
    void setMaxSizeLimit(int n) { size = n; }
    int getMaxTimeLimit() const { return time; }
    void setMaxTimeLimit(int n) { time = n; }
    bool getConcatAtts() const { return concatAtts; }
    void setConcatAtts(bool b) { concatAtts = b; }
    bool isExpandRow() const { return expandRow; }
    void setExpandRow(bool b) { expandRow = b; }
    bool isPreFetch() const { return preFetch; }
    void setPreFetch(bool b) { preFetch = b; }
    bool cacheStatements() const { return m_cacheStatements; }
    bool isDSML() const { return isDsml; }
    bool isSPML() const { return m_isSPML; }
    bool isIgnoreTransactions() const { return ignoreTransactions; }
    bool isNoSoap() const { return noSoap; }
    std::optional<QString> getURL() const { return url; }
    std::optional<QString> getUser() const { return user; }
    // The connection whose settings and history the statements use (a browser tab's name).
    QString getConnectionName() const { return connectionName; }
    void setConnectionName(const QString &name)
    {
        connectionName = name;
        sql2ldap.setConnectionName(name);
    }

    // The table definitions by name.
    const QMap<QString, std::shared_ptr<TableDef>> &getTableDefs() const { return tables; }
    void addTableDef(const std::shared_ptr<TableDef> &table) { tables.insert(table->getName(), table); }
    // Reads table definitions from a properties file (numTables, table.<i>.name, .base,
    // .scope, .ocs, .addPattern) over this connection's session. Throws SQLNamingException
    // when the file cannot be read, SQLException when it is malformed.
    void generateTables(const QString &path);
    // The base text with a table name replaced by the table's "scope;base".
    QString resolveTable(const QString &baseText) const;

    // The statement cache: a text met again is set up from its stored parse.
    void cacheStatement(const QString &sql, const SqlStore &store);
    std::optional<SqlStore> getCache(const QString &sql) const;

    // The full search base of a statement: its base, "," and the connection's base DN,
    // unless the base already ends with it or the connection has none; a blank base gives
    // the connection's base DN alone.
    static QString getRealBase(const JdbcLdapSqlAbs &statement);
    static QString getRealBase(const QString &statementBase, const QString &connectionBase);
    // The text with "#", "+", ",", ";", "<", "=" and ">" escaped by a backslash.
    static QString ldapClean(const QString &text);
    QString nativeSQL(const QString &text) const { return sql2ldap.convertToLdap(text, std::nullopt); }
    QString nativeSQL(const QString &text, const std::optional<QMap<QString, QString>> &aliases) const
    {
        return sql2ldap.convertToLdap(text, aliases);
    }

    // ---- driver surface ----
    std::unique_ptr<JdbcLdapStatement> createStatement();
    // A prepared statement with the text parsed (the parser's errors pass through).
    std::unique_ptr<JdbcLdapPreparedStatement> prepareStatement(const QString &sql);
    // Transactions: refused with "LDAP Does Not Support Transactions" unless
    // IGNORE_TRANSACTIONS is set, then nothing happens.
    void commit() const;
    void rollback() const { commit(); }
    void setAutoCommit(bool) const { commit(); }
    void setTransactionIsolation(int) const { commit(); }
    bool getAutoCommit() const { return false; }
    bool isReadOnly() const { return false; }
    int getTransactionIsolation() const { return -1; }
    // Refused: "LDAP Does Not Support Stored Procedures".
    void prepareCall(const QString &sql, int resultSetType, int resultSetConcurrency) const;
    // True when there is no session or it is no longer connected.
    bool isClosed() const;
    // Disconnects the session when there is one.
    void close();

private:
    QMap<QString, SqlStore> statements;
    mutable QMutex statementsMutex;
    std::shared_ptr<ldap::LDAPConnection> con;
    QString scopeDefault;
    std::optional<QString> scope;
    QString baseDN;
    SqlToLdap sql2ldap;
    QMap<QString, std::shared_ptr<TableDef>> tables;
    int size = 0;
    int time = 0;
    std::optional<QString> url;
    std::optional<QString> user;
    QString connectionName;
    bool m_cacheStatements = true;
    bool expandRow = false;
    bool concatAtts = false;
    bool ignoreTransactions = false;
    bool preFetch = false;
    bool isDsml = false;
    bool m_isSPML = false;
    bool noSoap = false;
};

} // namespace ombrel::sql

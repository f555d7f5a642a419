#pragma once

#include "sql/SqlStore.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace ombrel::ldap {
class LDAPConnection;
}

namespace ombrel::sql {

class JndiLdapConnection;

// What every statement of the dialect shares: the engine connection it runs over, its base,
// scope and filter, the "?" arguments of its WHERE text, and the helpers the parsers and the
// execution use. A statement is made empty, set up once (parsed by init, or from a stored
// parse), given its "?" values with setValue, and then executed, possibly several times.
class JdbcLdapSqlAbs
{
public:
    static inline const QString OBJECT_SCOPE = QStringLiteral("objectScope");
    static inline const QString ONELEVEL_SCOPE = QStringLiteral("oneLevelScope");
    static inline const QString SUBTREE_SCOPE = QStringLiteral("subTreeScope");

    JdbcLdapSqlAbs();
    virtual ~JdbcLdapSqlAbs() = default;
    JdbcLdapSqlAbs(const JdbcLdapSqlAbs &) = delete;
    JdbcLdapSqlAbs &operator=(const JdbcLdapSqlAbs &) = delete;

    // Parses the text (throws SQLException with the engine's message on bad text).
    virtual void init(JndiLdapConnection *connection, const QString &sql) = 0;
    // Sets the statement up from a stored parse without parsing.
    virtual void init(JndiLdapConnection *connection, const QString &sql, const SqlStore &store) = 0;
    // False for SELECT, true for the four modifying kinds.
    virtual bool isUpdate() const = 0;
    // True only for a SELECT that returns the DN.
    virtual bool getRetrieveDN() const { return false; }
    // Puts the value of the "?" at the zero-based position into the statement.
    virtual void setValue(int position, const std::optional<QString> &value) = 0;
    virtual const SqlStore &getSqlStore() const = 0;
    // Runs the statement the way a caller that holds only the statement does; the number of
    // entries changed (1 for an INSERT), or nothing for a SELECT.
    virtual std::optional<int> executeUpdate() = 0;
    // The base that the connection's base DN completes (INSERT: the new entry's DN).
    virtual QString getStatementBase() const { return from; }

    QString getBaseContext() const { return from; }
    std::shared_ptr<ldap::LDAPConnection> getConnection() const;
    QString getConnectionBase() const;
    JndiLdapConnection *getJDBCConnection() const { return con; }
    // Always absent: the engine has no naming context.
    std::nullptr_t getContext() const { return nullptr; }
    int getSearchScope() const { return scope; }
    int getTimeOut() const { return queryTimeOut; }
    void setTimeOut(int t) { queryTimeOut = t; }
    std::optional<QString> getWhere() const { return where; }
    QList<std::optional<QString>> getArgs() const { return args.value_or(QList<std::optional<QString>>()); }

    // The filter with its "{n}" placeholders filled from the arguments, each value escaped as
    // an RFC 4515 filter value; values are never read again for placeholders. Nothing
    // without a filter. Throws SQLException when a parameter has no value.
    std::optional<QString> getFilterWithParams() const;
    // Comma-separated items outside quotes and not escaped (see SqlText::explodeDN).
    static QStringList explodeDN(const QString &text);
    // Replaces each "?" by "{0}", "{1}", ... and makes that many empty argument slots;
    // "\?" is a literal question mark.
    QString sqlArgsToLdap(const QString &text);

protected:
    // The scope number of a name (exact case); nothing for an unknown name.
    std::optional<int> lookupScope(const QString &name) const;
    // The connection's default scope name.
    QString defaultScopeName() const;
    // The refusal of a scope name the engine does not know: `message` ("Unrecognized Search
    // Scope", "Scope not recognized"), then, when a name was written, that name and what the
    // engine reads in its place.
    static QString unknownScopeMessage(const QString &message, const QString &written);
    // The WHERE text numbered and translated (without aliases); an empty text is an error.
    QString translateWhere(const QString &text, const std::optional<QMap<QString, QString>> &aliases);
    void makeArgs(int count);
    void setArg(int slot, int position, const std::optional<QString> &value);

    QMap<QString, int> scopes;
    std::optional<QString> where;
    std::optional<QList<std::optional<QString>>> args;
    JndiLdapConnection *con = nullptr;
    QString from;
    int queryTimeOut = 0;
    int scope = 0;
};

// Escapes a filter value (RFC 4515): "*", "(", ")", "\" and NUL.
QString escapeFilterValue(const QString &value);

} // namespace ombrel::sql

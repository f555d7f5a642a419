#include "RetrieveResults.h"

#include "ldap/LDAPConnection.h"
#include "ldap/LDAPSearchResults.h"
#include "sql/JdbcLdapSelect.h"
#include "sql/JndiLdapConnection.h"
#include "sql/LDAPSortControl.h"
#include "sql/SQLException.h"
#include "sql/SQLNamingException.h"

#include <ldap.h>

namespace ombrel::sql {

namespace {

std::shared_ptr<ldap::LDAPConnection> sessionOf(const JdbcLdapSqlAbs &statement)
{
    auto session = statement.getConnection();
    if (!session)
        throw SQLNamingException(ldap::LDAPException(ldap::LDAPException::CONNECT_ERROR, QStringLiteral("No session")));
    return session;
}

QStringList attributesOf(const JdbcLdapSelect &select)
{
    QStringList attributes = select.getSearchAttributes();
    if (attributes.size() == 1 && attributes.first().compare(QLatin1String("dn"), Qt::CaseInsensitive) == 0)
        attributes = {QStringLiteral("1.1")};
    return attributes;
}

// The size limit applies when the connection's own is 0 or more; the time limit likewise.
// With the defaults (both 0) both are set to "none".
std::optional<ldap::LDAPSearchConstraints> constraintsOf(const JdbcLdapSqlAbs &statement,
                                                          const ldap::LDAPConnection &session, int sizeLimit)
{
    const JndiLdapConnection *con = statement.getJDBCConnection();
    std::optional<ldap::LDAPSearchConstraints> constraints;
    if (con->getMaxSizeLimit() >= 0) {
        constraints = session.getSearchConstraints();
        constraints->controls.clear();
        constraints->maxResults = sizeLimit;
    }
    if (con->getMaxTimeLimit() >= 0) {
        if (!constraints) {
            constraints = session.getSearchConstraints();
            constraints->controls.clear();
        }
        constraints->timeLimitMs = con->getMaxTimeLimit();
    }
    return constraints;
}

// The settings of a search that finds what a statement will change: the statement's limits,
// and an alias or referral object found as itself (see LDAPSearchConstraints::forWriteTargets),
// whatever the connection's dereferencing and referral settings.
ldap::LDAPSearchConstraints targetConstraintsOf(const JdbcLdapSqlAbs &statement, const ldap::LDAPConnection &session,
                                                int sizeLimit)
{
    const std::optional<ldap::LDAPSearchConstraints> limited = constraintsOf(statement, session, sizeLimit);
    return (limited ? *limited : session.getSearchConstraints()).forWriteTargets();
}

// Whether the text reads as a DN (the empty DN included).
bool isDn(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    ::LDAPDN parsed = nullptr;
    if (utf8.contains('\0') || ldap_str2dn(utf8.constData(), &parsed, LDAP_DN_FORMAT_LDAPV3) != LDAP_SUCCESS)
        return false;
    ldap_dnfree(parsed);
    return true;
}

void checkScope(int scope)
{
    if (scope < 0 || scope > 2)
        throw SQLException(QStringLiteral("Invalid search scope: ") + QString::number(scope));
}

std::unique_ptr<ldap::LDAPSearchResults> run(ldap::LDAPConnection &session, const QString &base, int scope,
                                             const QString &filter, const QStringList &attributes,
                                             const std::optional<ldap::LDAPSearchConstraints> &constraints)
{
    // The engine sends only its own controls (the sort control): never the session's, which
    // may hold a paged-results control of another listing or a report marker.
    ldap::LDAPSearchConstraints used = constraints ? *constraints : session.getSearchConstraints();
    if (!constraints)
        used.controls.clear();
    try {
        return session.search(base, scope, filter, attributes, false, &used);
    } catch (const ldap::LDAPException &e) {
        throw SQLNamingException(e);
    }
}

} // namespace

QString RetrieveResults::getFieldName(const QString &name, const std::optional<QMap<QString, QString>> &map)
{
    return map && map->contains(name) ? map->value(name) : name;
}

std::unique_ptr<ldap::LDAPSearchResults> RetrieveResults::searchJldap(const JdbcLdapSelect &select)
{
    auto session = sessionOf(select);
    const JndiLdapConnection *con = select.getJDBCConnection();
    std::optional<ldap::LDAPSearchConstraints> constraints = constraintsOf(select, *session, con->getMaxSizeLimit());
    const std::optional<QStringList> orderBy = select.getSqlStore().getOrderby();
    if (orderBy && !con->isDSML() && !con->isSPML()) {
        QList<LDAPSortKey> keys;
        for (const QString &written : *orderBy) {
            QString name = getFieldName(written, select.getSqlStore().getFieldMap());
            LDAPSortKey key;
            if (name.startsWith(QLatin1Char('-'))) {
                key.reverse = true;
                name.remove(0, 1);
            }
            const qsizetype colon = name.indexOf(QLatin1Char(':'));
            key.attribute = colon >= 0 ? name.left(colon) : name;
            key.matchingRule = colon >= 0 ? name.mid(colon + 1) : QString();
            keys << key;
        }
        if (!constraints) {
            constraints = session->getSearchConstraints();
            constraints->controls.clear();
        }
        // Critical: a server without server-side sorting refuses the search (12) rather
        // than returning unsorted rows.
        constraints->controls = {LDAPSortControl(keys, true).toControl()};
    }
    return run(*session, JndiLdapConnection::getRealBase(select), select.getSearchScope(),
               select.getFilterWithParams().value_or(JdbcLdapSelect::DEFAULT_SEARCH_FILTER), attributesOf(select),
               constraints);
}

std::unique_ptr<ldap::LDAPSearchResults> RetrieveResults::searchUpInsJldap(const JdbcLdapSqlAbs &statement)
{
    checkScope(statement.getSearchScope());
    auto session = sessionOf(statement);
    const auto constraints =
        targetConstraintsOf(statement, *session, statement.getJDBCConnection()->getMaxSizeLimit());
    return run(*session, JndiLdapConnection::getRealBase(statement), statement.getSearchScope(),
               statement.getFilterWithParams().value_or(JdbcLdapSelect::DEFAULT_SEARCH_FILTER),
               {QStringLiteral("1.1")}, constraints);
}

std::unique_ptr<ldap::LDAPSearchResults> RetrieveResults::searchUpInsJldap(const JdbcLdapSqlAbs &statement,
                                                                           int scope, int sizeLimit)
{
    checkScope(scope);
    auto session = sessionOf(statement);
    const auto constraints = targetConstraintsOf(statement, *session, sizeLimit);
    return run(*session, JndiLdapConnection::getRealBase(statement), scope,
               statement.getFilterWithParams().value_or(JdbcLdapSelect::DEFAULT_SEARCH_FILTER),
               {QStringLiteral("hasSubordinates"), QStringLiteral("objectclass"), QStringLiteral("entryFlags")},
               constraints);
}

std::unique_ptr<ldap::LDAPSearchResults> RetrieveResults::searchUpInsJldapExport(const JdbcLdapSqlAbs &statement,
                                                                                 int scope,
                                                                                 const JdbcLdapSelect &select,
                                                                                 int sizeLimit)
{
    checkScope(scope);
    auto session = sessionOf(statement);
    const auto constraints = constraintsOf(statement, *session, sizeLimit);
    return run(*session, JndiLdapConnection::getRealBase(statement), scope,
               statement.getFilterWithParams().value_or(JdbcLdapSelect::DEFAULT_SEARCH_FILTER), attributesOf(select),
               constraints);
}

PageObject RetrieveResults::searchUpInsJldapQueueForExport(const JdbcLdapSqlAbs &statement, int scope,
                                                           const JdbcLdapSelect &select, int sizeLimit)
{
    checkScope(scope);
    std::optional<ldap::LDAPSearchConstraints> constraints;
    if (auto session = statement.getConnection())
        constraints = constraintsOf(statement, *session, sizeLimit);
    // "RootDSE" is the whole directory, not an entry below the connection's base: completed
    // with it ("RootDSE,dc=example,dc=com") it would be a DN no server holds. A connection with
    // a base of its own sees nothing outside it, so such a statement finds nothing.
    const bool wholeDirectory =
        statement.getStatementBase().trimmed().compare(QLatin1String("RootDSE"), Qt::CaseInsensitive) == 0;
    const QString base = wholeDirectory ? QStringLiteral("RootDSE") : JndiLdapConnection::getRealBase(statement);
    // A FROM that is no DN itself is the statement's fault, named as such where the statement
    // is checked; here only a completion that made a DN of two texts that do not make one.
    if (!wholeDirectory && isDn(statement.getStatementBase().trimmed()) && !isDn(base))
        throw SQLException(QStringLiteral("Invalid DN Syntax: invalid DN \"%1\": the base \"%2\" of the FROM clause "
                                          "completed with the connection's base DN \"%3\"")
                               .arg(base, statement.getStatementBase(), statement.getConnectionBase()));
    PageObject page(base, scope, statement.getFilterWithParams().value_or(JdbcLdapSelect::DEFAULT_SEARCH_FILTER),
                    attributesOf(select), constraints);
    page.setFindsNothing(wholeDirectory && !statement.getConnectionBase().trimmed().isEmpty());
    return page;
}

} // namespace ombrel::sql

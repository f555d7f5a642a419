#include "JndiLdapConnection.h"

#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "ldap/LDAPConnection.h"
#include "sql/JdbcLdapSqlAbs.h"
#include "sql/JdbcLdapStatement.h"
#include "sql/SQLException.h"
#include "sql/SQLNamingException.h"

#include <QUrl>

namespace ombrel::sql {

namespace {

bool isTrue(const QString &value)
{
    return value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

int decimal(const QString &name, const QString &value)
{
    bool ok = false;
    const int n = value.trimmed().toInt(&ok);
    if (!ok)
        throw SQLException(name + QStringLiteral(" is not a number: ") + value);
    return n;
}

} // namespace

JndiLdapConnection::JndiLdapConnection(std::shared_ptr<ldap::LDAPConnection> session) : con(std::move(session)) {}

JndiLdapConnection::JndiLdapConnection(const QString &urlText, const Properties &properties)
    : url(urlText), preFetch(true)
{
    isDsml = urlText.startsWith(QLatin1String("jdbc:dsml"), Qt::CaseInsensitive);
    m_isSPML = urlText.startsWith(QLatin1String("jdbc:spml"), Qt::CaseInsensitive);
    bool secure = false;
    for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
        if (it.key().compare(QLatin1String("secure"), Qt::CaseInsensitive) == 0 && isTrue(it.value()))
            secure = true;
    }

    std::optional<QString> bindDn;
    std::optional<QString> password;
    for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
        const QString name = it.key().toUpper();
        const QString &value = it.value();
        if (name == QLatin1String("USER")) {
            user = value;
            bindDn = value;
        } else if (name == QLatin1String("PASSWORD")) {
            password = value;
        } else if (name == QLatin1String("CACHE_STATEMENTS")) {
            m_cacheStatements = isTrue(value);
        } else if (name == QLatin1String("EXP_ROWS")) {
            expandRow = isTrue(value);
        } else if (name == QLatin1String("CONCAT_ATTS")) {
            concatAtts = isTrue(value);
        } else if (name == QLatin1String("IGNORE_TRANSACTIONS")) {
            ignoreTransactions = isTrue(value);
        } else if (name == QLatin1String("NO_SOAP")) {
            noSoap = isTrue(value);
        } else if (name == QLatin1String("PRE_FETCH")) {
            preFetch = isTrue(value);
        } else if (name == QLatin1String("SEARCH_SCOPE")) {
            scope = value;
        } else if (name == QLatin1String("SIZE_LIMIT")) {
            size = decimal(it.key(), value);
        } else if (name == QLatin1String("TIME_LIMIT")) {
            time = decimal(it.key(), value);
        }
    }

    if (!urlText.startsWith(QLatin1String("jdbc:ldap"), Qt::CaseInsensitive))
        return;
    const QUrl parsed(urlText.mid(5), QUrl::StrictMode);
    if (!parsed.isValid() || parsed.scheme().compare(QLatin1String("ldap"), Qt::CaseInsensitive) != 0
        || parsed.host().isEmpty())
        throw SQLNamingException(QStringLiteral("MalformedURLException"), urlText);
    const int port = parsed.port(secure ? 636 : 389);
    baseDN = QUrl::fromPercentEncoding(parsed.path(QUrl::FullyEncoded).mid(1).toUtf8());
    try {
        if (secure) {
            // TLS through the connection layer: the program's key stores and trust decision
            // come before anything is sent.
            auto definition = std::make_shared<connection::ConnectionDO>();
            definition->setHostName(parsed.host());
            definition->setPort(QString::number(port));
            definition->setSsl(true);
            definition->setConnectionName(urlText);
            connection::OmbrelConnection opener;
            con = opener.CreateLdapConnection(definition, false, false, false);
        } else {
            connection::OmbrelConnection opener;
            con = opener.CreateLdapConnection(parsed.host(), QString::number(port));
        }
        if (time > 0) {
            auto constraints = con->getSearchConstraints();
            constraints.timeLimitMs = time;
            con->setConstraints(constraints);
        }
        if (bindDn && password && con)
            con->bind(3, *bindDn, password->toUtf8());
    } catch (const ldap::LDAPException &e) {
        throw SQLNamingException(e);
    }
}

JndiLdapConnection::~JndiLdapConnection() = default;

void JndiLdapConnection::cacheStatement(const QString &sql, const SqlStore &store)
{
    if (!m_cacheStatements)
        return;
    QMutexLocker lock(&statementsMutex);
    statements.insert(sql, store);
}

std::optional<SqlStore> JndiLdapConnection::getCache(const QString &sql) const
{
    QMutexLocker lock(&statementsMutex);
    const auto it = statements.constFind(sql);
    if (it == statements.constEnd())
        return std::nullopt;
    return it.value();
}

QString JndiLdapConnection::getRealBase(const QString &statementBase, const QString &connectionBase)
{
    if (connectionBase.trimmed().isEmpty() || statementBase.endsWith(connectionBase))
        return statementBase;
    if (statementBase.trimmed().isEmpty())
        return connectionBase;
    return statementBase + QLatin1Char(',') + connectionBase;
}

QString JndiLdapConnection::getRealBase(const JdbcLdapSqlAbs &statement)
{
    return getRealBase(statement.getStatementBase(), statement.getConnectionBase());
}

QString JndiLdapConnection::ldapClean(const QString &text)
{
    static const QString special = QStringLiteral("#+,;<=>");
    QString out;
    out.reserve(text.size() * 2);
    for (const QChar c : text) {
        if (special.contains(c))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

std::unique_ptr<JdbcLdapStatement> JndiLdapConnection::createStatement()
{
    return std::make_unique<JdbcLdapStatement>(this);
}

void JndiLdapConnection::commit() const
{
    if (!ignoreTransactions)
        throw SQLException(QStringLiteral("LDAP Does Not Support Transactions"));
}

void JndiLdapConnection::prepareCall(const QString &, int, int) const
{
    throw SQLException(QStringLiteral("LDAP Does Not Support Stored Procedures"));
}

bool JndiLdapConnection::isClosed() const
{
    return !con || !con->isConnected();
}

void JndiLdapConnection::close()
{
    if (con)
        con->disconnect();
}

} // namespace ombrel::sql

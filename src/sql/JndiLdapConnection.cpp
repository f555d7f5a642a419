/*
 * Holds one LDAP session together with the settings, table definitions and parsed statements that
 * SQL statements need while they run. The session is either handed in or opened from a URL, in
 * which case the properties are read first, then the session is opened, limited and bound, and the
 * table definitions are loaded last. Statements use resolveTable to replace table names and
 * getRealBase to complete relative bases. The mutex covers the statement cache alone; settings and
 * tables are changed without a lock.
 */
#include "JndiLdapConnection.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "ldap/LDAPConnection.h"
#include "sql/JdbcLdapSqlAbs.h"
#include "sql/JdbcLdapPreparedStatement.h"
#include "sql/JdbcLdapStatement.h"
#include "sql/SQLException.h"
#include "sql/SQLNamingException.h"

#include <QFile>
#include <QUrl>

namespace ombrel::sql {

namespace {

// Only the word "true", in any case, switches an option on; "1", "yes" or a text with spaces
// around it counts as false.
bool isTrue(const QString &value)
{
    return value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// Spaces around the number are accepted. An empty text, or a number outside the range of int,
// throws with the property name in the message.
int decimal(const QString &name, const QString &value)
{
    bool ok = false;
    const int n = value.trimmed().toInt(&ok);
    if (!ok)
        throw SQLException(name + QStringLiteral(" is not a number: ") + value);
    return n;
}

} // namespace

// preFetch keeps its default of false here, whereas the URL constructor starts it as true.
JndiLdapConnection::JndiLdapConnection(std::shared_ptr<ldap::LDAPConnection> session) : con(std::move(session)) {}

JndiLdapConnection::JndiLdapConnection(const QString &urlText, const Properties &properties)
    : url(urlText), preFetch(true)
{
    isDsml = urlText.startsWith(QLatin1String("jdbc:dsml"), Qt::CaseInsensitive);
    m_isSPML = urlText.startsWith(QLatin1String("jdbc:spml"), Qt::CaseInsensitive);
    bool secure = false;
    // Map keys are case-sensitive but are compared here ignoring case, so several spellings of the
    // key can be present; one that is true is enough.
    for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
        if (it.key().compare(QLatin1String("secure"), Qt::CaseInsensitive) == 0 && isTrue(it.value()))
            secure = true;
    }

    std::optional<QString> bindDn;
    std::optional<QString> password;
    // Entries come in key order, so of two keys that differ only in case the later one wins:
    // "user" overrides "USER". A limit that is no number throws here, before a session is opened.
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

    // For other URL kinds, such as jdbc:dsml, the object keeps its settings but has no session, no
    // base DN and no tables.
    if (!urlText.startsWith(QLatin1String("jdbc:ldap"), Qt::CaseInsensitive))
        return;
    const QUrl parsed(urlText.mid(5), QUrl::StrictMode);
    if (!parsed.isValid() || parsed.scheme().compare(QLatin1String("ldap"), Qt::CaseInsensitive) != 0
        || parsed.host().isEmpty())
        throw SQLNamingException(QStringLiteral("MalformedURLException"), urlText);
    const int port = parsed.port(secure ? 636 : 389);
    // The path is taken still encoded, without its leading slash, and decoded once: "/dc=a%20b"
    // gives "dc=a b".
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
            con = opener.CreateLdapConnection(definition, {});
        } else {
            connection::OmbrelConnection opener;
            con = opener.CreateLdapConnection(parsed.host(), QString::number(port));
        }
        // TIME_LIMIT is passed on as milliseconds. Zero or less leaves the constraints of the
        // session as they are. The constraints are a copy, so they must be set again after the
        // change.
        if (time > 0) {
            auto constraints = con->getSearchConstraints();
            constraints.timeLimitMs = time;
            con->setConstraints(constraints);
        }
        // A bind needs both USER and PASSWORD among the properties; with just one of them no bind
        // is made here. The 3 is the LDAP protocol version.
        if (bindDn && password && con)
            con->bind(3, *bindDn, password->toUtf8());
    } catch (const ldap::LDAPException &e) {
        throw SQLNamingException(e);
    }
    // This comes last because each table definition is built over the open session.
    for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
        if (it.key().compare(QLatin1String("TABLE_DEF"), Qt::CaseInsensitive) == 0)
            generateTables(it.value());
    }
}

// Names match exactly, case included, once surrounding spaces are removed. A text that is no table
// name comes back unchanged, spaces included.
QString JndiLdapConnection::resolveTable(const QString &baseText) const
{
    const auto it = tables.constFind(baseText.trimmed());
    return it == tables.constEnd() ? baseText : it.value()->getScopeBase();
}

void JndiLdapConnection::generateTables(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SQLNamingException(QStringLiteral("FileNotFoundException"), path);
    QMap<QString, QString> props;
    for (const QByteArray &raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char('!')))
            continue;
        // The first "=" splits the line, so values may contain more of them: "table.0.base=dc=x"
        // gives the value "dc=x". Lines without a key are skipped, and a repeated key replaces the
        // earlier value.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0)
            props.insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
    // A missing numTables reads as an empty text and therefore throws.
    const int numTables = decimal(QStringLiteral("numTables"), props.value(QStringLiteral("numTables")));
    if (!con)
        throw SQLException(QStringLiteral("Table definitions need a session"));
    for (int i = 0; i < numTables; ++i) {
        const QString key = QStringLiteral("table.") + QString::number(i);
        TableDef::PatternMap root;
        // Patterns are separated by "|", and each is taken apart from its end.
        // "cn,sn&person#mail,fax" first loses "mail,fax", kept in upper case as the names not to
        // add, then "person" as the default object class, which leaves "cn,sn". The "&" part must
        // therefore stand before the "#".
        for (QString pattern : props.value(key + QStringLiteral(".addPattern")).split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
            QSet<QString> notToAdd;
            const qsizetype hash = pattern.indexOf(QLatin1Char('#'));
            if (hash >= 0) {
                for (const QString &n : pattern.mid(hash + 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
                    notToAdd.insert(n.trimmed().toUpper());
                pattern = pattern.left(hash);
            }
            std::optional<QString> defaultOC;
            const qsizetype amp = pattern.indexOf(QLatin1Char('&'));
            if (amp >= 0) {
                defaultOC = pattern.mid(amp + 1).trimmed();
                pattern = pattern.left(amp);
            }
            const AddPattern add(pattern, notToAdd, defaultOC);
            // Each attribute list leads through the tree to its pattern; lists that share
            // leading names share their levels.
            TableDef::PatternMap *level = &root;
            const QStringList names = pattern.split(QLatin1Char(','), Qt::SkipEmptyParts);
            for (int n = 0; n < names.size(); ++n) {
                const QString name = names.at(n).trimmed();
                auto &node = (*level)[name];
                if (!node)
                    node = std::make_shared<TableDef::PatternNode>();
                if (n + 1 == names.size()) {
                    // A longer list wins over one that is its beginning, in either order: of "cn"
                    // and "cn,sn" only the second keeps its pattern.
                    if (!std::holds_alternative<TableDef::PatternMap>(node->value)
                        || std::get<TableDef::PatternMap>(node->value).isEmpty())
                        node->value = add;
                } else {
                    if (!std::holds_alternative<TableDef::PatternMap>(node->value))
                        node->value = TableDef::PatternMap();
                    level = &std::get<TableDef::PatternMap>(node->value);
                }
            }
        }
        try {
            // Building a table can raise an LDAP error, which is passed on as an SQL one. Tables
            // added before the failure stay registered.
            addTableDef(std::make_shared<TableDef>(
                props.value(key + QStringLiteral(".name")), props.value(key + QStringLiteral(".base")),
                props.value(key + QStringLiteral(".scope")),
                props.value(key + QStringLiteral(".ocs")).split(QLatin1Char(','), Qt::SkipEmptyParts), *con, root));
        } catch (const ldap::LDAPException &e) {
            throw SQLNamingException(e);
        }
    }
}

// Does not disconnect; it just releases its share of the session, which other owners may still be
// using.
JndiLdapConnection::~JndiLdapConnection() = default;

std::unique_ptr<JndiLdapConnection> JndiLdapConnection::createConnection(const browser::OmbrelBrowser &browser)
{
    auto session = browser.getConn();
    if (!session)
        return nullptr;
    auto con = std::make_unique<JndiLdapConnection>(session);
    con->setScope(QStringLiteral("subTreeScope"));
    // Without a definition the base DN stays empty, and getRealBase then returns statement bases
    // as they are.
    if (const auto definition = browser.getConnectionDO())
        con->setBaseDN(definition->getBaseDn());
    con->setConnectionName(browser.connectionName());
    return con;
}

// The key is the exact text, so a change of case or spacing makes a separate entry. Entries are
// replaced but not removed while the connection lives.
void JndiLdapConnection::cacheStatement(const QString &sql, const SqlStore &store)
{
    if (!m_cacheStatements)
        return;
    QMutexLocker lock(&statementsMutex);
    statements.insert(sql, store);
}

// Returns a copy made under the lock, so the caller holds nothing that a later insert could
// change. With caching off the map stays empty and the result is always nullopt.
std::optional<SqlStore> JndiLdapConnection::getCache(const QString &sql) const
{
    QMutexLocker lock(&statementsMutex);
    const auto it = statements.constFind(sql);
    if (it == statements.constEnd())
        return std::nullopt;
    return it.value();
}

// With the connection base "dc=x", "ou=a" becomes "ou=a,dc=x", "ou=a,dc=x" stays as it is, and a
// blank text becomes "dc=x".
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
    // Twice the length is enough even if every character needs a backslash.
    out.reserve(text.size() * 2);
    for (const QChar c : text) {
        if (special.contains(c))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

// The statement gets a bare pointer, which does not keep this connection alive.
std::unique_ptr<JdbcLdapStatement> JndiLdapConnection::createStatement()
{
    return std::make_unique<JdbcLdapStatement>(this);
}

std::unique_ptr<JdbcLdapPreparedStatement> JndiLdapConnection::prepareStatement(const QString &sql)
{
    return std::make_unique<JdbcLdapPreparedStatement>(this, sql);
}

// rollback, setAutoCommit and setTransactionIsolation all forward to this method, so a change here
// affects them too.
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

// The session is shared, so this also disconnects it for its other holders, such as the browser it
// came from. The pointer is kept, and isClosed then goes by the state of the session.
void JndiLdapConnection::close()
{
    if (con)
        con->disconnect();
}

} // namespace ombrel::sql

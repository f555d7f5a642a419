/*
 * Supplies the scope table, parameter handling and filter completion that the statement kinds
 * build on. A condition first has its "?" markers numbered, which also creates the argument slots,
 * and is then translated by the connection. setArg fills the slots later, and getFilterWithParams
 * joins them with the stored filter without altering it, so a statement can run again with new
 * values.
 */
#include "JdbcLdapSqlAbs.h"

#include "ldap/FilterValue.h"
#include "sql/JndiLdapConnection.h"
#include "sql/SQLException.h"
#include "sql/SqlText.h"
#include "sql/SqlTokens.h"

namespace ombrel::sql {

QString escapeFilterValue(const QString &value)
{
    return ldap::FilterValue::escape(value);
}

JdbcLdapSqlAbs::JdbcLdapSqlAbs()
{
    // These are the LDAP protocol's own scope numbers: base object 0, single level 1, whole
    // subtree 2.
    scopes.insert(OBJECT_SCOPE, 0);
    scopes.insert(ONELEVEL_SCOPE, 1);
    scopes.insert(SUBTREE_SCOPE, 2);
}

std::shared_ptr<ldap::LDAPConnection> JdbcLdapSqlAbs::getConnection() const
{
    return con ? con->getConnection() : nullptr;
}

QString JdbcLdapSqlAbs::getConnectionBase() const
{
    return con ? con->getBaseContext() : QString();
}

std::optional<int> JdbcLdapSqlAbs::lookupScope(const QString &name) const
{
    const auto it = scopes.constFind(name);
    if (it == scopes.constEnd())
        return std::nullopt;
    return it.value();
}

// Without a connection or a configured scope the name is empty, which the constructor does not
// register, so the lookup finds nothing.
QString JdbcLdapSqlAbs::defaultScopeName() const
{
    return con ? con->getScope().value_or(QString()) : QString();
}

QString JdbcLdapSqlAbs::unknownScopeMessage(const QString &message, const QString &written)
{
    if (written.trimmed().isEmpty())
        return message;
    // arg() binds to the literal alone, before the joining, so a "%1" inside the message would
    // stay untouched.
    return message + QStringLiteral(": \"%1\". Before the base the scope is written objectScope;, oneLevelScope; or "
                                    "subTreeScope; in exactly these letters; the words basescope, onelevelscope and "
                                    "subtreescope stand on their own.")
                         .arg(written.trimmed());
}

QStringList JdbcLdapSqlAbs::explodeDN(const QString &text)
{
    return SqlText::explodeDN(text);
}

QString JdbcLdapSqlAbs::sqlArgsToLdap(const QString &text)
{
    // A "?" inside a quoted value is a character of that value, never a parameter marker.
    const SqlTokens tokens(text);
    // This index only moves forward, which keeps the scan linear but means quotedAt must be asked
    // about rising positions.
    qsizetype next = 0;
    const auto quotedAt = [&](qsizetype i) {
        while (next < tokens.size() && tokens.at(next).end <= i)
            ++next;
        return next < tokens.size() && tokens.at(next).kind == SqlToken::Kind::Quoted && tokens.at(next).at <= i;
    };
    QString out;
    int n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool quoted = quotedAt(i);
        // Tested before the marker branch, so an escaped "?" takes no number. "a=\? and b=?"
        // becomes "a=? and b={0}" with one slot.
        if (c == QLatin1Char('\\') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('?')) {
            out += QLatin1Char('?');
            ++i;
        } else if (c == QLatin1Char('?') && !quoted) {
            out += QLatin1Char('{') + QString::number(n++) + QLatin1Char('}');
        } else {
            out += c;
        }
    }
    // Replaces earlier slots along with their values, even when no marker was found.
    makeArgs(n);
    return out;
}

void JdbcLdapSqlAbs::makeArgs(int count)
{
    args = QList<std::optional<QString>>(count);
}

// The slot is the index in args, while the position is the caller's number and serves only the
// message. They differ where other parameters are numbered first.
void JdbcLdapSqlAbs::setArg(int slot, int position, const std::optional<QString> &value)
{
    if (slot < 0 || !args || slot >= args->size())
        throw SQLException(QString::number(position) + QStringLiteral(" out of bounds"));
    (*args)[slot] = value;
}

QString JdbcLdapSqlAbs::translateWhere(const QString &text, const std::optional<QMap<QString, QString>> &aliases)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        throw SQLException(QStringLiteral("Missing WHERE condition"));
    const QString numbered = sqlArgsToLdap(trimmed);
    return con->nativeSQL(numbered, aliases);
}

std::optional<QString> JdbcLdapSqlAbs::getFilterWithParams() const
{
    if (!where)
        return std::nullopt;
    const QList<std::optional<QString>> values = getArgs();
    // Each slot is filled at its first placeholder only; a later "{0}" is copied as plain text.
    QList<bool> used(values.size(), false);
    QString out;
    const QString &text = *where;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('{')) {
            const qsizetype close = text.indexOf(QLatin1Char('}'), i + 1);
            bool ok = false;
            // "{}", an unclosed brace or a non-numeric content leaves ok false, and the brace is
            // copied like any other character.
            const int slot = close > i + 1 ? text.mid(i + 1, close - i - 1).toInt(&ok) : -1;
            if (ok && slot >= 0 && slot < values.size() && !used.at(slot)) {
                // The message counts from one although setValue counts from zero: an empty slot 0
                // reports "Parameter 1 has no value".
                if (!values.at(slot))
                    throw SQLException(QStringLiteral("Parameter ") + QString::number(slot + 1) + QStringLiteral(" has no value"));
                out += escapeFilterValue(*values.at(slot));
                used[slot] = true;
                // Continues behind the placeholder in the filter, not in the output, so a value
                // such as "{1}" is not expanded in turn.
                i = close;
                continue;
            }
        }
        out += text.at(i);
    }
    return out;
}

} // namespace ombrel::sql

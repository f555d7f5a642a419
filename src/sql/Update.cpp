#include "Update.h"

#include "ldap/LDAPConnection.h"
#include "ldap/LDAPSearchResults.h"
#include "sql/JdbcLdapUpdate.h"
#include "sql/RetrieveResults.h"
#include "sql/SQLException.h"
#include "sql/SQLNamingException.h"
#include "sql/SqlHistory.h"
#include "sql/SqlText.h"
#include "sql/SqlTimeContext.h"
#include "util/CommonUtil.h"
#include "util/RandomPassword.h"

#include <QRegularExpression>

#include <algorithm>

namespace ombrel::sql {

namespace {

const QString kReplaceExample = QStringLiteral(
    " \n Syntax Example: UpdateReplace ou=test SET description='new value' WHERE description='replace this'");

// The count after a random word: nothing for the word alone; throws for anything else than a
// number from 1 to 256.
std::optional<int> randomCount(const QString &trimmed, const QString &word)
{
    if (trimmed.size() == word.size())
        return std::nullopt;
    const QString rest = trimmed.mid(word.size());
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    bool ok = false;
    const int n = digits.match(rest).hasMatch() ? rest.toInt(&ok) : 0;
    if (!ok) {
        throw SQLException(QStringLiteral("Syntax Error: ") + trimmed
                           + QStringLiteral(" must end with a number \n Syntax Example: Update ou=test SET userPassword=")
                           + word + QStringLiteral("4"));
    }
    if (n < 1 || n > 256) {
        throw SQLException(QStringLiteral("Syntax Error: ") + trimmed
                           + QStringLiteral(" must end with a number from 1 to 256 \n Syntax Example: Update ou=test SET userPassword=")
                           + word + QStringLiteral("4"));
    }
    return n;
}

QStringList foundDns(ldap::LDAPSearchResults &results)
{
    QStringList dns;
    try {
        while (results.hasMore())
            dns << results.next().getDN();
    } catch (const ldap::LDAPException &e) {
        throw SQLNamingException(e);
    }
    return dns;
}

} // namespace

ldap::LDAPAttribute valueAttribute(const QString &name, const QString &value, bool quoted)
{
    // A quoted value is text as written, whatever its shape: only a bare Base64Encoded('...')
    // stands for bytes.
    const std::optional<QByteArray> bytes =
        quoted ? std::nullopt : util::CommonUtil::ifContainsBase64Value(name, value);
    if (bytes && !bytes->isEmpty())
        return ldap::LDAPAttribute(name, QList<QByteArray>{*bytes});
    return ldap::LDAPAttribute(name, value);
}

bool Update::checkForTimeStampAttribute(const QString &value, const std::optional<QString> &name,
                                        const QString &connectionName)
{
    if (!SqlTimeContext::holdsTimeWord(value))
        return false;
    const SqlTimeContext context = SqlTimeContext::current();
    SqlTimeContext::resolve(value, context.now());  // throws "Not a correct syntax: " + value
    if (!name)
        throw SQLException(SqlTimeContext::noAttribute + value);
    SqlTimeContext::timeValueFor(*name, value, connectionName, value);  // throws for a non-time attribute
    return true;
}

bool Update::ifContainsRandom(const QString &name, const std::optional<QString> &value, const QString &connectionName)
{
    if (!value)
        return false;
    const QString trimmed = value->trimmed();
    bool found = false;
    if (trimmed.startsWith(randomAlphabets)) {
        randomCount(trimmed, randomAlphabets);
        found = true;
    } else if (trimmed.startsWith(randomNumbers)) {
        randomCount(trimmed, randomNumbers);
        found = true;
    }
    if (SqlTimeContext::holdsTimeWord(*value)) {
        checkForTimeStampAttribute(trimmed, name, connectionName);
        return true;
    }
    return found;
}

std::optional<QString> Update::replaceWithRandom(const QString &name, const std::optional<QString> &value,
                                                 const QString &connectionName)
{
    if (!value)
        return std::nullopt;
    QString v = *value;
    const QString trimmed = v.trimmed();
    if (trimmed.startsWith(randomAlphabets)) {
        if (const auto n = randomCount(trimmed, randomAlphabets))
            v = util::RandomPassword::getPasswordAlpha(*n);
    } else if (trimmed.startsWith(randomNumbers)) {
        if (const auto n = randomCount(trimmed, randomNumbers))
            v = util::RandomPassword::getRandomNumber(*n);
    }
    if (!SqlTimeContext::holdsTimeWord(v))
        return v;
    return SqlTimeContext::timeValueFor(name, v.trimmed(), connectionName, v);
}

QList<ldap::LDAPModification> Update::regenerated(const QList<ldap::LDAPModification> &modifications,
                                                  const QList<bool> &regenerate, const QString &connectionName)
{
    QList<ldap::LDAPModification> cloneMods;
    for (qsizetype i = 0; i < modifications.size(); ++i) {
        const ldap::LDAPModification &m = modifications.at(i);
        if (regenerate.value(i, false) && m.getAttribute().size() > 0) {
            const QString name = m.getAttribute().getName();
            const std::optional<QString> value = replaceWithRandom(name, m.getAttribute().getStringValue(), connectionName);
            cloneMods << ldap::LDAPModification(m.getOp(), value ? ldap::LDAPAttribute(name, *value)
                                                                 : ldap::LDAPAttribute(name));
        } else {
            cloneMods << m;
        }
    }
    return cloneMods;
}

void Update::processRecordsForFile(const QStringList &dns, ldap::LDAPConnection &session,
                                   const QList<ldap::LDAPModification> &modifications,
                                   const QList<bool> &regenerate, const QString &connectionName)
{
    QStringList applied;
    for (const QString &dn : dns) {
        try {
            // A referral object found is changed itself, never the entry its referral names.
            session.modify(dn, regenerate.contains(true) ? regenerated(modifications, regenerate, connectionName) : modifications,
                           ldap::writeControls());
        } catch (const ldap::LDAPException &e) {
            SQLNamingException error(e);
            error.setAppliedEntries(applied);
            error.setFailedEntry(dn);
            throw error;
        }
        applied << dn;
    }
}

int Update::findAndHandOn(JdbcLdapUpdate &statement, int scope, int limit, bool useScope, const QString &historyText,
                          bool forFile, const QList<ldap::LDAPModification> &modifications,
                          const QList<bool> &regenerate, const QString &connectionName)
{
    auto results = useScope ? RetrieveResults::searchUpInsJldap(statement, scope, limit)
                            : RetrieveResults::searchUpInsJldap(statement);
    const QStringList dns = foundDns(*results);
    if (!historyText.isNull())
        recordSqlHistory(historyText, int(dns.size()), connectionName);
    if (dns.isEmpty())
        return -1;
    if (forFile) {
        processRecordsForFile(dns, *statement.getConnection(), modifications, regenerate, connectionName);
        return 1;
    }
    pending = PendingChanges();
    pending.kind = PendingChanges::Kind::Modify;
    for (const QString &dn : dns)
        pending.entries << entryRow(dn);
    pending.modifications = modifications;
    pending.regenerate = regenerate;
    pending.connectionName = connectionName;
    pending.session = statement.getConnection();
    return 1;
}

int Update::doUpdateJldap(JdbcLdapUpdate &statement, int scope, const QString &sqlText, int limit, int code,
                          bool forFile, const QString &connectionName)
{
    if (code == UPDATEREPLACE)
        return doUpdateReplaceJldap(statement, scope, sqlText, limit, forFile, connectionName);
    const QStringList names = statement.getFields();
    const QList<std::optional<QString>> values = statement.getVals();
    const QList<bool> quoted = statement.getQuoted();
    QList<ldap::LDAPModification> modifications;
    QList<bool> regenerate;  // one flag per modification
    QStringList seen;
    for (int i = 0; i < names.size(); ++i) {
        const QString &n = names.at(i);
        const std::optional<QString> &v = values.value(i);
        const bool isQuoted = quoted.value(i, false);
        // A quoted value is text as written: only a bare one is a random or time word.
        const bool word = !isQuoted && ifContainsRandom(n, v, connectionName);
        const auto add = [&](const ldap::LDAPModification &m, bool rendered) {
            modifications << m;
            regenerate << rendered;
        };
        if (code == ldap::LDAPModification::REPLACE) {
            if (!seen.contains(n)) {
                if (!v || (!isQuoted && *v == QLatin1String("null")))
                    add(ldap::LDAPModification(ldap::LDAPModification::DELETE, ldap::LDAPAttribute(n)), false);
                else
                    add(ldap::LDAPModification(ldap::LDAPModification::REPLACE, valueAttribute(n, *v, isQuoted)), word);
                seen << n;
            } else if (auto replaced = std::find_if(modifications.begin(), modifications.end(),
                                                    [&](const ldap::LDAPModification &m) {
                                                        return m.op == ldap::LDAPModification::REPLACE
                                                               && m.attribute.getName() == n;
                                                    });
                       replaced != modifications.end() && !word && !regenerate.at(replaced - modifications.begin())) {
                // Every value of a name goes into its one replace: a server that checks each
                // change on its own (Active Directory's objectClass) never sees the attribute
                // left with the first value alone. A value rendered per entry keeps a
                // modification of its own.
                const ldap::LDAPAttribute more = valueAttribute(n, v.value_or(QString()), isQuoted);
                for (const QByteArray &value : more.getByteValueArray())
                    replaced->attribute.addValue(value);
            } else {
                add(ldap::LDAPModification(ldap::LDAPModification::ADD, valueAttribute(n, v.value_or(QString()), isQuoted)),
                    word);
            }
        } else if (code == ldap::LDAPModification::ADD || code == ldap::LDAPModification::DELETE) {
            add(ldap::LDAPModification(ldap::LDAPModification::Op(code), valueAttribute(n, v.value_or(QString()), isQuoted)),
                word);
        } else {
            throw SQLException(QStringLiteral("Unknown modification code: ") + QString::number(code));
        }
    }
    // History keeps the statement as the caller was given it, its first word and scope word
    // included: no respelling of its words.
    const QString history = sqlText.isNull() ? sqlText : sqlText.trimmed();
    return findAndHandOn(statement, scope, limit, true, history, forFile, modifications, regenerate, connectionName);
}

int Update::doUpdateJldap(JdbcLdapUpdate &statement, const QString &connectionName)
{
    const QStringList names = statement.getFields();
    const QList<std::optional<QString>> values = statement.getVals();
    QList<ldap::LDAPModification> modifications;
    QList<bool> regenerate;
    for (int i = 0; i < names.size(); ++i) {
        const bool isQuoted = statement.getQuoted().value(i, false);
        regenerate << (!isQuoted && ifContainsRandom(names.at(i), values.value(i), connectionName));
        modifications << ldap::LDAPModification(ldap::LDAPModification::REPLACE,
                                                valueAttribute(names.at(i), values.value(i).value_or(QString()), isQuoted));
    }
    auto results = RetrieveResults::searchUpInsJldap(statement);
    const QStringList dns = foundDns(*results);
    processRecordsForFile(dns, *statement.getConnection(), modifications, regenerate, connectionName);
    return int(dns.size());
}

int Update::doUpdateReplaceJldap(JdbcLdapUpdate &statement, int scope, const QString &sqlText, int limit,
                                 bool forFile, const QString &connectionName)
{
    const QStringList names = statement.getFields();
    if (names.size() > 1)
        throw SQLException(QStringLiteral("Syntax Error: Only one update field is permitted with UpdateReplace")
                           + kReplaceExample);
    const std::optional<QString> w = statement.getSqlStore().getWhere();
    if (statement.getBorder() == -1 || !w || w->isEmpty())
        throw SQLException(QStringLiteral("Syntax Error: Where clause is required with UpdateReplace") + kReplaceExample);
    const QString n = names.value(0);
    const QString v = statement.getVals().value(0).value_or(QString());
    const bool vQuoted = statement.getQuoted().value(0, false);
    if (!w->contains(n))
        throw SQLException(QStringLiteral("Syntax Error: Where must have ") + n + kReplaceExample);
    // The filter item that compares n: the name where an item begins, an operator after it. A
    // value holding the name ("(cn=description=x)") names nothing.
    qsizetype at = -1;
    for (qsizetype from = w->indexOf(n); from >= 0 && at < 0; from = w->indexOf(n, from + 1)) {
        const qsizetype after = from + n.size();
        if ((from == 0 || w->at(from - 1) == QLatin1Char('(')) && after < w->size()
            && QStringLiteral("=<>~").contains(w->at(after)))
            at = from;
    }
    if (at < 0)
        at = w->indexOf(n);
    const qsizetype close = w->indexOf(QLatin1Char(')'), at);
    const QString part = w->mid(at, close < 0 ? -1 : close - at);
    if (!part.contains(QLatin1Char('='))) {
        throw SQLException(QStringLiteral("Only Operator permitted for replace is '=', please correct syntax \n ") + part
                           + kReplaceExample);
    }
    const QString old = part.mid(part.indexOf(QLatin1Char('=')) + 1);
    const bool word = !vQuoted && ifContainsRandom(n, v, connectionName);
    QList<ldap::LDAPModification> modifications;
    QList<bool> regenerate;
    // "IS NULL" and "IS NOT NULL" count as words of the statement only: a quoted value that
    // holds them is text, and must not turn the exchange of one value into a replace of all.
    if (SqlText::hasWordsOutsideQuotes(sqlText, {QStringLiteral("IS"), QStringLiteral("NULL")})
        || SqlText::hasWordsOutsideQuotes(sqlText, {QStringLiteral("IS"), QStringLiteral("NOT"), QStringLiteral("NULL")})) {
        modifications << ldap::LDAPModification(ldap::LDAPModification::REPLACE, valueAttribute(n, v, vQuoted));
        regenerate << word;
    } else {
        modifications << ldap::LDAPModification(ldap::LDAPModification::DELETE, ldap::LDAPAttribute(n, old));
        modifications << ldap::LDAPModification(ldap::LDAPModification::ADD, valueAttribute(n, v, vQuoted));
        regenerate << false << word;
    }
    const QString history = sqlText.isNull() ? sqlText : sqlText.trimmed();
    // A file's statement (SQL Import) is applied as the caller asked: no confirmation comes.
    return findAndHandOn(statement, scope, limit, true, history, forFile, modifications, regenerate, connectionName);
}

AppliedChanges Update::confirm(const std::function<bool()> &stop)
{
    const AppliedChanges applied = applyPendingChanges(pending, stop);
    count += applied.count;
    errorsCount += applied.errorsCount;
    pending = PendingChanges();
    return applied;
}

} // namespace ombrel::sql

/*
 * Turns the text of an UPDATE ENTRY statement into a base, a scope, attribute clauses and a
 * filter, or restores them from a SqlStore filled by an earlier parse. One of the two init calls
 * has to come first, because it sizes the parameter lists. setValue then fills the parameters, and
 * executeUpdate passes the whole statement to an UpdateEntry.
 */
#include "JdbcLdapUpdateEntry.h"

#include "sql/JndiLdapConnection.h"
#include "sql/SQLException.h"
#include "sql/SqlText.h"
#include "sql/UpdateEntry.h"

namespace ombrel::sql {

void JdbcLdapUpdateEntry::init(JndiLdapConnection *connection, const QString &sql)
{
    con = connection;
    // Both lists are appended to below, so a second init on the same object must start with them
    // empty.
    cmds.clear();
    offset.clear();
    SqlText::checkQuotes(sql);
    const qsizetype entryAt = SqlText::findKeyword(sql, QStringLiteral("update entry"));
    if (entryAt < 0)
        throw SQLException(QStringLiteral("Missing UPDATE ENTRY"));
    const qsizetype start = entryAt + SqlText::keywordLength(sql, QStringLiteral("update entry"), entryAt);
    const qsizetype doAt = SqlText::findKeyword(sql, QStringLiteral("do"), start);
    if (doAt < 0)
        throw SQLException(QStringLiteral("Missing DO"));
    // resolveTable may return "scope;base" in place of a table name, so the split at the semicolon
    // has to come after it.
    const QString baseText = con->resolveTable(sql.mid(start, doAt - start).trimmed());
    const qsizetype semi = baseText.indexOf(QLatin1Char(';'));
    std::optional<int> found = semi >= 0 ? lookupScope(baseText.left(semi).trimmed()) : std::nullopt;
    if (!found)
        found = lookupScope(defaultScopeName());
    if (!found)
        throw SQLException(QStringLiteral("Invalid search scope : ") + defaultScopeName());
    scope = *found;
    from = semi >= 0 ? baseText.mid(semi + 1).trimmed() : baseText;

    const qsizetype whereAt = SqlText::findKeyword(sql, QStringLiteral("where"), doAt);
    // The slice begins at the first DO, so the loop finds that keyword at once. For "do add set
    // mail=a do delete set fax" the first pass has SET at 7, takes "add" and "mail=a", and goes on
    // at 18. After the last clause next is -1, which ends the loop.
    const QString clauses = sql.mid(doAt, (whereAt >= 0 ? whereAt : sql.size()) - doAt);
    qsizetype at = 0;
    int parameter = 0;
    while (at >= 0 && at < clauses.size()) {
        const qsizetype clauseDo = SqlText::findKeyword(clauses, QStringLiteral("do"), at);
        if (clauseDo < 0)
            break;
        const qsizetype setAt = SqlText::findKeyword(clauses, QStringLiteral("set"), clauseDo + 2);
        if (setAt < 0)
            throw SQLException(QStringLiteral("Missing SET"));
        const QString command = clauses.mid(clauseDo + 2, setAt - clauseDo - 2).trimmed();
        const qsizetype next = SqlText::findKeyword(clauses, QStringLiteral("do"), setAt + 3);
        const QString list = clauses.mid(setAt + 3, (next >= 0 ? next : clauses.size()) - setAt - 3);
        const bool addOrReplace = command.compare(QLatin1String("add"), Qt::CaseInsensitive) == 0
                                  || command.compare(QLatin1String("replace"), Qt::CaseInsensitive) == 0;
        const bool remove = command.compare(QLatin1String("delete"), Qt::CaseInsensitive) == 0;
        if (!addOrReplace && !remove)
            throw SQLException(QStringLiteral("Unknown UPDATE ENTRY command: ") + command);
        QList<Pair> attribs;
        for (const QString &rawItem : SqlText::explodeDN(list)) {
            const QString item = rawItem.trimmed();
            if (item.isEmpty())
                continue;
            const qsizetype eq = SqlText::indexOutsideQuotes(item, QLatin1Char('='));
            if (eq < 0) {
                if (addOrReplace)
                    throw SQLException(QStringLiteral("SET item without '=': ") + item);
                attribs << Pair(item, std::nullopt);
                continue;
            }
            const QString name = item.left(eq).trimmed();
            const SqlText::Value read = SqlText::readValue(item.mid(eq + 1));
            const QString value = read.text;
            const bool quoted = read.quoted;
            if (!quoted && value.isEmpty())
                throw SQLException(QStringLiteral("SET item without a value: ") + item);
            if (value.isEmpty())
                throw SQLException(SqlText::emptyValueMessage(name, sql));
            // offset gets 0, 1, 2 and so on, counted across all clauses. A quoted "?" and one in a
            // delete clause stay plain text and take no number.
            if (addOrReplace && !quoted && value == QLatin1String("?"))
                offset << parameter++;
            attribs << Pair(name, value);
        }
        if (attribs.isEmpty())
            throw SQLException(QStringLiteral("Missing SET list"));
        cmds << UpdateSet(command, attribs);
        at = next;
    }

    if (whereAt >= 0) {
        where = translateWhere(sql.mid(whereAt + 5), std::nullopt);
        if (where->trimmed().isEmpty())
            where = DEFAULT_SEARCH_FILTER;
    } else {
        where = DEFAULT_SEARCH_FILTER;
        // args is dereferenced when the store is filled below, so it has to exist even without a
        // WHERE.
        makeArgs(0);
    }
    // Counts the SET parameters alone; those of the WHERE condition are counted by args.
    numArgs = int(offset.size());
    argVals = QList<std::optional<QString>>(numArgs);

    sqlStore = SqlStore(sql);
    sqlStore.setDistinguishedName(from);
    sqlStore.setScope(scope);
    sqlStore.setCommand(cmd);
    sqlStore.setArgs(numArgs);
    sqlStore.setCmds(cmds);
    sqlStore.setOffsetList(offset);
    sqlStore.setWhere(where);
    sqlStore.setWhereArgs(int(args->size()));
}

// Sets the statement up without parsing: the text is ignored and the fields come from the store.
// Parameter values are not part of it, so they start unset and must be given again.
void JdbcLdapUpdateEntry::init(JndiLdapConnection *connection, const QString &, const SqlStore &s)
{
    con = connection;
    sqlStore = s;
    from = s.getDistinguishedName();
    numArgs = s.getArgs();
    cmd = s.getCommand();
    cmds = s.getCmds();
    offset = s.getOffsetList();
    where = s.getWhere();
    scope = s.getScope();
    argVals = QList<std::optional<QString>>(offset.size());
    makeArgs(s.getWhereArgs());
}

// Positions count from 0 and run through the SET parameters first. With two of them and one in the
// WHERE, 0 and 1 land in argVals, while 2 goes to setArg as index 0, together with the original
// position.
void JdbcLdapUpdateEntry::setValue(int position, const std::optional<QString> &value)
{
    if (position < 0)
        throw SQLException(QString::number(position) + QStringLiteral(" out of bounds"));
    if (position < numArgs) {
        argVals[position] = value;
        return;
    }
    setArg(position - numArgs, position, value);
}

std::optional<int> JdbcLdapUpdateEntry::executeUpdate()
{
    UpdateEntry operation;
    return operation.doUpdateEntryJldap(*this);
}

} // namespace ombrel::sql

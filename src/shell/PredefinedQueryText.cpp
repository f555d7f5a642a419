/*
 * Builds the statement text of a catalogue entry and merges a user's edited condition into it.
 * createSQLToSearch joins the entry's fixed parts with an attribute list and a search base, both
 * taken from the connection's settings. returnStringForQuery builds the report form of that text
 * and swaps its condition for the user's, using the word searches to find where to cut.
 */
#include "PredefinedQueryText.h"

#include "singletons/ReadWriteFileSingleton.h"
#include "util/LogCategories.h"

namespace ombrel::shell {

using singletons::ReadWriteFileSingleton;

namespace {

const QString rootDse = QStringLiteral("RootDSE");
// An entry whose second part is exactly this text gets its attributes from the settings; any other
// second part is used as it stands.
const QString placeholder = QStringLiteral("QuerySecondPart");
const QString where = QStringLiteral("where");

bool wordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Expects "where" to start at i. In "ou=Nowhere" it starts at 5 after an "o" and is refused; in
// "(where" it counts. Either end of the text is a word boundary.
bool isWordAt(const QString &text, qsizetype i)
{
    const bool before = i == 0 || !wordChar(text.at(i - 1));
    const qsizetype end = i + where.size();
    const bool after = end >= text.size() || !wordChar(text.at(end));
    return before && after;
}

// Trims blanks and control characters at both ends (every character up to the blank).
QString trimLow(const QString &s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s.at(b).unicode() <= ' ')
        ++b;
    while (e > b && s.at(e - 1).unicode() <= ' ')
        --e;
    return s.mid(b, e - b);
}

} // namespace

qsizetype PredefinedQueryText::lastWhere(const QString &text)
{
    // The step from 0 to -1 must be explicit: lastIndexOf takes a start of -1 as the last
    // character, so the search would begin again at the end and never stop.
    for (qsizetype i = text.lastIndexOf(where); i >= 0; i = i == 0 ? -1 : text.lastIndexOf(where, i - 1))
        if (isWordAt(text, i))
            return i;
    return -1;
}

qsizetype PredefinedQueryText::firstWhere(const QString &text, qsizetype from)
{
    for (qsizetype i = text.indexOf(where, from); i >= 0; i = text.indexOf(where, i + 1))
        if (isWordAt(text, i))
            return i;
    return -1;
}

QString PredefinedQueryText::searchBase(const util::dos::SQLQueryDO &entry, bool forReports,
                                        const Connection &connection)
{
    QString base;
    if (entry.tabName.contains(QLatin1String("Deleted"))) {
        base = rootDse;
    } else {
        base = forReports ? ReadWriteFileSingleton::getSearchBaseForReports(connection.name)
                          : ReadWriteFileSingleton::getSearchBaseForPredefinedSearch(connection.name);
    }
    // Blanks round the setting are no part of the base; "RootDSE" in any letter case is the
    // whole directory.
    base = base.trimmed();
    if (base.compare(rootDse, Qt::CaseInsensitive) == 0)
        base = rootDse;
    if (base.isEmpty())
        base = connection.baseDn.isEmpty() ? rootDse : connection.baseDn;
    // "RootDSE" survives only when the connection has no base DN. A setting of " rootdse " with
    // base DN "dc=x" gives "dc=x".
    if (base == rootDse && !connection.baseDn.isEmpty())
        base = connection.baseDn;
    return base;
}

QString PredefinedQueryText::attributeList(const util::dos::SQLQueryDO &entry, bool forReports,
                                           const Connection &connection)
{
    if (entry.querySecondPart != placeholder)
        return entry.querySecondPart;
    if (!forReports)
        return ReadWriteFileSingleton::getAllUserAttr(connection.name).join(QLatin1Char(','));
    // Either setting alone selects the full attribute list over the report's own columns.
    if (ReadWriteFileSingleton::getAllAvailableAttributesForReporting(connection.name, entry.tabName)
        || ReadWriteFileSingleton::getShowAllWithValuesForReporting(connection.name, entry.tabName))
        return ReadWriteFileSingleton::convertAllUserAttributeToString(connection.name);
    return ReadWriteFileSingleton::getReportAttributeList(connection.name, entry.tabName).join(QLatin1Char(','));
}

QString PredefinedQueryText::createSQLToSearch(const util::dos::SQLQueryDO &entry, bool forReports,
                                               const Connection &connection)
{
    return entry.queryFirstPart + attributeList(entry, forReports, connection) + entry.queryThirdPart
           + QLatin1Char(' ') + searchBase(entry, forReports, connection) + QLatin1Char(' ') + entry.queryLastPart;
}

QString PredefinedQueryText::returnStringForQuery(const util::dos::SQLQueryDO &entry, const QString &userText,
                                                  const Connection &connection)
{
    const QString statement = trimLow(createSQLToSearch(entry, true, connection));
    // The statement's own "where" stands in its last part, after the search base.
    const qsizetype lastPartStart = qMax<qsizetype>(0, statement.size() - trimLow(entry.queryLastPart).size());
    // With the last part "where a=1" and the statement "select cn from dc=x where a=1", 29 - 9 =
    // 20 is both the start of the search and the place found. The count from the end holds because
    // both texts are trimmed the same way.
    const qsizetype head = firstWhere(statement, lastPartStart);
    const QString text = trimLow(userText);
    const qsizetype tail = lastWhere(text);
    if (head < 0 || tail < 0) {
        qCWarning(util::lcMessage).noquote() << "No \"where\" in the statement or in the edited text:" << userText;
        return userText;
    }
    // For that statement, the user text "select sn where b=2" gives "select cn from dc=x where b=2
    // subTreeScope": the user's own attribute list is dropped.
    return statement.left(head) + text.mid(tail) + QLatin1Char(' ') + QStringLiteral("subTreeScope");
}

} // namespace ombrel::shell

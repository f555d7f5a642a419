/*
 * Recognises the placeholders in statement texts, supplies the values that replace them and cuts
 * the statements apart around them. firstPlaceholder decides the road: time kinds use the from and
 * to names with replaceAroundLastAnd, attribute kinds use splitAt followed by attributeStatement.
 * The last chosen dates and attribute are function-level statics, shared by all callers for the
 * life of the process. The controls clause is found by sql::SqlText, and the methods here only
 * pass on or repackage its answer.
 */
#include "QueryParameters.h"

#include "sql/SqlText.h"

#include "util/Clock.h"
#include "util/GTTimestamp.h"

#include <QLoggingCategory>
#include <QRegularExpression>

namespace ombrel::search {

namespace {
Q_LOGGING_CATEGORY(lcQuery, "ombrel.search")
constexpr qint64 epoch1601Ms = 11644473600000LL;
} // namespace

QueryParameters::Kind QueryParameters::firstPlaceholder(const QString &statement)
{
    // The order of the tests is the priority when a statement holds several placeholders. Matching
    // is case-sensitive, and "attributeNotNull$" does not contain "attributeNull$", so those two
    // cannot be confused.
    if (statement.contains(QLatin1String("GeneralizedTimeStampFrom$")))
        return Kind::GeneralizedTime;
    if (statement.contains(QLatin1String("ADTimeStampFrom$")))
        return Kind::ADTime;
    if (statement.contains(QLatin1String("attributeNull$")))
        return Kind::AttributeNull;
    if (statement.contains(QLatin1String("LogOffAttribute$")))
        return Kind::LogOff;
    if (statement.contains(QLatin1String("attributeNotNull$")))
        return Kind::AttributeNotNull;
    return Kind::None;
}

QString QueryParameters::placeholderFrom(Kind kind)
{
    // Only ADTime selects the Active Directory name; other kinds, None included, get the
    // generalized time name.
    return kind == Kind::ADTime ? QStringLiteral("ADTimeStampFrom$") : QStringLiteral("GeneralizedTimeStampFrom$");
}

QString QueryParameters::placeholderTo(Kind kind)
{
    return kind == Kind::ADTime ? QStringLiteral("ADTimeStampTo$") : QStringLiteral("GeneralizedTimeStampTo$");
}

QString QueryParameters::attributePlaceholder(Kind kind)
{
    switch (kind) {
    case Kind::AttributeNull: return QStringLiteral("attributeNull$");
    case Kind::AttributeNotNull: return QStringLiteral("attributeNotNull$");
    case Kind::LogOff: return QStringLiteral("LogOffAttribute$");
    // The time kinds and None have no attribute placeholder and give an empty string.
    default: return {};
    }
}

QDateTime &QueryParameters::fromDate()
{
    // The clock is read once, on the first call. The caller gets a reference, so assigning through
    // it is what keeps the choice for the next time.
    static QDateTime date = util::Clock::currentDateTime();
    return date;
}

QDateTime &QueryParameters::toDate()
{
    static QDateTime date = util::Clock::currentDateTime();
    return date;
}

QString &QueryParameters::queryAttribute()
{
    static QString attribute = QStringLiteral("mail");
    return attribute;
}

QString QueryParameters::adNanoText(const QDateTime &date)
{
    // Shifts the start of the count from 1970 to 1601 in milliseconds, then scales to
    // 100-nanosecond steps: 1970-01-01 00:00 UTC gives 116444736000000000.
    return QString::number((date.toMSecsSinceEpoch() + epoch1601Ms) * 10000);
}

// For example, 2024-01-02 03:04:05 at +02:00 becomes "20240102010405Z", or "20240102010405.0Z" for
// Active Directory.
QString QueryParameters::generalizedTimeText(const QDateTime &date, bool activeDirectory)
{
    // UTC with "Z": Active Directory compares a time with a numeric offset wrongly (and finds
    // nothing), while every server reads the same instant written so.
    return date.toUTC().toString(QStringLiteral("yyyyMMddHHmmss")) + (activeDirectory ? QStringLiteral(".0") : QString())
           + QLatin1Char('Z');
}

QString QueryParameters::adDisplayText(const QString &count)
{
    bool ok = false;
    const qint64 n = count.toLongLong(&ok);
    QString date = QStringLiteral("null");
    if (ok) {
        try {
            // The reverse of adNanoText; the integer division drops anything below a millisecond.
            // If the date cannot be formatted, the exception is swallowed and "null" stays.
            date = util::GTTimestamp::formatOutDate(QDateTime::fromMSecsSinceEpoch(n / 10000 - epoch1601Ms));
        } catch (const std::exception &) {
        }
    }
    return count + QStringLiteral(" (") + date + QStringLiteral(")");
}

QString QueryParameters::gtDisplayText(const QString &generalizedTime)
{
    return generalizedTime + QStringLiteral(" (")
           + util::GTTimestamp::getDisplayDate(generalizedTime).value_or(QStringLiteral("null")) + QStringLiteral(")");
}

QString QueryParameters::replaceAroundLastAnd(const QString &statement, const QString &before, const QString &value,
                                              bool inHead)
{
    // In "t>=X and t<=X" the two halves may hold the same text, and the split lets each bound get
    // its own value. Within the chosen half every occurrence is replaced. The search is
    // case-sensitive, so a statement with only "AND" comes back unchanged.
    const qsizetype at = statement.lastIndexOf(QLatin1String("and"));
    if (at < 0)
        return statement;
    QString head = statement.left(at);
    QString tail = statement.mid(at + 3);
    (inHead ? head : tail).replace(before, value);
    return head + QStringLiteral("and") + tail;
}

QueryParameters::Split QueryParameters::splitAt(const QString &statement, const QString &placeholder)
{
    const qsizetype at = statement.indexOf(placeholder);
    if (at < 0)
        return {statement, QString()};
    // With P as the placeholder, "a P b P c" gives "a " and " b "; the text from the second one on
    // is not returned. Without a placeholder the whole statement is the first part.
    const qsizetype next = statement.indexOf(placeholder, at + placeholder.size());
    const qsizetype start = at + placeholder.size();
    return {statement.left(at), next < 0 ? statement.mid(start) : statement.mid(start, next - start)};
}

QString QueryParameters::attributeStatement(const Split &split, const QString &attribute)
{
    const QString text = split.before + attribute + split.after;
    // "Select cn from x where " and "='a'" with "mail" give "Select mail, cn from x where
    // mail='a'". The keyword is found in any letter case, and text in front of it is dropped;
    // without it, the whole text follows the new column.
    const qsizetype at = text.toLower().indexOf(QLatin1String("select"));
    const QString rest = at < 0 ? text : text.mid(at + 6);
    return QStringLiteral("Select ") + attribute + QStringLiteral(",") + rest;
}

QString QueryParameters::controlClause(const QString &statement)
{
    return sql::SqlText::splitControls(statement).clause;
}

QueryParameters::Controls QueryParameters::splitControls(const QString &statement)
{
    const sql::SqlText::Controls controls = sql::SqlText::splitControls(statement);
    if (!controls.identifiers)
        return {statement, {}};
    // The clause ends the statement; a scope word and semicolons after it belong there.
    if (!controls.closed || !sql::SqlText::readStatement(statement).afterControls.isEmpty())
        qCWarning(lcQuery, "add ldapcontrols( value must ends with ) and must be at the end before scope");
    // A clause that is unclosed or followed by other text is only logged; its identifiers are
    // still handed back.
    return {controls.statement, *controls.identifiers};
}

} // namespace ombrel::search

/*
 * Turns relative time words in a statement's values into the text a directory attribute takes.
 * timeValueFor drives the work: it copies the context in force, reads the clock once, lets resolve
 * compute the instant, asks timeKindOf for the attribute's time form, and has inRange check the
 * instant before format writes it. The facts about attributes come through replaceable callbacks,
 * bundled for open tabs by programDefault and for runs without a tab by unattendedRun. The
 * installed context is shared by the whole process and guarded by one mutex, while resolve,
 * inRange and format work from their arguments alone.
 */
#include "SqlTimeContext.h"

#include "browser/OmbrelBrowser.h"
#include "editors/add/util/CreateAttributeList.h"
#include "shell/OmbrelMainApp.h"
#include "singletons/LoadSchemaForUnattended.h"
#include "singletons/SchemaSingleton.h"
#include "singletons/ValueEditorLookup.h"
#include "sql/SQLException.h"
#include "util/ADTimestamp.h"

#include <QMutex>
#include <QRegularExpression>

namespace ombrel::sql {

namespace {

// Guards installed(). QMutex is not recursive, so nothing called while it is held may come back
// into current, install or reset.
QMutex &contextMutex()
{
    static QMutex mutex;
    return mutex;
}

// Empty means that programDefault applies. The reference is to shared state, so it is used only
// while contextMutex is held.
std::optional<SqlTimeContext> &installed()
{
    static std::optional<SqlTimeContext> context;
    return context;
}

// Kept in lower case because resolve lower-cases the matched word before comparing it. A new word
// has to be added here, in the list of timeWordAt and in resolve's pattern.
const QString kTimestamp = QStringLiteral("currenttimestamp");
const QString kStartOfDay = QStringLiteral("currentstartofday");
const QString kEndOfDay = QStringLiteral("currentendofday");

// The first time word of a text and where it starts (-1: none).
qsizetype timeWordAt(const QString &text)
{
    qsizetype first = -1;
    for (const QString *word : {&kTimestamp, &kStartOfDay, &kEndOfDay}) {
        // A plain substring search without word boundaries: "whenChanged>=CurrentTimeStamp" gives
        // 13. The strict check of what surrounds the word is left to resolve and timeValueFor.
        const qsizetype at = text.indexOf(*word, 0, Qt::CaseInsensitive);
        if (at >= 0 && (first < 0 || at < first))
            first = at;
    }
    return first;
}

// The tab of the statement's connection: the open tab of that name. Nothing for an empty
// name (a run without a tab): the tab in front is never a stand-in, since a statement may run
// for one tab while another is in front.
std::shared_ptr<browser::OmbrelBrowser> sqlTimeBrowserOf(const QString &connectionName)
{
    if (connectionName.isEmpty())
        return nullptr;
    if (auto browser = shell::OmbrelMainApp::findBrowser(connectionName))
        return browser;
    // A tab not (yet) in the list of open tabs, when it is the one in front under that name.
    auto front = shell::OmbrelMainApp::currentOmbrelBrowser();
    return front && front->connectionName() == connectionName ? front : nullptr;
}

// The schema of the connection's tab; without a tab (an unattended run) the run's own schema.
std::shared_ptr<singletons::SchemaSingleton> sqlTimeSchemaOf(const QString &connectionName)
{
    const auto browser = sqlTimeBrowserOf(connectionName);
    // Once a tab is found its schema is the answer, even a null one; the unattended schema is
    // asked only when there is no tab. Callers check for null.
    return browser ? browser->getSchemaSingleton() : singletons::LoadSchemaForUnattended::instance().loaded();
}

const QString kGeneralizedTimeSyntax = QStringLiteral("1.3.6.1.4.1.1466.115.121.1.24");
const QString kUtcTimeSyntax = QStringLiteral("1.3.6.1.4.1.1466.115.121.1.53");

} // namespace

// The callbacks capture nothing and look the tab up at every call, so a copy of this context
// follows tabs that open or close later.
SqlTimeContext SqlTimeContext::programDefault()
{
    SqlTimeContext c;
    c.now = [] { return QDateTime::currentDateTime(); };
    c.timeEditor = [](const QString &attribute, const QString &connectionName) -> std::optional<QString> {
        const auto browser = sqlTimeBrowserOf(connectionName);
        if (!browser)
            return std::nullopt;
        return editors::add::util::CreateAttributeList::checkForTimeEditor(attribute, *browser);
    };
    c.syntax = [](const QString &attribute, const QString &connectionName) -> std::optional<QString> {
        const auto schema = sqlTimeSchemaOf(connectionName);
        if (!schema)
            return std::nullopt;
        return schema->getAttributeSyntax(attribute);
    };
    c.schemaEditor = [](const QString &attribute, const QString &connectionName) -> std::optional<QString> {
        const auto schema = sqlTimeSchemaOf(connectionName);
        if (!schema)
            return std::nullopt;
        return singletons::ValueEditorLookup::getValueEditors(attribute, schema.get());
    };
    c.activeDirectory = [](const QString &connectionName) {
        if (const auto browser = sqlTimeBrowserOf(connectionName))
            return browser->checkIfActiveDirectory() || browser->checkIfADAMDirectory();
        // Without a tab the run's schema tells: Active Directory's names are in it.
        const auto schema = singletons::LoadSchemaForUnattended::instance().loaded();
        return schema && schema->checkAttributeExist(QStringLiteral("sAMAccountName"));
    };
    return c;
}

// The task's name is asked for at each lookup, not once here, so the callable and whatever it
// refers to must outlive every copy of the context. The other callbacks ignore the connection
// name, since the run has a single schema.
SqlTimeContext SqlTimeContext::unattendedRun(std::function<QString()> taskConnectionName)
{
    const auto runSchema = [] { return singletons::LoadSchemaForUnattended::instance().loaded(); };
    SqlTimeContext c;
    c.now = [] { return QDateTime::currentDateTime(); };
    c.timeEditor = [taskConnectionName = std::move(taskConnectionName),
                    runSchema](const QString &attribute, const QString &connectionName) -> std::optional<QString> {
        // A name given by the statement wins. An empty callable tests false, and the empty name is
        // then passed on as it is.
        const QString name = connectionName.isEmpty() && taskConnectionName ? taskConnectionName() : connectionName;
        return editors::add::util::CreateAttributeList::checkForTimeEditor(attribute, runSchema().get(), name);
    };
    c.syntax = [runSchema](const QString &attribute, const QString &) -> std::optional<QString> {
        const auto schema = runSchema();
        if (!schema)
            return std::nullopt;
        return schema->getAttributeSyntax(attribute);
    };
    c.schemaEditor = [runSchema](const QString &attribute, const QString &) -> std::optional<QString> {
        const auto schema = runSchema();
        if (!schema)
            return std::nullopt;
        return singletons::ValueEditorLookup::getValueEditors(attribute, schema.get());
    };
    // Active Directory's names are in its schema.
    c.activeDirectory = [runSchema](const QString &) {
        const auto schema = runSchema();
        return schema && schema->checkAttributeExist(QStringLiteral("sAMAccountName"));
    };
    return c;
}

SqlTimeContext SqlTimeContext::current()
{
    // The lock covers the copying too, so an install on another thread cannot change the context
    // halfway through.
    QMutexLocker lock(&contextMutex());
    return installed() ? *installed() : programDefault();
}

void SqlTimeContext::install(const SqlTimeContext &context)
{
    QMutexLocker lock(&contextMutex());
    installed() = context;
}

void SqlTimeContext::reset()
{
    QMutexLocker lock(&contextMutex());
    installed().reset();
}

bool SqlTimeContext::holdsTimeWord(const QString &text)
{
    // True also for a word in the middle of other text, so it does not promise that resolve will
    // accept the text.
    return timeWordAt(text) >= 0;
}

std::optional<QDateTime> SqlTimeContext::resolve(const QString &whole, const QDateTime &now)
{
    const qsizetype at = timeWordAt(whole);
    if (at < 0)
        return std::nullopt;
    // Only what follows the time word is its offset: an attribute name before it may hold
    // digits or a minus sign ("msDS-...").
    const QString text = whole.mid(at).trimmed();
    // The sign, number and unit form one optional group, and the closing anchor refuses anything
    // after it: "currenttimestamp - 5" fails for want of a unit.
    static const QRegularExpression grammar(
        QStringLiteral("^(currenttimestamp|currentstartofday|currentendofday)"
                       "(?:\\s*([+-])\\s*([0-9]+)\\s*(days|months|years|hours|minutes|seconds))?$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = grammar.match(text);
    if (!match.hasMatch())
        throw SQLException(QStringLiteral("Not a correct syntax: ") + whole);
    const QString word = match.captured(1).toLower();
    QDateTime base = now;
    // The milliseconds of now are carried over: at 15:20:30.250 the start of day is 00:00:00.250
    // and the end 23:59:59.250.
    const int ms = now.time().msec();
    if (word == kStartOfDay)
        base.setTime(QTime(0, 0, 0, ms));
    else if (word == kEndOfDay)
        base.setTime(QTime(23, 59, 59, ms));
    // The second group can match only together with the number and the unit, so this one test
    // covers all three.
    if (!match.hasCaptured(2))
        return base;
    bool ok = false;
    const int amount = match.captured(3).toInt(&ok);
    // toInt fails above 2147483647, so "3000000000 seconds" is refused. The digits carry no sign,
    // so negating the amount cannot overflow.
    if (!ok)  // more than any calendar reaches
        throw SQLException(QStringLiteral("Not a correct syntax: ") + whole);
    const int n = match.captured(2) == QLatin1String("-") ? -amount : amount;
    const QString unit = match.captured(4).toLower();
    QDateTime moved;
    // Days, months and years move the calendar date, and a day missing from the target month
    // becomes its last one. Hours, minutes and seconds move elapsed time, so "1 days" and "24
    // hours" can differ across a clock change. The products are widened first: 1000000 hours are
    // 3600000000 seconds, too many for 32 bits.
    if (unit == QLatin1String("days"))
        moved = base.addDays(n);
    else if (unit == QLatin1String("months"))
        moved = base.addMonths(n);
    else if (unit == QLatin1String("years"))
        moved = base.addYears(n);
    else if (unit == QLatin1String("hours"))
        moved = base.addSecs(qint64(n) * 3600);
    else if (unit == QLatin1String("minutes"))
        moved = base.addSecs(qint64(n) * 60);
    else
        moved = base.addSecs(n);
    if (!moved.isValid())
        throw SQLException(QStringLiteral("Not a correct syntax: ") + whole);
    return moved;
}

bool SqlTimeContext::inRange(const QDateTime &instant, const QString &editor)
{
    if (!instant.isValid())
        return false;
    // The year is judged in UTC because the text is written in UTC: 23:30 on the last evening of
    // 2049, five hours behind UTC, already falls in 2050 and does not fit UTC time.
    const QDateTime utc = instant.toUTC();
    const int year = utc.date().year();
    if (year > 9999)
        return false;
    if (editor == QLatin1String("AD Time Editor"))
        return utc >= QDateTime(QDate(1601, 1, 1), QTime(0, 0), Qt::UTC);
    if (editor == QLatin1String("Unix Time Editor"))
        return utc.toMSecsSinceEpoch() >= 0;
    // The year is written with two digits, so 1949 and 2049 would both read "49"; the window keeps
    // each pair unambiguous.
    if (editor == utcTimeKind)
        return year >= 1950 && year <= 2049;
    return year >= 1;
}

// Does not check the range itself; timeValueFor calls inRange first.
std::optional<QString> SqlTimeContext::format(const QDateTime &instant, const std::optional<QString> &editor,
                                              bool activeDirectory)
{
    if (!editor)
        return std::nullopt;
    // Directory times are written in UTC with "Z": some servers read no other zone.
    const QDateTime utc = instant.toUTC();
    if (*editor == QLatin1String("AD Time Editor"))
        return QString::number(util::ADTimestamp::asTimestamp(instant));
    if (*editor == QLatin1String("Generalized Time Editor") || *editor == QLatin1String("Operational attributes:")) {
        // For 14:05:09 two hours ahead of UTC the text ends in "120509.0Z" on Active Directory and
        // in "120509Z" elsewhere.
        return utc.toString(QStringLiteral("yyyyMMddHHmmss")) + (activeDirectory ? QStringLiteral(".0") : QString())
               + QLatin1Char('Z');
    }
    if (*editor == utcTimeKind)
        return utc.toString(QStringLiteral("yyMMddHHmmss")) + QLatin1Char('Z');
    // Integer division drops the milliseconds: 1500 becomes 1.
    if (*editor == QLatin1String("Unix Time Editor"))
        return QString::number(instant.toMSecsSinceEpoch() / 1000);
    return std::nullopt;
}

std::optional<QString> SqlTimeContext::timeKindOf(const QString &attribute, const QString &connectionName) const
{
    const auto isTimeEditor = [](const std::optional<QString> &e) {
        return e
               && (*e == QLatin1String("AD Time Editor") || *e == QLatin1String("Generalized Time Editor")
                   || *e == QLatin1String("Unix Time Editor"));
    };
    // Each callback is tested before use, since calling an empty std::function throws.
    const std::optional<QString> editor = timeEditor ? timeEditor(attribute, connectionName) : std::nullopt;
    if (isTimeEditor(editor))
        return editor;
    if (const std::optional<QString> bySchema = schemaEditor ? schemaEditor(attribute, connectionName) : std::nullopt;
        isTimeEditor(bySchema)) {
        return bySchema;
    }
    std::optional<QString> oid = syntax ? syntax(attribute, connectionName) : std::nullopt;
    if (oid) {
        // Cuts a length suffix such as "{64}", which would make the comparisons below fail; an OID
        // without a brace stays whole.
        oid = oid->section(QLatin1Char('{'), 0, 0).trimmed();
        if (*oid == kGeneralizedTimeSyntax)
            return QStringLiteral("Generalized Time Editor");
        if (*oid == kUtcTimeSyntax)
            return utcTimeKind;
        // A known syntax that is no time form ends the search, so an operational attribute holding
        // plain text is not taken for a time.
        return std::nullopt;
    }
    if (editor && *editor == QLatin1String("Operational attributes:"))
        return QStringLiteral("Generalized Time Editor");
    return std::nullopt;
}

std::optional<QString> SqlTimeContext::timeValueFor(const QString &attribute, const QString &valueText,
                                                    const QString &connectionName, const QString &wholeText)
{
    if (!holdsTimeWord(valueText))
        return std::nullopt;
    // One copy serves the whole conversion, so a concurrent install or reset cannot mix two
    // contexts.
    const SqlTimeContext context = current();
    const QDateTime now = context.now ? context.now() : QDateTime::currentDateTime();
    // The value is the time word with at most one offset, nothing before it.
    if (timeWordAt(valueText.trimmed()) != 0)
        throw SQLException(QStringLiteral("Not a correct syntax: ") + wholeText);
    std::optional<QDateTime> instant;
    try {
        // Always yields an instant or throws, because a time word was found above; that is why it
        // is dereferenced below without a test. The catch replaces the message so that it names
        // the whole condition instead of the value alone.
        instant = resolve(valueText, now);
    } catch (const SQLException &) {
        throw SQLException(QStringLiteral("Not a correct syntax: ") + wholeText);
    }
    const QString name = attribute.trimmed();
    const std::optional<QString> kind = context.timeKindOf(name, connectionName);
    if (!kind)
        throw SQLException(notATimeAttribute + wholeText);
    if (!inRange(*instant, *kind))
        throw SQLException(rangeMessage(name) + wholeText);
    const std::optional<QString> value =
        format(*instant, kind, context.activeDirectory && context.activeDirectory(connectionName));
    // Every kind timeKindOf returns has a branch in format, so this matters only when a kind is
    // added to one and not the other.
    if (!value)
        throw SQLException(notATimeAttribute + wholeText);
    return value;
}

} // namespace ombrel::sql

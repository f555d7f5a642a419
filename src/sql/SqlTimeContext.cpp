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

QMutex &contextMutex()
{
    static QMutex mutex;
    return mutex;
}

std::optional<SqlTimeContext> &installed()
{
    static std::optional<SqlTimeContext> context;
    return context;
}

const QString kTimestamp = QStringLiteral("currenttimestamp");
const QString kStartOfDay = QStringLiteral("currentstartofday");
const QString kEndOfDay = QStringLiteral("currentendofday");

bool atEnd(const QString &text, const QString &word)
{
    const qsizetype at = text.indexOf(word, 0, Qt::CaseInsensitive);
    return at >= 0 && at + word.size() == text.size();
}

// The first time word of a text and where it starts (-1: none).
qsizetype timeWordAt(const QString &text)
{
    qsizetype first = -1;
    for (const QString *word : {&kTimestamp, &kStartOfDay, &kEndOfDay}) {
        const qsizetype at = text.indexOf(*word, 0, Qt::CaseInsensitive);
        if (at >= 0 && (first < 0 || at < first))
            first = at;
    }
    return first;
}

// The schema of the connection's tab (or the tab in front when none is named); without a tab
// (an unattended run) the run's own schema.
std::shared_ptr<singletons::SchemaSingleton> sqlTimeSchemaOf(const QString &connectionName)
{
    auto browser = connectionName.isEmpty() ? nullptr : shell::OmbrelMainApp::findBrowser(connectionName);
    if (!browser && connectionName.isEmpty())
        browser = shell::OmbrelMainApp::currentOmbrelBrowser();
    return browser ? browser->getSchemaSingleton() : singletons::LoadSchemaForUnattended::instance().loaded();
}

const QString kGeneralizedTimeSyntax = QStringLiteral("1.3.6.1.4.1.1466.115.121.1.24");
const QString kUtcTimeSyntax = QStringLiteral("1.3.6.1.4.1.1466.115.121.1.53");

QString offsetText(const QDateTime &t)
{
    const int offset = t.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    return QString(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
           + QStringLiteral("%1%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

SqlTimeContext SqlTimeContext::programDefault()
{
    SqlTimeContext c;
    c.now = [] { return QDateTime::currentDateTime(); };
    c.timeEditor = [](const QString &attribute, const QString &connectionName) -> std::optional<QString> {
        QString name = connectionName;
        if (name.isEmpty()) {
            const auto browser = shell::OmbrelMainApp::currentOmbrelBrowser();
            if (!browser)
                return std::nullopt;
            name = browser->connectionName();
        }
        return editors::add::util::CreateAttributeList::checkForTimeEditor(attribute, name);
    };
    c.syntax = [](const QString &attribute, const QString &connectionName) -> std::optional<QString> {
        const auto schema = sqlTimeSchemaOf(connectionName);
        if (!schema)
            return std::nullopt;
        return schema->getAttributeValue(attribute, QStringLiteral("SYNTAX"));
    };
    c.schemaEditor = [](const QString &attribute, const QString &connectionName) -> std::optional<QString> {
        const auto schema = sqlTimeSchemaOf(connectionName);
        if (!schema)
            return std::nullopt;
        return singletons::ValueEditorLookup::getValueEditors(attribute, schema.get());
    };
    c.activeDirectory = [] {
        const auto browser = shell::OmbrelMainApp::currentOmbrelBrowser();
        return browser && (browser->checkIfActiveDirectory() || browser->checkIfADAMDirectory());
    };
    return c;
}

SqlTimeContext SqlTimeContext::current()
{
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
    QDateTime base = now;
    const int ms = now.time().msec();
    if (text.contains(kStartOfDay, Qt::CaseInsensitive))
        base.setTime(QTime(0, 0, 0, ms));
    else if (text.contains(kEndOfDay, Qt::CaseInsensitive))
        base.setTime(QTime(23, 59, 59, ms));
    const bool bare = atEnd(text, kTimestamp) || atEnd(text, kStartOfDay) || atEnd(text, kEndOfDay);

    static const QStringList units = {QStringLiteral("days"), QStringLiteral("months"), QStringLiteral("years"),
                                      QStringLiteral("hours"), QStringLiteral("minutes"), QStringLiteral("seconds")};
    const QString lower = text.toLower();
    int unit = -1;
    for (int i = 0; i < units.size() && unit < 0; ++i) {
        if (lower.contains(units.at(i)))
            unit = i;
    }
    int sign = 0;
    if (text.contains(QLatin1Char('+')))
        sign = 1;
    else if (text.contains(QLatin1Char('-')))
        sign = -1;
    // The number needs a non-digit before and after it ("currenttimestamp - 3 days").
    static const QRegularExpression number(QStringLiteral("[^0-9]+([0-9]+)[^0-9]+"));
    std::optional<int> amount;
    const auto match = number.match(text);
    if (match.hasMatch()) {
        bool ok = false;
        const int n = match.captured(1).toInt(&ok);
        if (ok)
            amount = n;
    }
    const bool complete = unit >= 0 && sign != 0 && amount;
    if (!complete && !bare)
        throw SQLException(QStringLiteral("Not a correct syntax: ") + whole);
    if (bare || !complete)
        return base;
    const int n = sign * *amount;
    switch (unit) {
    case 0: return base.addDays(n);
    case 1: return base.addMonths(n);
    case 2: return base.addYears(n);
    case 3: return base.addSecs(qint64(n) * 3600);
    case 4: return base.addSecs(qint64(n) * 60);
    default: return base.addSecs(n);
    }
}

std::optional<QString> SqlTimeContext::format(const QDateTime &instant, const std::optional<QString> &editor,
                                              bool activeDirectory)
{
    if (!editor)
        return std::nullopt;
    if (*editor == QLatin1String("AD Time Editor"))
        return QString::number(util::ADTimestamp::asTimestamp(instant));
    if (*editor == QLatin1String("Generalized Time Editor") || *editor == QLatin1String("Operational attributes:")) {
        return instant.toString(QStringLiteral("yyyyMMddHHmmss")) + (activeDirectory ? QStringLiteral(".0") : QString())
               + offsetText(instant);
    }
    if (*editor == utcTimeKind)
        return instant.toString(QStringLiteral("yyMMddHHmmss")) + offsetText(instant);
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
    const std::optional<QString> editor = timeEditor ? timeEditor(attribute, connectionName) : std::nullopt;
    if (isTimeEditor(editor))
        return editor;
    if (const std::optional<QString> bySchema = schemaEditor ? schemaEditor(attribute, connectionName) : std::nullopt;
        isTimeEditor(bySchema)) {
        return bySchema;
    }
    std::optional<QString> oid = syntax ? syntax(attribute, connectionName) : std::nullopt;
    if (oid) {
        oid = oid->section(QLatin1Char('{'), 0, 0).trimmed();
        if (*oid == kGeneralizedTimeSyntax)
            return QStringLiteral("Generalized Time Editor");
        if (*oid == kUtcTimeSyntax)
            return utcTimeKind;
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
    const SqlTimeContext context = current();
    const QDateTime now = context.now ? context.now() : QDateTime::currentDateTime();
    std::optional<QDateTime> instant;
    try {
        instant = resolve(valueText, now);
    } catch (const SQLException &) {
        throw SQLException(QStringLiteral("Not a correct syntax: ") + wholeText);
    }
    const std::optional<QString> kind = context.timeKindOf(attribute.trimmed(), connectionName);
    const std::optional<QString> value =
        kind ? format(*instant, kind, context.activeDirectory && context.activeDirectory()) : std::nullopt;
    if (!value)
        throw SQLException(QStringLiteral("Not a correct syntax attribute must be a time attribute") + wholeText);
    return value;
}

} // namespace ombrel::sql

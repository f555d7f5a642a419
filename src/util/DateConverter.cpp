#include "util/DateConverter.h"

#include "singletons/ReadWriteFileSingleton.h"
#include "util/ADTimestamp.h"
#include "util/GTTimestamp.h"
#include "util/SidGuidConverter.h"
#include "util/ValueEditorNames.h"

#include <QStringList>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace ombrel::util {

const QString DateConverter::GENERALIZED_TIME_EDITOR = QStringLiteral("Generalized Time Editor");
const QString DateConverter::AD_TIME_EDITOR = QStringLiteral("AD Time Editor");
const QString DateConverter::UNIX_TIME_EDITOR = QStringLiteral("Unix Time Editor");
const QString DateConverter::NANO_100_EDITOR = QStringLiteral("Nano 100 Editor");
const QString DateConverter::AD_SID_EDITOR = QStringLiteral("AD SID Editor");
const QString DateConverter::AD_GUID_EDITOR = QStringLiteral("AD GUID Editor");

namespace {

// A decimal signed 64-bit integer: optional sign, at least one digit, nothing else.
qint64 parseLong(const QString &text)
{
    int i = 0;
    bool negative = false;
    if (!text.isEmpty() && (text.at(0) == QLatin1Char('-') || text.at(0) == QLatin1Char('+'))) {
        negative = text.at(0) == QLatin1Char('-');
        i = 1;
    }
    if (i >= text.size())
        throw std::invalid_argument("not a number");
    // Accumulate negatively so that the most negative value fits.
    qint64 acc = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            throw std::invalid_argument("not a number");
        const int digit = c.unicode() - '0';
        if (acc < (std::numeric_limits<qint64>::min() + digit) / 10)
            throw std::invalid_argument("number out of range");
        acc = acc * 10 - digit;
    }
    if (!negative) {
        if (acc == std::numeric_limits<qint64>::min())
            throw std::invalid_argument("number out of range");
        return -acc;
    }
    return acc;
}

bool isTimestampAttribute(const QString &attributeName)
{
    return attributeName.compare(QLatin1String("createTimeStamp"), Qt::CaseInsensitive) == 0
           || attributeName.compare(QLatin1String("modifyTimeStamp"), Qt::CaseInsensitive) == 0;
}

} // namespace

std::optional<QString>
DateConverter::convertDates(const QString &attributeName, const std::optional<QString> &value,
                            bool isExport, bool unattended,
                            std::shared_ptr<ombrel::ldap::LDAPConnection> session,
                            const QString &connectionName)
{
    using singletons::ReadWriteFileSingleton;
    DateSwitches switches;
    try {
        switches.variable_2 = ReadWriteFileSingleton::preferences().variable_2;
        switches.variable_4 = ReadWriteFileSingleton::formatDates();
    } catch (const std::exception &) {
        return isExport ? value : std::nullopt;
    }
    return convertDates(attributeName, value, isExport, unattended, std::move(session),
                        connectionName, switches);
}

std::optional<QString>
DateConverter::convertDates(const QString &attributeName, const std::optional<QString> &value,
                            bool isExport, bool unattended,
                            std::shared_ptr<ombrel::ldap::LDAPConnection> session,
                            const QString &connectionName, const DateSwitches &switches)
{
    if (isExport && !switches.variable_4)
        return value;
    // Without date text the table shows the value alone and an export writes it as it is.
    const std::optional<QString> noDateText = isExport ? value : std::nullopt;
    if (!switches.variable_2)
        return noDateText;

    try {
        const QString editor = ValueEditorNames::editorNameFor(attributeName, unattended,
                                                               std::move(session), connectionName);
        if (!value)
            return std::nullopt;
        if (value->isEmpty() || *value == QLatin1String("0"))
            return noDateText;

        std::optional<QString> dateText;
        bool duration = false;
        if (editor == GENERALIZED_TIME_EDITOR) {
            dateText = GTTimestamp::getDisplayDate(*value);
        } else if (editor == AD_TIME_EDITOR) {
            dateText = ADTimestamp::asDate(parseLong(*value));
        } else if (editor == UNIX_TIME_EDITOR) {
            // Seconds to milliseconds; a count of seconds whose milliseconds do not fit in 64
            // bits names no date (wrapped, it would show a false one): no date text then.
            qint64 ms = 0;
            if (!__builtin_mul_overflow(parseLong(*value), qint64(1000), &ms))
                dateText = GTTimestamp::formatOutDate(QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc()));
        } else if (editor == NANO_100_EDITOR) {
            dateText = convertLongValueDDMMHHSS(*value);
            duration = true;
        } else if (isTimestampAttribute(attributeName)) {
            dateText = GTTimestamp::getDisplayDate(*value);
        }

        if (!dateText)
            return noDateText;
        if (isExport)
            return dateText;
        if (duration && dateText->isEmpty())
            return *value;
        return *value + QLatin1String(" (") + *dateText + QLatin1Char(')');
    } catch (const std::exception &) {
        return noDateText;
    }
}

QString DateConverter::convertLongValueDDMMHHSS(const QString &value)
{
    double v = std::fabs(static_cast<double>(parseLong(value)));
    const qint64 days = static_cast<qint64>(v * 1e-7 / 86400);
    v = v - days * 8.64e11;
    const qint64 hours = static_cast<qint64>(v * 1e-7 / 3600);
    v = v - hours * 3.6e10;
    const qint64 minutes = static_cast<qint64>(v * 1e-7 / 60);
    v = v - minutes * 6e8;
    const qint64 seconds = static_cast<qint64>(v * 1e-7);

    QStringList parts;
    if (days != 0)
        parts << QString::number(days) + QLatin1String(" days");
    if (hours != 0)
        parts << QString::number(hours) + QLatin1String(" hours");
    if (minutes != 0)
        parts << QString::number(minutes) + QLatin1String(" minutes");
    if (seconds != 0)
        parts << QString::number(seconds) + QLatin1String(" seconds");
    return parts.join(QLatin1Char(' '));
}

QString DateConverter::converSidGUID(const QByteArray &value, const QString &attributeName,
                                     bool unattended,
                                     std::shared_ptr<ombrel::ldap::LDAPConnection> session,
                                     const QString &connectionName)
{
    const QString editor = ValueEditorNames::editorNameFor(attributeName, unattended,
                                                           std::move(session), connectionName);
    if (value.isEmpty())
        return SidGuidConverter::BINARY_PLACEHOLDER;
    if (editor == AD_SID_EDITOR) {
        try {
            return SidGuidConverter::getSIDasStringOfBytes(value);
        } catch (const std::out_of_range &) {
            // A truncated SID must not abort a whole report over one value.
            return SidGuidConverter::BINARY_PLACEHOLDER;
        }
    }
    if (editor == AD_GUID_EDITOR)
        return SidGuidConverter::guidToString(value, true);
    return SidGuidConverter::BINARY_PLACEHOLDER;
}

} // namespace ombrel::util

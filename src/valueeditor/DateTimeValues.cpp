#include "valueeditor/DateTimeValues.h"

#include "util/ADTimestamp.h"
#include "valueeditor/NumberText.h"

#include <QTimeZone>

#include <limits>

namespace ombrel::valueeditor {

namespace {

// Reads `count` digits at `at`; -1 when they are not all digits.
int digits(const QString &text, int at, int count)
{
    if (at + count > text.size())
        return -1;
    int value = 0;
    for (int i = at; i < at + count; ++i) {
        const QChar c = text.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

} // namespace

std::optional<QDateTime> DateTimeValues::readGeneralizedTime(const QString &text)
{
    const int year = digits(text, 0, 4);
    const int month = digits(text, 4, 2);
    const int day = digits(text, 6, 2);
    const int hour = digits(text, 8, 2);
    const int minute = digits(text, 10, 2);
    const int second = digits(text, 12, 2);
    if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0)
        return std::nullopt;
    int at = 14;
    if (text.mid(at, 2) == QLatin1String(".0"))
        at += 2;
    int offsetSeconds = 0;
    if (text.mid(at) == QLatin1String("Z")) {
        at += 1;
    } else if (at < text.size() && (text.at(at) == QLatin1Char('+') || text.at(at) == QLatin1Char('-'))) {
        const int hh = digits(text, at + 1, 2);
        const int mm = digits(text, at + 3, 2);
        if (hh < 0 || mm < 0 || hh > 23 || mm > 59)
            return std::nullopt;
        offsetSeconds = (hh * 3600 + mm * 60) * (text.at(at) == QLatin1Char('-') ? -1 : 1);
        at += 5;
    } else {
        return std::nullopt;
    }
    if (at != text.size())
        return std::nullopt;
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time, Qt::OffsetFromUTC, offsetSeconds).toUTC();
}

QString DateTimeValues::writeGeneralizedTime(const QDateTime &instant)
{
    const QDateTime local = instant.toLocalTime();
    const int offset = local.offsetFromUtc();
    const int magnitude = offset < 0 ? -offset : offset;
    return local.toString(QStringLiteral("yyyyMMddHHmmss")) + (offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
           + QStringLiteral("%1%2")
                 .arg(magnitude / 3600, 2, 10, QLatin1Char('0'))
                 .arg(magnitude % 3600 / 60, 2, 10, QLatin1Char('0'));
}

std::optional<QDateTime> DateTimeValues::readAdTime(const QString &text)
{
    const auto count = NumberText::toInt64(text);
    if (!count)
        return std::nullopt;
    return util::ADTimestamp::getDate(*count);
}

QString DateTimeValues::writeAdTime(const QDateTime &instant)
{
    return QString::number(util::ADTimestamp::asTimestamp(instant));
}

std::optional<QDateTime> DateTimeValues::readUnixTime(const QString &text)
{
    const auto seconds = NumberText::toInt64(text);
    if (!seconds)
        return std::nullopt;
    // Beyond about ±292 million years the milliseconds no longer fit 64 bits.
    constexpr qint64 limit = std::numeric_limits<qint64>::max() / 1000;
    if (*seconds > limit || *seconds < -limit)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(*seconds * 1000, QTimeZone::utc());
}

QString DateTimeValues::writeUnixTime(const QDateTime &instant)
{
    return QString::number(instant.toMSecsSinceEpoch() / 1000);
}

} // namespace ombrel::valueeditor

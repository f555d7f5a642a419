#include "util/ADTimestamp.h"

#include "util/GTTimestamp.h"

#include <stdexcept>

namespace ombrel::util {

namespace {

// Milliseconds since 1970 of midnight UTC of a proleptic Gregorian date.
constexpr qint64 utcMidnightMsecs(qint64 y, qint64 m, qint64 d)
{
    y -= m <= 2 ? 1 : 0;
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const qint64 yoe = y - era * 400;
    const qint64 doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return (era * 146097 + doe - 719468) * 86400000;
}

} // namespace

// Constant-initialised, so it is right even for code that runs during static start-up.
const qint64 ADTimestamp::AD_BOT = utcMidnightMsecs(1601, 1, 1);
static_assert(utcMidnightMsecs(1601, 1, 1) == -11644473600000LL);

std::optional<QString> ADTimestamp::asDate(qint64 value)
{
    try {
        return GTTimestamp::formatOutDate(getDate(value));
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

QDateTime ADTimestamp::getDate(qint64 value)
{
    return QDateTime::fromMSecsSinceEpoch(AD_BOT + value / 10000, QTimeZone::utc());
}

qint64 ADTimestamp::asTimestamp(const QDateTime &date)
{
    const quint64 ms = static_cast<quint64>(date.toMSecsSinceEpoch());
    return static_cast<qint64>((ms - static_cast<quint64>(AD_BOT)) * 10000u);
}

} // namespace ombrel::util

#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace ombrel::util {

// Active Directory time values: signed 64-bit counts of 100-nanosecond intervals since
// 1601-01-01T00:00:00 UTC (lastLogon, pwdLastSet, accountExpires ...).
class ADTimestamp
{
public:
    // 1601-01-01T00:00:00 UTC in milliseconds since 1970-01-01T00:00:00 UTC.
    static const qint64 AD_BOT;

    // The value's date in the shared display format; absent when formatting fails.
    static std::optional<QString> asDate(qint64 value);
    // The value's date (UTC), to the millisecond, truncated toward zero.
    static QDateTime getDate(qint64 value);
    // The Active Directory time value of a date (64-bit arithmetic, wrapping as it overflows).
    static qint64 asTimestamp(const QDateTime &date);
};

} // namespace ombrel::util

#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace ombrel::valueeditor {

// The three ways the directory stores a point in time as text, read into an instant and
// written back from one:
// - generalized time "yyyyMMddHHmmss" with an optional ".0" and then "Z" or an offset
//   "+hhmm"/"-hhmm", written in local time with the local offset ("20240115113000+0100");
// - Active Directory time, 100-nanosecond intervals since 1601-01-01 00:00 UTC;
// - Unix time, seconds since 1970-01-01 00:00 UTC.
// Reading never fails: text that is not such a value gives no instant.
class DateTimeValues
{
public:
    // Generalized time is read by its own parser, never through a locale: other fractions
    // than ".0", missing or malformed zones, impossible dates and trailing text give none.
    static std::optional<QDateTime> readGeneralizedTime(const QString &text);
    static QString writeGeneralizedTime(const QDateTime &instant);

    static std::optional<QDateTime> readAdTime(const QString &text);
    // (milliseconds since 1970 - the 1601 epoch) * 10000 in 64-bit arithmetic: always a
    // multiple of 10000.
    static QString writeAdTime(const QDateTime &instant);

    static std::optional<QDateTime> readUnixTime(const QString &text);
    // Milliseconds / 1000, truncated toward zero.
    static QString writeUnixTime(const QDateTime &instant);
};

} // namespace ombrel::valueeditor

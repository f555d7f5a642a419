#pragma once

#include <QString>

namespace ombrel::valueeditor {

// Intervals that Active Directory keeps as counts of 100-nanosecond units (maxPwdAge,
// lockoutDuration ...), stored as negative numbers. The parts are those of the count's
// magnitude; joining the parts gives a count that is never positive. The whole signed 64-bit
// range is covered: the magnitude of -9223372036854775808 is read unsigned, and a join whose
// sum passes 2^63 stops at -9223372036854775808 instead of wrapping.
class Nano100Interval
{
public:
    static constexpr qint64 SECOND = 10'000'000;
    static constexpr qint64 MINUTE = 600'000'000;
    static constexpr qint64 HOUR = 36'000'000'000;
    static constexpr qint64 DAY = 864'000'000'000;
    // The days of the largest magnitude (2^63 units, about 29,227 years).
    static constexpr int MAX_DAYS = 10'675'199;

    struct Parts
    {
        int days = 0;
        int hours = 0;
        int minutes = 0;
        int seconds = 0;
        bool operator==(const Parts &) const = default;
    };

    // The parts of the count's magnitude; a remainder below one second is dropped.
    static Parts split(qint64 count);
    // Minus the sum of the parts (0 for all parts 0).
    static qint64 join(const Parts &parts);
};

} // namespace ombrel::valueeditor

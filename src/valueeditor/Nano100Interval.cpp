#include "valueeditor/Nano100Interval.h"

#include <limits>

namespace ombrel::valueeditor {

Nano100Interval::Parts Nano100Interval::split(qint64 count)
{
    // 0 - (unsigned) count is the magnitude for every negative count, INT64_MIN included.
    const quint64 magnitude = count < 0 ? 0u - quint64(count) : quint64(count);
    quint64 rest = magnitude;
    Parts parts;
    parts.days = int(rest / quint64(DAY));
    rest %= quint64(DAY);
    parts.hours = int(rest / quint64(HOUR));
    rest %= quint64(HOUR);
    parts.minutes = int(rest / quint64(MINUTE));
    rest %= quint64(MINUTE);
    parts.seconds = int(rest / quint64(SECOND));
    return parts;
}

qint64 Nano100Interval::join(const Parts &parts)
{
    // The sum is held unsigned and stops at 2^63 (a negative part counts as 0).
    constexpr quint64 limit = quint64(std::numeric_limits<qint64>::max()) + 1;
    auto product = [limit](int part, qint64 unit) {
        if (part <= 0)
            return quint64(0);
        return quint64(part) > limit / quint64(unit) ? limit : quint64(part) * quint64(unit);
    };
    quint64 sum = 0;
    for (quint64 p : {product(parts.seconds, SECOND), product(parts.minutes, MINUTE), product(parts.hours, HOUR),
                      product(parts.days, DAY)}) {
        sum = (p > limit || sum > limit - p) ? limit : sum + p;
    }
    if (sum == limit)
        return std::numeric_limits<qint64>::min();
    return -qint64(sum);
}

} // namespace ombrel::valueeditor

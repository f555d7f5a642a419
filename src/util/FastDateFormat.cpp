/*
 * Caches the text of one second and, for further dates in it, overwrites only the millisecond
 * digits; parsing goes straight to the wrapped format. The text, its second and the position of
 * its millisecond field must stay in step.
 */
#include "util/FastDateFormat.h"

#include <stdexcept>

namespace ombrel::util {

FastDateFormat::FastDateFormat(const JavaDateFormat &wrapped)
    : df(wrapped), reuseCachedText(wrapped.hasFixedWidthMilliseconds())
{
}

QString &FastDateFormat::format(const QDateTime &date, QString &toAppendTo, FieldPosition &)
{
    if (!date.isValid())
        throw std::invalid_argument("invalid date");
    const qint64 msecs = date.toMSecsSinceEpoch();
    // The true second, rounded toward negative infinity, and the non-negative remainder.
    qint64 s = msecs / 1000;
    qint64 ms = msecs % 1000;
    // Division truncates toward zero, so times before 1970 need a borrow: -1 gives s = 0 and ms =
    // -1, corrected to -1 and 999.
    if (ms < 0) {
        --s;
        ms += 1000;
    }

    if (!reuseCachedText || !lastSec || *lastSec != s) {
        lastSec.reset(); // stays empty if the wrapped format fails
        sb.clear();
        df.format(date, sb, &fp);
        lastSec = s;
    } else {
        // Digits are written from right to left: 45 becomes 5, 4, 0, which reads 045.
        int pos = fp.endIndex;
        for (int digit = 0; digit < 3 && pos > fp.beginIndex; ++digit) {
            sb[--pos] = QLatin1Char(char('0' + ms % 10));
            ms /= 10;
        }
    }
    toAppendTo += sb;
    return toAppendTo;
}

QString FastDateFormat::format(const QDateTime &date)
{
    QString out;
    FieldPosition unused;
    format(date, out, unused);
    return out;
}

std::optional<QDateTime> FastDateFormat::parse(const QString &text, ParsePosition &pos) const
{
    return df.parse(text, pos);
}

std::optional<QDateTime> FastDateFormat::parse(const QString &text) const
{
    return df.parse(text);
}

} // namespace ombrel::util

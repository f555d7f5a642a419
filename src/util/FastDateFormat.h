#pragma once

#include "util/JavaDateFormat.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace ombrel::util {

// A date format that formats a wrapped format's text once per second: for a date in the
// second it formatted last it rewrites only the millisecond digits of the cached text.
// The text is always the wrapped format's own text for the date; patterns whose millisecond
// digits change width within a second ("S", "SS") are formatted afresh every time.
//
// Not safe for concurrent use: every new second changes the cache. Share one instance only
// under a lock.
class FastDateFormat
{
public:
    explicit FastDateFormat(const JavaDateFormat &df);

    // Appends the text of date to toAppendTo and returns toAppendTo (pos is not used).
    QString &format(const QDateTime &date, QString &toAppendTo, FieldPosition &pos);
    QString format(const QDateTime &date);

    // The wrapped format's parse.
    std::optional<QDateTime> parse(const QString &text, ParsePosition &pos) const;
    std::optional<QDateTime> parse(const QString &text) const;

    const JavaDateFormat &dateFormat() const { return df; }

private:
    JavaDateFormat df;
    // The second whose text sb holds; empty while nothing is cached, so that no real second
    // (-1 is 1969-12-31 23:59:59) can be mistaken for "nothing cached".
    std::optional<qint64> lastSec;
    QString sb;
    FieldPosition fp;
    bool reuseCachedText;
};

} // namespace ombrel::util

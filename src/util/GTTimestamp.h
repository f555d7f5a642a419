#pragma once

#include "util/JavaDateFormat.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace ombrel::util {

// Generalized time (LDAP, Active Directory and Tivoli forms) to display text, and the
// shared display date format that every date shown by the value conversions goes through.
//
// The shared formats are built on first use in the default zone of JavaDateFormat; the
// display format takes the display date pattern the settings hold at that moment. Every
// use of the shared formats holds the class lock, so worker threads and the UI thread may
// call all of this at once.
class GTTimestamp
{
public:
    // Display text of a generalized time ("20230101120000Z", "20230101120000.0Z",
    // "20230101120000.000000Z", "20230101120000+0100" ...), absent when no pattern parses
    // the text or the display format cannot format the date.
    static std::optional<QString> getDisplayDate(const QString &generalizedTime);

    // The date in the shared display format (fastOutDateFormat). Throws std::invalid_argument
    // when the display pattern does not compile or the date is invalid.
    static QString formatOutDate(const QDateTime &date);

    // Puts a new display format in place of the shared one (after the user changed the
    // display date pattern); takes effect for every later call on every thread.
    static void setFastOutDateFormat(const JavaDateFormat &outDateFormat);

    // A copy of the display format in use.
    static JavaDateFormat outDateFormat();
};

} // namespace ombrel::util

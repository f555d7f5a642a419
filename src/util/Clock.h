#pragma once

#include <QDate>
#include <QDateTime>

#include <functional>

namespace ombrel::util {

// Today's date and the time of day as the program's date-dependent code reads them (the
// last-logon filters, log file names and time stamps, two-digit years). Tests set a fixed
// clock, so that what they check never depends on the day or the second they run.
class Clock
{
public:
    // Local time, as QDateTime::currentDateTime gives it unless a test set a clock.
    static QDateTime currentDateTime();
    static QDate currentDate() { return currentDateTime().date(); }

    // Sets the clock the program reads; an empty function restores the system clock.
    using Source = std::function<QDateTime()>;
    static void setForTesting(Source source);
};

} // namespace ombrel::util

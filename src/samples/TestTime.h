#pragma once

#include <QtGlobal>

class QTextStream;

namespace ombrel::samples {

// A developer's try-out of durations in 100-nanosecond units (the unit of Active Directory
// intervals) and of key generation.
class TestTime
{
public:
    int days = 30;
    int hours = 12;
    int minutes = 30;
    int seconds = 60;

    // Makes a 128-bit AES key and prints what it is (never its bytes).
    static void generateAES128Key(QTextStream &out);
    // Prints "The value is : " and the duration in 100-nanosecond units.
    static qint64 convertDDHHMMSS(QTextStream &out, int days, int hours, int minutes, int seconds);
    // Splits a duration into the four fields (each truncated toward zero) and prints them.
    void convertToDDHHMMSS(QTextStream &out, qint64 value);
    // Prints facts of the platform (system, Qt, locale, home folder), one "name:value" a line.
    static void printSystemPropeties(QTextStream &out);

    static int main(QTextStream &out);
};

} // namespace ombrel::samples

/*
 * Formats and parses dates by a Java-style letter pattern, on a calendar that is Julian up to 4
 * October 1582 and Gregorian from 15 October on. compile() turns the pattern into tokens once, in
 * the constructor; format() walks them to append text, and parse() walks the same tokens to fill
 * ParsedFields, which it then resolves into a UTC instant. Dates pass between the two calendars as
 * plain day counts, so arithmetic across the switch stays linear. The default zone and the cache
 * of locale names are shared by the whole process, each behind its own mutex.
 */
#include "util/JavaDateFormat.h"

#include "util/Clock.h"

#include <QCalendar>
#include <QHash>
#include <QLocale>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <functional>
#include <initializer_list>
#include <limits>
#include <stdexcept>

namespace ombrel::util {

namespace {

constexpr qint64 kMsPerDay = 86400000;
constexpr qint64 kJulianDayOfEpoch = 2440588; // 1970-01-01
// The first day of the Gregorian calendar, 15 October 1582, as a Julian day number and as
// days since 1970-01-01. The day before it is 4 October 1582 of the Julian calendar.
constexpr qint64 kGregorianCutoverJulianDay = 2299161;
// Works out to -141427; classicDaysFromCivil() compares against this form, classicDate() against
// the Julian day form.
constexpr qint64 kGregorianCutoverDay = kGregorianCutoverJulianDay - kJulianDayOfEpoch;

const std::array<const char *, 12> kMonths = {"January", "February", "March",     "April",
                                              "May",     "June",     "July",      "August",
                                              "September", "October", "November", "December"};
const std::array<const char *, 12> kShortMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Sunday first, as the day-of-week numbering of the classic calendar.
const std::array<const char *, 7> kDays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                           "Thursday", "Friday", "Saturday"};
const std::array<const char *, 7> kShortDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// The letters compile() accepts outside quotes. A letter added here also needs a case in format()
// and, if it stands for a number, in isNumericField(); otherwise format() writes nothing for it
// and parse() fails on it.
const QString kPatternLetters = QStringLiteral("GyMdkHmsSEDFwWahKzZYuXL");

QMutex g_defaultZoneLock;
// Empty means that no default was set, and the system zone is then asked for on each call. Guarded
// by g_defaultZoneLock.
std::optional<QTimeZone> g_defaultZone;

qint64 floorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    // C++ division truncates toward zero, so an inexact quotient of operands with different signs
    // is one too high. For -1 / 7 the quotient 0 becomes -1, and floorMod(-1, 7) gives 6. Days
    // before 1970 and years before the common era depend on this.
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// For a positive b the result lies in 0 to b - 1, even when a is negative.
qint64 floorMod(qint64 a, qint64 b) { return a - floorDiv(a, b) * b; }

// Days since 1970-01-01 of a proleptic Gregorian date; y is the astronomical year (0 = 1 BC).
qint64 daysFromCivil(qint64 y, qint64 m, qint64 d)
{
    // Years are counted from 1 March here, so January and February belong to the year before and
    // the leap day comes last, where it shifts no other month. The month must already be 1 to 12;
    // parse() normalizes it first.
    y -= m <= 2 ? 1 : 0;
    const qint64 era = floorDiv(y, 400);
    const qint64 yoe = y - era * 400;
    // Day within the March-based year, from 0. The fraction yields the days before the month:
    // March 0, April (153 + 2) / 5 = 31, May (306 + 2) / 5 = 61.
    const qint64 doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // A cycle of 400 Gregorian years has 146097 days, and 719468 days lie between 1 March of year
    // 0 and 1970-01-01. For 1970-01-01 itself: era 4, yoe 369, doy 306, doe 135080, and 584388 +
    // 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

// Days since 1970-01-01 of a proleptic Julian date; y is the astronomical year.
qint64 julianDaysFromCivil(qint64 y, qint64 m, qint64 d)
{
    y -= m <= 2 ? 1 : 0;
    // The Julian calendar repeats after 4 years of 1461 days in all, so no century correction is
    // needed here.
    const qint64 era = floorDiv(y, 4);
    const qint64 yoe = y - era * 4;
    const qint64 doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    // The offset differs by two from the Gregorian one because 1 March of year 0 falls two days
    // earlier in the Julian calendar. The Julian date 1 January 1970 gives 13, which is 14 January
    // in the Gregorian calendar.
    return era * 1461 + yoe * 365 + doy - 719470;
}

// Days since 1970-01-01 of a date of the classic calendar (astronomical year): read in the
// Gregorian calendar, unless that places it before the switch, then in the Julian one. The
// day may lie outside the month; the count goes on linearly.
qint64 classicDaysFromCivil(qint64 y, qint64 m, qint64 d)
{
    // Counting from the first of the month lets d be zero, negative or past the month's end. 15
    // October 1582 lands exactly on the switch and stays Gregorian. 10 October 1582, a date that
    // was skipped, falls before it, is read as Julian and comes out as 20 October Gregorian.
    const qint64 gregorian = daysFromCivil(y, m, 1) + (d - 1);
    return gregorian >= kGregorianCutoverDay ? gregorian : julianDaysFromCivil(y, m, 1) + (d - 1);
}

// A day of the classic calendar; year counts without a year zero (-1 is 1 BC), as QDate's.
struct ClassicDate
{
    int year = 0;
    int month = 0;
    int day = 0;
};

ClassicDate classicDate(qint64 julianDay)
{
    // QDate's own year, month and day are Gregorian for all dates, so days before the switch are
    // split again by the Julian calendar. The Julian day number is the same in both.
    const QDate date = QDate::fromJulianDay(julianDay);
    if (julianDay >= kGregorianCutoverJulianDay)
        return {date.year(), date.month(), date.day()};
    const QCalendar::YearMonthDay parts = QCalendar(QCalendar::System::Julian).partsFromDate(date);
    return {parts.year, parts.month, parts.day};
}

// The Julian day number of a day of the classic calendar (year without a year zero).
qint64 classicJulianDay(int year, int month, int day)
{
    // Closes the gap left by the missing year zero: -1 (1 BC) becomes 0, -2 becomes -1, and
    // positive years stay as they are.
    const qint64 astronomical = year < 0 ? qint64(year) + 1 : qint64(year);
    return classicDaysFromCivil(astronomical, month, day) + kJulianDayOfEpoch;
}

// Day of week of a Julian day number counted from Sunday = 0 (day 0 was a Monday).
int sundayBased(qint64 julianDay) { return int(floorMod(julianDay + 1, 7)); }

// Era names of the languages that have them here; others use the English ones.
QStringList eraNames(const QLocale &locale)
{
    // BC must come first in each list: format() picks index 0 for years before the era, and
    // parse() stores the matched index as ParsedFields::era.
    switch (locale.language()) {
    case QLocale::German:
        return {QStringLiteral("v. Chr."), QStringLiteral("n. Chr.")};
    case QLocale::French:
        return {QStringLiteral("av. J.-C."), QStringLiteral("ap. J.-C.")};
    default:
        return {QStringLiteral("BC"), QStringLiteral("AD")};
    }
}

void appendPadded(QString &out, qint64 value, int minDigits)
{
    // minDigits is a lower bound and nothing is cut off: 5 with two digits gives "05", 2024 with
    // one digit gives "2024". The sign is not counted as a digit.
    QString digits = QString::number(value < 0 ? -value : value);
    if (value < 0)
        out += QLatin1Char('-');
    for (int i = digits.size(); i < minDigits; ++i)
        out += QLatin1Char('0');
    out += digits;
}

// Offset "+hhmm" (colon false) or "+hh:mm" (colon true); hoursOnly writes "+hh".
void appendOffset(QString &out, int offsetMinutes, bool colon, bool hoursOnly)
{
    out += offsetMinutes < 0 ? QLatin1Char('-') : QLatin1Char('+');
    // The sign is written once and the rest works on the absolute value, so -90 gives "-01:30" and
    // not a second minus on the minutes.
    const int v = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    appendPadded(out, v / 60, 2);
    // The minutes are dropped, not rounded: an offset of 330 minutes gives "+05".
    if (hoursOnly)
        return;
    if (colon)
        out += QLatin1Char(':');
    appendPadded(out, v % 60, 2);
}

bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Reads an optionally negative run of ASCII digits from text[pos, limit). Long runs saturate
// to the int range; a value that fits 64 bits keeps its low 32 bits, as an integer narrowing.
bool readNumber(const QString &text, int &pos, int limit, int &value)
{
    int i = pos;
    bool negative = false;
    if (i < limit && text.at(i) == QLatin1Char('-')) {
        negative = true;
        ++i;
    }
    // Remembered to tell a lone "-" or an empty range from a number; both return false and leave
    // pos and value untouched.
    const int firstDigit = i;
    qint64 acc = 0;
    bool saturated = false;
    while (i < limit && isAsciiDigit(text.at(i))) {
        if (!saturated) {
            acc = acc * 10 + (text.at(i).unicode() - '0');
            // Stops accumulating well before 64 bits overflow, while the loop goes on consuming
            // digits so that pos ends after the whole run.
            if (acc > 99999999999999999LL)
                saturated = true;
        }
        ++i;
    }
    if (i == firstDigit)
        return false;
    if (saturated)
        value = negative ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    else
        value = static_cast<int>(static_cast<quint32>(static_cast<quint64>(negative ? -acc : acc)));
    pos = i;
    return true;
}

// Longest case-insensitive match at pos of a name of any of the lists (each list holds the
// names in field order); returns the field's index or -1. On a tie the earlier list wins.
int matchName(const QString &text, int &pos, std::initializer_list<QStringList> lists)
{
    int best = -1;
    qsizetype bestLength = 0;
    const QStringView rest = QStringView(text).mid(pos);
    for (const QStringList &names : lists) {
        for (qsizetype i = 0; i < names.size(); ++i) {
            const QString &name = names.at(i);
            // Strictly longer is required, so "June" wins over "Jun" whatever the list order, the
            // first of equal matches stays, and an empty name can never match.
            if (name.size() > bestLength && rest.startsWith(name, Qt::CaseInsensitive)) {
                best = int(i);
                bestLength = name.size();
            }
        }
    }
    // pos moves only on a match, so callers can report the unchanged pos as the error position.
    if (best >= 0)
        pos += int(bestLength);
    return best;
}

template <std::size_t N>
QStringList latinList(const std::array<const char *, N> &names)
{
    QStringList list;
    list.reserve(qsizetype(N));
    for (const char *name : names)
        list.append(QString::fromLatin1(name));
    return list;
}

// The English names that parsing accepts in every locale.
const QStringList &englishMonths()
{
    static const QStringList names = latinList(kMonths);
    return names;
}
const QStringList &englishShortMonths()
{
    static const QStringList names = latinList(kShortMonths);
    return names;
}
const QStringList &englishDays()
{
    static const QStringList names = latinList(kDays);
    return names;
}
const QStringList &englishShortDays()
{
    static const QStringList names = latinList(kShortDays);
    return names;
}

// "hh[mm]" or "hh:mm" after a sign. hoursOnly reads only the hours; colon requires the
// colon form, which also allows a single hour digit. Returns the position after, or -1.
int parseNumericZone(const QString &text, int pos, int sign, bool hoursOnly, bool colon,
                     int &offsetMinutes)
{
    const int n = text.size();
    auto digitAt = [&](int i) { return i < n && isAsciiDigit(text.at(i)); };
    // offsetMinutes is written only at the very end, so a failed read leaves the caller's value as
    // it was.
    if (!digitAt(pos))
        return -1;
    int hours = text.at(pos++).unicode() - '0';
    if (digitAt(pos)) {
        hours = hours * 10 + (text.at(pos++).unicode() - '0');
    } else if (hoursOnly || !colon) {
        return -1;
    }
    if (hours > 23)
        return -1;
    int minutes = 0;
    // With hoursOnly the text "0530" is read as 05 and the returned position points at "30", which
    // is left to the following token.
    if (!hoursOnly) {
        if (colon) {
            if (pos >= n || text.at(pos) != QLatin1Char(':'))
                return -1;
            ++pos;
        }
        if (!digitAt(pos) || !digitAt(pos + 1))
            return -1;
        minutes = (text.at(pos).unicode() - '0') * 10 + (text.at(pos + 1).unicode() - '0');
        pos += 2;
        if (minutes > 59)
            return -1;
    }
    offsetMinutes = sign * (hours * 60 + minutes);
    return pos;
}

// Zone of the z and Z letters: "GMT", "GMT+hh:mm", "UTC", or an RFC 822 "+hhmm".
int parseGeneralZone(const QString &text, int pos, int &offsetMinutes)
{
    // The caller must make sure that pos is inside the text; parse() does so by failing first when
    // a field has no character left.
    const QChar c = text.at(pos);
    if (c == QLatin1Char('+') || c == QLatin1Char('-'))
        return parseNumericZone(text, pos + 1, c == QLatin1Char('+') ? 1 : -1, false, false,
                                offsetMinutes);
    const QStringView rest = QStringView(text).mid(pos);
    if (rest.startsWith(QLatin1String("GMT"), Qt::CaseInsensitive)) {
        pos += 3;
        // A sign after "GMT" commits to the colon form: "GMT+1:30" gives 90, while "GMT+" fails
        // instead of falling back to plain GMT.
        if (pos < text.size()
            && (text.at(pos) == QLatin1Char('+') || text.at(pos) == QLatin1Char('-'))) {
            const int sign = text.at(pos) == QLatin1Char('+') ? 1 : -1;
            return parseNumericZone(text, pos + 1, sign, false, true, offsetMinutes);
        }
        offsetMinutes = 0;
        return pos;
    }
    // Nothing after "UTC" is examined, so in "UTC+01:00" the offset is 0 and the rest stays
    // unread. Zone names other than these two, such as "CET", give -1.
    if (rest.startsWith(QLatin1String("UTC"), Qt::CaseInsensitive)) {
        offsetMinutes = 0;
        return pos + 3;
    }
    return -1;
}

// The calendar fields read by a parse, with the order they were read in (for the choice
// between hour of day and hour with AM/PM, the later one wins).
struct ParsedFields
{
    // Counts the fields read so far. Each stamp below takes the value at the time its field was
    // read, and 0 means the field did not occur. The other defaults describe 1970-01-01 00:00,
    // which is what fields absent from the pattern resolve to.
    int stamp = 0;
    int era = 1; // 1 AD, 0 BC
    // Year within the era as read, not yet astronomical; parse() combines it with era at the end.
    int year = 1970;
    int month = 0; // 0-based, may be out of range
    int day = 1;
    int hourOfDay = 0;
    int hour = 0;
    int ampm = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    int hourOfDayStamp = 0;
    int hourStamp = 0;
    int ampmStamp = 0;
    // Stays empty when no zone was read; the wall time then belongs to the zone of the format.
    std::optional<int> offsetMinutes;
};

} // namespace

QTimeZone JavaDateFormat::defaultTimeZone()
{
    // The copy to return is made before the lock is released, so another thread may replace the
    // default meanwhile.
    QMutexLocker lock(&g_defaultZoneLock);
    return g_defaultZone ? *g_defaultZone : QTimeZone::systemTimeZone();
}

void JavaDateFormat::setDefaultTimeZone(const QTimeZone &zone)
{
    QMutexLocker lock(&g_defaultZoneLock);
    // An invalid zone clears the default, after which defaultTimeZone() follows the system zone
    // again.
    if (zone.isValid())
        g_defaultZone = zone;
    else
        g_defaultZone.reset();
}

QString JavaDateFormat::checkPattern(const QString &pattern)
{
    QString error;
    // The tokens are discarded; the result is empty for a valid pattern because compile() clears
    // the message on success.
    compile(pattern, &error);
    return error;
}

QString JavaDateFormat::withDayClock(const QString &pattern)
{
    // Letters between single quotes are text ("''" is a quote, inside quotes or not).
    const auto outsideQuotes = [&pattern](const std::function<void(qsizetype)> &visit) {
        bool quoted = false;
        for (qsizetype i = 0; i < pattern.size(); ++i) {
            if (pattern.at(i) == QLatin1Char('\'')) {
                // A doubled quote toggles twice and so leaves the state as it was, which is why it
                // needs no case of its own here.
                quoted = !quoted;
                continue;
            }
            if (!quoted)
                visit(i);
        }
    };
    bool amPm = false;
    outsideQuotes([&](qsizetype i) { amPm = amPm || pattern.at(i) == QLatin1Char('a'); });
    // With an AM/PM marker the 12-hour clock is unambiguous, so the pattern is kept. A quoted 'a'
    // does not count as a marker.
    if (amPm)
        return pattern;
    QString dayClock = pattern;
    // Each letter is replaced one for one, so indexes and field widths stay valid: "hh:mm 'h'"
    // becomes "HH:mm 'h'". The visitor reads the pattern and writes to the copy.
    outsideQuotes([&](qsizetype i) {
        if (pattern.at(i) == QLatin1Char('h') || pattern.at(i) == QLatin1Char('K'))
            dayClock[i] = QLatin1Char('H');
    });
    return dayClock;
}

JavaDateFormat::JavaDateFormat(const QString &pattern, const QTimeZone &zone, const QLocale &locale)
    : m_pattern(pattern), m_zone(zone.isValid() ? zone : QTimeZone::systemTimeZone()), m_locale(locale)
{
    // A bad pattern does not throw here: it leaves m_error set and no tokens. format() then throws
    // with that message and parse() returns nothing.
    m_tokens = compile(pattern, &m_error);
    // Must cover each letter for which format() or parse() reads m_names, since the pointer stays
    // null otherwise. The limit of 3 for months matches isNumericField(), which treats up to two
    // letters as a number.
    const bool hasText = std::any_of(m_tokens.cbegin(), m_tokens.cend(), [](const Token &t) {
        return t.letter == u'G' || t.letter == u'E' || t.letter == u'a'
               || ((t.letter == u'M' || t.letter == u'L') && t.count >= 3);
    });
    if (hasText)
        m_names = namesOf(m_locale);
}

JavaDateFormat::JavaDateFormat(const QString &pattern, const QLocale &locale)
    : JavaDateFormat(pattern, defaultTimeZone(), locale)
{
}

std::shared_ptr<const JavaDateFormat::Names> JavaDateFormat::namesOf(const QLocale &locale)
{
    // Formats are often made for one text (a header, a certificate's dates): the names of a
    // locale are looked up once per process.
    static QMutex cacheLock;
    static QHash<QLocale, std::shared_ptr<const Names>> cache;
    {
        // The lock is not held while the locale is queried. Two threads may therefore build the
        // same names at once; the later insert replaces the earlier, and both results stay valid
        // through their shared pointers.
        QMutexLocker lock(&cacheLock);
        const auto found = cache.constFind(locale);
        if (found != cache.constEnd())
            return *found;
    }
    auto names = std::make_shared<Names>();
    for (int m = 1; m <= 12; ++m) {
        names->months.append(locale.monthName(m, QLocale::LongFormat));
        names->shortMonths.append(locale.monthName(m, QLocale::ShortFormat));
        names->standaloneMonths.append(locale.standaloneMonthName(m, QLocale::LongFormat));
        names->shortStandaloneMonths.append(locale.standaloneMonthName(m, QLocale::ShortFormat));
    }
    // QLocale counts Monday = 1 ... Sunday = 7; the lists start on Sunday.
    for (int d = 0; d < 7; ++d) {
        const int qtDay = d == 0 ? 7 : d;
        names->days.append(locale.dayName(qtDay, QLocale::LongFormat));
        names->shortDays.append(locale.dayName(qtDay, QLocale::ShortFormat));
    }
    names->eras = eraNames(locale);
    names->ampm = QStringList{locale.amText(), locale.pmText()};
    // A locale without a name of its own falls back to the English name.
    auto fill = [](QStringList &list, const QStringList &english) {
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (list.at(i).isEmpty())
                list[i] = english.at(i);
        }
    };
    fill(names->months, englishMonths());
    fill(names->shortMonths, englishShortMonths());
    fill(names->standaloneMonths, englishMonths());
    fill(names->shortStandaloneMonths, englishShortMonths());
    fill(names->days, englishDays());
    fill(names->shortDays, englishShortDays());
    fill(names->ampm, QStringList{QStringLiteral("AM"), QStringLiteral("PM")});
    QMutexLocker lock(&cacheLock);
    cache.insert(locale, names);
    return names;
}

QList<JavaDateFormat::Token> JavaDateFormat::compile(const QString &pattern, QString *error)
{
    QList<Token> tokens;
    // Adjacent text is merged into one token with letter 0, so a quoted part and the punctuation
    // next to it are matched as one literal.
    auto addLiteral = [&tokens](const QString &text) {
        if (text.isEmpty())
            return;
        if (!tokens.isEmpty() && tokens.last().letter == 0)
            tokens.last().text += text;
        else
            tokens.append(Token{0, 0, text});
    };
    bool inQuote = false;
    QString quoted;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('\'')) {
            // The doubled quote has to be tested before the single one, or it would close and
            // reopen the quoted text and the quote character would be lost: 'o''clock' stands for
            // o'clock.
            if (i + 1 < pattern.size() && pattern.at(i + 1) == QLatin1Char('\'')) {
                ++i;
                if (inQuote)
                    quoted += c;
                else
                    addLiteral(QString(c));
                continue;
            }
            if (inQuote) {
                addLiteral(quoted);
                quoted.clear();
            }
            inQuote = !inQuote;
            continue;
        }
        if (inQuote) {
            quoted += c;
            continue;
        }
        const bool asciiLetter = (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                                 || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
        // Other characters, including non-ASCII letters, stand for themselves without quotes.
        if (!asciiLetter) {
            addLiteral(QString(c));
            continue;
        }
        if (!kPatternLetters.contains(c)) {
            *error = QStringLiteral("Illegal pattern character '%1'").arg(c);
            return {};
        }
        // A run of the same letter becomes one token whose count is its length: "yyyy" is one
        // field of count 4. Any literal between two runs keeps them apart.
        if (!tokens.isEmpty() && tokens.last().letter == c.unicode())
            ++tokens.last().count;
        else
            tokens.append(Token{c.unicode(), 1, {}});
    }
    if (inQuote) {
        *error = QStringLiteral("Unterminated quote");
        return {};
    }
    // Checked after the loop because the length of a run is known only once it has ended.
    for (const Token &t : tokens) {
        if (t.letter == u'X' && t.count > 3) {
            *error = QStringLiteral("invalid ISO 8601 format: length=%1").arg(t.count);
            return {};
        }
    }
    error->clear();
    return tokens;
}

bool JavaDateFormat::isNumericField(const Token &t)
{
    // parse() uses this in two ways: to read the field itself as a number, and to limit the field
    // before it to its own count. "MM" is a number, "MMM" a name.
    switch (t.letter) {
    case u'M':
    case u'L':
        return t.count <= 2;
    case u'y':
    case u'd':
    case u'k':
    case u'H':
    case u'm':
    case u's':
    case u'S':
    case u'D':
    case u'F':
    case u'w':
    case u'W':
    case u'h':
    case u'K':
    case u'Y':
    case u'u':
        return true;
    default:
        return false;
    }
}

bool JavaDateFormat::hasFixedWidthMilliseconds() const
{
    int fields = 0;
    bool wide = true;
    for (const Token &t : m_tokens) {
        if (t.letter == u'S') {
            ++fields;
            wide = wide && t.count >= 3;
        }
    }
    // True if the milliseconds take the same number of characters for all dates. A single "S"
    // writes 7 or 123, so its width varies; "SSS" always writes three digits. Without the field
    // there is nothing that varies, and two such fields count as not fixed.
    return fields == 0 || (fields == 1 && wide);
}

QString JavaDateFormat::format(const QDateTime &date) const
{
    QString out;
    format(date, out);
    return out;
}

QString JavaDateFormat::format(qint64 msecsSinceEpoch) const
{
    // UTC is just a carrier for the instant; the other overload converts it to the zone of the
    // format.
    return format(QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch, QTimeZone::utc()));
}

QString &JavaDateFormat::format(const QDateTime &date, QString &out,
                                FieldPosition *millisecondField) const
{
    if (!isValid())
        throw std::invalid_argument(m_error.toStdString());
    if (!date.isValid())
        throw std::invalid_argument("invalid date");
    // Reset first, so a pattern without milliseconds does not leave a position from an earlier
    // call.
    if (millisecondField)
        *millisecondField = FieldPosition{};
    bool millisecondSeen = false;

    const QDateTime local = date.toTimeZone(m_zone);
    // Taken from the local date, after the zone conversion, since the calendar day can differ from
    // the UTC one. All fields of the date derive from this one number.
    const qint64 jd = local.date().toJulianDay();
    const ClassicDate d = classicDate(jd);
    const QTime t = local.time();
    const int offsetMinutes = local.offsetFromUtc() / 60;
    const bool bc = d.year < 0;
    const int yearOfEra = bc ? -d.year : d.year;
    const int dayOfWeek = sundayBased(jd);
    // Measured as a distance in days, so the ten skipped dates do not count: 4 October 1582 is day
    // 277 and 15 October is day 278.
    const qint64 dayOfYear = jd - classicJulianDay(d.year, 1, 1) + 1;
    const Names *names = m_names.get();

    // Week numbering of the classic English calendar: weeks start on Sunday, and week 1 is
    // the week that holds January 1.
    auto weekOfYear = [&](int *weekYear) {
        // The Saturday ends the week, so if it lies in the next year the week holds that year's
        // January 1 and is its week 1. For Tuesday 31 December 2024 the Saturday is 4 January
        // 2025, giving week 1 of 2025.
        const int saturdayYear = classicDate(jd + 6 - dayOfWeek).year;
        if (saturdayYear != d.year) {
            *weekYear = saturdayYear;
            return qint64(1);
        }
        *weekYear = d.year;
        const int jan1 = sundayBased(classicJulianDay(d.year, 1, 1));
        // The weekday of January 1 fills up the first week. In 2025 it is a Wednesday (3): 1
        // January gives (0 + 3) / 7 + 1 = 1, and Sunday 5 January gives (4 + 3) / 7 + 1 = 2.
        return (dayOfYear - 1 + jan1) / 7 + 1;
    };

    for (const Token &tok : m_tokens) {
        // An offset into the whole of out, which may hold text from before this call; the reported
        // field position counts that text too.
        const int start = out.size();
        const int n = tok.count;
        switch (tok.letter) {
        case 0:
            out += tok.text;
            break;
        case u'G':
            out += names->eras.at(bc ? 0 : 1);
            break;
        case u'y':
            // Exactly two letters cut the year to its last two digits, 2024 to "24"; any other
            // count is a minimum width.
            if (n == 2)
                appendPadded(out, yearOfEra % 100, 2);
            else
                appendPadded(out, yearOfEra, n);
            break;
        case u'Y': {
            int weekYear = 0;
            weekOfYear(&weekYear);
            const int wy = weekYear < 0 ? -weekYear : weekYear;
            appendPadded(out, n == 2 ? wy % 100 : wy, n == 2 ? 2 : n);
            break;
        }
        case u'M':
        case u'L':
            if (n >= 4)
                out += (tok.letter == u'M' ? names->months : names->standaloneMonths).at(d.month - 1);
            else if (n == 3)
                out += (tok.letter == u'M' ? names->shortMonths : names->shortStandaloneMonths).at(d.month - 1);
            else
                appendPadded(out, d.month, n);
            break;
        case u'w': {
            int weekYear = 0;
            appendPadded(out, weekOfYear(&weekYear), n);
            break;
        }
        case u'W': {
            // Counted in days since the first of the month, so that the month of the switch
            // (4 October is followed by 15 October) has its weeks as they were.
            const qint64 firstOfMonth = classicJulianDay(d.year, d.month, 1);
            // 1 October 1582 was a Monday (1). 15 October is 4 days later, so (4 + 1) / 7 + 1 = 1
            // puts it in the same week, and Sunday 17 October starts week 2.
            appendPadded(out, (jd - firstOfMonth + sundayBased(firstOfMonth)) / 7 + 1, n);
            break;
        }
        case u'D':
            appendPadded(out, dayOfYear, n);
            break;
        case u'd':
            appendPadded(out, d.day, n);
            break;
        case u'F':
            // Groups of seven days from the first of the month, whatever the weekday: days 1 to 7
            // give 1, day 8 gives 2.
            appendPadded(out, (d.day - 1) / 7 + 1, n);
            break;
        case u'E':
            out += (n >= 4 ? names->days : names->shortDays).at(dayOfWeek);
            break;
        case u'u':
            appendPadded(out, dayOfWeek == 0 ? 7 : dayOfWeek, n);
            break;
        case u'a':
            out += names->ampm.at(t.hour() < 12 ? 0 : 1);
            break;
        case u'H':
            appendPadded(out, t.hour(), n);
            break;
        case u'k':
            // The four hour letters differ at the edges: midnight is 0 for H and K, 24 for k and
            // 12 for h; noon is 12 for H, k and h, but 0 for K.
            appendPadded(out, t.hour() == 0 ? 24 : t.hour(), n);
            break;
        case u'K':
            appendPadded(out, t.hour() % 12, n);
            break;
        case u'h':
            appendPadded(out, t.hour() % 12 == 0 ? 12 : t.hour() % 12, n);
            break;
        case u'm':
            appendPadded(out, t.minute(), n);
            break;
        case u's':
            appendPadded(out, t.second(), n);
            break;
        case u'S':
            appendPadded(out, t.msec(), n);
            // Only the first millisecond field is reported, as a start and an end after its last
            // digit.
            if (millisecondField && !millisecondSeen) {
                *millisecondField = FieldPosition{start, int(out.size())};
                millisecondSeen = true;
            }
            break;
        case u'z': {
            const QString name = n >= 4
                ? m_zone.displayName(local, QTimeZone::LongName, m_locale)
                : m_zone.abbreviation(local);
            // Zones without a name of their own (tzdata writes some as "+03", fixed offsets
            // read "UTC+01:00") show the offset as "GMT+01:00".
            static const QRegularExpression offsetOnly(QStringLiteral("\\A(UTC|GMT)?[+-]"));
            if (!name.isEmpty() && !offsetOnly.match(name).hasMatch()) {
                out += name;
            } else {
                out += QLatin1String("GMT");
                appendOffset(out, offsetMinutes, true, false);
            }
            break;
        }
        case u'Z':
            appendOffset(out, offsetMinutes, false, false);
            break;
        case u'X':
            // One letter writes "+01", two "+0100", three "+01:00"; an offset of zero is "Z" for
            // each of them.
            if (offsetMinutes == 0)
                out += QLatin1Char('Z');
            else
                appendOffset(out, offsetMinutes, n == 3, n == 1);
            break;
        default:
            break;
        }
    }
    return out;
}

std::optional<QDateTime> JavaDateFormat::parse(const QString &text) const
{
    ParsePosition pos;
    // The position is dropped, so text after the last field is accepted without notice. A caller
    // that must refuse it uses the other overload and compares the index with the length of the
    // text.
    return parse(text, pos);
}

std::optional<QDateTime> JavaDateFormat::parse(const QString &text, ParsePosition &pp) const
{
    // These two cases leave pp as it is; later failures set errorIndex and keep index, so the
    // caller can try another format from the same place.
    if (!isValid() || pp.index < 0)
        return std::nullopt;
    ParsedFields f;
    int pos = pp.index;
    const int length = text.size();
    auto fail = [&pp](int where) -> std::optional<QDateTime> {
        pp.errorIndex = where;
        return std::nullopt;
    };

    for (int ti = 0; ti < m_tokens.size(); ++ti) {
        const Token &tok = m_tokens.at(ti);
        if (tok.letter == 0) {
            for (QChar c : tok.text) {
                // Literals must match exactly, including case and blanks, unlike names.
                if (pos >= length || text.at(pos) != c)
                    return fail(pos);
                ++pos;
            }
            continue;
        }
        // Adjacent numbers can be split only by their widths. With "yyyyMMdd" the text "20240115"
        // is cut into 2024, 01 and, since nothing numeric follows the day, the whole remaining
        // digits 15.
        const bool obeyCount = ti + 1 < m_tokens.size() && isNumericField(m_tokens.at(ti + 1));
        const int fieldStart = pos;
        // Blanks before a field are skipped; a field needs at least one character.
        while (pos < length && (text.at(pos) == QLatin1Char(' ') || text.at(pos) == QLatin1Char('\t')))
            ++pos;
        if (pos >= length)
            return fail(fieldStart);

        if (isNumericField(tok)) {
            int limit = length;
            if (obeyCount) {
                if (fieldStart + tok.count > length)
                    return fail(pos);
                // Counted from before the skipped blanks, so these use up part of the width: " 5"
                // fills a field of two.
                limit = fieldStart + tok.count;
            }
            const int digitsStart = pos;
            int value = 0;
            if (!readNumber(text, pos, limit, value))
                return fail(digitsStart);
            const int stamp = ++f.stamp;
            switch (tok.letter) {
            case u'y':
                // The window applies to exactly two digits under "y" or "yy". Other input, such as
                // "2024" or "-5", is taken as the year itself.
                if (tok.count <= 2 && pos - digitsStart == 2 && isAsciiDigit(text.at(digitsStart))
                    && isAsciiDigit(text.at(digitsStart + 1))) {
                    // A two-digit year lies within 80 years before and 20 after today.
                    const int startYear = Clock::currentDate().year() - 80;
                    // In 2030 startYear is 1950: 50 is not below 50 and gives 1950, while 49 gives
                    // 1900 + 49 + 100 = 2049.
                    value += (startYear / 100) * 100 + (value < startYear % 100 ? 100 : 0);
                }
                f.year = value;
                break;
            case u'M':
            case u'L':
                // No range check here; month 0 or 13 is carried into the neighbouring year when
                // the fields are resolved.
                f.month = value - 1;
                break;
            case u'd':
                f.day = value;
                break;
            case u'H':
                f.hourOfDay = value;
                f.hourOfDayStamp = stamp;
                break;
            case u'k':
                f.hourOfDay = value == 24 ? 0 : value;
                f.hourOfDayStamp = stamp;
                break;
            case u'h':
                // 12 counts as 0 on this clock, so that adding 12 for PM makes "12 PM" 12 and "12
                // AM" 0.
                f.hour = value == 12 ? 0 : value;
                f.hourStamp = stamp;
                break;
            case u'K':
                f.hour = value;
                f.hourStamp = stamp;
                break;
            case u'm':
                f.minute = value;
                break;
            case u's':
                f.second = value;
                break;
            case u'S':
                f.millisecond = value;
                break;
            default:
                break; // read, not used to place the date
            }
            continue;
        }

        switch (tok.letter) {
        case u'M':
        case u'L': {
            // The English names come last, so they are accepted in each locale but lose ties to
            // the locale's own names.
            const int m = matchName(text, pos,
                                    {m_names->months, m_names->shortMonths, m_names->standaloneMonths,
                                     m_names->shortStandaloneMonths, englishMonths(), englishShortMonths()});
            if (m < 0)
                return fail(pos);
            f.month = m;
            ++f.stamp;
            break;
        }
        case u'E': {
            // The weekday has to be a known name, but it is neither stored nor compared with the
            // date.
            const int e = matchName(text, pos,
                                    {m_names->days, m_names->shortDays, englishDays(), englishShortDays()});
            if (e < 0)
                return fail(pos);
            ++f.stamp;
            break;
        }
        case u'G': {
            const int e = matchName(text, pos,
                                    {m_names->eras, QStringList{QStringLiteral("BC"), QStringLiteral("AD")}});
            if (e < 0)
                return fail(pos);
            f.era = e;
            ++f.stamp;
            break;
        }
        case u'a': {
            const int a = matchName(text, pos,
                                    {m_names->ampm, QStringList{QStringLiteral("AM"), QStringLiteral("PM")}});
            if (a < 0)
                return fail(pos);
            f.ampm = a;
            f.ampmStamp = ++f.stamp;
            break;
        }
        case u'z':
        case u'Z': {
            int offset = 0;
            const int next = parseGeneralZone(text, pos, offset);
            if (next < 0)
                return fail(pos);
            pos = next;
            // If the pattern has several zone fields, the last one read counts.
            f.offsetMinutes = offset;
            break;
        }
        case u'X': {
            const QChar c = text.at(pos);
            if (c == QLatin1Char('Z')) {
                ++pos;
                f.offsetMinutes = 0;
                break;
            }
            if (c != QLatin1Char('+') && c != QLatin1Char('-'))
                return fail(pos);
            int offset = 0;
            const int next = parseNumericZone(text, pos + 1, c == QLatin1Char('+') ? 1 : -1,
                                              tok.count == 1, tok.count == 3, offset);
            if (next < 0)
                return fail(pos);
            pos = next;
            f.offsetMinutes = offset;
            break;
        }
        default:
            return fail(pos);
        }
    }

    // Lenient resolution: every field adds linearly, so out-of-range values roll over.
    qint64 year = f.era == 0 ? 1 - qint64(f.year) : qint64(f.year);
    // Month 13 is stored as 12 and yields the next year's January; month 0 is stored as -1 and
    // yields December of the year before, which needs the floor forms. A day past the month's end
    // then rolls on: 31 February 2024 is 2 March.
    year += floorDiv(f.month, 12);
    const qint64 month = floorMod(f.month, 12) + 1;
    const qint64 days = classicDaysFromCivil(year, month, f.day);

    // The 12-hour reading competes with the hour of day only when both its hour and AM/PM were
    // read, and then with the later of the two stamps. If just one of them is present, an hour of
    // day wins even if it was read earlier.
    int hourStamp = (f.hourStamp && f.ampmStamp) ? std::max(f.hourStamp, f.ampmStamp) : 0;
    int best = std::max(hourStamp, f.hourOfDayStamp);
    // Neither a full 12-hour pair nor an hour of day was read. Whatever single part exists is
    // used: "3" alone gives 3, and "PM" alone gives 12.
    if (best == 0)
        best = std::max(f.hourStamp, f.ampmStamp);
    const qint64 hourOfDay = (best != 0 && best == f.hourOfDayStamp)
                                 ? qint64(f.hourOfDay)
                                 : qint64(f.hour) + (f.ampmStamp ? 12 * qint64(f.ampm) : 0);
    const qint64 msOfDay =
        ((hourOfDay * 60 + f.minute) * 60 + f.second) * 1000 + qint64(f.millisecond);

    qint64 wall = 0;
    // Extreme years can exceed 64-bit milliseconds; the parse then fails rather than wrapping to a
    // wrong date.
    if (__builtin_mul_overflow(days, kMsPerDay, &wall) || __builtin_add_overflow(wall, msOfDay, &wall))
        return fail(pos);

    QDateTime result;
    if (f.offsetMinutes) {
        // A zone read from the text overrides the format's own: 12:00 with +02:00 is 12:00 minus
        // 120 minutes, thus 10:00 UTC.
        result = QDateTime::fromMSecsSinceEpoch(wall - qint64(*f.offsetMinutes) * 60000,
                                                QTimeZone::utc());
    } else {
        // Hours beyond 23 or negative times have already moved wall across days, so date and time
        // are split anew. The floor keeps the time from going negative: wall = -1 gives day -1 and
        // 86399999 ms.
        const qint64 dayNumber = floorDiv(wall, kMsPerDay);
        const QDate date = QDate::fromJulianDay(dayNumber + kJulianDayOfEpoch);
        const QTime time = QTime::fromMSecsSinceStartOfDay(int(wall - dayNumber * kMsPerDay));
        // The zone rules decide the offset for this wall time. The result is in UTC here too, so
        // both branches return the same kind of value.
        result = QDateTime(date, time, m_zone).toTimeZone(QTimeZone::utc());
    }
    if (!result.isValid())
        return fail(pos);
    // Set only on success, to the first character not consumed; text may follow it.
    pp.index = pos;
    return result;
}

} // namespace ombrel::util

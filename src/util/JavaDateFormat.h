#pragma once

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <memory>
#include <optional>

namespace ombrel::util {

// Where a field lies in formatted text: [beginIndex, endIndex) in the buffer the text was
// appended to. Both are 0 when the field does not occur.
struct FieldPosition
{
    int beginIndex = 0;
    int endIndex = 0;
};

// Where parsing starts; after a successful parse, where it stopped. After a failed parse
// index is unchanged and errorIndex tells where the text did not match.
struct ParsePosition
{
    int index = 0;
    int errorIndex = -1;
};

// Date patterns are user data written with the classic Java pattern letters
// (G y Y M L w W D d F E u a H k K h m s S z Z X, text in single quotes, '' for a quote),
// so the display pattern a user typed keeps meaning what it meant.
//
// Text fields (month and day names, the AM/PM marker, the era) are written in the format's
// locale, by default the process's default locale when the format is made; era names exist
// for German and French, other languages write "BC" and "AD". Text that a program reads back
// (file names, directory values, protocol dates) is made with QLocale::c(), whose names are
// the English ones. Digits are always ASCII, and weeks are numbered the classic English way
// (Sunday first, week 1 holds January 1) whatever the locale.
//
// The calendar is the classic one: the Gregorian calendar from 15 October 1582 on, the
// Julian calendar for the days before (4 October 1582 is followed by 15 October 1582), in
// formatting and in parsing. A parsed date whose Gregorian reading falls before the switch
// is read as a Julian date, so the ten days that the switch left out are read as Julian
// dates too.
//
// An object is immutable after construction: one instance may be shared by any number of
// threads. Formatting with a pattern that does not compile throws std::invalid_argument.
//
// Parsing is lenient the classic way: fields are read in pattern order; a numeric field that
// is followed directly by another numeric field takes exactly as many characters as it has
// pattern letters, otherwise as many digits as there are; the zone accepts "GMT", "UTC",
// "GMT+01:00" or "+0100"; text after the last field is ignored; fields out of range roll over
// (month 13 is January of the next year, second 60 the next minute). Names are matched
// without regard to case, in the format's locale (long, short and stand-alone forms) or in
// English; the longest name that matches wins. The date is resolved
// from era, year, month, day, hour, AM/PM, minute, second, millisecond and zone; day names,
// week and day-of-year fields are read but do not move the date.
class JavaDateFormat
{
public:
    // The zone new formats use when none is given: the machine's zone unless one was set.
    static QTimeZone defaultTimeZone();
    // Sets the zone new formats use; an invalid QTimeZone restores the machine's zone.
    static void setDefaultTimeZone(const QTimeZone &zone);

    // The error text of a pattern that does not compile, an empty text for a valid pattern.
    static QString checkPattern(const QString &pattern);
    // The pattern with its 12-hour fields ("h", "K") read as the day's hour ("H", 0-23)
    // when it has no AM/PM field ("a"): without one, 05:12 and 17:12 of a day give the same
    // text, and two stamped file names of one day would be one file. The width of each field
    // and every quoted text stay as they are; a pattern with "a" is returned unchanged.
    static QString withDayClock(const QString &pattern);

    explicit JavaDateFormat(const QString &pattern, const QTimeZone &zone = defaultTimeZone(),
                            const QLocale &locale = QLocale());
    // In the default zone, with the names of the given locale.
    JavaDateFormat(const QString &pattern, const QLocale &locale);

    QString pattern() const { return m_pattern; }
    QTimeZone timeZone() const { return m_zone; }
    QLocale locale() const { return m_locale; }
    bool isValid() const { return m_error.isEmpty(); }
    QString errorString() const { return m_error; }

    // Appends the text of date to toAppendTo and returns toAppendTo. When millisecondField is
    // given, it receives the span of the first non-empty millisecond (S) field in toAppendTo.
    QString &format(const QDateTime &date, QString &toAppendTo,
                    FieldPosition *millisecondField = nullptr) const;
    QString format(const QDateTime &date) const;
    QString format(qint64 msecsSinceEpoch) const;

    // Parses from pos.index; on success moves pos.index past the text read.
    std::optional<QDateTime> parse(const QString &text, ParsePosition &pos) const;
    std::optional<QDateTime> parse(const QString &text) const;

    // True when the millisecond digits always take the same width: the pattern has no
    // millisecond field, or exactly one with at least three letters.
    bool hasFixedWidthMilliseconds() const;

private:
    struct Token
    {
        char16_t letter = 0; // 0 for literal text
        int count = 0;
        QString text;
    };

    // The names of the text fields in the format's locale (built only when the pattern has
    // text fields; shared by copies).
    struct Names
    {
        QStringList months;           // MMMM, January first
        QStringList shortMonths;      // MMM
        QStringList standaloneMonths; // LLLL
        QStringList shortStandaloneMonths; // LLL
        QStringList days;             // EEEE, Sunday first
        QStringList shortDays;        // EEE
        QStringList eras;             // BC, AD
        QStringList ampm;             // AM, PM
    };

    static QList<Token> compile(const QString &pattern, QString *error);
    static bool isNumericField(const Token &t);
    static std::shared_ptr<const Names> namesOf(const QLocale &locale);

    QString m_pattern;
    QTimeZone m_zone;
    QLocale m_locale;
    QList<Token> m_tokens;
    QString m_error;
    std::shared_ptr<const Names> m_names;
};

} // namespace ombrel::util

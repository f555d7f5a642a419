#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>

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
// so the display pattern a user typed keeps meaning what it meant. Names are English.
//
// An object is immutable after construction: one instance may be shared by any number of
// threads. Formatting with a pattern that does not compile throws std::invalid_argument.
//
// Parsing is lenient the classic way: fields are read in pattern order; a numeric field that
// is followed directly by another numeric field takes exactly as many characters as it has
// pattern letters, otherwise as many digits as there are; the zone accepts "GMT", "UTC",
// "GMT+01:00" or "+0100"; text after the last field is ignored; fields out of range roll over
// (month 13 is January of the next year, second 60 the next minute). The date is resolved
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

    explicit JavaDateFormat(const QString &pattern, const QTimeZone &zone = defaultTimeZone());

    QString pattern() const { return m_pattern; }
    QTimeZone timeZone() const { return m_zone; }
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

    static QList<Token> compile(const QString &pattern, QString *error);
    static bool isNumericField(const Token &t);

    QString m_pattern;
    QTimeZone m_zone;
    QList<Token> m_tokens;
    QString m_error;
};

} // namespace ombrel::util

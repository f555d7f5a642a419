// test-labels: unit
#include "singletons/ReadWriteFileSingleton.h"
#include "util/ADTimestamp.h"
#include "util/DateConverter.h"
#include "util/FastDateFormat.h"
#include "util/GTTimestamp.h"
#include "util/JavaDateFormat.h"
#include "util/ValueEditorNames.h"
#include "SettingsHome.h"

#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <limits>
#include <stdexcept>

using namespace ombrel::util;
using ombrel::singletons::ReadWriteFileSingleton;

namespace {

// GMT stands in quotes, so it is printed as it is, and Z adds the offset as digits: in UTC the end
// of the text is "GMT+0000", one hour east it is "GMT+0100".
const QString kDisplayPattern = QStringLiteral("EEE MMM dd yyyy HH:mm:ss 'GMT'Z");

// Months and days count from 1. A date that does not exist gives an invalid QDateTime, which the
// parse tables take to mean "no parse", so expected results are written as real dates: hour 24 of
// 1 January is entered as utc(2023, 1, 2).
QDateTime utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), QTimeZone::utc());
}

// Negative values are moments before 1970; -1 is 1969-12-31 23:59:59.999.
QDateTime fromMs(qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc()); }

// Absent values travel through the data tables as a null QString.
std::optional<QString> opt(const QString &s) { return s.isNull() ? std::nullopt : std::optional(s); }

} // namespace

// Qt Test runs the slots in the order they are declared and calls a slot once for each row of its
// _data partner. The code under test holds process-wide state: the settings store, the shared
// display format, the editor name resolver, the default zone and the default locale. A test that
// changes one of these relies on cleanup() or on its own last steps to put it back.
class tst_DirectoryTime : public QObject
{
    Q_OBJECT
    ombrel::test::SettingsHome home;

private Q_SLOTS:
    // A settings store of its own in a fresh home folder, with the values a new settings
    // file gets; dates in UTC.
    void initTestCase()
    {
        // A failed check in initTestCase stops the whole run, so no test goes on without a usable
        // home folder.
        QVERIFY(home.isValid());
        ReadWriteFileSingleton::resetForTesting();
        ReadWriteFileSingleton::setValuesCreatedAfter2Release();
        // Formats made without a zone take this one. Many expected results, such as midnight UTC
        // for the pattern "MMM d yyyy", would shift with the machine's zone without it.
        JavaDateFormat::setDefaultTimeZone(QTimeZone::utc());
        // The texts below are English whatever the machine's locale.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void cleanupTestCase() { ReadWriteFileSingleton::resetForTesting(); }
    // Runs after each test and after each data row, also when a check has failed and left the test
    // early. The default locale and string_variable_2 are not reset here, so tests that change
    // those restore them themselves.
    void cleanup()
    {
        // Drops the resolver a convertDates test has installed, so that its answers do not carry
        // over into the next row or test.
        ValueEditorNames::setResolver({});
        // Built anew each time, so the format has the default locale and zone that hold now. This
        // also replaces the German or broken formats some tests install. Since it sets a format
        // explicitly, a test that wants to see the one made from the settings must come before the
        // first cleanup.
        GTTimestamp::setFastOutDateFormat(JavaDateFormat(kDisplayPattern));
        ReadWriteFileSingleton::preferences().variable_2 = true;
        ReadWriteFileSingleton::preferences().variable_4 = true;
    }

    // Runs first: the shared display format is built from the pattern the settings hold.
    void displayFormatComesFromTheSettings()
    {
        QCOMPARE(ReadWriteFileSingleton::getFormatDate(), kDisplayPattern);
        // Differs from the default pattern on purpose: a display format that ignored the store
        // would still show the default and fail the next check. The change has to come before the
        // display format is first asked for.
        ReadWriteFileSingleton::preferences().string_variable_2 = QStringLiteral("dd.MM.yyyy HH:mm Z");
        QCOMPARE(GTTimestamp::outDateFormat().pattern(), QStringLiteral("dd.MM.yyyy HH:mm Z"));
        QCOMPARE(GTTimestamp::getDisplayDate(QStringLiteral("20230101120000Z")),
                 std::optional(QStringLiteral("01.01.2023 12:00 +0000")));
        // The format already built keeps the dotted pattern until cleanup() replaces it; this line
        // restores the stored text alone.
        ReadWriteFileSingleton::preferences().string_variable_2 = kDisplayPattern;
    }

    // ---- pattern letters -------------------------------------------------------------------
    void format_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QDateTime>("date");
        // Seconds east of UTC. -19800 is -(5 * 3600 + 30 * 60), so noon UTC prints as 06:30 with
        // the offset -0530.
        QTest::addColumn<int>("offsetSeconds");
        QTest::addColumn<QString>("text");
        const QDateTime newYear = utc(2023, 1, 1, 12);
        // Month, day, second and millisecond have one digit each, which makes padding visible, and
        // 15 hours tells the 24-hour clock from the 12-hour one.
        const QDateTime july = utc(2023, 7, 4, 15, 5, 9, 7);
        QTest::newRow("display default") << kDisplayPattern << newYear << 0
                                         << "Sun Jan 01 2023 12:00:00 GMT+0000";
        QTest::newRow("display default, +01:00") << kDisplayPattern << newYear << 3600
                                                 << "Sun Jan 01 2023 13:00:00 GMT+0100";
        QTest::newRow("display default, -05:30") << kDisplayPattern << newYear << -19800
                                                 << "Sun Jan 01 2023 06:30:00 GMT-0530";
        QTest::newRow("milliseconds") << "yyyy-MM-dd HH:mm:ss.SSS" << july << 0
                                      << "2023-07-04 15:05:09.007";
        // One letter means no padding. S is a count of milliseconds and not a decimal fraction, so
        // 7 ms prints as "7" after the point.
        QTest::newRow("single letters") << "y-M-d H:m:s.S" << july << 0 << "2023-7-4 15:5:9.7";
        // Four letters ask for the full name of a day or month, while yy cuts the year to its last
        // two digits.
        QTest::newRow("two-digit year, long names") << "EEEE, MMMM d, yy" << july << 0
                                                    << "Tuesday, July 4, 23";
        QTest::newRow("12-hour clock") << "hh:mm a" << july << 0 << "03:05 PM";
        // k counts hours 1 to 24, K 0 to 11 and h 1 to 12, so hour 0 comes out as 24, 0 and 12. At
        // noon, in the next row, k gives 12 and the other two stay the same.
        QTest::newRow("midnight k K h") << "k K h a" << utc(2023, 7, 4) << 0 << "24 0 12 AM";
        QTest::newRow("noon k K h") << "k K h a" << utc(2023, 7, 4, 12) << 0 << "12 0 12 PM";
        QTest::newRow("era") << "G yyyy" << july << 0 << "AD 2023";
        // Day 185 is 181 days up to the end of June plus 4. Weeks start on Sunday here, and 1
        // January 2023 was a Sunday, so (185 - 1) / 7 + 1 gives week 27. 1 July was a Saturday and
        // a week by itself, which puts the 4th in week 2 of the month. It is the first Tuesday of
        // July (F), and u counts Tuesday as 2.
        QTest::newRow("day and week numbers") << "D w W F u" << july << 0 << "185 27 2 1 2";
        // 31 December 2023 is a Sunday and starts the week that holds 1 January 2024. Y therefore
        // gives 2024, where y would give 2023.
        QTest::newRow("week year at the turn") << "YYYY-ww" << utc(2023, 12, 31) << 0 << "2024-01";
        // A doubled quote stands for one quote, both inside a quoted part and outside it.
        QTest::newRow("quotes") << "'It''s' h 'o''clock' ''" << july << 0 << "It's 3 o'clock '";
        // Letters outside A to Z need no quotes: é passes through like the slash and the
        // semicolon, while an unused ASCII letter such as Q is an error in patternErrors_data.
        QTest::newRow("other characters are literal") << "yyyy/MM/dd-HH.mm;é" << july << 0
                                                      << "2023/07/04-15.05;é";
        QTest::newRow("z in UTC") << "z" << newYear << 0 << "UTC";
        // A zone made from an offset alone has no name of its own, so z writes the offset after
        // GMT, with a colon.
        QTest::newRow("z of an offset zone") << "z" << newYear << 3600 << "GMT+01:00";
        // The number of letters picks the form: hours alone, hours and minutes, or both with a
        // colon. The single X loses the half hour.
        QTest::newRow("X") << "X|XX|XXX" << newYear << -19800 << "-05|-0530|-05:30";
        // Offset zero is the letter Z under X, unlike the pattern letter Z, which prints +0000.
        QTest::newRow("X in UTC") << "XXX" << newYear << 0 << "Z";
        // For numbers the letter count is a least width filled with zeros. For month names, any
        // count from four up gives the full name.
        QTest::newRow("padded fields") << "yyyyy MMMMM SSSS dd" << july << 0
                                       << "02023 July 0007 04";
        // The point and the zeros are literal text, so the milliseconds of the date play no part
        // in them.
        QTest::newRow("Tivoli form") << "yyyyMMddHHmmss.000000Z" << newYear << 0
                                     << "20230101120000.000000+0000";
    }
    void format()
    {
        QFETCH(QString, pattern);
        QFETCH(QDateTime, date);
        QFETCH(int, offsetSeconds);
        QFETCH(QString, text);
        // Offset 0 takes the UTC zone itself, for which the row "z in UTC" expects the name UTC
        // and not an offset after GMT.
        const JavaDateFormat df(pattern, offsetSeconds ? QTimeZone(offsetSeconds) : QTimeZone::utc());
        // Has to come before format(), which throws for an invalid pattern; here the row fails
        // with the pattern's own error text instead.
        QVERIFY2(df.isValid(), qPrintable(df.errorString()));
        QCOMPARE(df.format(date), text);
    }

    // The reported span counts from the start of the buffer, including text that was there before.
    // After ">>05." the field begins at 5, and the end, 8, is one past its last digit. With two
    // SSS fields the span is that of the first; the second starts at 12.
    void millisecondFieldSpan()
    {
        const JavaDateFormat df(QStringLiteral("ss.SSS 'at' SSS"));
        QString buffer = QStringLiteral(">>");
        FieldPosition fp;
        df.format(utc(2023, 1, 1, 0, 0, 5, 42), buffer, &fp);
        QCOMPARE(buffer, QStringLiteral(">>05.042 at 042"));
        QCOMPARE(fp.beginIndex, 5);
        QCOMPARE(fp.endIndex, 8);
    }

    // A stamp that names a file counts the day's hours when the pattern has no AM/PM field:
    // a morning's and an evening's run of one day get two names, each as wide as before.
    void dayClockStamps_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("dayClock");
        QTest::addColumn<QString>("morning");
        QTest::addColumn<QString>("evening");
        // With hh the evening stamp would be 123026051207 as well, the same as the morning's, and
        // one run's file name would equal the other's.
        QTest::newRow("offered first") << "MMddyyhhmmss" << "MMddyyHHmmss" << "123026051207" << "123026171207";
        QTest::newRow("dashes") << "dd-MM-yy-hh-mm-ss" << "dd-MM-yy-HH-mm-ss" << "30-12-26-05-12-07"
                                << "30-12-26-17-12-07";
        // K and h both become H, though they count from 0 and from 1. Each keeps its number of
        // letters, so a single letter still prints 5 without a leading zero.
        QTest::newRow("K and one h") << "K.h" << "H.H" << "5.5" << "17.17";
        // The field a already tells morning from evening, so the pattern comes back unchanged.
        QTest::newRow("AM/PM kept") << "hh:mm a" << "hh:mm a" << "05:12 AM" << "05:12 PM";
        // The a in quotes is text and not an AM/PM field. The hh outside the quotes is therefore
        // still replaced, while the quoted hh stays.
        QTest::newRow("quoted letters") << "'hh' hh 'a'" << "'hh' HH 'a'" << "hh 05 a" << "hh 17 a";
        // The doubled quote is one literal character and opens no quoted part, so the mm after it
        // is still a field and prints 12.
        QTest::newRow("quoted quote") << "hh''mm" << "HH''mm" << "05'12" << "17'12";
        QTest::newRow("already 24") << "HHmm" << "HHmm" << "0512" << "1712";
    }
    void dayClockStamps()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, dayClock);
        QFETCH(QString, morning);
        QFETCH(QString, evening);
        QCOMPARE(JavaDateFormat::withDayClock(pattern), dayClock);
        // Zone and locale are given outright, so neither default takes part in the stamp.
        const JavaDateFormat df(JavaDateFormat::withDayClock(pattern), QTimeZone::utc(), QLocale::c());
        QCOMPARE(df.format(utc(2026, 12, 30, 5, 12, 7)), morning);
        QCOMPARE(df.format(utc(2026, 12, 30, 17, 12, 7)), evening);
    }

    void patternErrors_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("error");
        QTest::newRow("valid") << kDisplayPattern << "";
        QTest::newRow("illegal letter") << "yyyy-MM-dd Q" << "Illegal pattern character 'Q'";
        QTest::newRow("unterminated quote") << "yyyy 'at" << "Unterminated quote";
        // X has forms for one, two and three letters; a fourth is refused, and the message carries
        // the length found.
        QTest::newRow("four X") << "XXXX" << "invalid ISO 8601 format: length=4";
    }
    void patternErrors()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, error);
        QCOMPARE(JavaDateFormat::checkPattern(pattern), error);
        // Constructing with a bad pattern does not throw. The error is kept in the object and
        // format() throws it later, which is why newDisplayFormatTakesEffect can install such a
        // format first and look at the result afterwards.
        const JavaDateFormat df(pattern);
        QCOMPARE(df.isValid(), error.isEmpty());
        if (!error.isEmpty())
            QVERIFY_THROWS_EXCEPTION(std::invalid_argument, df.format(utc(2023, 1, 1)));
    }

    // ---- lenient parse ---------------------------------------------------------------------
    void parse_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("date"); // invalid: no parse
        // No separators stand between the numbers, so each field takes as many digits as it has
        // letters: 2023, 01, 01, 12, 00, 00. Z then reads an offset or a zone name such as GMT.
        const QString ldap = QStringLiteral("yyyyMMddHHmmssZ");
        // The characters .0 are literal, so this pattern accepts a fraction of one zero and no
        // other fraction. The Tivoli pattern asks for exactly six zeros in the same way.
        const QString ad = QStringLiteral("yyyyMMddHHmmss.0Z");
        const QString tivoli = QStringLiteral("yyyyMMddHHmmss.000000Z");
        const QDateTime noon = utc(2023, 1, 1, 12);
        QTest::newRow("GMT") << ldap << "20230101120000GMT" << noon;
        QTest::newRow("+0000") << ldap << "20230101120000+0000" << noon;
        // The text is local time at its offset, so the offset is taken away to get UTC: 12:00 at
        // +0100 is 11:00, and 12:00 at -0530 is 17:30.
        QTest::newRow("+0100") << ldap << "20230101120000+0100" << utc(2023, 1, 1, 11);
        QTest::newRow("-0530") << ldap << "20230101120000-0530" << utc(2023, 1, 1, 17, 30);
        QTest::newRow("GMT+01:00") << ldap << "20230101120000GMT+01:00" << utc(2023, 1, 1, 11);
        QTest::newRow("GMT+1:00") << ldap << "20230101120000GMT+1:00" << utc(2023, 1, 1, 11);
        QTest::newRow("UTC") << ldap << "20230101120000UTC" << noon;
        QTest::newRow("trailing text ignored") << ldap << "20230101120000GMT and more" << noon;
        // Fields out of range are carried over and not refused: month 13 of 2023 is January 2024.
        // In the next rows day 0 of January is 31 December, second 60 is the next minute and hour
        // 24 the next day.
        QTest::newRow("month 13 rolls over") << ldap << "20231301120000GMT" << utc(2024, 1, 1, 12);
        QTest::newRow("day 0 rolls back") << ldap << "20230100120000GMT" << utc(2022, 12, 31, 12);
        QTest::newRow("second 60") << ldap << "20230101120060GMT" << utc(2023, 1, 1, 12, 1);
        QTest::newRow("hour 24") << ldap << "20230101240000GMT" << utc(2023, 1, 2);
        // The pattern letter Z does not accept the character Z in the text, so plain generalized
        // time fails here. GTTimestamp does read that form, as the row "LDAP Z" of
        // displayDate_data shows.
        QTest::newRow("Z is no zone") << ldap << "20230101120000Z" << QDateTime();
        QTest::newRow("fraction with LDAP pattern") << ldap << "20230101120000.0GMT" << QDateTime();
        // The digits end after the hour, so mm finds nothing to read. Missing fields make the
        // parse fail; they are not filled with zeros.
        QTest::newRow("too short") << ldap << "2023010112" << QDateTime();
        QTest::newRow("letters in a field") << ldap << "2023A101120000GMT" << QDateTime();
        // Offset hours are checked strictly, unlike the date fields above, which roll over.
        QTest::newRow("offset hours over 23") << ldap << "20230101120000+2400" << QDateTime();
        QTest::newRow("AD form") << ad << "20230101120000.0GMT" << noon;
        QTest::newRow("AD form, .5") << ad << "20230101120000.5GMT" << QDateTime();
        QTest::newRow("Tivoli form") << tivoli << "20230101120000.000000GMT" << noon;
        QTest::newRow("Tivoli pattern, AD text") << tivoli << "20230101120000.0GMT" << QDateTime();
        // The quoted GMT is matched as plain text and Z reads the +0100 behind it, so the display
        // text is read back to the right moment.
        QTest::newRow("display text") << kDisplayPattern << "Sun Jan 01 2023 12:00:00 GMT+0100"
                                      << utc(2023, 1, 1, 11);
        // Names match in any case, and MMM takes the full name as well as the short one.
        QTest::newRow("long month name") << "MMM d yyyy" << "january 5 2023" << utc(2023, 1, 5);
        QTest::newRow("unknown month name") << "MMM d yyyy" << "Jax 5 2023" << QDateTime();
        // On the 12-hour clock 12 counts as 0, so 12:30 AM is half past midnight.
        QTest::newRow("12-hour clock") << "yyyy-MM-dd hh:mm a" << "2023-01-01 12:30 AM"
                                       << utc(2023, 1, 1, 0, 30);
        QTest::newRow("PM") << "yyyy-MM-dd hh:mm a" << "2023-01-01 03:30 PM" << utc(2023, 1, 1, 15, 30);
        // No number follows S, so it is not held to one digit. What it reads is a count of
        // milliseconds: ".5" means 5 ms and not half a second.
        QTest::newRow("last field reads all digits") << "yyyy-MM-dd HH:mm:ss.S"
                                                     << "2023-01-01 00:00:00.5" << utc(2023, 1, 1, 0, 0, 0, 5);
        // 1 January 1 BC of the Julian calendar.
        QTest::newRow("BC") << "G yyyy-MM-dd Z" << "BC 0001-01-01 +0000"
                            << QDateTime(QDate(-2, 12, 30), QTime(0, 0), QTimeZone::utc());
    }
    void parse()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QFETCH(QDateTime, date);
        const std::optional<QDateTime> parsed = JavaDateFormat(pattern).parse(text);
        QCOMPARE(parsed.has_value(), date.isValid());
        // Compares the moment, so the zone the parsed value carries makes no difference.
        if (parsed)
            QCOMPARE(parsed->toMSecsSinceEpoch(), date.toMSecsSinceEpoch());
    }

    // ---- names of the format's locale --------------------------------------------------------
    void localeNames_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QString>("text");
        const QLocale german(QLocale::German, QLocale::Germany);
        const QLocale french(QLocale::French, QLocale::France);
        // 3 March 2024 is a Sunday and 19 December 2023 a Tuesday. März and décembre also bring
        // letters outside ASCII into the text.
        const QDateTime march = utc(2024, 3, 3, 15, 4);
        const QDateTime december = utc(2023, 12, 19, 9, 30);
        QTest::newRow("German long names") << "EEEE, d. MMMM yyyy" << german << march
                                           << "Sonntag, 3. März 2024";
        // German short names carry their own point, "Di." and "Dez.", which the parse has to take
        // as part of the name, since the pattern has a blank there.
        QTest::newRow("German short names") << "EEE dd MMM yyyy HH:mm" << german << december
                                            << "Di. 19 Dez. 2023 09:30";
        // L asks for the form of a month name used without a day. The text holds no day either, so
        // only the text can be compared after reading it back.
        QTest::newRow("German stand-alone month") << "LLLL yyyy" << german << march << "März 2024";
        QTest::newRow("German era") << "G yyyy" << german << march << "n. Chr. 2024";
        QTest::newRow("French long names") << "EEEE d MMMM yyyy" << french << december
                                           << "mardi 19 décembre 2023";
        QTest::newRow("French short names") << "EEE d MMM yyyy" << french << utc(2024, 2, 5)
                                            << "lun. 5 févr. 2024";
        QTest::newRow("French era, 12-hour clock") << "G yyyy hh:mm a" << french << march
                                                   << "ap. J.-C. 2024 03:04 PM";
        QTest::newRow("C locale") << "EEE MMM dd yyyy" << QLocale::c() << december << "Tue Dec 19 2023";
    }
    // Formats in the locale's names, and reads its own text back (to the fields the pattern
    // holds, so the text formats again unchanged).
    void localeNames()
    {
        QFETCH(QString, pattern);
        QFETCH(QLocale, locale);
        QFETCH(QDateTime, date);
        QFETCH(QString, text);
        const JavaDateFormat df(pattern, QTimeZone::utc(), locale);
        QCOMPARE(df.format(date), text);
        // Reading back uses the same format object. The check that follows must come before
        // *parsed, because an empty optional may not be dereferenced.
        const std::optional<QDateTime> parsed = df.parse(text);
        QVERIFY(parsed);
        QCOMPARE(df.format(*parsed), text);
    }

    void parseLocaleNames_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("date"); // invalid: no parse
        const QLocale german(QLocale::German, QLocale::Germany);
        const QLocale french(QLocale::French, QLocale::France);
        // Ignoring case has to work beyond ASCII too: Ä in the text matches ä in the name.
        QTest::newRow("German, any case") << "d MMM yyyy" << german << "3 MÄRZ 2024" << utc(2024, 3, 3);
        QTest::newRow("German long name for MMM") << "d MMM yyyy" << german << "3 Oktober 2024"
                                                  << utc(2024, 10, 3);
        // The short name inside a date is written with a point, as "Dez." above; the form without
        // the point is read as well.
        QTest::newRow("German stand-alone short name") << "d MMM yyyy" << german << "3 Okt 2024"
                                                       << utc(2024, 10, 3);
        // The names of the format's locale are tried, and English ones too: neither Thu nor Oct is
        // a German name.
        QTest::newRow("English still read") << "EEE, d MMM yyyy" << german << "Thu, 3 Oct 2024"
                                            << utc(2024, 10, 3);
        QTest::newRow("German BC") << "G yyyy-MM-dd" << german << "v. Chr. 0001-01-01"
                                   << QDateTime(QDate(-2, 12, 30), QTime(0, 0), QTimeZone::utc());
        QTest::newRow("French long name") << "d MMMM yyyy" << french << "4 juillet 2024"
                                                   << utc(2024, 7, 4);
        QTest::newRow("French short name") << "d MMM yyyy" << french << "4 juil. 2024" << utc(2024, 7, 4);
        QTest::newRow("French day name") << "EEEE d MMMM yyyy" << french << "jeudi 4 juillet 2024"
                                         << utc(2024, 7, 4);
        // Juli is neither a French nor an English name. Even if the English Jul matched its first
        // three letters, the i left over would not fit the blank in the pattern.
        QTest::newRow("other language's name") << "d MMMM yyyy" << french << "4 Juli 2024" << QDateTime();
    }
    void parseLocaleNames()
    {
        QFETCH(QString, pattern);
        QFETCH(QLocale, locale);
        QFETCH(QString, text);
        QFETCH(QDateTime, date);
        const std::optional<QDateTime> parsed = JavaDateFormat(pattern, QTimeZone::utc(), locale).parse(text);
        QCOMPARE(parsed.has_value(), date.isValid());
        if (parsed)
            QCOMPARE(parsed->toMSecsSinceEpoch(), date.toMSecsSinceEpoch());
    }

    // A format made without a locale takes the default locale of the moment it is made.
    void defaultLocaleAtConstruction()
    {
        // A QLocale made without arguments is a copy of the current default, so this keeps the
        // value to go back to.
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const JavaDateFormat german(QStringLiteral("EEEE d MMMM"), QTimeZone::utc());
        // Restored before the first check: a failing QCOMPARE leaves the function at once, and the
        // German default would then stay for all tests that follow.
        QLocale::setDefault(before);
        QCOMPARE(german.locale().language(), QLocale::German);
        QCOMPARE(german.format(utc(2024, 3, 3)), QStringLiteral("Sonntag 3 März"));
        // The same pattern, made after the default has changed back, gives English names, while
        // the object made earlier keeps its German ones.
        QCOMPARE(JavaDateFormat(QStringLiteral("EEEE d MMMM"), QTimeZone::utc()).format(utc(2024, 3, 3)),
                 QStringLiteral("Sunday 3 March"));
    }

    // Generalized time, the form directory values are written in, reads the same under a
    // German default locale; the display format follows that locale.
    void generalizedTimeUnderAGermanLocale()
    {
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // Made while German is the default, so the shared format holds German names and keeps them
        // when the next line switches back. cleanup() replaces it after the test.
        GTTimestamp::setFastOutDateFormat(JavaDateFormat(kDisplayPattern));
        QLocale::setDefault(before);
        QCOMPARE(GTTimestamp::getDisplayDate(QStringLiteral("20230101120000Z")),
                 std::optional(QStringLiteral("So. Jan. 01 2023 12:00:00 GMT+0000")));
        QCOMPARE(GTTimestamp::getDisplayDate(QStringLiteral("20230101120000.0Z")),
                 std::optional(QStringLiteral("So. Jan. 01 2023 12:00:00 GMT+0000")));
    }

    // ---- the switch from the Julian to the Gregorian calendar --------------------------------
    void julianCalendar_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QDate>("day"); // the day as QDate counts it (proleptic Gregorian)
        QTest::addColumn<QString>("text");
        const QString iso = QStringLiteral("yyyy-MM-dd");
        QTest::newRow("first Gregorian day") << iso << QDate(1582, 10, 15) << "1582-10-15";
        // One day before the row above, yet the text goes back by eleven: 4 October 1582 is
        // followed directly by 15 October.
        QTest::newRow("last Julian day") << iso << QDate(1582, 10, 14) << "1582-10-04";
        // In the 11th century the two calendars are six days apart, so QDate's 20 October is
        // written as the 14th. The weekday is the same in both.
        QTest::newRow("Hastings") << "EEEE d MMMM yyyy" << QDate(1066, 10, 20) << "Saturday 14 October 1066";
        // 1500 is a leap year in the Julian calendar but not in QDate's, which has no 29 February
        // for it and counts that day as 10 March.
        QTest::newRow("Julian leap day of 1500") << iso << QDate(1500, 3, 10) << "1500-02-29";
        // QDate has no year 0, and its year -1 is 1 BC. The first day of AD 1 in the Julian
        // calendar falls two days earlier in QDate's count, on 30 December; the next row is the
        // day before it.
        QTest::newRow("1 January AD 1") << "G yyyy-MM-dd" << QDate(-1, 12, 30) << "AD 0001-01-01";
        QTest::newRow("31 December 1 BC") << "G yyyy-MM-dd" << QDate(-1, 12, 29) << "BC 0001-12-31";
        // October starts after 273 days, so the 15th would be day 288. The ten dates left out do
        // not count, which gives 278, right after the 277 of 4 October.
        QTest::newRow("day of year across the switch") << "D" << QDate(1582, 10, 15) << "278";
        QTest::newRow("day of year before the switch") << "D" << QDate(1582, 10, 14) << "277";
        // The week runs from Monday the 1st to Thursday the 4th and goes on with Friday the 15th.
        // The 15th is thus still in the first week of October, and u gives 5 for Friday.
        QTest::newRow("week of the switch") << "w W u" << QDate(1582, 10, 15) << "40 1 5";
    }
    // Formats in the classic calendar and reads the text back to the same day.
    void julianCalendar()
    {
        QFETCH(QString, pattern);
        QFETCH(QDate, day);
        QFETCH(QString, text);
        const JavaDateFormat df(pattern, QTimeZone::utc(), QLocale::c());
        const QDateTime date(day, QTime(12, 0), QTimeZone::utc());
        QCOMPARE(df.format(date), text);
        // The patterns "D" and "w W u" hold no year, so their text does not name one day and is
        // not read back.
        if (pattern.contains(QLatin1Char('y'))) {
            const std::optional<QDateTime> parsed = df.parse(text);
            QVERIFY(parsed);
            QCOMPARE(parsed->date(), day);
        }
    }

    // A day of the ten that the switch left out is read leniently as a Julian date.
    void julianParseOfTheLeftOutDays()
    {
        const JavaDateFormat df(QStringLiteral("yyyy-MM-dd"), QTimeZone::utc(), QLocale::c());
        // The 10th does not exist in the mixed calendar. Counted as Julian it lies ten days later,
        // on the 20th, the same day the next line reads from the Gregorian date.
        QCOMPARE(df.parse(QStringLiteral("1582-10-10"))->date(), QDate(1582, 10, 20));
        QCOMPARE(df.parse(QStringLiteral("1582-10-20"))->date(), QDate(1582, 10, 20));
        QCOMPARE(df.parse(QStringLiteral("1582-10-04"))->date(), QDate(1582, 10, 14));
        // 35 September is five days after the 30th, so Julian 5 October. That is the day after 4
        // October, which is called the 15th.
        QCOMPARE(df.parse(QStringLiteral("1582-09-35"))->date(), QDate(1582, 10, 15));
    }

    void parseWithoutZoneUsesTheFormatsZone()
    {
        // The zone given here, one hour east, differs from the UTC default, so 12:00 in the text
        // must come out as 11:00 UTC.
        const JavaDateFormat df(QStringLiteral("yyyy-MM-dd HH:mm"), QTimeZone(3600));
        QCOMPARE(df.parse(QStringLiteral("2023-01-01 12:00"))->toMSecsSinceEpoch(),
                 utc(2023, 1, 1, 11).toMSecsSinceEpoch());
    }

    void parsePosition()
    {
        const JavaDateFormat df(QStringLiteral("yyyyMMddHHmmssZ"));
        // Starts at index 4, past the x characters, with -1 for no error. Fourteen digits and five
        // characters of offset follow, so the index ends at 4 + 14 + 5 = 23 and the text "yy" is
        // left unread.
        ParsePosition pos{4, -1};
        QVERIFY(df.parse(QStringLiteral("xxxx20230101120000+0100yy"), pos));
        QCOMPARE(pos.index, 23);
        ParsePosition bad;
        QVERIFY(!df.parse(QStringLiteral("20230101120000Q"), bad));
        // On failure the index stays where the parse began, and errorIndex points at the field
        // that did not match: the digits fill 0 to 13, and Q stands at 14, where the zone should
        // be.
        QCOMPARE(bad.index, 0);
        QCOMPARE(bad.errorIndex, 14);
    }

    // ---- cached formatting -----------------------------------------------------------------
    void fastFormatSameAndNextSecond()
    {
        const JavaDateFormat df(QStringLiteral("yyyy-MM-dd HH:mm:ss.SSS"));
        FastDateFormat fast(df);
        // Starts at 100 ms, so adding 300 stays in the same second and may change the millisecond
        // digits alone, while adding 1000 keeps the milliseconds and changes the second.
        const QDateTime first = utc(2023, 1, 1, 12, 0, 0, 100);
        QCOMPARE(fast.format(first), QStringLiteral("2023-01-01 12:00:00.100"));
        QCOMPARE(fast.format(first.addMSecs(300)), QStringLiteral("2023-01-01 12:00:00.400"));
        QCOMPARE(fast.format(first.addMSecs(1000)), QStringLiteral("2023-01-01 12:00:01.100"));

        QString buffer = QStringLiteral("at ");
        FieldPosition unused;
        // 100 + 1899 ms is 1.999 s after noon. This form appends to the buffer, so "at " stays in
        // front of the date.
        QCOMPARE(fast.format(first.addMSecs(1899), buffer, unused), QStringLiteral("at 2023-01-01 12:00:01.999"));
    }

    // Every text of the cached formatter is the wrapped format's text, whatever the order of
    // the dates, on both sides of 1970, and for millisecond fields of any width.
    void fastFormatMatchesWrappedFormat_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::newRow("SSS") << "yyyy-MM-dd HH:mm:ss.SSS";
        // The field has no fixed width: 5 ms prints as "5" and 345 ms as "345". Text kept from an
        // earlier date of the same second may therefore need a field of another length.
        QTest::newRow("S") << "HH:mm:ss.S";
        QTest::newRow("SS") << "ss.SS";
        QTest::newRow("SSSS") << "ss.SSSS";
        // Both millisecond fields have to follow the date, although millisecondFieldSpan shows
        // that format() reports the place of the first one alone.
        QTest::newRow("two millisecond fields") << "SSS ss SSS";
        QTest::newRow("no millisecond field") << kDisplayPattern;
    }
    void fastFormatMatchesWrappedFormat()
    {
        QFETCH(QString, pattern);
        const JavaDateFormat df(pattern);
        // One formatter serves all the dates, so each text is made on top of what the date before
        // it left behind.
        FastDateFormat fast(df);
        // -1 and 999 lie in different seconds, but dividing by 1000 with truncation gives 0 for
        // both, so a cache keyed that way would show the wrong second. -1000, -1001 and -999 test
        // the edges of a second below zero. The values from 12005 to 12999 share a second but
        // differ in millisecond width.
        const QList<qint64> dates = {-1, 999, -1000, -1001, -999, 0, 1, 500, 999, 2543, 12345,
                                     12005, 12999, 12000, -86400001, -86399999, 1672574400007,
                                     1672574400950, 1672574400050, 1672574401000};
        for (qint64 ms : dates)
            QCOMPARE(fast.format(fromMs(ms)), df.format(fromMs(ms)));
    }

    // The first date given to a new formatter is below zero, so there is no earlier text to build
    // on. Going to 999 and back then crosses 1970 in both directions.
    void fastFormatFirstDateBefore1970()
    {
        FastDateFormat fast(JavaDateFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss.SSS")));
        QCOMPARE(fast.format(fromMs(-1)), QStringLiteral("1969-12-31 23:59:59.999"));
        QCOMPARE(fast.format(fromMs(999)), QStringLiteral("1970-01-01 00:00:00.999"));
        QCOMPARE(fast.format(fromMs(-1)), QStringLiteral("1969-12-31 23:59:59.999"));
    }

    void fastParseIsTheWrappedParse()
    {
        // The object is const, so parsing cannot need the changing state that format() uses.
        const FastDateFormat fast(JavaDateFormat(QStringLiteral("yyyyMMddHHmmss.0Z")));
        QCOMPARE(fast.parse(QStringLiteral("20230101120000.0GMT"))->toMSecsSinceEpoch(),
                 utc(2023, 1, 1, 12).toMSecsSinceEpoch());
        QVERIFY(!fast.parse(QStringLiteral("20230101120000GMT")));
    }

    // ---- generalized time ------------------------------------------------------------------
    void displayDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("display"); // null: absent
        const QString noon = QStringLiteral("Sun Jan 01 2023 12:00:00 GMT+0000");
        QTest::newRow("LDAP Z") << "20230101120000Z" << noon;
        QTest::newRow("LDAP +0000") << "20230101120000+0000" << noon;
        // The offset of the text is converted away, since the display format works in UTC here:
        // 12:00 at +0100 shows as 11:00.
        QTest::newRow("LDAP +0100") << "20230101120000+0100" << "Sun Jan 01 2023 11:00:00 GMT+0000";
        QTest::newRow("AD .0Z") << "20230101120000.0Z" << noon;
        QTest::newRow("AD .0 with offset") << "20230101120000.0-0100" << "Sun Jan 01 2023 13:00:00 GMT+0000";
        QTest::newRow("Tivoli .000000Z") << "20230101120000.000000Z" << noon;
        // The accepted forms have no fraction or one written as .0 or .000000. Any other fraction
        // gives no date at all; it is not rounded or cut off.
        QTest::newRow("fraction .5") << "20230101120000.5Z" << QString();
        QTest::newRow("fraction .123Z") << "20230101120000.123Z" << QString();
        // Without a zone the moment would be a guess, so there is no date, although the digits are
        // complete.
        QTest::newRow("no zone") << "20230101120000" << QString();
        QTest::newRow("empty") << "" << QString();
        QTest::newRow("words") << "yesterday" << QString();
    }
    void displayDate()
    {
        QFETCH(QString, text);
        QFETCH(QString, display);
        QCOMPARE(GTTimestamp::getDisplayDate(text), opt(display));
    }

    void newDisplayFormatTakesEffect()
    {
        GTTimestamp::setFastOutDateFormat(JavaDateFormat(QStringLiteral("yyyy-MM-dd HH:mm")));
        QCOMPARE(GTTimestamp::getDisplayDate(QStringLiteral("20230101120000Z")),
                 std::optional(QStringLiteral("2023-01-01 12:00")));
        // Active Directory times go through the same shared format, so the one call above changes
        // both kinds of date text.
        QCOMPARE(ADTimestamp::asDate(133170048000000000), std::optional(QStringLiteral("2023-01-01 00:00")));
        QCOMPARE(GTTimestamp::outDateFormat().pattern(), QStringLiteral("yyyy-MM-dd HH:mm"));

        // A pattern that does not compile gives no date text instead of failing.
        GTTimestamp::setFastOutDateFormat(JavaDateFormat(QStringLiteral("yyyy Q")));
        QCOMPARE(GTTimestamp::getDisplayDate(QStringLiteral("20230101120000Z")), std::nullopt);
        QCOMPARE(ADTimestamp::asDate(133170048000000000), std::nullopt);
    }

    // Export workers and the UI thread format through the shared display format at once,
    // while the preference page installs a new pattern.
    void sharedDisplayFormatUnderConcurrentUse()
    {
        const JavaDateFormat reference(QStringLiteral("yyyy-MM-dd HH:mm:ss.SSS"));
        GTTimestamp::setFastOutDateFormat(reference);
        // Workers count mismatches and return the number. Qt's check macros leave the function
        // with a plain return, which does not fit a lambda that returns an int, so the checks are
        // made in the main thread.
        auto worker = [&reference](int seed) {
            int wrong = 0;
            for (int i = 0; i < 3000; ++i) {
                // The moments fall within five seconds, from 0 to 4999 ms after noon, and each
                // seed starts at another place. The threads thus keep asking for different seconds
                // of the one shared format.
                const qint64 ms = 1672574400000LL + (qint64(seed) * 7919 + i * 337) % 5000;
                if (GTTimestamp::formatOutDate(fromMs(ms)) != reference.format(fromMs(ms)))
                    ++wrong;
                // The reverse of ADTimestamp::getDate: milliseconds since 1601 times 10000 gives
                // units of 100 ns. Noon of 1 January 2023 becomes 133170480000000000.
                const qint64 ad = (ms - ADTimestamp::AD_BOT) * 10000;
                if (ADTimestamp::asDate(ad) != std::optional(reference.format(fromMs(ms))))
                    ++wrong;
            }
            return wrong;
        };
        // Each thread writes its own element, and the main thread reads it after wait() has
        // returned, so the counts need no lock.
        int wrong[4] = {};
        std::vector<std::unique_ptr<QThread>> threads;
        for (int t = 0; t < 4; ++t) {
            // t is captured by value, as the loop changes it while the threads start. wrong is
            // captured by reference and must stay alive until the threads have ended.
            threads.emplace_back(QThread::create([&wrong, worker, t] { wrong[t] = worker(t); }));
            threads.back()->start();
        }
        // Installs the same pattern again and again: the format is swapped under the workers, yet
        // the text they expect stays the same.
        for (int i = 0; i < 200; ++i)
            GTTimestamp::setFastOutDateFormat(reference);
        for (int t = 0; t < 4; ++t) {
            QVERIFY(threads[t]->wait(60000));
            QCOMPARE(wrong[t], 0);
        }
    }

    // ---- Active Directory time values ------------------------------------------------------
    void adTimestamp()
    {
        // The start of Active Directory time, 1 January 1601, in milliseconds before 1970.
        QCOMPARE(ADTimestamp::AD_BOT, Q_INT64_C(-11644473600000));
        QCOMPARE(ADTimestamp::getDate(133170048000000000), utc(2023, 1, 1));
        QCOMPARE(ADTimestamp::asTimestamp(utc(2023, 1, 1)), Q_INT64_C(133170048000000000));
        QCOMPARE(ADTimestamp::getDate(0), utc(1601, 1, 1));
        // Division truncates toward zero on both sides of 1601.
        QCOMPARE(ADTimestamp::getDate(-9999).toMSecsSinceEpoch(), ADTimestamp::AD_BOT);
        // -10001 units are a little more than 1 ms, and truncation leaves one whole millisecond
        // before 1601; rounding down would give two.
        QCOMPARE(ADTimestamp::getDate(-10001).toMSecsSinceEpoch(), ADTimestamp::AD_BOT - 1);
        QCOMPARE(ADTimestamp::getDate(19999).toMSecsSinceEpoch(), ADTimestamp::AD_BOT + 1);
        QCOMPARE(ADTimestamp::asDate(133170048000000000),
                 std::optional(QStringLiteral("Sun Jan 01 2023 00:00:00 GMT+0000")));
        // The largest value is still a date. yyyy is a least width, so the year prints with all
        // five digits.
        QCOMPARE(ADTimestamp::asDate(std::numeric_limits<qint64>::max()),
                 std::optional(QStringLiteral("Thu Sep 14 30828 02:48:05 GMT+0000")));
    }

    // ---- durations -------------------------------------------------------------------------
    void duration_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text"); // null: not a number
        QTest::newRow("42 days") << "-36288000000000" << "42 days";
        // The sign is dropped and the value divided by 10,000,000, which gives 3599640 seconds: 41
        // days take 3542400, 15 hours 54000 and 54 minutes the remaining 3240. A part that is zero
        // is left out, here the seconds.
        QTest::newRow("41 days 15 hours 54 minutes") << "-35996400000000" << "41 days 15 hours 54 minutes";
        // The unit names stay plural even for 1.
        QTest::newRow("1 days") << "-864000000000" << "1 days";
        QTest::newRow("1 minutes") << "-600000000" << "1 minutes";
        QTest::newRow("seconds only") << "-300000000" << "30 seconds";
        QTest::newRow("positive") << "864000000000" << "1 days";
        QTest::newRow("plus sign") << "+36000000000" << "1 hours";
        // Still a number, so the result is an empty text and not an exception; no part of the
        // duration reaches one second.
        QTest::newRow("under a second") << "-1" << "";
        QTest::newRow("zero") << "0" << "";
        // The positive counterpart of this value does not fit in 64 bits, so the sign cannot
        // simply be turned around. The row expects the full length all the same.
        QTest::newRow("most negative") << "-9223372036854775808" << "10675199 days 2 hours 48 minutes 5 seconds";
        QTest::newRow("text") << "never" << QString();
        QTest::newRow("empty") << "" << QString();
        QTest::newRow("sign only") << "-" << QString();
        // The whole text must be a number, so a leading blank is refused like any other stray
        // character.
        QTest::newRow("blank") << " -1" << QString();
        // One more than the largest 64-bit value.
        QTest::newRow("too large") << "9223372036854775808" << QString();
        QTest::newRow("decimal") << "-1.5" << QString();
    }
    void duration()
    {
        QFETCH(QString, value);
        QFETCH(QString, text);
        // Null and empty mean different things here: null expects an exception, empty expects an
        // empty duration. QString compares the two as equal, so the choice must be made with
        // isNull().
        if (text.isNull())
            QVERIFY_THROWS_EXCEPTION(std::invalid_argument, DateConverter::convertLongValueDDMMHHSS(value));
        else
            QCOMPARE(DateConverter::convertLongValueDDMMHHSS(value), text);
    }

    // ---- date text by value editor ---------------------------------------------------------
    void convertDates_data()
    {
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<QString>("value"); // null: absent
        QTest::addColumn<bool>("isExport");
        QTest::addColumn<bool>("tableSwitch");  // variable_2
        QTest::addColumn<bool>("exportSwitch"); // variable_4
        QTest::addColumn<QString>("result");    // null: absent

        const QString noonGt = QStringLiteral("20230101120000.0Z");
        const QString noon = QStringLiteral("Sun Jan 01 2023 12:00:00 GMT+0000");
        const QString ad = QStringLiteral("133170048000000000");
        const QString adText = QStringLiteral("Sun Jan 01 2023 00:00:00 GMT+0000");
        const QString none;

        // A table cell shows the raw value with the date in brackets; an export, in the next row,
        // replaces the value by the date.
        QTest::newRow("generalized, table") << "whenChanged" << noonGt << false << true << true
                                            << noonGt + " (" + noon + ")";
        QTest::newRow("generalized, export") << "whenChanged" << noonGt << true << true << true << noon;
        // When no date can be made, the table gets nothing and the export keeps the value as it
        // was. The rows for 0, empty text and words follow the same rule.
        QTest::newRow("generalized .5Z, table") << "whenChanged" << "20230101120000.5Z" << false << true << true << none;
        QTest::newRow("generalized .5Z, export") << "whenChanged" << "20230101120000.5Z" << true << true << true
                                                 << "20230101120000.5Z";
        QTest::newRow("AD time, table") << "lastLogon" << ad << false << true << true << ad + " (" + adText + ")";
        QTest::newRow("AD time, export") << "lastLogon" << ad << true << true << true << adText;
        QTest::newRow("AD time largest") << "accountExpires" << "9223372036854775807" << true << true << true
                                         << "Thu Sep 14 30828 02:48:05 GMT+0000";
        // ADTimestamp::getDate(0) is a date in 1601, but for an attribute 0 counts as no date.
        QTest::newRow("AD time 0, table") << "accountExpires" << "0" << false << true << true << none;
        QTest::newRow("AD time 0, export") << "accountExpires" << "0" << true << true << true << "0";
        QTest::newRow("AD time empty, table") << "accountExpires" << "" << false << true << true << none;
        QTest::newRow("AD time empty, export") << "accountExpires" << "" << true << true << true << "";
        QTest::newRow("AD time no number, table") << "lastLogon" << "soon" << false << true << true << none;
        QTest::newRow("AD time no number, export") << "lastLogon" << "soon" << true << true << true << "soon";
        // The value is in seconds, so it is multiplied by 1000 to become milliseconds; the rows
        // below cover values for which that product does not fit.
        QTest::newRow("unix time, table") << "shadowChanged" << "1672574400" << false << true << true
                                          << "1672574400 (" + noon + ")";
        QTest::newRow("unix time, export") << "shadowChanged" << "1672574400" << true << true << true << noon;
        // Milliseconds beyond 64 bits name no date: the value alone, never a wrapped date.
        QTest::newRow("unix time overflowing, table") << "shadowChanged" << "9223372036854775807" << false << true
                                                      << true << none;
        QTest::newRow("unix time overflowing, export") << "shadowChanged" << "9223372036854775807" << true << true
                                                       << true << "9223372036854775807";
        // The first whole second that is too low: times 1000 it is -9223372036854776000, just
        // below the smallest 64-bit number.
        QTest::newRow("unix time overflowing below, export") << "shadowChanged" << "-9223372036854776" << true
                                                             << true << true << "-9223372036854776";
        QTest::newRow("duration, table") << "maxPwdAge" << "-36288000000000" << false << true << true
                                         << "-36288000000000 (42 days)";
        QTest::newRow("duration, export") << "maxPwdAge" << "-36288000000000" << true << true << true << "42 days";
        // A duration under a second has an empty text. The table then shows the value without
        // brackets, while the export, in the next row, gives the empty text itself.
        QTest::newRow("duration under a second, table") << "maxPwdAge" << "-1" << false << true << true << "-1";
        QTest::newRow("duration under a second, export") << "maxPwdAge" << "-1" << true << true << true << "";
        QTest::newRow("duration no number, export") << "maxPwdAge" << "x" << true << true << true << "x";
        // The resolver below knows no editor for this attribute. It is recognized by its name, in
        // any case, as is modifyTimeStamp in the rows that follow.
        QTest::newRow("createTimeStamp without editor") << "createTimeStamp" << "20230101120000Z" << false
                                                        << true << true << "20230101120000Z (" + noon + ")";
        QTest::newRow("CREATETIMESTAMP") << "CREATETIMESTAMP" << "20230101120000Z" << true << true << true << noon;
        QTest::newRow("modifytimestamp") << "modifytimestamp" << "20230101120000Z" << true << true << true << noon;
        // The text would parse as generalized time, but the editor is not a date editor, so the
        // value is not looked at as a date.
        QTest::newRow("other attribute, table") << "description" << "20230101120000Z" << false << true << true << none;
        QTest::newRow("other attribute, export") << "description" << "20230101120000Z" << true << true << true
                                                 << "20230101120000Z";
        QTest::newRow("absent value, table") << "lastLogon" << none << false << true << true << none;
        QTest::newRow("absent value, export") << "lastLogon" << none << true << true << true << none;
        // An export needs both switches on: with either one off it keeps the raw value. The table
        // text depends on the table switch alone.
        QTest::newRow("export switch off, export") << "lastLogon" << ad << true << true << false << ad;
        QTest::newRow("export switch off, table") << "lastLogon" << ad << false << true << false
                                                  << ad + " (" + adText + ")";
        QTest::newRow("table switch off, table") << "lastLogon" << ad << false << false << true << none;
        QTest::newRow("table switch off, export") << "lastLogon" << ad << true << false << true << ad;
        QTest::newRow("both off, export") << "whenChanged" << noonGt << true << false << false << noonGt;
        QTest::newRow("both off, table") << "whenChanged" << noonGt << false << false << false << none;
    }
    void convertDates()
    {
        QFETCH(QString, attribute);
        QFETCH(QString, value);
        QFETCH(bool, isExport);
        QFETCH(bool, tableSwitch);
        QFETCH(bool, exportSwitch);
        QFETCH(QString, result);
        const QHash<QString, QString> editors = {
            {QStringLiteral("whenChanged"), DateConverter::GENERALIZED_TIME_EDITOR},
            {QStringLiteral("lastLogon"), DateConverter::AD_TIME_EDITOR},
            {QStringLiteral("accountExpires"), DateConverter::AD_TIME_EDITOR},
            {QStringLiteral("shadowChanged"), DateConverter::UNIX_TIME_EDITOR},
            {QStringLiteral("maxPwdAge"), DateConverter::NANO_100_EDITOR},
            {QStringLiteral("description"), QStringLiteral("Directory String Editor")},
        };
        // The map is captured by copy, because the resolver stays installed until cleanup(), after
        // this function and its local map are gone.
        ValueEditorNames::setResolver(
            [editors](const QString &name, bool, auto, const QString &) { return editors.value(name); });
        // Switches handed over in the call take the place of those in the settings store;
        // convertDatesReadsTheSettingsSwitches covers the call without them.
        const DateConverter::DateSwitches switches{tableSwitch, exportSwitch};
        QCOMPARE(DateConverter::convertDates(attribute, opt(value), isExport, false, nullptr,
                                             QStringLiteral("conn"), switches),
                 opt(result));
    }

    // The switches as the settings store holds them.
    void convertDatesReadsTheSettingsSwitches_data()
    {
        QTest::addColumn<bool>("tableSwitch");
        QTest::addColumn<bool>("exportSwitch");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("exported");
        const QString value = QStringLiteral("133170048000000000");
        const QString date = QStringLiteral("Sun Jan 01 2023 00:00:00 GMT+0000");
        QTest::newRow("both on") << true << true << value + " (" + date + ")" << date;
        // Turning off the table switch also stops the conversion in exports, even with the export
        // switch on.
        QTest::newRow("table off") << false << true << QString() << value;
        QTest::newRow("export off") << true << false << value + " (" + date + ")" << value;
        QTest::newRow("both off") << false << false << QString() << value;
    }
    void convertDatesReadsTheSettingsSwitches()
    {
        QFETCH(bool, tableSwitch);
        QFETCH(bool, exportSwitch);
        QFETCH(QString, table);
        QFETCH(QString, exported);
        ReadWriteFileSingleton::preferences().variable_2 = tableSwitch;
        ReadWriteFileSingleton::preferences().variable_4 = exportSwitch;
        // Answers with the same editor for any attribute, so the two switches are the one thing
        // that differs between the rows.
        ValueEditorNames::setResolver(
            [](const QString &, bool, auto, const QString &) { return DateConverter::AD_TIME_EDITOR; });
        const std::optional<QString> value = QStringLiteral("133170048000000000");
        const QString attr = QStringLiteral("lastLogon");
        QCOMPARE(DateConverter::convertDates(attr, value, false, false, nullptr, QStringLiteral("c")), opt(table));
        QCOMPARE(DateConverter::convertDates(attr, value, true, false, nullptr, QStringLiteral("c")), opt(exported));
    }

    void convertDatesEditorNamesAreExact()
    {
        // The attribute and value give a date in the rows of convertDates_data. Here the editor
        // name is the one difference, and it is enough to leave the value without a date.
        ValueEditorNames::setResolver(
            [](const QString &, bool, auto, const QString &) { return QStringLiteral("ad time editor"); });
        QCOMPARE(DateConverter::convertDates(QStringLiteral("lastLogon"), QStringLiteral("133170048000000000"),
                                             false, false, nullptr, {}, {}),
                 std::nullopt);
    }

    void convertDatesAbsorbsLookupFailures()
    {
        // The return type is written out because the body just throws, and the lambda would
        // otherwise return void, which does not fit a resolver.
        ValueEditorNames::setResolver([](const QString &, bool, auto, const QString &) -> QString {
            throw std::runtime_error("schema not loaded");
        });
        const std::optional<QString> value = QStringLiteral("133170048000000000");
        // The exception does not leave convertDates. The outcome is that of a value without a
        // date: the export keeps the raw value and the table gets nothing.
        QCOMPARE(DateConverter::convertDates(QStringLiteral("lastLogon"), value, true, true, nullptr, {}, {}),
                 value);
        QCOMPARE(DateConverter::convertDates(QStringLiteral("lastLogon"), value, false, true, nullptr, {}, {}),
                 std::nullopt);
    }
};

QTEST_GUILESS_MAIN(tst_DirectoryTime)
#include "tst_DirectoryTime.moc"

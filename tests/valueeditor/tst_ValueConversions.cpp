// test-labels: unit
// The conversions behind the value editors: checked numbers, the three time forms, interval
// arithmetic over the whole 64-bit range, flag composition, the text helpers and the message
// catalogues.
#include "valueeditor/AccountFlags.h"
#include "valueeditor/DateTimeValues.h"
#include "valueeditor/Nano100Interval.h"
#include "valueeditor/NumberText.h"
#include "valueeditor/common/MessageCatalogue.h"
#include "valueeditor/common/MessageTranslations.h"
#include "valueeditor/common/Messages.h"
#include "valueeditor/common/Utils.h"
#include "valueeditor/dialog/certificate/Messages.h"

#include <QRegularExpression>
#include <QSet>
#include <QTimeZone>
#include <QtTest>

#include <ctime>
#include <limits>

using namespace ombrel::valueeditor;
using common::Utils;

namespace {

// Builds an instant fixed to UTC, so the expected values don't depend on the machine's time zone.
// Milliseconds default to 0; the largest AD time is the one row that passes them.
QDateTime utc(int y, int mo, int d, int h, int mi, int s, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), QTimeZone::utc());
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot with a matching `_data`
// slot runs once for each row of that table, fetching the columns by name, so a name in `QFETCH`
// has to match its `addColumn`. The class is declared in this source file, which is why the
// generated moc code is included at the very end.
class tst_ValueConversions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each text is given to both parsers, so a row carries two expectations that may differ: a
    // number can be too large for 32 bits and still be a valid 64-bit one.
    void numbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("int32");
        QTest::addColumn<QVariant>("int64");
        // An invalid `QVariant` stands for "the parser returns no value". That keeps a rejected
        // text distinct from a text that reads as 0.
        const QVariant none;
        QTest::newRow("plain") << "42" << QVariant(42) << QVariant(qint64(42));
        QTest::newRow("negative") << "-5" << QVariant(-5) << QVariant(qint64(-5));
        // A leading plus sign is refused although a minus is accepted, so the accepted form is
        // stricter than "anything that denotes a number".
        QTest::newRow("plus sign") << "+5" << none << none;
        QTest::newRow("inner blank") << "4 2" << none << none;
        QTest::newRow("letters") << "abc" << none << none;
        QTest::newRow("empty") << "" << none << none;
        QTest::newRow("minus alone") << "-" << none << none;
        QTest::newRow("beyond 32 bits") << "99999999999" << none << QVariant(qint64(99999999999));
        // The lowest values must parse although their magnitude has no positive counterpart:
        // 2147483648 is one more than the 32-bit maximum. A parser that reads the digits first and
        // negates afterwards would overflow here.
        QTest::newRow("32-bit minimum") << "-2147483648" << QVariant(std::numeric_limits<qint32>::min())
                                        << QVariant(qint64(-2147483648LL));
        QTest::newRow("64-bit maximum") << "9223372036854775807" << none
                                        << QVariant(std::numeric_limits<qint64>::max());
        QTest::newRow("64-bit minimum") << "-9223372036854775808" << none
                                        << QVariant(std::numeric_limits<qint64>::min());
        // This is 2^63, one above the 64-bit maximum, so it has to be refused and not wrap to a
        // negative number.
        QTest::newRow("beyond 64 bits") << "9223372036854775808" << none << none;
        QTest::newRow("far beyond") << "-99999999999999999999999" << none << none;
    }
    // Compares whether there is a value before comparing the value itself. `QCOMPARE` leaves the
    // function on a mismatch, and the `if` guards keep an empty optional from being dereferenced
    // for rows that expect a refusal.
    void numbers()
    {
        QFETCH(QString, text);
        QFETCH(QVariant, int32);
        QFETCH(QVariant, int64);
        const auto narrow = NumberText::toInt32(text);
        const auto wide = NumberText::toInt64(text);
        QCOMPARE(narrow.has_value(), int32.isValid());
        QCOMPARE(wide.has_value(), int64.isValid());
        if (narrow)
            QCOMPARE(*narrow, int32.toInt());
        if (wide)
            QCOMPARE(*wide, int64.toLongLong());
    }

    // An invalid `QDateTime` in the second column means the text must be refused. The first four
    // rows all name the same instant, written in different ways.
    void generalizedTimeRead_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("instant");
        QTest::newRow("Z") << "20240115103000Z" << utc(2024, 1, 15, 10, 30, 0);
        QTest::newRow(".0Z") << "20240115103000.0Z" << utc(2024, 1, 15, 10, 30, 0);
        // The offset is subtracted to reach UTC: 11:30 at +0100 is 10:30 UTC. In the next row
        // 05:30 at -0500 gives 10:30 as well, which pins the sign in both directions.
        QTest::newRow("offset") << "20240115113000+0100" << utc(2024, 1, 15, 10, 30, 0);
        QTest::newRow("negative offset") << "20240115053000-0500" << utc(2024, 1, 15, 10, 30, 0);
        // `.0` is accepted as a fraction in the row above, but `.5` is refused rather than rounded
        // or cut off.
        QTest::newRow("other fraction") << "20240115103000.5Z" << QDateTime();
        QTest::newRow("empty") << "" << QDateTime();
        // Without a zone the instant would be ambiguous, so the text is refused instead of being
        // taken as local time or UTC.
        QTest::newRow("no zone") << "20240115103000" << QDateTime();
        QTest::newRow("trailing text") << "20240115103000Zx" << QDateTime();
        QTest::newRow("month 13") << "20241315103000Z" << QDateTime();
        // 2024 is a leap year, so February has 29 days and the 30th must be refused, not carried
        // over into March.
        QTest::newRow("30 February") << "20240230103000Z" << QDateTime();
        QTest::newRow("hour 24") << "20240115243000Z" << QDateTime();
        // These characters are decimal digits to Unicode, so a check such as `QChar::isDigit`
        // would let them through. The reader has to accept ASCII digits only.
        QTest::newRow("Arabic-Indic digits") << QString::fromUtf8("٢٠٢٤٠١١٥١٠٣٠٠٠Z") << QDateTime();
    }
    void generalizedTimeRead()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, instant);
        const auto read = DateTimeValues::readGeneralizedTime(text);
        QCOMPARE(read.has_value(), instant.isValid());
        if (read)
            QCOMPARE(*read, instant);
    }

    // TZ is fixed one hour east of UTC, without summer time, in main().
    void writtenInLocalTime()
    {
        QCOMPARE(DateTimeValues::writeGeneralizedTime(utc(2024, 1, 15, 10, 30, 0)),
                 QStringLiteral("20240115113000+0100"));
        // The shift to local time moves every date field here: 23:30 UTC on 31 December 2024
        // becomes 00:30 on 1 January 2025.
        QCOMPARE(DateTimeValues::writeGeneralizedTime(utc(2024, 12, 31, 23, 30, 0)),
                 QStringLiteral("20250101003000+0100"));
    }

    // The rows test reading and then writing back. `written` is a column of its own because the
    // round trip is not exact for every count; it stays empty where reading must fail, as nothing
    // is written then.
    void adAndUnixTimes_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("instant");
        QTest::addColumn<QString>("written");
        QTest::newRow("AD 0") << "ad"
                              << "0" << utc(1601, 1, 1, 0, 0, 0) << "0";
        // AD times count 100-nanosecond units from 1601, while `QDateTime` keeps milliseconds,
        // which are 10000 units each. 9223372036854775807 / 10000 leaves 922337203685477 ms, hence
        // the 477 ms in the instant. Written back this is 9223372036854770000: the last 5807 units
        // are lost.
        QTest::newRow("AD never") << "ad"
                                  << "9223372036854775807" << utc(30828, 9, 14, 2, 48, 5, 477) << "9223372036854770000";
        QTest::newRow("AD 2024") << "ad"
                                 << "133497882000000000" << utc(2024, 1, 15, 10, 30, 0) << "133497882000000000";
        QTest::newRow("AD empty") << "ad"
                                  << "" << QDateTime() << "";
        QTest::newRow("AD text") << "ad"
                                 << "never" << QDateTime() << "";
        QTest::newRow("Unix") << "unix"
                              << "1700000000" << utc(2023, 11, 14, 22, 13, 20) << "1700000000";
        QTest::newRow("Unix before 1970") << "unix"
                                          << "-1" << utc(1969, 12, 31, 23, 59, 59) << "-1";
        // The number fits into 64 bits as seconds, but not once multiplied by 1000 for
        // milliseconds. The reader must refuse it and not overflow.
        QTest::newRow("Unix too far") << "unix"
                                      << "9223372036854775807" << QDateTime() << "";
        // A blank before the digits is refused; the reader does not trim its input.
        QTest::newRow("Unix blank") << "unix"
                                    << " 1" << QDateTime() << "";
    }
    void adAndUnixTimes()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(QDateTime, instant);
        QFETCH(QString, written);
        const bool ad = kind == QLatin1String("ad");
        const auto read = ad ? DateTimeValues::readAdTime(text) : DateTimeValues::readUnixTime(text);
        QCOMPARE(read.has_value(), instant.isValid());
        // Rows that expect a refusal end here, having passed the check above. There is no instant
        // to compare or to write back.
        if (!read)
            return;
        QCOMPARE(*read, instant);
        QCOMPARE(ad ? DateTimeValues::writeAdTime(*read) : DateTimeValues::writeUnixTime(*read), written);
    }

    // `count` is split into parts, and the parts are joined again. `joined` differs from `count`
    // where the round trip loses something: the sign of a positive count, or the units below a
    // full second.
    void intervals_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("hours");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<qint64>("joined");
        QTest::newRow("42 days") << qint64(-36288000000000) << 42 << 0 << 0 << 0 << qint64(-36288000000000);
        // Splitting ignores the sign and joining gives a negative count, so a positive interval
        // comes back negated.
        QTest::newRow("positive") << qint64(36288000000000) << 42 << 0 << 0 << 0 << qint64(-36288000000000);
        // The additional 9999999 units are one short of a second (10000000 units). They must be
        // dropped, not rounded up to 7 seconds.
        QTest::newRow("mixed") << qint64(-(3 * Nano100Interval::DAY + 4 * Nano100Interval::HOUR
                                           + 5 * Nano100Interval::MINUTE + 6 * Nano100Interval::SECOND + 9999999))
                               << 3 << 4 << 5 << 6
                               << qint64(-(3 * Nano100Interval::DAY + 4 * Nano100Interval::HOUR
                                           + 5 * Nano100Interval::MINUTE + 6 * Nano100Interval::SECOND));
        QTest::newRow("below a second") << qint64(9999999) << 0 << 0 << 0 << 0 << qint64(0);
        // The smallest count can't be negated within 64 bits, since +2^63 is one above the
        // maximum. Its 922337203685 full seconds are 10675199 days and 10085 seconds, which is 2
        // hours, 48 minutes and 5 seconds. The largest count differs by a single unit in magnitude
        // and so has the same parts.
        QTest::newRow("smallest") << std::numeric_limits<qint64>::min() << 10675199 << 2 << 48 << 5
                                  << qint64(-9223372036850000000);
        QTest::newRow("largest") << std::numeric_limits<qint64>::max() << 10675199 << 2 << 48 << 5
                                 << qint64(-9223372036850000000);
    }
    void intervals()
    {
        QFETCH(qint64, count);
        QFETCH(int, days);
        QFETCH(int, hours);
        QFETCH(int, minutes);
        QFETCH(int, seconds);
        QFETCH(qint64, joined);
        const auto parts = Nano100Interval::split(count);
        // The parentheses around the braced value are needed: the preprocessor would otherwise
        // split the macro argument at the commas.
        QCOMPARE(parts, (Nano100Interval::Parts{days, hours, minutes, seconds}));
        QCOMPARE(Nano100Interval::join(parts), joined);
    }

    void intervalJoinNeverWraps()
    {
        QCOMPARE(Nano100Interval::join({0, 1, 0, 0}), qint64(-36000000000));
        QCOMPARE(Nano100Interval::join({0, 0, 30, 0}), qint64(-18000000000));
        QCOMPARE(Nano100Interval::join({0, 0, 0, 0}), qint64(0));
        // Every spinner at its maximum passes 2^63 units: the count stops at the smallest.
        QCOMPARE(Nano100Interval::join({Nano100Interval::MAX_DAYS, 24, 60, 60}), std::numeric_limits<qint64>::min());
        // Days alone can pass the range too: 2147483647 days of 864000000000 units are about 1.9 *
        // 10^21, far beyond 2^63. A plain 64-bit multiplication would overflow before any check of
        // the sum.
        QCOMPARE(Nano100Interval::join({std::numeric_limits<int>::max(), 0, 0, 0}), std::numeric_limits<qint64>::min());
    }

    // `known` is the mask of bits that can be chosen, `chosen` the new state of those bits. Bits
    // of `stored` outside the mask must survive, so that editing a value doesn't erase flags the
    // table has no entry for.
    void flagComposition_data()
    {
        QTest::addColumn<qint32>("stored");
        QTest::addColumn<quint32>("known");
        QTest::addColumn<quint32>("chosen");
        QTest::addColumn<qint32>("result");
        const quint32 uac = AccountFlags::knownBits(AccountFlags::userAccountControl());
        // 66050 is 0x10202 and 66048 is 0x10200: only bit 0x2, the disabled state, goes away.
        QTest::newRow("disable cleared") << 66050 << uac << quint32(66048) << 66048;
        // A read-only domain controller's computer account: 0x4000000 is no flag of the table.
        QTest::newRow("unknown bit kept") << qint32(0x04001000) << uac << quint32(0x1000) << qint32(0x04001000);
        // With all bits stored and none chosen, exactly the bits outside the mask remain. The sign
        // bit is among them, so the result stays negative.
        QTest::newRow("negative value") << qint32(-1) << uac << quint32(0) << qint32(~uac);
        // Here the sign bit belongs to the mask and is chosen again, while 0x10 lies outside the
        // mask and is carried over from the stored value.
        QTest::newRow("groupType extra bit")
            << qint32(0x80000012) << quint32(0x8000000F) << quint32(0x80000002) << qint32(0x80000012);
        // 65 is 64 + 1. The mask 63 covers the 1, which is not chosen and goes; 64 lies outside
        // and stays.
        QTest::newRow("pwdProperties above 32") << 65 << quint32(63) << quint32(0) << 64;
    }
    void flagComposition()
    {
        QFETCH(qint32, stored);
        QFETCH(quint32, known);
        QFETCH(quint32, chosen);
        QFETCH(qint32, result);
        QCOMPARE(AccountFlags::compose(stored, known, chosen), result);
    }

    void flagTables()
    {
        QCOMPARE(AccountFlags::userAccountControl().size(), 21);
        // The mask has 21 bits set, as many as the table has entries. An entry that repeats a bit
        // or uses a wrong one changes this number.
        QCOMPARE(AccountFlags::knownBits(AccountFlags::userAccountControl()), quint32(0x1FF3BFB));
        QStringList main;
        for (const auto &flag : AccountFlags::userAccountControlMainPane())
            main.append(flag.label);
        // Comparing whole lists pins the order of the entries as well as their wording.
        QCOMPARE(main,
                 (QStringList{"Account is Locked (LOCKOUT)", "Account is disabled (ACCOUNTDISABLE)",
                              "No Password is required (PASSWD_NOTREQD)", "Password is expired (PASSWORD_EXPIRED)",
                              "Password never expires (DONT_EXPIRE_PASSWD)", "Smart Card Required (SMARTCARD_REQUIRED)",
                              "Home Folder is required (HOMEDIR_REQUIRED)", "Logon script will be run (SCRIPT)"}));
        QCOMPARE(AccountFlags::userAccountControlOptionsPane().size(), 12);
        // The two blanks before the parenthesis are part of the expected label.
        QCOMPARE(AccountFlags::userAccountControlOptionsPane().at(3).label,
                 QStringLiteral("Interdomain trust account  (INTERDOMAIN_TRUST_ACCOUNT)"));
        // The padding blanks between the brackets are dropped. The next two checks show that
        // letters come out in alphabetical order whatever the input order, and that lower-case
        // letters are not taken as flags.
        QCOMPARE(AccountFlags::sambaFlagsText(QStringLiteral("[UX         ]")), QStringLiteral("[UX]"));
        QCOMPARE(AccountFlags::sambaFlagsText(QStringLiteral("[XWUTSNMLIHD]")), QStringLiteral("[DHILMNSTUWX]"));
        QCOMPARE(AccountFlags::sambaFlagsText(QStringLiteral("[ux]")), QStringLiteral("[]"));
    }

    // One input is run through two helpers: `shortened` is what `getShortenedString` gives (the
    // start of the text), `shorten` what the function of that name gives (both ends).
    void shortenedTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("shortened");
        QTest::addColumn<QString>("shorten");
        QTest::newRow("fits") << "abcdef" << 6 << "abcdef"
                              << "abcdef";
        // `shorten` keeps n / 2 characters at each end: 3 / 2 is 1, giving "a...j", and n = 4
        // gives two at each end. Below 3 no end is kept at all, although 2 / 2 would still be 1.
        QTest::newRow("too long") << "abcdefghij" << 3 << "abc..."
                                  << "a...j";
        QTest::newRow("even n") << "abcdefghij" << 4 << "abcd..."
                                << "ab...ij";
        QTest::newRow("n below 3") << "abcdefghij" << 2 << "ab..."
                                   << "...";
        // `shorten` puts a dot in place of the tab even when the text is short enough, whereas
        // `getShortenedString` leaves it alone. The next row shows the same for a letter outside
        // ASCII: one dot per character, not one per UTF-8 byte.
        QTest::newRow("tab kept short") << "a\tb" << 10 << "a\tb"
                                        << "a.b";
        QTest::newRow("umlaut") << QString::fromUtf8("Zoë") << 10 << QString::fromUtf8("Zoë") << "Zo.";
    }
    void shortenedTexts()
    {
        QFETCH(QString, text);
        QFETCH(int, n);
        QFETCH(QString, shortened);
        QFETCH(QString, shorten);
        QCOMPARE(Utils::getShortenedString(text, n), shortened);
        QCOMPARE(Utils::shorten(text, n), std::optional<QString>(shorten));
    }

    void textHelpers()
    {
        // A missing text becomes an empty one here, while `shorten` passes the absence on to its
        // caller.
        QCOMPARE(Utils::getShortenedString(std::nullopt, 3), QStringLiteral(""));
        QCOMPARE(Utils::shorten(std::nullopt, 3), std::nullopt);
        QCOMPARE(Utils::getNonNullString(std::optional<QString>()), QStringLiteral("-"));
        QCOMPARE(Utils::getNonNullString(QVariant(5)), QStringLiteral("5"));
        QCOMPARE(Utils::arrayToString(std::nullopt), QStringLiteral(""));
        QCOMPARE(Utils::arrayToString(
                     QList<std::optional<QString>>{QStringLiteral("cn"), std::nullopt, QStringLiteral("sn")}),
                 QStringLiteral("cn, null, sn"));
        // Commas and blanks both separate, and a run of them counts as one separator, so no empty
        // entries arise. The semicolon does not separate, which keeps an attribute description
        // with its option in one piece.
        QCOMPARE(Utils::stringToArray(QStringLiteral("cn, sn,userCertificate;binary  ")),
                 std::optional(QStringList{"cn", "sn", "userCertificate;binary"}));
        // A text of separators alone gives an empty list, which is not the same as no list for a
        // missing text.
        QCOMPARE(Utils::stringToArray(QStringLiteral(", ,")), std::optional(QStringList{}));
        QCOMPARE(Utils::stringToArray(std::nullopt), std::nullopt);
        QVERIFY(Utils::containsIgnoreCase(QStringLiteral("CN"), QVariantList{1, QStringLiteral("cn")}));
        // Elements that aren't strings are passed over: the number 1 does not match the text "1".
        QVERIFY(!Utils::containsIgnoreCase(QStringLiteral("1"), QVariantList{1}));
        QVERIFY(!Utils::containsIgnoreCase(std::nullopt, QVariantList{QStringLiteral("cn")}));
        QVERIFY(Utils::equals(QByteArray(), QByteArray()));
        QVERIFY(Utils::equals(std::nullopt, std::nullopt));
        // An empty array and a missing one are different, though two missing ones are equal.
        QVERIFY(!Utils::equals(QByteArray(), std::nullopt));
        QVERIFY(!Utils::equals(QByteArray("ab"), QByteArray("abc")));
    }

    void byteCounts_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("negative") << qint64(-3) << "-3 Byte";
        QTest::newRow("0") << qint64(0) << "0 Byte";
        QTest::newRow("1") << qint64(1) << "1 Byte";
        QTest::newRow("2") << qint64(2) << "2 Bytes";
        // The limits are exclusive: exactly 1024 is still shown in bytes and 1048576 still in KB.
        // From one byte more the larger unit is used with integer division, so 1025 gives 1 KB,
        // and the exact count follows in parentheses.
        QTest::newRow("1024") << qint64(1024) << "1024 Bytes";
        QTest::newRow("1025") << qint64(1025) << "1 KB (1025 Bytes)";
        QTest::newRow("1048576") << qint64(1048576) << "1024 KB (1048576 Bytes)";
        QTest::newRow("1048577") << qint64(1048577) << "1 MB (1048577 Bytes)";
    }
    void byteCounts()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(Utils::formatBytes(bytes), text);
    }

    // Covers the order of the look-up: the text for the locale's language, then the English one,
    // then the key between exclamation marks. The flag `certificate` picks which of the two
    // catalogues is asked.
    void catalogues_data()
    {
        QTest::addColumn<bool>("certificate");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("text");
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        const QLocale german(QLocale::German, QLocale::Germany);
        const QLocale french(QLocale::French, QLocale::France);
        QTest::newRow("editor text") << false << "PasswordDialog.Verify" << english << "Verify";
        QTest::newRow("blank-edged text") << false << "ImageDialog.NoImageSpaces" << english << " No Image ";
        // The look-up returns the placeholders as they are; filling them in is left to the caller.
        QTest::newRow("arguments kept") << false << "ImageDialog.Image" << english
                                        << "{0}Image ({1}x{2} Pixel, {3} Bytes)";
        QTest::newRow("typo kept") << false << "PasswordDialog.PasswordVerifiedSuccessfully" << english
                                   << "Password verified sucessfully";
        const QLocale swiss(QLocale::German, QLocale::Switzerland);
        const QLocale canadian(QLocale::French, QLocale::Canada);
        const QLocale italian(QLocale::Italian, QLocale::Italy);
        QTest::newRow("German text") << false << "PasswordDialog.Verify" << german << "Prüfen";
        QTest::newRow("German, blanks kept") << false << "ImageDialog.NoImageSelected" << german
                                             << " Kein Bild ausgewählt ";
        // The fallback works key by key: German texts exist, but these five keys have none, so
        // English is returned for them alone.
        QTest::newRow("German lacks Browse") << false << "ImageDialog.Browse" << german << "Browse...";
        QTest::newRow("German lacks Bytes") << false << "ImageDialog.Bytes" << german << " bytes";
        QTest::newRow("German lacks KB") << false << "ImageDialog.KB" << german << " KB ({0} bytes)";
        QTest::newRow("German lacks MB") << false << "ImageDialog.MB" << german << " MB ({0} bytes)";
        QTest::newRow("German lacks HashMethod") << false << "PasswordDialog.HashMethod" << german
                                                 << "Hash Method:";
        QTest::newRow("Swiss German takes German") << false << "ImageDialog.SaveImage" << swiss << "Bild speichern";
        QTest::newRow("French text") << false << "PasswordDialog.model__no_hash" << french << "Texte en clair";
        QTest::newRow("French Browse") << false << "ImageDialog.Browse" << french << "Parcourir...";
        QTest::newRow("French KB") << false << "ImageDialog.KB" << french << " Ko ({0} octets)";
        // The blank before the colon is a no-break space, so an ordinary space in the catalogue
        // would fail this row.
        QTest::newRow("French HashMethod") << false << "PasswordDialog.HashMethod" << french
                                           << QString::fromUtf8("Méthode de hachage\u00a0:");
        QTest::newRow("Canadian French takes French") << false << "PasswordDialog.Verify" << canadian
                                                      << "Vérifier";
        QTest::newRow("other language takes English") << false << "PasswordDialog.Verify" << italian << "Verify";
        QTest::newRow("missing key in German") << false << "ImageDialog.Nothing" << german
                                               << "!ImageDialog.Nothing!";
        QTest::newRow("missing key") << false << "ImageDialog.Nothing" << english << "!ImageDialog.Nothing!";
        QTest::newRow("certificate text")
            << true << "CertificateInfoComposite.CriticalColon" << english << "Critical       : ";
        QTest::newRow("certificate German")
            << true << "CertificateDialog.CertificateDialog" << german << "Certificate Editor";
        // The catalogues are separate. The key exists in the common one, yet the certificate
        // look-up reports it as missing and does not search there.
        QTest::newRow("other catalogue's key")
            << true << "PasswordDialog.Verify" << english << "!PasswordDialog.Verify!";
    }
    void catalogues()
    {
        QFETCH(bool, certificate);
        QFETCH(QString, key);
        QFETCH(QLocale, locale);
        QFETCH(QString, text);
        QCOMPARE(certificate ? dialog::certificate::Messages::getString(key, locale)
                             : common::Messages::getString(key, locale),
                 text);
    }

    // The German variant holds every English key but the five that fall back, the French one
    // every key; a translation keeps the blanks at either end (callers join the texts) and the
    // positional arguments of its English text.
    void translationsMatchTheEnglishTexts()
    {
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        // The key lists are held in variables because both iterators of a set's constructor must
        // come from the same container; two calls of `keys()` would give two unrelated lists.
        const QStringList baseKeys = common::Messages::catalogue().keys();
        const QSet<QString> base(baseKeys.cbegin(), baseKeys.cend());
        const QSet<QString> germanLacks{QStringLiteral("ImageDialog.Browse"), QStringLiteral("ImageDialog.Bytes"),
                                        QStringLiteral("ImageDialog.KB"), QStringLiteral("ImageDialog.MB"),
                                        QStringLiteral("PasswordDialog.HashMethod")};
        const common::MessageCatalogue::Texts german = common::germanMessageTexts();
        const common::MessageCatalogue::Texts french = common::frenchMessageTexts();
        const QStringList germanKeys = german.keys();
        const QStringList frenchKeys = french.keys();
        // Comparing sets works in both directions: a missing translation fails, and so does a
        // translated key that English doesn't have or that should fall back.
        QCOMPARE(QSet<QString>(germanKeys.cbegin(), germanKeys.cend()), base - germanLacks);
        QCOMPARE(QSet<QString>(frenchKeys.cbegin(), frenchKeys.cend()), base);

        static const QRegularExpression argument(QStringLiteral("\\{\\d\\}"));
        // Collects the placeholders of a text in sorted order, since a translation may need them
        // in another sequence. A list and not a set is used, so a placeholder that occurs twice
        // must occur twice in both texts.
        auto arguments = [](const QString &text) {
            QStringList found;
            for (auto it = argument.globalMatch(text); it.hasNext();)
                found.append(it.next().captured());
            found.sort();
            return found;
        };
        for (const auto *variant : {&german, &french}) {
            for (auto it = variant->cbegin(); it != variant->cend(); ++it) {
                // The locale is passed explicitly, so this does not use the one-argument look-up,
                // whose first call settles its locale for the rest of the run.
                const QString englishText = common::Messages::getString(it.key(), english);
                const QString &text = it.value();
                // German writes these two as English does.
                const bool sameAsEnglish = text == QStringLiteral("Salt (Hex):") || text == QStringLiteral("{0} Pixel");
                // A text equal to the English one counts as left untranslated unless it is one of
                // the two exceptions. The key is passed as the message because the loop would
                // otherwise not tell which entry failed.
                QVERIFY2(!text.isEmpty() && (text != englishText || sameAsEnglish), qPrintable(it.key()));
                QVERIFY2(text.startsWith(QLatin1Char(' ')) == englishText.startsWith(QLatin1Char(' ')),
                         qPrintable(it.key()));
                QVERIFY2(text.endsWith(QLatin1Char(' ')) == englishText.endsWith(QLatin1Char(' ')),
                         qPrintable(it.key()));
                QCOMPARE(arguments(text), arguments(englishText));
            }
        }
    }

    // The one-argument look-up takes the default locale of its first call and keeps it.
    void defaultLocaleChosenAtFirstUse()
    {
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(common::Messages::getString(QStringLiteral("ImageDialog.Browse")), QStringLiteral("Browse..."));
        QCOMPARE(common::Messages::getString(QStringLiteral("PasswordDialog.Verify")), QStringLiteral("Prüfen"));
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        // The default is French by now, which would give "Vérifier"; the German text shows that
        // the first choice is kept.
        QCOMPARE(common::Messages::getString(QStringLiteral("PasswordDialog.Verify")), QStringLiteral("Prüfen"));
        QCOMPARE(common::Messages::getString(QStringLiteral("ImageDialog.Nothing")),
                 QStringLiteral("!ImageDialog.Nothing!"));
        // Puts back the default that `before` captured at the start, so that the change doesn't
        // outlast this test.
        QLocale::setDefault(before);
    }
};

// Written out instead of using a `QTEST` macro because the time zone has to be set before Qt or a
// test asks for local time.
int main(int argc, char *argv[])
{
    // One hour east of UTC all year, so local times are the same on every machine.
    qputenv("TZ", "UTC-01:00");
    // Makes the C library read the changed variable. In the POSIX form of `TZ` the sign counts
    // hours west of UTC, so `-01:00` means one hour east, and `writtenInLocalTime` expects
    // `+0100`.
    tzset();
    QCoreApplication app(argc, argv);
    tst_ValueConversions test;
    // The number of failed tests becomes the exit code, so 0 means that everything passed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ValueConversions.moc"

// test-labels: unit
// The in-memory result set (rows of maps, one object's getters, a table of texts) and the
// typed readings of the LDAP result set's texts: dates, times and timestamps.
#include "sql/LdapResultSet.h"
#include "sql/ObjRS.h"
#include "sql/SQLException.h"

#include <QtTest>

#include <stdexcept>

using namespace ombrel::sql;

// Checks two kinds of result set without a server: small in-memory ones stepped with next() and
// read by name or index, and the static parse functions that turn directory texts into typed
// values. Each in-memory slot builds its own ObjRS, so the slots share no state and may run in any
// order. The parse checks are table driven: QtTest calls the slot ending in _data first, then runs
// the slot of the same name once for each row. Three failure types are kept apart:
// std::out_of_range for column positions, SQLException for unknown columns and bad URLs,
// std::invalid_argument for unreadable dates and numbers.
class tst_SqlResultSets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void overNothing()
    {
        ObjRS rs;
        QVERIFY(!rs.next());
        // With no row at all an unknown name gives an empty text instead of throwing, unlike the
        // table below. QCOMPARE treats a null and an empty QString as equal, so this does not tell
        // the two apart.
        QCOMPARE(rs.getString(QStringLiteral("anything")), QString());
        QCOMPARE(rs.getColumnCount(), 0);
    }

    // Two map rows: the last row's values stay after the final false; a key is read exactly
    // as the map holds it, while the column is named in lower case.
    void mapRows()
    {
        ObjRS rs(QList<ObjRS::MapRow>{{{QStringLiteral("COLUMN_NAME"), QStringLiteral("cn")}},
                                       {{QStringLiteral("COLUMN_NAME"), QStringLiteral("sn")}}});
        QVERIFY(rs.next());
        QCOMPARE(rs.getString(QStringLiteral("COLUMN_NAME")), QStringLiteral("cn"));
        QVERIFY(rs.next());
        QVERIFY(!rs.next());
        QCOMPARE(rs.getString(QStringLiteral("COLUMN_NAME")), QStringLiteral("sn"));
        // A name missing from the map reads as null, not as an error. isNull() is needed here
        // because a comparison with QString() would also accept an empty text.
        QVERIFY(rs.getString(QStringLiteral("column_name")).isNull());
        QCOMPARE(rs.getColumnName(1), QStringLiteral("column_name"));
        QCOMPARE(rs.getColumnLabel(1), QString());
        // Column positions count from 1, so with a single column both 2 and 0 lie outside the
        // range.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, rs.getColumnName(2));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, rs.getColumnName(0));
    }

    // One object seen through its getters: one row, columns named as spelled, read by the
    // lower-case name only.
    void objectGetters()
    {
        // Counts how often the getter runs. The lambda holds a reference to it, so it must be
        // declared before the result set and outlive it.
        int calls = 0;
        ObjRS rs(QList<ObjRS::Getter>{{QStringLiteral("Name"), [&calls] {
                                            ++calls;
                                            return std::optional<QString>(QStringLiteral("Ada"));
                                        }},
                                       {QStringLiteral("Title"), [] { return std::optional<QString>(); }}});
        QCOMPARE(rs.getFieldNames(), (QStringList{"Name", "Title"}));
        QVERIFY(rs.next());
        QCOMPARE(rs.getString(QStringLiteral("name")), QStringLiteral("Ada"));
        // One call in total: listing the field names and stepping to the row leave the getter
        // alone, and only getString runs it.
        QCOMPARE(calls, 1);
        // A getter that answers nullopt reads as an empty text, not as a failure.
        QCOMPARE(rs.getString(QStringLiteral("title")), QString(QLatin1String("")));
        // The spelling that getFieldNames reports is refused here, so a caller must lower the name
        // before reading.
        QVERIFY_THROWS_EXCEPTION(SQLException, rs.getString(QStringLiteral("Name")));
        QVERIFY(!rs.next());
    }

    // A table: row 0 before the first next, row 1 after the end; the typed getters answer
    // their fixed values whatever the row holds.
    void tableAndFixedAnswers()
    {
        ObjRS rs(QList<QStringList>{{"1", "2024-01-05"}, {"2", "true"}}, {"a", "b"});
        // Reading is allowed before next(). The first next() then stays on row 0 and the second
        // moves to row 1, which is why two calls succeed for two rows.
        QCOMPARE(rs.getString(QStringLiteral("b")), QStringLiteral("2024-01-05"));
        QVERIFY(rs.next());
        QVERIFY(rs.next());
        QVERIFY(!rs.next());
        QCOMPARE(rs.getString(QStringLiteral("b")), QStringLiteral("true"));
        QVERIFY_THROWS_EXCEPTION(SQLException, rs.getString(QStringLiteral("c")));
        // Reading by position gives an empty text although column 1 holds "2" in this row; only
        // reading by name reaches the cell.
        QCOMPARE(rs.getString(1), QString(QLatin1String("")));
        // The cell holds "2", so 0 shows that the text is not converted. The getBoolean check
        // below does the same with a cell that holds "true".
        QCOMPARE(rs.getInt(QStringLiteral("a")), 0);
        QCOMPARE(rs.getLong(1), 0);
        QVERIFY(!rs.getBoolean(QStringLiteral("b")));
        QVERIFY(!rs.getObject(QStringLiteral("a")));
        QVERIFY(!rs.getDate(QStringLiteral("b")));
        QVERIFY(!rs.getTimestamp(2));
        QVERIFY(!rs.getBytes(1));
        QVERIFY(!rs.getBinaryStream(1));
        QVERIFY(!rs.getCharacterStream(QStringLiteral("a")));
        QVERIFY(!rs.wasNull());
    }

    void typedReadings_data()
    {
        QTest::addColumn<int>("kind");  // 0 date, 1 time, 2 timestamp
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");
        // The expected values are in local time, which is what QDateTime takes when no zone is
        // given, so a reading must be built in local time too.
        QTest::newRow("date") << 0 << "2024-01-05" << QDateTime(QDate(2024, 1, 5), QTime(0, 0));
        // February 2024 has 29 days, so day 30 is one too many and becomes 1 March instead of
        // failing.
        QTest::newRow("day carried over") << 0 << "2024-02-30" << QDateTime(QDate(2024, 3, 1), QTime(0, 0));
        // The year is taken literally: 24 means the year 24, not 2024.
        QTest::newRow("any widths") << 0 << "24-1-5" << QDateTime(QDate(24, 1, 5), QTime(0, 0));
        // A time alone is placed on 1 January 1970, so that it can be returned as a full
        // QDateTime.
        QTest::newRow("time") << 1 << "10:20:30" << QDateTime(QDate(1970, 1, 1), QTime(10, 20, 30));
        // Blanks around the text are dropped, and the fraction .5 counts as half a second, which
        // is 500 milliseconds.
        QTest::newRow("timestamp fraction") << 2 << " 2024-01-05 10:20:30.5 "
                                            << QDateTime(QDate(2024, 1, 5), QTime(10, 20, 30, 500));
        QTest::newRow("timestamp whole") << 2 << "2024-01-05 10:20:30" << QDateTime(QDate(2024, 1, 5), QTime(10, 20, 30));
    }
    void typedReadings()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        // Any kind other than 0 or 1 is read as a timestamp, so a new kind needs its own branch
        // here.
        const QDateTime read = kind == 0 ? LdapResultSet::parseDate(text)
                               : kind == 1 ? LdapResultSet::parseTime(text)
                                           : LdapResultSet::parseTimestamp(text);
        QCOMPARE(read, expected);
    }

    // The numeric readings: the text that each gives back (an int, a long, a double, a byte,
    // a short, a float, an exact decimal written out without exponent), or "<fails>"
    // for a number-format failure (no number, or outside the type's range).
    void numericReadings_data()
    {
        QTest::addColumn<QString>("getter");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const QString fails = QStringLiteral("<fails>");
        QTest::newRow("byte 127") << "byte" << "127" << "127";
        QTest::newRow("byte -128") << "byte" << "-128" << "-128";
        QTest::newRow("byte 128") << "byte" << "128" << fails;
        QTest::newRow("byte -129") << "byte" << "-129" << fails;
        QTest::newRow("byte empty") << "byte" << "" << fails;
        QTest::newRow("byte fraction") << "byte" << "1.5" << fails;
        // Integers are read strictly: an optional sign and digits, no blanks.
        QTest::newRow("byte leading blank") << "byte" << " 1" << fails;
        QTest::newRow("byte trailing blank") << "byte" << "1 " << fails;
        // The plus sign is accepted but does not come back, because the result is printed from the
        // number and not from the text.
        QTest::newRow("byte plus") << "byte" << "+1" << "1";
        QTest::newRow("int leading blank") << "int" << " 1" << fails;
        QTest::newRow("int sign only") << "int" << "-" << fails;
        QTest::newRow("int max") << "int" << "2147483647" << "2147483647";
        QTest::newRow("int past max") << "int" << "2147483648" << fails;
        QTest::newRow("long min") << "long" << "-9223372036854775808" << "-9223372036854775808";
        QTest::newRow("long past max") << "long" << "9223372036854775808" << fails;
        QTest::newRow("long far past min") << "long" << "-99999999999999999999" << fails;
        QTest::newRow("long trailing blank") << "long" << "12 " << fails;
        // Unlike the integer readings, a double tolerates blanks on both sides.
        QTest::newRow("double blanks") << "double" << " 1.5 " << "1.5";
        QTest::newRow("short 32767") << "short" << "32767" << "32767";
        QTest::newRow("short -32768") << "short" << "-32768" << "-32768";
        QTest::newRow("short 32768") << "short" << "32768" << fails;
        QTest::newRow("short -32769") << "short" << "-32769" << fails;
        QTest::newRow("short word") << "short" << "ten" << fails;
        QTest::newRow("float") << "float" << "1.5" << "1.5";
        QTest::newRow("float exponent") << "float" << "-2.5e3" << "-2500";
        // 0.1 has no exact float. Widened to double and printed with 17 digits it shows the
        // float's rounding error, so the expectation is computed the same way; a plain "0.1" would
        // not match.
        QTest::newRow("float single precision") << "float" << "0.1" << QString::number(double(0.1f), 'g', 17);
        QTest::newRow("float word") << "float" << "one" << fails;
        QTest::newRow("float empty") << "float" << "" << fails;
        // The trailing zero must survive, which a detour through double would lose.
        QTest::newRow("decimal keeps its scale") << "decimal" << "1.50" << "1.50";
        QTest::newRow("decimal past a long") << "decimal" << "123456789012345678901234567890.000000001"
                                             << "123456789012345678901234567890.000000001";
        // A missing whole part is allowed in the input and written out as 0.
        QTest::newRow("decimal negative fraction") << "decimal" << "-.005" << "-0.005";
        QTest::newRow("decimal exponent") << "decimal" << "1E3" << "1000";
        // The exponent moves the point four places to the left: 12 becomes 0.0012.
        QTest::newRow("decimal negative exponent") << "decimal" << "+12e-4" << "0.0012";
        QTest::newRow("decimal leading zeros") << "decimal" << "007" << "7";
        QTest::newRow("decimal blank") << "decimal" << " 1" << fails;
        QTest::newRow("decimal two points") << "decimal" << "1.2.3" << fails;
        QTest::newRow("decimal no digits") << "decimal" << "-." << fails;
        QTest::newRow("decimal exponent without digits") << "decimal" << "1e" << fails;
        QTest::newRow("decimal empty") << "decimal" << "" << fails;
    }
    void numericReadings()
    {
        QFETCH(QString, getter);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // Reads the text with the named getter and prints the result, so that one text column can
        // hold the expectation for every type. An exception from the parser passes through to the
        // caller.
        const auto read = [&]() -> QString {
            if (getter == QLatin1String("byte"))
                return QString::number(LdapResultSet::parseByte(text));
            if (getter == QLatin1String("short"))
                return QString::number(LdapResultSet::parseShort(text));
            if (getter == QLatin1String("int"))
                return QString::number(LdapResultSet::parseInt(text));
            if (getter == QLatin1String("long"))
                return QString::number(LdapResultSet::parseLong(text));
            // Seventeen significant digits identify a double uniquely, while the g format still
            // prints 1.5 as "1.5".
            if (getter == QLatin1String("double"))
                return QString::number(LdapResultSet::parseDouble(text), 'g', 17);
            if (getter == QLatin1String("float"))
                return QString::number(double(LdapResultSet::parseFloat(text)), 'g', 17);
            // Every other getter name ends up here, so a misspelt name in the table would be read
            // as a decimal.
            return LdapResultSet::parseBigDecimal(text).toPlainString();
        };
        if (expected == QLatin1String("<fails>")) {
            QVERIFY_THROWS_EXCEPTION(std::invalid_argument, read());
            // Without this return the comparison below would call read() again, and its exception
            // would leave the slot.
            return;
        }
        QCOMPARE(read(), expected);
    }

    // The kind numbers are those of typedReadings_data, and each text must be refused with
    // std::invalid_argument.
    void typedReadingFailures_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("generalized time") << 0 << "20240101120000Z";
        QTest::newRow("date part no number") << 0 << "2024-x-05";
        QTest::newRow("date ends with separator") << 0 << "2024-01-";
        QTest::newRow("time with two parts") << 1 << "10:20";
        QTest::newRow("timestamp without time") << 2 << "2024-01-05";
        // A timestamp refuses the two-digit year that a plain date accepts above.
        QTest::newRow("timestamp short year") << 2 << "24-01-05 10:20:30";
        // Ten fraction digits are too many, while a single one is read above.
        QTest::newRow("timestamp long fraction") << 2 << "2024-01-05 10:20:30.1234567890";
    }
    void typedReadingFailures()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        // The parsed value is dropped, since only the exception matters.
        const auto read = [&] {
            if (kind == 0)
                LdapResultSet::parseDate(text);
            else if (kind == 1)
                LdapResultSet::parseTime(text);
            else
                LdapResultSet::parseTimestamp(text);
        };
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, read());
    }

    // A URL reading gives the absolute URL; a text that is none fails as the engine's own
    // failure (what a statement's caller catches), with the parser's description.
    void urlReadings_data()
    {
        // Each row fills either url or failure; an empty failure marks a text that must parse.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("failure");
        QTest::newRow("absolute") << "ldap://127.0.0.1:389/dc=example,dc=com?cn" << "ldap://127.0.0.1:389/dc=example,dc=com?cn"
                                  << "";
        QTest::newRow("no scheme") << "people/index.html" << "" << "no protocol: people/index.html";
        // The message ends with the offending text, so for an empty one it stops after the blank.
        QTest::newRow("empty") << "" << "" << "no protocol: ";
        QTest::newRow("broken host") << "http://[::1/x" << "" << "Expected ']' to match '[' in hostname; source was \"http://[::1/x\"; scheme = \"http\", host = \"\", path = \"/x\"";
    }
    void urlReadings()
    {
        QFETCH(QString, text);
        QFETCH(QString, failure);
        if (failure.isEmpty()) {
            QTEST(LdapResultSet::parseURL(text).toString(), "url");
            return;
        }
        try {
            LdapResultSet::parseURL(text);
            // Reached only if the text was accepted; without it such a row would pass unnoticed.
            QFAIL("no failure");
        } catch (const SQLException &e) {
            QCOMPARE(e.getMessage(), failure);
        }
    }
};

// Runs without a GUI application, so no display is needed.
QTEST_GUILESS_MAIN(tst_SqlResultSets)
#include "tst_SqlResultSets.moc"

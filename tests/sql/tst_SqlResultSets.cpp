// test-labels: unit
// The in-memory result set (rows of maps, one object's getters, a table of texts) and the
// typed readings of the LDAP result set's texts: dates, times and timestamps.
#include "sql/LdapResultSet.h"
#include "sql/ObjRS.h"
#include "sql/SQLException.h"

#include <QtTest>

#include <stdexcept>

using namespace ombrel::sql;

class tst_SqlResultSets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void overNothing()
    {
        ObjRS rs;
        QVERIFY(!rs.next());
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
        QVERIFY(rs.getString(QStringLiteral("column_name")).isNull());
        QCOMPARE(rs.getColumnName(1), QStringLiteral("column_name"));
        QCOMPARE(rs.getColumnLabel(1), QString());
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, rs.getColumnName(2));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, rs.getColumnName(0));
    }

    // One object seen through its getters: one row, columns named as spelled, read by the
    // lower-case name only.
    void objectGetters()
    {
        int calls = 0;
        ObjRS rs(QList<ObjRS::Getter>{{QStringLiteral("Name"), [&calls] {
                                            ++calls;
                                            return std::optional<QString>(QStringLiteral("Ada"));
                                        }},
                                       {QStringLiteral("Title"), [] { return std::optional<QString>(); }}});
        QCOMPARE(rs.getFieldNames(), (QStringList{"Name", "Title"}));
        QVERIFY(rs.next());
        QCOMPARE(rs.getString(QStringLiteral("name")), QStringLiteral("Ada"));
        QCOMPARE(calls, 1);
        QCOMPARE(rs.getString(QStringLiteral("title")), QString(QLatin1String("")));
        QVERIFY_THROWS_EXCEPTION(SQLException, rs.getString(QStringLiteral("Name")));
        QVERIFY(!rs.next());
    }

    // A table: row 0 before the first next, row 1 after the end; the typed getters answer
    // their fixed values whatever the row holds.
    void tableAndFixedAnswers()
    {
        ObjRS rs(QList<QStringList>{{"1", "2024-01-05"}, {"2", "true"}}, {"a", "b"});
        QCOMPARE(rs.getString(QStringLiteral("b")), QStringLiteral("2024-01-05"));
        QVERIFY(rs.next());
        QVERIFY(rs.next());
        QVERIFY(!rs.next());
        QCOMPARE(rs.getString(QStringLiteral("b")), QStringLiteral("true"));
        QVERIFY_THROWS_EXCEPTION(SQLException, rs.getString(QStringLiteral("c")));
        QCOMPARE(rs.getString(1), QString(QLatin1String("")));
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
        QTest::newRow("date") << 0 << "2024-01-05" << QDateTime(QDate(2024, 1, 5), QTime(0, 0));
        QTest::newRow("day carried over") << 0 << "2024-02-30" << QDateTime(QDate(2024, 3, 1), QTime(0, 0));
        QTest::newRow("any widths") << 0 << "24-1-5" << QDateTime(QDate(24, 1, 5), QTime(0, 0));
        QTest::newRow("time") << 1 << "10:20:30" << QDateTime(QDate(1970, 1, 1), QTime(10, 20, 30));
        QTest::newRow("timestamp fraction") << 2 << " 2024-01-05 10:20:30.5 "
                                            << QDateTime(QDate(2024, 1, 5), QTime(10, 20, 30, 500));
        QTest::newRow("timestamp whole") << 2 << "2024-01-05 10:20:30" << QDateTime(QDate(2024, 1, 5), QTime(10, 20, 30));
    }
    void typedReadings()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        const QDateTime read = kind == 0 ? LdapResultSet::parseDate(text)
                               : kind == 1 ? LdapResultSet::parseTime(text)
                                           : LdapResultSet::parseTimestamp(text);
        QCOMPARE(read, expected);
    }

    void typedReadingFailures_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("generalized time") << 0 << "20240101120000Z";
        QTest::newRow("date part no number") << 0 << "2024-x-05";
        QTest::newRow("date ends with separator") << 0 << "2024-01-";
        QTest::newRow("time with two parts") << 1 << "10:20";
        QTest::newRow("timestamp without time") << 2 << "2024-01-05";
        QTest::newRow("timestamp short year") << 2 << "24-01-05 10:20:30";
        QTest::newRow("timestamp long fraction") << 2 << "2024-01-05 10:20:30.1234567890";
    }
    void typedReadingFailures()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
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
};

QTEST_GUILESS_MAIN(tst_SqlResultSets)
#include "tst_SqlResultSets.moc"

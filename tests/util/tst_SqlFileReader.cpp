// test-labels: unit
#include "util/SqlFileReader.h"

#include <QTemporaryDir>
#include <QtTest>

using ombrel::util::SqlFileReader;

// Writes each sample script to a temporary file, lets SqlFileReader cut it into statements and
// compares the result row by row with the expected texts and kinds. The data function supplies the
// script bytes together with two parallel lists, one entry per statement. A separate test covers a
// path with no file behind it, where the answer is an empty list plus an error text.
class tst_SqlFileReader : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;

    QString write(const QByteArray &bytes)
    {
        const QString path = dir.filePath(QStringLiteral("script.sql"));
        QFile f(path);
        // The data rows share one path, so the previous script must be emptied out first, or the
        // tail of a longer one would follow a shorter one.
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        // The QFile is destroyed on return, which flushes and closes it, so the bytes are on disk
        // before the caller hands the path to the reader.
        return path;
    }

private Q_SLOTS:
    void cutsStatements_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("kinds");
        QTest::newRow("empty file") << QByteArray() << QStringList() << QStringList();
        // Lines are joined with nothing between them: "cn=x" and "where" become "cn=xwhere".
        QTest::newRow("update over two lines")
            << QByteArray("update ou=p set cn=x\nwhere sn=y subtreescope;\n")
            << QStringList{"update ou=p set cn=xwhere sn=y subtreescope;"} << QStringList{"UPDATE"};
        // The update runs past its own semicolon and closes only at the line with the scope word,
        // "basescope;".
        QTest::newRow("insert ends at semicolon, update does not")
            << QByteArray("insert into cn=a (cn) values ('a');\nUPDATE ou=p set cn=x;\nbasescope;\n")
            << QStringList{"insert into cn=a (cn) values ('a');", "UPDATE ou=p set cn=x;basescope;"}
            << QStringList{"INSERT", "UPDATE"};
        QTest::newRow("comment inside a statement")
            << QByteArray("delete from ou=p\n// note\nwhere cn=x onelevelscope;\n")
            << QStringList{"delete from ou=pwhere cn=x onelevelscope;"} << QStringList{"DELETE"};
        QTest::newRow("indented comment is text")
            << QByteArray("delete from ou=p\n  // not a comment\n onelevelscope;")
            << QStringList{"delete from ou=p  // not a comment onelevelscope;"} << QStringList{"DELETE"};
        QTest::newRow("unfinished last statement dropped")
            << QByteArray("insert into a (cn) values ('a');\nupdate ou=p set cn=x\n")
            << QStringList{"insert into a (cn) values ('a');"} << QStringList{"INSERT"};
        // "junk" is lost, while the stray scope line becomes a statement of its own; with no
        // keyword seen yet, its kind is INSERT.
        QTest::newRow("scope line before any statement")
            << QByteArray("junk\nstray basescope;\nupdate o=x set a=b subtreescope;")
            << QStringList{"stray basescope;", "update o=x set a=b subtreescope;"} << QStringList{"INSERT", "UPDATE"};
        QTest::newRow("trailing space keeps it open")
            << QByteArray("insert into a (cn) values ('a'); \ninsert into b (cn) values ('b');\r\n")
            << QStringList{"insert into a (cn) values ('a'); insert into b (cn) values ('b');"} << QStringList{"INSERT"};
        // A lone carriage return ends a line too, so it is missing from the joined text.
        QTest::newRow("later keyword changes the kind")
            << QByteArray("update o=x\ndelete this\r basescope;")
            << QStringList{"update o=xdelete this basescope;"} << QStringList{"DELETE"};
        QTest::newRow("UTF-8") << QByteArray("update o=x set cn='Jos\xc3\xa9' basescope;")
                               << QStringList{QStringLiteral("update o=x set cn='José' basescope;")} << QStringList{"UPDATE"};
    }
    void cutsStatements()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, kinds);
        QString error;
        const auto rows = SqlFileReader::readLines(write(file), &error);
        QVERIFY(error.isEmpty());
        // A different count ends the test here, which keeps the indexes into texts and kinds below
        // in range.
        QCOMPARE(rows.size(), texts.size());
        for (int i = 0; i < rows.size(); ++i) {
            QCOMPARE(rows[i].getAttributeName(), texts[i]);
            QCOMPARE(rows[i].getModificationType(), kinds[i]);
            // The number counts statements, not lines of the script: "stray basescope;" stands on
            // the second line and still gets 1.
            QCOMPARE(rows[i].getLineNumber(), i + 1);
            QVERIFY(rows[i].isSelected());
            QCOMPARE(rows[i].getStatus(), QStringLiteral(""));
            QCOMPARE(rows[i].getErrorMessage(), QStringLiteral(""));
        }
    }

    void missingFileIsAnError()
    {
        QString error;
        QVERIFY(SqlFileReader::readLines(dir.filePath(QStringLiteral("none.sql")), &error).isEmpty());
        QVERIFY(error.contains(QStringLiteral("none.sql cannot be opened")));
    }
};

QTEST_GUILESS_MAIN(tst_SqlFileReader)
#include "tst_SqlFileReader.moc"

// test-labels: unit
#include "export/SqlFileReader.h"

#include <QTemporaryDir>
#include <QtTest>

using ombrel::export_::SqlFileReader;

// Checks how SqlFileReader cuts a script into statements, numbers them and refuses files it cannot
// decode. Each case writes its bytes to a script in a temporary directory with write(), reads it
// back with readLines() and compares the rows or the error text. The tables hold one file per row
// with the texts and kinds expected from it, so a new cutting rule is usually covered by one more
// table row.
class tst_SqlFileReader : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;

    // Each call replaces the same script.sql, and the expected error messages rely on that name.
    // The file is closed when f goes out of scope, so its bytes are written out before the caller
    // reads the path.
    QString write(const QByteArray &bytes)
    {
        const QString path = dir.filePath(QStringLiteral("script.sql"));
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        return path;
    }

private Q_SLOTS:
    // texts and kinds run in parallel: entry i of both describes row i of the result.
    void cutsStatements_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("kinds");
        QTest::newRow("empty file") << QByteArray() << QStringList() << QStringList();
        // The break inside the statement is kept, and the one after its last line is dropped.
        QTest::newRow("update over two lines")
            << QByteArray("update ou=p set cn=x\nwhere sn=y subtreescope;\n")
            << QStringList{"update ou=p set cn=x\nwhere sn=y subtreescope;"} << QStringList{"UPDATE"};
        // An INSERT ends at a line's closing semicolon. An UPDATE also needs a scope word, so
        // "cn=x;" leaves it open and "basescope;" ends it.
        QTest::newRow("insert ends at semicolon, update does not")
            << QByteArray("insert into cn=a (cn) values ('a');\nUPDATE ou=p set cn=x;\nbasescope;\n")
            << QStringList{"insert into cn=a (cn) values ('a');", "UPDATE ou=p set cn=x;\nbasescope;"}
            << QStringList{"INSERT", "UPDATE"};
        // A line that begins with // is dropped together with its break, so the lines around it
        // are joined by a single break.
        QTest::newRow("comment inside a statement")
            << QByteArray("delete from ou=p\n// note\nwhere cn=x onelevelscope;\n")
            << QStringList{"delete from ou=p\nwhere cn=x onelevelscope;"} << QStringList{"DELETE"};
        // Only // in the first column makes a comment; after blanks it is part of the statement.
        // The last line ends its statement without a line break after it.
        QTest::newRow("indented comment is text")
            << QByteArray("delete from ou=p\n  // not a comment\n onelevelscope;")
            << QStringList{"delete from ou=p\n  // not a comment\n onelevelscope;"} << QStringList{"DELETE"};
        // The statement the file ends in is a row of its own, marked unended: the import names
        // it and runs none of it.
        QTest::newRow("unfinished last statement kept unended")
            << QByteArray("insert into a (cn) values ('a');\nupdate ou=p set cn=x\n")
            << QStringList{"insert into a (cn) values ('a');", "update ou=p set cn=x"} << QStringList{"INSERT", "UPDATE"};
        // A scope word outside quotes ends an UPDATE or DELETE at its line's ";" wherever it
        // stands; inside a quoted value, no line ends a statement.
        QTest::newRow("scope word before the where")
            << QByteArray("update ou=p set cn='x' basescope where sn=y;\ndelete BaseScope from cn=a,o=x;\n")
            << QStringList{"update ou=p set cn='x' basescope where sn=y;", "delete BaseScope from cn=a,o=x;"}
            << QStringList{"UPDATE", "DELETE"};
        // The quote opened before "one" is still open at the end of "two basescope;", so that line
        // ends nothing; the statement ends on the third line, where the quote has closed. For the
        // INSERT, the semicolon after x is inside the quotes in the same way.
        QTest::newRow("scope words and semicolons inside a quoted value")
            << QByteArray("update ou=p set description='one\ntwo basescope;\nthree;' basescope;\n"
                          "insert into cn=a (cn, description) values ('a', 'x;\ny');\n")
            << QStringList{"update ou=p set description='one\ntwo basescope;\nthree;' basescope;",
                           "insert into cn=a (cn, description) values ('a', 'x;\ny');"}
            << QStringList{"UPDATE", "INSERT"};
        // "junk" has no keyword before it and yields no row. The next line ends in a scope word
        // and a semicolon and does become a row, with the kind INSERT although it has no keyword.
        QTest::newRow("scope line before any statement")
            << QByteArray("junk\nstray basescope;\nupdate o=x set a=b subtreescope;")
            << QStringList{"stray basescope;", "update o=x set a=b subtreescope;"} << QStringList{"INSERT", "UPDATE"};
        // The blank after the first semicolon keeps the statement open, so both lines become one
        // row. The carriage return before the final line feed belongs to the break and does not
        // count as such a trailing character.
        QTest::newRow("trailing space keeps it open")
            << QByteArray("insert into a (cn) values ('a'); \ninsert into b (cn) values ('b');\r\n")
            << QStringList{"insert into a (cn) values ('a'); \ninsert into b (cn) values ('b');"} << QStringList{"INSERT"};
        // The line that starts with "delete" turns the open UPDATE into a DELETE. A lone carriage
        // return is a line break too and comes back as a line feed.
        QTest::newRow("later keyword changes the kind")
            << QByteArray("update o=x\ndelete this\r basescope;")
            << QStringList{"update o=x\ndelete this\n basescope;"} << QStringList{"DELETE"};
        // A statement's lines keep their breaks; a first word after blanks gives the kind.
        QTest::newRow("indented delete")
            << QByteArray("  DELETE FROM cn=a,o=x basescope;\n")
            << QStringList{"  DELETE FROM cn=a,o=x basescope;"} << QStringList{"DELETE"};
        QTest::newRow("UTF-8") << QByteArray("update o=x set cn='Jos\xc3\xa9' basescope;")
                               << QStringList{QStringLiteral("update o=x set cn='José' basescope;")} << QStringList{"UPDATE"};
        // The three mark bytes are stripped; left in, they would stand before "update" in the
        // text.
        QTest::newRow("UTF-8 with a byte-order mark") << QByteArray("\xef\xbb\xbfupdate o=x set a=b basescope;")
                                                      << QStringList{"update o=x set a=b basescope;"}
                                                      << QStringList{"UPDATE"};
    }
    void cutsStatements()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, kinds);
        QString error;
        const auto rows = SqlFileReader::readLines(write(file), &error);
        QVERIFY(error.isEmpty());
        // Compared first, because the loop indexes texts and kinds by the number of rows read.
        QCOMPARE(rows.size(), texts.size());
        for (int i = 0; i < rows.size(); ++i) {
            QCOMPARE(rows[i].getAttributeName(), texts[i]);
            QCOMPARE(rows[i].getModificationType(), kinds[i]);
            // This number counts the rows from 1 and is not a line of the file; getFirstLine() and
            // getLastLine() give those.
            QCOMPARE(rows[i].getLineNumber(), i + 1);
            QVERIFY(rows[i].isSelected());
            QCOMPARE(rows[i].getStatus(), QStringLiteral(""));
            QCOMPARE(rows[i].getErrorMessage(), QStringLiteral(""));
            // Holds because no unended text in the table closes with a semicolon. A new row such
            // as an UPDATE with ";" but no scope word would be unended all the same and would need
            // its own expectation.
            QCOMPARE(rows[i].isEnded(), texts[i].endsWith(QLatin1Char(';')));
        }
    }

    // Each row knows the lines of its file it was read from, comment lines among them, so a
    // refusal can name them.
    void namesTheLinesOfEachStatement()
    {
        const auto rows = SqlFileReader::readLines(
            write("// head\n\ninsert into a (cn) values ('a');\nupdate ou=p set cn='x';\n// note\n"
                  "update ou=q set cn=y basescope;\n"));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].getFirstLine(), 3);
        QCOMPARE(rows[0].getLastLine(), 3);
        QCOMPARE(rows[1].getAttributeName(), QStringLiteral("update ou=p set cn='x';\nupdate ou=q set cn=y basescope;"));
        QCOMPARE(rows[1].getFirstLine(), 4);
        QCOMPARE(rows[1].getLastLine(), 6);
    }

    void otherEncodingsAreRefusedByName_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("message");
        // The byte e9 would open a three-byte sequence in UTF-8, but a quote follows it. In the
        // next row c3 likewise lacks its second byte.
        QTest::newRow("Latin-1") << QByteArray("update o=x set cn='Jos\xe9' basescope;")
                                 << "script.sql is not a valid UTF-8 text file; save it as UTF-8 to import it";
        QTest::newRow("truncated sequence") << QByteArray("update o=x set cn='\xc3' basescope;")
                                            << "script.sql is not a valid UTF-8 text file; save it as UTF-8 to import it";
        const QString statement = QStringLiteral("update o=x set a=b basescope;");
        QByteArray le("\xff\xfe");
        // The length is given in bytes, two for each UTF-16 unit. It cannot be left to a search
        // for the terminator, because the second byte of each of these ASCII characters is zero.
        le.append(reinterpret_cast<const char *>(statement.utf16()), statement.size() * 2);
        QTest::newRow("UTF-16") << le << "script.sql is a UTF-16 text file; save it as UTF-8 to import it";
    }
    void otherEncodingsAreRefusedByName()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, message);
        QString error;
        const QString path = write(file);
        // A refused file yields no rows at all, not even for statements before the bad bytes.
        QVERIFY(SqlFileReader::readLines(path, &error).isEmpty());
        // The message begins with the full path. The table gives it from the file name on, and
        // filePath() puts the directory in front of the whole sentence.
        QCOMPARE(error, dir.filePath(message));
    }

    void missingFileIsAnError()
    {
        QString error;
        // No case creates none.sql, so the open fails whatever the order of the cases.
        QVERIFY(SqlFileReader::readLines(dir.filePath(QStringLiteral("none.sql")), &error).isEmpty());
        QVERIFY(error.contains(QStringLiteral("none.sql cannot be opened")));
    }
};

// The reader needs no widgets, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(tst_SqlFileReader)
#include "tst_SqlFileReader.moc"

// test-labels: unit
// The statement files (headers byte for byte, value forms, excluded names, required rows
// first, DNs a statement cannot carry) and the CSV file's second pass (padding, quoting on
// and off, empty columns), without a server.
#include "ReadBack.h"
#include "connection/ConnectionDO.h"
#include "export/CsvExportProgress.h"
#include "export/CsvFileWriter.h"
#include "export/SqlStatementFormat.h"
#include "util/AtomicFileWriter.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace ombrel;
using export_::CsvFileWriter;
using export_::SqlStatementFormat;
using Kind = SqlStatementFormat::Kind;
using ldap::LDAPAttribute;
using ldap::LDAPEntry;

namespace {

// Two slashes and 128 hyphens make 130 characters. headers() expects this line at the end of the
// insert, delete and update headers, so one wrong length here fails three comparisons.
const QString hyphens = QStringLiteral("//") + QString(128, QLatin1Char('-'));

// The attributes stand here in an order that no expected statement keeps, and two names carry
// capitals. statements() can thus tell ordering, lower-casing (SN becomes sn) and the dropping of
// modifyTimeStamp apart from a plain copy of the entry. objectClass has two values so that a
// repeated column is covered as well.
LDAPEntry person()
{
    return LDAPEntry(QStringLiteral("cn=a,o=x"),
                     {LDAPAttribute(QStringLiteral("description"), QList<QByteArray>{"d"}),
                      LDAPAttribute(QStringLiteral("objectClass"), QList<QByteArray>{"top", "person"}),
                      LDAPAttribute(QStringLiteral("modifyTimeStamp"), QList<QByteArray>{"20240101000000Z"}),
                      LDAPAttribute(QStringLiteral("SN"), QList<QByteArray>{"b"}),
                      LDAPAttribute(QStringLiteral("cn"), QList<QByteArray>{"a"})});
}

// Takes the place of a schema lookup: given an object class, it answers with that class's required
// attributes. Both answers name objectClass, yet the expected statements write objectclass once
// per value and not once per class, so a required name met twice must not be written twice.
QStringList personRequired(const QString &objectClass)
{
    return objectClass == QLatin1String("person") ? QStringList{QStringLiteral("cn"), QStringLiteral("sn"),
                                                                QStringLiteral("objectClass")}
                                                  : QStringList{QStringLiteral("objectClass")};
}

} // namespace

namespace {

// One CSV row read as a reader that knows the delimiter reads it: a cell that starts with a
// double quote runs to its closing quote (a doubled quote inside is one quote), any other
// cell to the first delimiter after its start.
QStringList readCsvRow(const QString &row, const QString &delimiter)
{
    // The delimiter must not be empty. Each turn that does not return moves on by the delimiter's
    // length, so an empty one would leave the loop standing at the same place. An empty row gives
    // one empty cell.
    QStringList cells;
    qsizetype at = 0;
    for (;;) {
        QString cell;
        // mid() gives an empty string at the end of the row, where at() would be out of range, so
        // this test and the one for a doubled quote need no length check of their own.
        if (row.mid(at, 1) == QLatin1String("\"")) {
            for (++at; at < row.size(); ++at) {
                if (row.at(at) != QLatin1Char('"')) {
                    cell += row.at(at);
                } else if (row.mid(at + 1, 1) == QLatin1String("\"")) {
                    // For "say ""hi""" in quotes, the first quote of each pair is met here, one
                    // quote goes into the cell, and the step below skips its twin. The last quote
                    // has no twin and closes the cell.
                    cell += QLatin1Char('"');
                    ++at;
                } else {
                    // Moves past the closing quote, so that the check further down finds the
                    // delimiter exactly at this position.
                    ++at;
                    break;
                }
            }
        } else {
            // A bare cell ends at the first delimiter, as a plain reader would have it. With "||"
            // the text x|||y therefore gives x and |y, which is why a value x| has to be quoted by
            // the writer.
            const qsizetype end = row.indexOf(delimiter, at);
            cell = row.mid(at, end < 0 ? -1 : end - at);
            // The position stays on the delimiter instead of behind it, as after a quoted cell, so
            // both branches share the check and the step that follow.
            at = end < 0 ? row.size() : end;
        }
        cells << cell;
        if (at >= row.size())
            return cells;
        // This can differ only after a quoted cell, because a bare cell stops on a delimiter or at
        // the end of the row. The marker cell makes the comparison with the expected values fail
        // and shows the reason in its output.
        if (row.mid(at, delimiter.size()) != delimiter)
            return cells << QStringLiteral("<no delimiter after a quoted cell>");
        at += delimiter.size();
        // A row that ends with a delimiter has one more cell, an empty one: "a;" read with ";"
        // gives a and an empty string.
        if (at == row.size())
            return cells << QString();
    }
}

} // namespace

// Each slot calls the formatting code directly and compares whole strings or file bytes. The
// statement slots build an LDAPEntry in memory and pass it to SqlStatementFormat with two lookups,
// one for an attribute's editor and one for a class's required attributes. The CSV slots drive a
// CsvFileWriter through addColumn(), open(), writeRow() and then finish() or discard(), each in a
// temporary folder of its own, and read the result from disk. The slots share no state, so they
// can run alone or in any order.
class tst_ExportFormats : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Compares the insert header whole, and the other two at the places where a tidying edit would
    // most easily change them: blanks at line ends, double blanks and the empty lines at the end.
    void headers()
    {
        const QString insert = SqlStatementFormat::header(Kind::Insert);
        QCOMPARE(insert,
                 QStringLiteral("//When importing an insert statement file, please make sure that each insert statement must end with a semicolon(;)\n"
                                "//If you have exported a file as insert statements using Velmiron's tool, all the records already ends with semicolon(;)\n")
                     + hyphens + QStringLiteral("\n\n\n\n"));
        // Checks the test's own constant, since a wrong count of hyphens would otherwise look like
        // a fault of the header.
        QCOMPARE(hyphens.size(), 130);
        const QString del = SqlStatementFormat::header(Kind::Delete);
        QVERIFY(del.startsWith(QStringLiteral("//When running a delete statement file, please make sure that each delete statement must end with basescope;\n")));
        QVERIFY(del.endsWith(hyphens + QStringLiteral("\n\n\n\n")));
        // The text ends with four line feeds: one ends the hyphen line and three make empty lines.
        // split() adds an empty piece after the last of them, so 13 + 3 + 1 gives 17, and the
        // hyphens stand at index 12.
        const QStringList update = SqlStatementFormat::header(Kind::Update).split(QLatin1Char('\n'));
        QCOMPARE(update.size(), 17);  // 13 lines, three empty ones, and the end
        // The blank at the end belongs to the expected text, as do the two double blanks and the
        // closing blank checked below. An editor that trims blanks at line ends must not touch
        // them.
        QVERIFY(update.at(3).endsWith(QStringLiteral("you write an ")));
        QCOMPARE(update.at(5), QString());
        QVERIFY(update.at(8).contains(QStringLiteral("from  old prefix work.station to  old prefix workstation")));
        QVERIFY(update.at(10).endsWith(QStringLiteral("semicolon (;) ")));
        QCOMPARE(update.at(12), hyphens);
        for (const QString &h : {insert, del})
            QVERIFY(!h.contains(QLatin1Char('\r')));
    }

    void statements_data()
    {
        // The kind travels as an int and statements() casts it back.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("expected");
        // Columns and values match by position, so objectclass is named twice, once for top and
        // once for person. The required cn, objectclass and sn come before description, although
        // description is the entry's first attribute. modifyTimeStamp appears in neither list.
        QTest::newRow("insert") << int(Kind::Insert)
                                << "INSERT into cn=a,o=x \n(cn,objectclass,objectclass,sn,description) \n VALUES('a','top','person','b','d');\n\n\n";
        // The same five pairs in the same order, parted by a comma and a line feed. The last pair
        // has no comma, because the scope word follows it.
        QTest::newRow("update") << int(Kind::Update)
                                << "UPDATE cn=a,o=x SET \ncn='a',\nobjectclass='top',\nobjectclass='person',\nsn='b',\ndescription='d'\nbasescope;\n\n\n";
        // A DELETE takes nothing from the entry but its DN.
        QTest::newRow("delete") << int(Kind::Delete) << "Delete from cn=a,o=x basescope;\n\n\n";
    }
    void statements()
    {
        QFETCH(int, kind);
        QFETCH(QString, expected);
        // The empty third argument is the lookup for an attribute's editor, which valueForms()
        // fills in. Without it the values are written by their content alone.
        QCOMPARE(SqlStatementFormat::statement(Kind(kind), person(), {}, personRequired), expected);
    }

    // A value is written either in plain quotes or as Base64. Each row has one property that
    // decides between them, so a failing row names the rule that changed.
    void valueForms_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("written");
        // Builds the expected text with Qt's own Base64 encoder, so a row states which form is due
        // and no encoded text has to be kept here.
        const auto b64 = [](const QByteArray &v) { return QStringLiteral("Base64Encoded('") + QString::fromLatin1(v.toBase64()) + QStringLiteral("')"); };
        // Digits are quoted like any other text; there is no bare number form.
        QTest::newRow("number") << QByteArray("512") << QString() << "'512'";
        QTest::newRow("apostrophe") << QByteArray("O'Neil") << QString() << b64("O'Neil");
        QTest::newRow("leading-space") << QByteArray(" x") << QString() << b64(" x");
        QTest::newRow("trailing-space") << QByteArray("x ") << QString() << b64("x ");
        QTest::newRow("line-break") << QByteArray("a\nb") << QString() << b64("a\nb");
        QTest::newRow("non-ascii") << QByteArray("caf\xc3\xa9") << QString() << b64("caf\xc3\xa9");
        // These two bytes are no UTF-8 at all, while the row above is valid UTF-8 beyond ASCII.
        // Both have to take the Base64 form, as neither is plain ASCII.
        QTest::newRow("invalid-utf8") << QByteArray("\xff\xfe") << QString() << b64("\xff\xfe");
        // The bytes are printable and would go in plain quotes by their content. The editor's name
        // alone turns them into Base64, here and in the row below.
        QTest::newRow("image-editor") << QByteArray("printable") << "Image Editor" << b64("printable");
        QTest::newRow("guid-editor") << QByteArray("printable") << "AD GUID Editor" << b64("printable");
    }
    void valueForms()
    {
        QFETCH(QByteArray, value);
        QFETCH(QString, editor);
        QFETCH(QString, written);
        const LDAPEntry entry(QStringLiteral("cn=a"), {LDAPAttribute(QStringLiteral("v"), QList<QByteArray>{value})});
        // The lookup gives the row's editor for whatever attribute it is asked about, and the
        // lookup for required attributes is left empty. With a single value there is no comma, so
        // the written form stands alone between "v=" and the scope line.
        const QString text = SqlStatementFormat::statement(Kind::Update, entry, [&](const QString &) { return editor; }, {});
        QCOMPARE(text, QStringLiteral("UPDATE cn=a SET \nv=") + written + QStringLiteral("\nbasescope;\n\n\n"));
    }

    // Two cases that are easily confused: an entry whose attributes are all left out, and an entry
    // that has no attributes to begin with.
    void entriesWithoutWrittenValues()
    {
        // Nothing is left to write: CreateTimestamp is an excluded name, whatever its capitals,
        // and the only value of x is empty.
        const LDAPEntry onlyExcluded(QStringLiteral("cn=a"), {LDAPAttribute(QStringLiteral("CreateTimestamp"), QList<QByteArray>{"1"}),
                                                              LDAPAttribute(QStringLiteral("x"), QList<QByteArray>{""})});
        // The statement is still written, without its column and value lists, and the blank before
        // the semicolon stays.
        QCOMPARE(SqlStatementFormat::statement(Kind::Insert, onlyExcluded, {}, {}), QStringLiteral("INSERT into cn=a ;\n\n\n"));
        QCOMPARE(SqlStatementFormat::statement(Kind::Update, onlyExcluded, {}, {}), QStringLiteral("UPDATE cn=a SET \nbasescope;\n\n\n"));
        const LDAPEntry bare(QStringLiteral("cn=a"));
        // With no attributes at all an INSERT gives an empty string, unlike the entry above. A
        // DELETE needs just the DN and comes out complete.
        QCOMPARE(SqlStatementFormat::statement(Kind::Insert, bare, {}, {}), QString());
        QCOMPARE(SqlStatementFormat::statement(Kind::Delete, bare, {}, {}), QStringLiteral("Delete from cn=a basescope;\n\n\n"));
    }

    // No entry is left out for its DN: every statement names the DN escaped as the reader
    // reads it back (an apostrophe "\27", a scope or clause word's first letter, a line break).
    void hardDnsAreWrittenEscaped_data()
    {
        // The escape is a backslash and the character's two hexadecimal digits. For a clause or
        // scope word, changing the first letter is enough to stop the word being found in the DN.
        QTest::addColumn<QString>("dn");
        QTest::addColumn<QString>("written");
        QTest::newRow("quote") << "cn=O'Neil,o=x" << "cn=O\\27Neil,o=x";
        // The parenthesis is \28, so "\283" reads as \28 followed by the digit 3 of the name and
        // not as a three-digit escape.
        QTest::newRow("parentheses") << "cn=p(3),o=x" << "cn=p\\283\\29,o=x";
        QTest::newRow("where") << "cn=a where b,o=x" << "cn=a \\77here b,o=x";
        // The word is recognised in capitals too, and the escape keeps the letter's case: S is 53,
        // where a small s would be 73.
        QTest::newRow("set") << "cn=a SET b,o=x" << "cn=a \\53ET b,o=x";
        QTest::newRow("scope-word") << "cn=basescope,o=x" << "cn=\\62asescope,o=x";
        // The DN arrives with its semicolon already escaped by a backslash. That pair becomes \3B
        // as a whole, so no stray backslash is left, and the line feed becomes \0A.
        QTest::newRow("semicolon and line break") << "cn=a\\;b\nc,o=x" << "cn=a\\3Bb\\0Ac,o=x";
    }
    void hardDnsAreWrittenEscaped()
    {
        QFETCH(QString, dn);
        QFETCH(QString, written);
        const LDAPEntry entry(dn, {LDAPAttribute(QStringLiteral("cn"), QStringLiteral("a"))});
        // The three kinds are checked with the same entry, because an escape that only one of them
        // applied would give files that disagree about the DN.
        QCOMPARE(SqlStatementFormat::statement(Kind::Delete, entry, {}, {}),
                 QStringLiteral("Delete from ") + written + QStringLiteral(" basescope;\n\n\n"));
        QCOMPARE(SqlStatementFormat::statement(Kind::Insert, entry, {}, {}),
                 QStringLiteral("INSERT into ") + written + QStringLiteral(" \n(cn) \n VALUES('a');\n\n\n"));
        QCOMPARE(SqlStatementFormat::statement(Kind::Update, entry, {}, {}),
                 QStringLiteral("UPDATE ") + written + QStringLiteral(" SET \ncn='a'\nbasescope;\n\n\n"));
    }

    void csvSecondPass_data()
    {
        QTest::addColumn<bool>("quote");
        QTest::addColumn<QByteArray>("expected");
        // The first entry has no title, so its row ends with a delimiter and an empty cell. Its DN
        // is quoted for the comma and the bare a is not. Quotes inside a value are doubled, and a
        // line feed stays as it is inside the quotes.
        QTest::newRow("quoting-on") << true
                                    << QByteArray("dn,cn,title\r\n\"cn=a,dc=x\",a,\r\n\"cn=b,dc=x\",\"say \"\"hi\"\"\",\"two\nlines\"\r\n");
        // With quoting off the values go out unchanged: the comma of a DN looks like a delimiter,
        // and a line feed inside a value looks like a broken row.
        QTest::newRow("quoting-off") << false << QByteArray("dn,cn,title\r\ncn=a,dc=x,a,\r\ncn=b,dc=x,say \"hi\",two\nlines\r\n");
    }
    void csvSecondPass()
    {
        QFETCH(bool, quote);
        QFETCH(QByteArray, expected);
        QTemporaryDir dir;
        CsvFileWriter file(dir.filePath(QStringLiteral("x.csv")), QStringLiteral(","), quote);
        // Just dn is announced. cn comes with the first row and title with the second, so the
        // first row is one cell short when it is written and has to be padded later.
        file.addColumn(QStringLiteral("dn"));
        file.open();
        file.writeRow({{QStringLiteral("dn"), QStringLiteral("cn=a,dc=x")}, {QStringLiteral("cn"), QStringLiteral("a")}});
        file.writeRow({{QStringLiteral("dn"), QStringLiteral("cn=b,dc=x")},
                       {QStringLiteral("cn"), QStringLiteral("say \"hi\"")},
                       {QStringLiteral("title"), QStringLiteral("two\nlines")}});
        file.finish();
        QCOMPARE(ombrel::test::fileBytes(dir.filePath(QStringLiteral("x.csv"))), expected);
        // The folder must hold the target alone: finish() leaves no scratch or temporary file
        // beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("x.csv")});
    }

    // A column first met in the last row widens every row before it, whether the rows went to
    // a scratch file (columns learnt) or straight into the target (a known list that an entry
    // still widens); enough rows that their lengths leave memory, and bare line breaks that no
    // reader of the rows could tell from row ends.
    void csvLateColumnPadsEveryRow_data()
    {
        QTest::addColumn<bool>("known");
        QTest::addColumn<bool>("quote");
        QTest::newRow("learnt-quoted") << false << true;
        QTest::newRow("learnt-bare") << false << false;
        QTest::newRow("known-quoted") << true << true;
        QTest::newRow("known-bare") << true << false;
    }
    void csvLateColumnPadsEveryRow()
    {
        QFETCH(bool, known);
        QFETCH(bool, quote);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("late.csv"));
        CsvFileWriter file(target, QStringLiteral(";"), quote);
        file.addColumn(QStringLiteral("a"));
        file.open(known ? CsvFileWriter::Columns::KnownBeforehand : CsvFileWriter::Columns::LearntWhileReading);
        // The header already names b, although the writer first hears of that column in the very
        // last row.
        QByteArray expected = "a;b\r\n";
        for (int i = 0; i < 20000; ++i) {
            // Every seventh value, starting with row 0, holds a CR LF of its own. Padding that
            // looked for line ends in the written text would put a delimiter into the middle of
            // these values.
            const QString value = i % 7 == 0 ? QStringLiteral("x\r\n%1").arg(i) : QString::number(i);
            file.writeRow({{QStringLiteral("a"), value}});
            // Row 0 becomes "x, CR LF, 0" in quotes and then ";" for the empty b, and row 1
            // becomes 1; without quotes. With quoting off the same line break stands bare.
            expected += (quote && i % 7 == 0 ? '"' + value.toUtf8() + '"' : value.toUtf8()) + ";\r\n";
        }
        // This row has no cell for a, so it starts with the delimiter, and its value holds one, so
        // it is quoted when quoting is on.
        file.writeRow({{QStringLiteral("b"), QStringLiteral("b;1")}});
        expected += quote ? ";\"b;1\"\r\n" : ";b;1\r\n";
        file.finish();
        QCOMPARE(file.columns(), QStringList({QStringLiteral("a"), QStringLiteral("b")}));
        QVERIFY(ombrel::test::fileBytes(target) == expected);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("late.csv")});
    }

    void csvColumnsOfAWizard_data()
    {
        QTest::addColumn<bool>("exportDN");
        QTest::addColumn<bool>("allUser");
        QTest::addColumn<QStringList>("attributes");
        QTest::addColumn<QStringList>("columns");
        // dn leads because of the flag. CN and cn fold into one lower-case column at the place of
        // the first, and "*" gives no column, since it names no single attribute.
        QTest::newRow("dn-flag") << true << false << QStringList{"CN", "*", "mail", "cn"} << QStringList{"dn", "cn", "mail"};
        // A DN among the attributes asks for the column even without the flag, and it moves to the
        // front.
        QTest::newRow("dn-named") << false << false << QStringList{"sn", "DN"} << QStringList{"dn", "sn"};
        // The same list with all user attributes asked for: here dn keeps the place it was given,
        // after sn.
        QTest::newRow("dn-named-all-user") << false << true << QStringList{"sn", "DN"} << QStringList{"sn", "dn"};
        QTest::newRow("none") << false << false << QStringList{} << QStringList{};
    }
    void csvColumnsOfAWizard()
    {
        QFETCH(bool, exportDN);
        QFETCH(bool, allUser);
        QFETCH(QStringList, attributes);
        QFETCH(QStringList, columns);
        connection::ConnectionDO definition;
        definition.setExportDN(exportDN);
        definition.setAllUserAttributes(allUser);
        definition.setSearchAttributes(attributes);
        const auto options = export_::CsvExportProgress::Options::forDefinition(definition, QStringLiteral(","), true, false);
        QCOMPARE(export_::CsvExportProgress::seedColumns(options, QStringLiteral("c")), columns);
    }

    // With quoting on every value reads back, whatever the delimiter: a delimiter of several
    // characters that overlaps itself ("||", ";;") is no longer taken apart by a value that
    // ends or starts with a part of it. The file's row and the preview's row are the same.
    void csvEveryValueReadsBack_data()
    {
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("row");
        // Without quotes the row would be x|||y, and a reader that takes the first "||" would
        // return x and |y.
        QTest::newRow("value ending in half the delimiter") << "||" << QStringList{"x|", "y"} << "\"x|\"||y";
        // Without quotes this pair would give the same text as the row above, x|||y, so the two
        // could not be told apart.
        QTest::newRow("value starting with half the delimiter") << "||" << QStringList{"x", "|y"} << "x||\"|y\"";
        QTest::newRow("the delimiter, a half and nothing") << "||" << QStringList{"||", "|", ""} << "\"||\"||\"|\"||";
        QTest::newRow("semicolons") << ";;" << QStringList{"a;", ";b", "c"} << "\"a;\";;\";b\";;c";
        // The pound sign shares its first UTF-8 byte (C2) with the section sign of the delimiter.
        // It still has to stay bare, so a part of the delimiter means a whole character and not a
        // byte.
        QTest::newRow("characters beyond ASCII")
            << QStringLiteral("\u00a7\u00a7") << QStringList{QStringLiteral("x\u00a7"), QStringLiteral("\u00a7y"), QStringLiteral("\u00a3")}
            << QStringLiteral("\"x\u00a7\"\u00a7\u00a7\"\u00a7y\"\u00a7\u00a7\u00a3");
        // The blank is half of this delimiter, so "a b" is quoted even though it holds no comma.
        QTest::newRow("comma and blank") << ", " << QStringList{"a b", "c,d", "e"} << "\"a b\", \"c,d\", e";
        QTest::newRow("one character") << ";" << QStringList{"a;b", "say \"hi\""} << "\"a;b\";\"say \"\"hi\"\"\"";
    }
    void csvEveryValueReadsBack()
    {
        QFETCH(QString, delimiter);
        QFETCH(QStringList, values);
        QFETCH(QString, row);
        QCOMPARE(CsvFileWriter::formatRow(values, delimiter, true), row);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("round.csv"));
        CsvFileWriter file(target, delimiter, true);
        CsvFileWriter::Cells cells;
        for (qsizetype i = 0; i < values.size(); ++i)
            cells.append({QStringLiteral("c%1").arg(i), values.at(i)});
        file.open();
        file.writeRow(cells);
        file.finish();
        // No value in the table holds a CR LF, so splitting there is sound. The three pieces are
        // the header, the row and the empty text after the last line end.
        const QStringList lines = QString::fromUtf8(ombrel::test::fileBytes(target)).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.at(1), row);
        QCOMPARE(readCsvRow(lines.at(1), delimiter), values);
    }

    // A column name holding the delimiter (an attribute option with ";") is quoted in the header
    // as a value is, whether the header is written at open() or after the rows.
    void csvHeaderNamesAreQuotedAsValues_data()
    {
        QTest::addColumn<bool>("known");
        QTest::addColumn<bool>("quote");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray quoted("\"userCertificate;binary\";cn\r\n\"a;b\";c\r\n");
        QTest::newRow("known-quoted") << true << true << quoted;
        QTest::newRow("learnt-quoted") << false << true << quoted;
        // With quoting off the header has three parts for two columns, so it cannot be read back.
        // That is why the last check of the slot runs for the quoted rows alone.
        QTest::newRow("learnt-bare") << false << false << QByteArray("userCertificate;binary;cn\r\na;b;c\r\n");
    }
    void csvHeaderNamesAreQuotedAsValues()
    {
        QFETCH(bool, known);
        QFETCH(bool, quote);
        QFETCH(QByteArray, expected);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("h.csv"));
        CsvFileWriter file(target, QStringLiteral(";"), quote);
        file.addColumn(QStringLiteral("userCertificate;binary"));
        file.addColumn(QStringLiteral("cn"));
        file.open(known ? CsvFileWriter::Columns::KnownBeforehand : CsvFileWriter::Columns::LearntWhileReading);
        file.writeRow({{QStringLiteral("userCertificate;binary"), QStringLiteral("a;b")}, {QStringLiteral("cn"), QStringLiteral("c")}});
        file.finish();
        QCOMPARE(ombrel::test::fileBytes(target), expected);
        if (quote)
            QCOMPARE(readCsvRow(QString::fromUtf8(expected).section(QStringLiteral("\r\n"), 0, 0), QStringLiteral(";")),
                     file.columns());
    }

    // A delimiter holding a double quote cannot be quoted around ("" then "x" with "\",\""
    // would be `","x`), and one holding a line end ends the row where it stands: the file
    // refuses either before it makes anything, with or without quoting, so the old file and
    // its folder stay as they were.
    void csvDelimiterThatCannotReadBackIsRefused_data()
    {
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<bool>("quoting");
        QTest::addColumn<QString>("why");
        const QString quote = QStringLiteral("The delimiter cannot hold a double quote: values are quoted with double "
                                             "quotes, so the file would not read back. Choose another delimiter.");
        const QString lineBreak = QStringLiteral("The delimiter cannot hold a line break: a line break ends a row, so "
                                                 "the file would not read back. Choose another delimiter.");
        QTest::newRow("quoted comma") << "\",\"" << true << quote;
        QTest::newRow("quote alone, no quoting") << "\"" << false << quote;
        QTest::newRow("quote after a semicolon") << ";\"" << true << quote;
        QTest::newRow("line feed after a semicolon") << ";\n" << true << lineBreak;
        QTest::newRow("carriage return, no quoting") << "\r" << false << lineBreak;
        QTest::newRow("CR LF pasted with a tab") << "\t\r\n" << true << lineBreak;
    }
    void csvDelimiterThatCannotReadBackIsRefused()
    {
        QFETCH(QString, delimiter);
        QFETCH(bool, quoting);
        QFETCH(QString, why);
        // The refusal can be asked for without a file, and open() below has to fail with the same
        // words.
        QCOMPARE(CsvFileWriter::delimiterRefusal(delimiter), why);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("kept.csv"));
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old");
        f.close();
        // One path has a file that must survive, the other lies in two folders that do not exist
        // yet. Together they show that the refusal comes before a file is opened and before a
        // folder is made.
        for (const QString &path : {target, dir.filePath(QStringLiteral("new/sub/file.csv"))}) {
            CsvFileWriter file(path, delimiter, quoting);
            file.addColumn(QStringLiteral("cn"));
            try {
                file.open(CsvFileWriter::Columns::KnownBeforehand);
                QFAIL("opened");
            } catch (const util::AtomicFileWriter::Failure &e) {
                QCOMPARE(e.path(), path);
                QCOMPARE(e.cause(), why);
            }
        }
        QCOMPARE(ombrel::test::fileBytes(target), QByteArray("old"));
        // Lists folders as well as files, so a "new" folder left behind by the second path would
        // show up here.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("kept.csv")});
        // Any other delimiter is taken.
        for (const QString &other :
             {QStringLiteral(","), QStringLiteral("||"), QStringLiteral("'"), QStringLiteral("\t")})
            QVERIFY(CsvFileWriter::delimiterRefusal(other).isEmpty());
    }

    void csvDiscardKeepsTheTarget()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("kept.csv"));
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old");
        f.close();
        CsvFileWriter file(target, QStringLiteral(";"), true);
        file.open();
        file.writeRow({{QStringLiteral("cn"), QStringLiteral("a")}});
        // A row has been written by now, so discard() has real output to drop. The target must
        // still hold its old bytes and no other file may remain.
        file.discard();
        QCOMPARE(ombrel::test::fileBytes(target), QByteArray("old"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.csv")});
    }
};

// Runs with a QCoreApplication: nothing here needs a window or a display.
QTEST_GUILESS_MAIN(tst_ExportFormats)
#include "tst_ExportFormats.moc"

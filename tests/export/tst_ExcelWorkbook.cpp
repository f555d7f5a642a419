// test-labels: unit
// The Excel workbook read back by an independent reader (python3-xlrd): the sheet, the styles
// of the header and the data, the cell texts (long, multi-line, in any script), the sheet's
// limits, the column widths, and a failed or abandoned write that leaves the old file.
#include "ReadBack.h"
#include "FullDisk.h"
#include "TestProcess.h"
#include "export/ExcelWorkbook.h"
#include "util/AtomicFileWriter.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using namespace ombrel;
using export_::ExcelWorkbook;

namespace {

// Prints the workbook as JSON: sheet names, each row's cells (ragged: a row holds only the
// cells written) with type, text, font weight and wrapping, the column widths set, and the
// longest record of the stream (readers other than this one refuse a record over 8224 bytes).
const char *readerScript = R"PY(
import json, struct, sys, xlrd
book = xlrd.open_workbook(sys.argv[1], formatting_info=True, ragged_rows=True)
sheet = book.sheet_by_index(0)
rows = []
for r in range(sheet.nrows):
    cells = []
    for c in range(sheet.row_len(r)):
        cell = sheet.cell(r, c)
        xf = book.xf_list[cell.xf_index]
        cells.append({"type": cell.ctype, "text": cell.value,
                      "weight": book.font_list[xf.font_index].weight,
                      "wrap": xf.alignment.text_wrapped})
    rows.append(cells)
widths = {str(c): info.width for c, info in sheet.colinfo_map.items()}
stream = xlrd.compdoc.CompDoc(open(sys.argv[1], "rb").read()).get_named_stream("Workbook")
largest, pos, ends = 0, 0, 0
while ends < 2 and pos + 4 <= len(stream):
    kind, length = struct.unpack("<HH", stream[pos:pos + 4])
    largest = max(largest, length)
    pos += 4 + length
    ends += kind == 0x000A
print(json.dumps({"sheets": book.sheet_names(), "rows": rows, "widths": widths, "largestRecord": largest}))
)PY";

constexpr int xlrdText = 1;

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// The texts of a row as the reader sees them.
QStringList texts(const QJsonArray &row)
{
    QStringList out;
    for (const auto &cell : row)
        out.append(cell.toObject().value(QLatin1String("text")).toString());
    return out;
}

} // namespace

class tst_ExcelWorkbook : public QObject
{
    Q_OBJECT

    QTemporaryDir scratch;

    QString path(const QString &name) const { return scratch.filePath(name); }

    // The workbook as the reader sees it; fails the test when the reader refuses the file.
    QJsonObject readBack(const QString &file)
    {
        const auto result = test::runProcess(test::systemPython(),
                                             {QStringLiteral("-c"), QString::fromUtf8(readerScript), file}, {}, 120000);
        if (!result.finished || result.exitCode != 0) {
            qWarning("%s", qPrintable(result.describe(QStringLiteral("xlrd"))));
            return {};
        }
        return QJsonDocument::fromJson(result.out).object();
    }

    QJsonArray rowsOf(const QString &file)
    {
        const QJsonObject book = readBack(file);
        [&] { QVERIFY2(!book.isEmpty(), "the reader could not read the workbook"); }();
        return book.value(QLatin1String("rows")).toArray();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(scratch.isValid());
        const auto probe =
            test::runProcess(test::systemPython(), {QStringLiteral("-c"), QStringLiteral("import xlrd")});
        if (!probe.finished || probe.exitCode != 0)
            QSKIP("python3-xlrd is not installed (scripts/install-deps installs it); the workbook cannot be read back");
    }

    // Rows written out of order, the header last: one sheet "Export", a bold wrapped header,
    // wrapped data cells in the default weight, every cell text, empty cells where an entry had
    // no value, no cells above a column first met in row 10, and a rewritten row replacing the
    // cells it had.
    void sheetLayout()
    {
        const QString file = path(QStringLiteral("layout.xls"));
        ExcelWorkbook book(file);
        book.open();
        using Separator = ExcelWorkbook::Separator;
        const QStringList two{QStringLiteral("one"), QStringLiteral("two")};
        book.writeRow(2, {QStringLiteral("cn=b"), ExcelWorkbook::joinValues({}, Separator::Pipe),
                          ExcelWorkbook::joinValues(two, Separator::Pipe)});
        book.writeRow(1, {QStringLiteral("cn=a"), ExcelWorkbook::joinValues(two, Separator::NewLine),
                          ExcelWorkbook::joinValues({QStringLiteral("single")}, Separator::NewLine)});
        for (int row = 3; row <= 9; ++row)
            book.writeRow(row, {QStringLiteral("cn=%1").arg(row), QStringLiteral("x"), QStringLiteral("y")});
        book.writeRow(10, {QStringLiteral("cn=10"), QString(), QString(), QStringLiteral("late")});
        book.writeRow(
            11, {QStringLiteral("partial"), QStringLiteral("stale"), QStringLiteral("stale"), QStringLiteral("stale")});
        book.writeRow(11, {QStringLiteral("cn=11")});
        QVERIFY(book.writeHeader({QStringLiteral("dn"), QStringLiteral("description"), QStringLiteral("mail"),
                                  QStringLiteral("telephonenumber")})
                    .isEmpty());
        book.finish();

        const QJsonObject read = readBack(file);
        QVERIFY(!read.isEmpty());
        QCOMPARE(read.value(QLatin1String("sheets")).toArray(), QJsonArray{QStringLiteral("Export")});
        const QJsonArray rows = read.value(QLatin1String("rows")).toArray();
        QCOMPARE(rows.size(), 12);
        QCOMPARE(texts(rows[0].toArray()), (QStringList{QStringLiteral("dn"), QStringLiteral("description"),
                                                        QStringLiteral("mail"), QStringLiteral("telephonenumber")}));
        QCOMPARE(texts(rows[1].toArray()),
                 (QStringList{QStringLiteral("cn=a"), QStringLiteral("one\ntwo"), QStringLiteral("single")}));
        QCOMPARE(texts(rows[2].toArray()), (QStringList{QStringLiteral("cn=b"), QString(), QStringLiteral("one|two")}));
        for (int row = 1; row <= 9; ++row)
            QCOMPARE(rows[row].toArray().size(), 3);
        QCOMPARE(texts(rows[10].toArray()),
                 (QStringList{QStringLiteral("cn=10"), QString(), QString(), QStringLiteral("late")}));
        QCOMPARE(texts(rows[11].toArray()), QStringList{QStringLiteral("cn=11")});

        for (int row = 0; row < rows.size(); ++row) {
            for (const auto &value : rows[row].toArray()) {
                const QJsonObject cell = value.toObject();
                QCOMPARE(cell.value(QLatin1String("type")).toInt(), xlrdText);
                QCOMPARE(cell.value(QLatin1String("wrap")).toInt(), 1);
                QCOMPARE(cell.value(QLatin1String("weight")).toInt(), row == 0 ? 700 : 400);
            }
        }
    }

    // Texts outside Latin-1 (stored as 16-bit characters), Latin-1 ones (stored as 8-bit), and
    // characters beyond the 16-bit range, in cells and in the header.
    void unicodeRoundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("polish") << QStringLiteral("Łódź");
        QTest::newRow("greek") << QStringLiteral("Ωμέγα");
        QTest::newRow("cyrillic") << QStringLiteral("Жуков");
        QTest::newRow("latin-1") << QStringLiteral("Café Ørsted ß");
        QTest::newRow("cjk and beyond 16 bits") << QStringLiteral("東京 \U0001D11E \U0001F600");
    }
    void unicodeRoundTrip()
    {
        QFETCH(QString, text);
        const QString file = path(QStringLiteral("unicode.xls"));
        ExcelWorkbook book(file);
        book.writeRow(1, {text, text + QStringLiteral("\n") + text});
        book.writeHeader({text, QStringLiteral("b")});
        book.finish();
        const QJsonArray rows = rowsOf(file);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(texts(rows[0].toArray()), (QStringList{text, QStringLiteral("b")}));
        QCOMPARE(texts(rows[1].toArray()), (QStringList{text, text + QStringLiteral("\n") + text}));
    }

    // Texts that outgrow one record of the string table go on in continuation records: the
    // longest a cell may hold, in 8-bit and 16-bit characters, with surrogate pairs at every
    // possible split, and many short strings whose headers meet the record boundaries.
    void longTexts_data()
    {
        QTest::addColumn<QStringList>("cells");
        QTest::newRow("32767 latin") << QStringList{QString(ExcelWorkbook::MaxCellLength, QLatin1Char('a')),
                                                    QStringLiteral("after")};
        QTest::newRow("32767 cyrillic") << QStringList{QString(ExcelWorkbook::MaxCellLength, QChar(0x416))};
        QStringList pairs;
        for (int offset = 0; offset < 2; ++offset)
            pairs.append(QString(offset, QLatin1Char('x')) + QStringLiteral("\U0001F600").repeated(16383));
        QTest::newRow("surrogate pairs") << pairs;
        // The string table's first record has 8216 bytes for strings: after these the next
        // string's header finds 2 or 3 bytes left, too few for it with a character.
        QTest::newRow("header at a record end")
            << QStringList{QString(8211, QLatin1Char('a')), QStringLiteral("bc"), QStringLiteral("Жd")};
        QTest::newRow("header and no character at a record end")
            << QStringList{QString(8210, QLatin1Char('a')), QStringLiteral("bc")};
        QTest::newRow("short") << QStringList{QStringLiteral("a"), QString()};
    }
    void longTexts()
    {
        QFETCH(QStringList, cells);
        const QString file = path(QStringLiteral("long.xls"));
        ExcelWorkbook book(file);
        book.writeRow(1, cells);
        // Many distinct short strings of both widths after them meet the record boundaries at
        // varied places, a string's header among them.
        QList<QStringList> filler;
        for (int row = 2; row < 200; ++row) {
            QStringList line;
            for (int c = 0; c < 20; ++c)
                line.append(QStringLiteral("r%1c%2%3").arg(row).arg(c).arg(c % 3 ? QString() : QStringLiteral("Ω")));
            book.writeRow(row, line);
            filler.append(line);
        }
        book.finish();
        const QJsonObject read = readBack(file);
        QCOMPARE(read.value(QLatin1String("largestRecord")).toInt(), 8224);
        const QJsonArray rows = read.value(QLatin1String("rows")).toArray();
        QCOMPARE(rows.size(), 200);
        QCOMPARE(texts(rows[1].toArray()), cells);
        for (int row = 2; row < 200; ++row)
            QCOMPARE(texts(rows[row].toArray()), filler[row - 2]);
    }

    // One character over the limit is refused with a message that says so; the cells before it
    // stay until the row is written again, and the file stays readable.
    void overlongCellRefused()
    {
        const QString file = path(QStringLiteral("overlong.xls"));
        ExcelWorkbook book(file);
        try {
            book.writeRow(1, {QStringLiteral("kept"), QString(ExcelWorkbook::MaxCellLength + 1, QLatin1Char('a')),
                              QStringLiteral("never")});
            QFAIL("a 32,768-character text was accepted");
        } catch (const ExcelWorkbook::LimitExceeded &e) {
            QVERIFY2(e.message().contains(QLatin1String("32,767")) && e.message().contains(QLatin1String("32,768")),
                     qPrintable(e.message()));
        }
        QCOMPARE(book.lastRow(), 1);
        book.writeHeader({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        book.finish();
        QJsonArray rows = rowsOf(file);
        QCOMPARE(texts(rows[1].toArray()), QStringList{QStringLiteral("kept")});

        ExcelWorkbook again(file);
        try {
            again.writeRow(1, {QStringLiteral("x"), QString(ExcelWorkbook::MaxCellLength + 1, QLatin1Char('a'))});
        } catch (const ExcelWorkbook::LimitExceeded &) {
        }
        again.writeRow(1, {QStringLiteral("next entry")});
        again.finish();
        rows = rowsOf(file);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(texts(rows[1].toArray()), QStringList{QStringLiteral("next entry")});
    }

    // Data rows 1 to 65535 fit (the last row's index needs all 16 bits); row 65536 and row 0
    // as a data row are refused without touching the workbook.
    void rowLimit()
    {
        const QString file = path(QStringLiteral("rows.xls"));
        ExcelWorkbook book(file);
        // A second column repeats 1,000 texts, so the string table meets texts it holds while
        // it grows.
        for (int row = 1; row <= ExcelWorkbook::MaxDataRows; ++row)
            book.writeRow(row, {QString::number(row), QStringLiteral("v%1").arg(row % 1000)});
        try {
            book.writeRow(ExcelWorkbook::MaxDataRows + 1, {QStringLiteral("x")});
            QFAIL("row 65,536 was accepted");
        } catch (const ExcelWorkbook::LimitExceeded &e) {
            QVERIFY2(e.message().contains(QLatin1String("65,535")), qPrintable(e.message()));
        }
        QVERIFY_THROWS_EXCEPTION(ExcelWorkbook::LimitExceeded, book.writeRow(0, {QStringLiteral("x")}));
        book.writeHeader({QStringLiteral("n")});
        book.finish();
        const QJsonArray rows = rowsOf(file);
        QCOMPARE(rows.size(), ExcelWorkbook::MaxDataRows + 1);
        QCOMPARE(texts(rows[0].toArray()), QStringList{QStringLiteral("n")});
        for (int row = 1; row <= ExcelWorkbook::MaxDataRows; ++row) {
            const QStringList expected{QString::number(row), QStringLiteral("v%1").arg(row % 1000)};
            if (texts(rows[row].toArray()) != expected)
                QFAIL(qPrintable(QStringLiteral("row %1: %2").arg(row).arg(texts(rows[row].toArray()).join(u','))));
        }
    }

    // 300 columns: the first 256 are written in every row and the header names the rest.
    // A row as many default rows (255 twips) high as it has lines, at most the 409 points
    // (8180 twips) a sheet row can be.
    void rowHeights_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("twips");
        QTest::newRow("one line") << 1 << 255;
        QTest::newRow("nine lines") << 9 << 2295;
        QTest::newRow("32 lines") << 32 << 8160;
        QTest::newRow("33 lines") << 33 << 8180;
        QTest::newRow("1604 lines") << 1604 << 8180;
    }
    void rowHeights()
    {
        QFETCH(int, lines);
        QFETCH(int, twips);
        const QString file = path(QStringLiteral("heights.xls"));
        ExcelWorkbook book(file);
        book.open();
        book.writeRow(1, {QStringLiteral("cn=a"), QStringLiteral("x")});
        book.setRowHeight(1, lines);
        book.writeHeader({QStringLiteral("dn"), QStringLiteral("member")});
        book.finish();
        const auto result = test::runProcess(
            test::systemPython(),
            {QStringLiteral("-c"),
             QStringLiteral("import sys,xlrd\ns=xlrd.open_workbook(sys.argv[1],formatting_info=True).sheet_by_index(0)\n"
                            "print(s.rowinfo_map[1].height)"),
             file});
        QVERIFY2(result.finished && result.exitCode == 0, qPrintable(result.describe(QStringLiteral("xlrd"))));
        QCOMPARE(QString::fromUtf8(result.out).trimmed().toInt(), twips);
    }

    void columnCap()
    {
        const QString file = path(QStringLiteral("columns.xls"));
        QStringList names;
        QStringList values;
        for (int c = 0; c < 300; ++c) {
            names.append(QStringLiteral("attr%1").arg(c));
            values.append(QStringLiteral("v%1").arg(c));
        }
        ExcelWorkbook book(file);
        book.writeRow(1, values);
        QCOMPARE(book.writeHeader(names), names.mid(256));
        book.finish();
        const QJsonArray rows = rowsOf(file);
        QCOMPARE(texts(rows[0].toArray()), names.mid(0, 256));
        QCOMPARE(texts(rows[1].toArray()), values.mid(0, 256));
    }

    // No entries: the header alone, or nothing at all when there are no columns either.
    void headerOnly()
    {
        const QString file = path(QStringLiteral("header.xls"));
        ExcelWorkbook book(file);
        book.writeHeader({QStringLiteral("dn"), QStringLiteral("cn")});
        book.finish();
        QJsonArray rows = rowsOf(file);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(texts(rows[0].toArray()), (QStringList{QStringLiteral("dn"), QStringLiteral("cn")}));

        ExcelWorkbook empty(file);
        empty.writeHeader({});
        empty.finish();
        const QJsonObject read = readBack(file);
        QCOMPARE(read.value(QLatin1String("sheets")).toArray(), QJsonArray{QStringLiteral("Export")});
        QCOMPARE(read.value(QLatin1String("rows")).toArray().size(), 0);
    }

    // A column is as wide as its longest line (not its longest text), the bold header counting
    // a little wider; a column without text keeps the default width.
    void columnWidths()
    {
        const QString file = path(QStringLiteral("widths.xls"));
        ExcelWorkbook book(file);
        book.writeRow(1, {QStringLiteral("aaaa\naaaa\naaaa\naaaa"), QString(10, QLatin1Char('b')), QString(),
                          QStringLiteral("short")});
        book.writeRow(2, {QStringLiteral("aaaaa"), QString(), QString(), QStringLiteral("Жуков Жуков Жуков")});
        book.writeHeader({QStringLiteral("a"), QStringLiteral("b"), QString(), QString(30, QLatin1Char('h'))});
        book.finish();
        const QJsonObject widths = readBack(file).value(QLatin1String("widths")).toObject();
        const int a = widths.value(QLatin1String("0")).toInt();
        const int b = widths.value(QLatin1String("1")).toInt();
        const int h = widths.value(QLatin1String("3")).toInt();
        QCOMPARE(a, book.columnWidth(0));
        QVERIFY2(a >= 5 * 256 && a < 10 * 256, qPrintable(QString::number(a)));
        QVERIFY2(b >= 10 * 256 && b < 15 * 256, qPrintable(QString::number(b)));
        QVERIFY(!widths.contains(QLatin1String("2")));
        QVERIFY2(h >= 33 * 256 && h < 40 * 256, qPrintable(QString::number(h)));
    }

    // A folder that cannot take the file fails at the start and names the target; a write that
    // fails at the end, or is abandoned, leaves the old file as it was and nothing beside it.
    void failedWriteKeepsOldFile()
    {
        // A folder that cannot be made: a file holds its name.
        writeFile(path(QStringLiteral("not-a-folder")), "x");
        const QString missing = path(QStringLiteral("not-a-folder/out.xls"));
        ExcelWorkbook nowhere(missing);
        try {
            nowhere.open();
            QFAIL("a file in a folder that cannot be made was opened");
        } catch (const util::AtomicFileWriter::Failure &e) {
            QVERIFY2(e.message().contains(QDir::toNativeSeparators(missing)), qPrintable(e.message()));
        }

        // Abandoned after rows were written.
        const QString folder = path(QStringLiteral("kept"));
        QVERIFY(QDir().mkpath(folder));
        const QString target = folder + QStringLiteral("/old.xls");
        writeFile(target, "old content");
        {
            ExcelWorkbook book(target);
            book.open();
            book.writeRow(1, {QStringLiteral("new")});
            book.discard();
        }
        QCOMPARE(ombrel::test::fileBytes(target), QByteArray("old content"));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("old.xls")});

        // A folder that refuses the write: read-only for an ordinary user, full for root.
        test::FullDisk disk;
        const QString lockedFolder = path(QStringLiteral("locked"));
        QVERIFY(QDir().mkpath(lockedFolder));
        const QString locked = lockedFolder + QStringLiteral("/old.xls");
        if (::geteuid() == 0) {
            QString why;
            if (!disk.mount(lockedFolder, &why))
                QSKIP(qPrintable(why));
            writeFile(locked, "old content");
            QVERIFY(disk.fill());
        } else {
            writeFile(locked, "old content");
            QVERIFY(QFile::setPermissions(lockedFolder, QFile::ReadOwner | QFile::ExeOwner));
        }
        const auto unlock = qScopeGuard(
            [&] { QFile::setPermissions(lockedFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); });
        ExcelWorkbook book(locked);
        book.writeRow(1, {QString(5000, QLatin1Char('z'))});
        book.writeHeader({QStringLiteral("z")});
        try {
            book.finish();
            QFAIL("the workbook was written into a folder that refuses it");
        } catch (const util::AtomicFileWriter::Failure &e) {
            QVERIFY2(e.message().startsWith(QStringLiteral("Cannot write %1: ").arg(QDir::toNativeSeparators(locked))),
                     qPrintable(e.message()));
        }
        QCOMPARE(ombrel::test::fileBytes(locked), QByteArray("old content"));
        QStringList left = QDir(lockedFolder).entryList(QDir::Files | QDir::Hidden);
        left.removeAll(disk.fillerName());
        QCOMPARE(left, QStringList{QStringLiteral("old.xls")});
    }
};

QTEST_GUILESS_MAIN(tst_ExcelWorkbook)
#include "tst_ExcelWorkbook.moc"

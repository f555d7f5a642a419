// test-labels: gui
// Printouts of the view in front, written as PDF and read back with pdfinfo and pdftotext:
// paper and orientation, margins and scale, header and footer boxes with their tokens, the
// header on the first page only, the SQL tab's text and the Welcome tab that prints nothing.
#include "preferences/Preferences.h"
#include "shell/PrintLayout.h"
#include "shell/ui/ViewPrinter.h"

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

using ombrel::preferences::Preferences;
using ombrel::shell::PrintLayout;
using ombrel::shell::ui::ViewPrinter;

namespace {

// Gives the program's standard output, or an empty string when it does not start, runs longer than
// 30 seconds or exits with an error. Callers see no difference between these cases, so a check
// that looks for some text simply fails.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// One word of pdftotext -bbox: its box in points.
struct Word
{
    QString text;
    double xMin, yMin, xMax, yMax;
};

// Reads the words of one page, counted from 1, in the order pdftotext lists them. Giving the same
// number as first and last page limits the output to that page, and "-" sends it to standard
// output.
QList<Word> words(const QString &pdf, int page)
{
    const QString html = run("pdftotext", {"-bbox", "-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
    // Groups 1 to 4 are the box and group 5 is the text, while Word starts with its text; that is
    // why group 5 is passed first below.
    static const QRegularExpression re(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<Word> out;
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        // "&amp;" has to be replaced last. A printed "&apos;" arrives as "&amp;apos;" and must end
        // as "&apos;"; in the other order it would shrink to an apostrophe.
        out << Word{m.captured(5).replace("&apos;", "'").replace("&amp;", "&"), m.captured(1).toDouble(),
                    m.captured(2).toDouble(), m.captured(3).toDouble(), m.captured(4).toDouble()};
    }
    return out;
}

// With -layout, pdftotext keeps what stands side by side on the page in one line of text. The
// header and footer checks need this to find the left, middle and right box in order.
QString pageText(const QString &pdf, int page)
{
    return run("pdftotext", {"-layout", "-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
}

} // namespace

class tst_Printing : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // Numbers the output files, so a test that prints twice, or a test with several rows, gets a
    // new file for each printout instead of overwriting an earlier one.
    int counter = 0;

    QString print(const Preferences &settings, const ViewPrinter::Job &job)
    {
        const QString file = dir.filePath(QStringLiteral("print-%1.pdf").arg(++counter));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        // The printer is configured before anything is painted, because the first page takes its
        // paper, orientation and margins from the printer when painting starts. Both calls get the
        // same settings and job.
        ViewPrinter::configure(printer, settings, job);
        ViewPrinter::print(printer, settings, job);
        return file;
    }

    // A job for the SQL tab with no table. The two-word connection name matters to
    // marginAndScale(), which expects "Directory" as the first word on the page.
    static ViewPrinter::Job sqlJob(const QString &text)
    {
        ViewPrinter::Job job;
        job.connectionName = "Directory One";
        job.tabName = PrintLayout::sqlTab;
        job.sqlText = text;
        // A fixed date, so that the [Date] token gives the same text on every run.
        job.date = QDate(2026, 12, 15);
        return job;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Dates below are written with English names whatever the machine's locale.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // A skip in initTestCase() skips all tests of the class. Looking for pdftotext is enough
        // for pdfinfo too, as both belong to the same package.
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("poppler-utils is not installed");
    }

    void paperSizes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<double>("widthCm");
        QTest::addColumn<double>("heightCm");
        // Widths and heights are those of the finished page, after turning: Legal is 21.59 by
        // 35.56 cm upright, so landscape expects the two swapped.
        QTest::newRow("Legal landscape") << "Legal" << true << 35.56 << 21.59;
        QTest::newRow("A4") << "A4" << false << 21.0 << 29.7;
        QTest::newRow("A4 landscape") << "A4" << true << 29.7 << 21.0;
        QTest::newRow("A5") << "A5" << false << 14.8 << 21.0;
        QTest::newRow("A3") << "A3" << false << 29.7 << 42.0;
        QTest::newRow("Tabloid") << "Tabloid" << false << 27.94 << 43.18;
        QTest::newRow("unknown name gives A4") << "Folio-ish" << false << 21.0 << 29.7;
    }

    void paperSizes()
    {
        QFETCH(QString, name);
        QFETCH(bool, landscape);
        QFETCH(double, widthCm);
        QFETCH(double, heightCm);
        Preferences p;
        p.pageSize = name;
        p.print_landscape = landscape;
        const QString info = run("pdfinfo", {print(p, sqlJob("select *"))});
        const auto m = QRegularExpression("Page size:\\s+([\\d.]+) x ([\\d.]+) pts").match(info);
        QVERIFY2(m.hasMatch(), qPrintable(info));
        // pdfinfo reports points, 72 to the inch. An A5 width of 14.8 cm is 419.5 pt; even if that
        // is rounded to 420, it reads back as 14.82 cm and stays within the tolerance of 0.02 cm.
        const auto cm = [](const QString &pt) { return pt.toDouble() / 72 * 2.54; };
        QVERIFY2(qAbs(cm(m.captured(1)) - widthCm) < 0.02 && qAbs(cm(m.captured(2)) - heightCm) < 0.02,
                 qPrintable(m.captured(0)));
        QCOMPARE(p.pageSize, name); // the stored name stays
    }

    // A left margin of 150 starts the text 1.5 cm (42.5 pt) from the edge; a scale of 80
    // prints the text at 0.8 of its size.
    void marginAndScale()
    {
        Preferences p;
        // The setting counts tenths of a millimetre: 150 is 15 mm, and 15 / 25.4 * 72 gives the
        // 42.52 pt checked below.
        p.print_margin_left = 150;
        p.print_scaling = 100;
        // The word measured is the first one of the header, the connection's name, not "Alpha"
        // from the editor. The test therefore covers the scale of the header as well.
        const QList<Word> full = words(print(p, sqlJob("Alpha")), 1);
        QVERIFY(!full.isEmpty());
        QCOMPARE(full.first().text, "Directory");
        QVERIFY2(qAbs(full.first().xMin - 42.52) < 1.0, qPrintable(QString::number(full.first().xMin)));
        p.print_scaling = 80;
        const QList<Word> scaled = words(print(p, sqlJob("Alpha")), 1);
        // The ratio compares widths, not positions, so the margin has no part in it.
        const double ratio = (scaled.first().xMax - scaled.first().xMin) / (full.first().xMax - full.first().xMin);
        QVERIFY2(qAbs(ratio - 0.8) < 0.02, qPrintable(QString::number(ratio)));
        // The margin itself is not scaled: at 80 the text still starts at 42.52 pt, not at 34.
        QVERIFY(qAbs(scaled.first().xMin - 42.52) < 1.0);
    }

    void tokens()
    {
        Preferences p;
        p.print_header_left = "[ConnectionName]";
        // Without brackets this is plain text. It has to be printed as "Date" next to the replaced
        // "[Date]".
        p.print_header_middle = "Date";
        p.print_header_right = "[Date]";
        p.print_footer_left = "[TabName]";
        p.print_footer_middle = "";
        p.print_footer_right = "[PageNum]";
        const QString text = pageText(print(p, sqlJob("select cn from dc=x")), 1);
        QVERIFY2(text.contains(QRegularExpression("Directory One\\s+Date\\s+Tue, Dec 15, '26")), qPrintable(text));
        // The "$" matches only at the end of the page's text, so the footer must come last; "\s*"
        // takes up the line and page breaks that follow it. The empty middle box leaves only
        // blanks between "SQL" and "1".
        QVERIFY2(text.contains(QRegularExpression("SQL\\s+1\\s*$")), qPrintable(text));
        QVERIFY(text.contains("select cn from dc=x"));
        // The last argument is the page number. The token is matched with its exact case, so
        // "[pagenum]" is left as ordinary text.
        QCOMPARE(PrintLayout::boxText("[PageNum]", "", "", {}, 7), "7");
        QCOMPARE(PrintLayout::boxText("[pagenum]", "", "", {}, 7), "[pagenum]");
    }

    // A long table runs over pages; the header and footer stand on the first page only
    // unless the settings repeat them.
    void headerOnFirstPageOnly_data()
    {
        QTest::addColumn<bool>("allPages");
        QTest::newRow("first page only") << false;
        QTest::newRow("all pages") << true;
    }

    void headerOnFirstPageOnly()
    {
        QFETCH(bool, allPages);
        // 150 rows are more than one page holds, which the page checks below rely on. The numbered
        // cell texts tell which rows were printed.
        QStandardItemModel model(150, 2);
        model.setHorizontalHeaderLabels({"cn", "mail"});
        for (int r = 0; r < 150; ++r) {
            model.setItem(r, 0, new QStandardItem(QStringLiteral("user%1").arg(r)));
            model.setItem(r, 1, new QStandardItem(QStringLiteral("user%1@example.com").arg(r)));
        }
        ViewPrinter::Job job;
        job.connectionName = "Directory One";
        job.tabName = "Search Results";
        job.table = &model;
        Preferences p;
        p.headerOnAllPages = allPages;
        p.footerOnAllPages = allPages;
        const QString file = print(p, job);
        const QString info = run("pdfinfo", {file});
        QVERIFY(!info.contains("Pages:          1\n"));
        const QString first = pageText(file, 1);
        const QString second = pageText(file, 2);
        QVERIFY(first.contains("Directory One") && first.contains("Search Results"));
        QVERIFY(first.contains("user0@example.com"));
        // Compared with the flag rather than just searched for, so the row with the setting off
        // fails if the header does turn up on page 2.
        QCOMPARE(second.contains("Directory One"), allPages);
        // With the footer repeated, the text of page 2 ends in its own page number. The "\b" keeps
        // a longer number ending in 2 from matching.
        QCOMPARE(second.contains(QRegularExpression("\\b2\\s*$")), allPages);
        // Reads the whole document: the last row must be there, so the table has to run on to its
        // end and not stop at a page break.
        QVERIFY(run("pdftotext", {file, "-"}).contains("user149@example.com"));
    }

    // The SQL tab prints its editor's text, not a table; the Welcome tab prints nothing.
    void whatEachTabPrints()
    {
        QStandardItemModel model(1, 1);
        model.setItem(0, 0, new QStandardItem("tablecell"));
        ViewPrinter::Job job = sqlJob("select mail\nfrom dc=example");
        // The job now holds both a table and SQL text. The tab's name decides which of them is
        // printed.
        job.table = &model;
        const QString text = run("pdftotext", {print(Preferences(), job), "-"});
        QVERIFY(text.contains("select mail") && text.contains("from dc=example"));
        QVERIFY(!text.contains("tablecell"));

        // Only the name changes; table and text are still set, so it is the tab and not a lack of
        // content that stops the printout.
        job.tabName = PrintLayout::welcomeTab;
        QVERIFY(!ViewPrinter::printsSomething(job));
        const QString file = dir.filePath("welcome.pdf");
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        // Printing must return before it starts to paint, since a printer with PDF output creates
        // its file at that point. No other printout uses this file name, so a file found here
        // could only come from this call.
        ViewPrinter::print(printer, Preferences(), job);
        QVERIFY(!QFile::exists(file));
    }
};

QTEST_MAIN(tst_Printing)
#include "tst_Printing.moc"

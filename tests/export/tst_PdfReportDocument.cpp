// test-labels: unit
// The PDF report document and its page painter, read back by an independent reader
// (pdfinfo, pdftotext -layout): document information, header and footer texts, page count,
// the header row on the first page only, text outside WinAnsi, cell texts, short rows, the
// header and footer switches, the heading cut, a folder that cannot take the file, a full
// disk, and text of many scripts: in the text layer, with no reader warning, and drawn.
#include "FullDisk.h"
#include "export/PdfFontFallback.h"
#include "export/PdfReportDocument.h"
#include "export/TableHeader.h"
#include "export/TableHeader1.h"
#include "preferences/PdfExportPreferences.h"
#include "util/AtomicFileWriter.h"
#include "util/Clock.h"
#include "util/JavaDateFormat.h"
#include "util/WorkerPool.h"

#include <QImage>
#include <QProcess>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <memory>

#include <unistd.h>

using namespace ombrel;
using export_::PdfReportDocument;
using export_::TableHeader;
using preferences::PdfExportPreferences;

namespace {

const QString programTitle = QStringLiteral("Velmiron Ombrel Admin & Reports");

QString run(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(program, QString::fromLocal8Bit(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of the file, or of one page of it.
QString textOf(const QString &path, int page = 0)
{
    QStringList arguments{QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8")};
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    return run(QStringLiteral("pdftotext"), arguments << path << QStringLiteral("-"));
}

// A reader's output and what it said on standard error.
std::pair<QString, QString> runWithErrors(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(30000))
        return {QString(), QStringLiteral("<%1 did not finish>").arg(program)};
    return {QString::fromUtf8(p.readAllStandardOutput()), QString::fromLocal8Bit(p.readAllStandardError())};
}

// Dark pixels of page 1 rendered in grey (at 100 dpi unless told).
int darkPixels(const QString &pdf, int dpi = 100)
{
    const QString prefix = pdf + QStringLiteral(".page");
    if (QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-gray"), QStringLiteral("-r"), QString::number(dpi),
                                                      QStringLiteral("-singlefile"), pdf, prefix})
        != 0)
        return -1;
    const QImage page(prefix + QStringLiteral(".pgm"));
    if (page.isNull())
        return -1;
    int dark = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            dark += qGray(page.pixel(x, y)) < 128 ? 1 : 0;
    return dark;
}

QMap<QString, QString> infoOf(const QString &path)
{
    QMap<QString, QString> info;
    const QString text = run(QStringLiteral("pdfinfo"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path});
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const int colon = line.indexOf(QLatin1Char(':'));
        if (colon > 0)
            info.insert(line.left(colon), line.mid(colon + 1).trimmed());
    }
    return info;
}

std::shared_ptr<TableHeader> painter(const QString &heading = QString(), const QImage &logo = QImage())
{
    auto header = std::make_shared<TableHeader>(TableHeader::Options{
        .connectionName = [] { return QStringLiteral("Corp Directory"); },
        .footerTitle = programTitle,
        .logo = logo,
    });
    header->setMiddleHeading(TableHeader::headingOf(heading));
    return header;
}

} // namespace

class tst_PdfReportDocument : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;

    QString saved(const PdfReportDocument &document, const QString &name = QStringLiteral("report.pdf"))
    {
        const QString path = dir.filePath(name);
        document.save(path);
        return path;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Dates below are written with English names whatever the machine's locale.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        QVERIFY(dir.isValid());
        util::JavaDateFormat::setDefaultTimeZone(QTimeZone::utc());
        util::Clock::setForTesting([] { return QDateTime(QDate(2026, 12, 15), QTime(6, 30), QTimeZone::utc()); });
    }
    void cleanupTestCase()
    {
        util::Clock::setForTesting({});
        util::JavaDateFormat::setDefaultTimeZone(QTimeZone());
    }

    void columnWidths_data()
    {
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<bool>("unattended");
        QTest::addColumn<QList<int>>("widths");
        const auto cols = [](const char *text) { return QString::fromLatin1(text).split(QLatin1Char(',')); };
        QTest::newRow("two") << cols("#,dn") << false << QList<int>{3, 40};
        QTest::newRow("three") << cols("#,samaccountname,proxyaddresses") << false << QList<int>{3, 10, 20};
        QTest::newRow("five") << cols("#,dn,cn,member,mail") << false << QList<int>{2, 25, 20, 40, 20};
        QTest::newRow("memberof lower-cased") << cols("#,dn,memberof,homemdb") << false << QList<int>{2, 25, 40, 20};
        QTest::newRow("five, saved task") << cols("#,dn,cn,member,mail") << true << QList<int>{2, 20, 20, 40, 20};
        QTest::newRow("six") << cols("#,dn,proxyaddresses,cn,primarygroupid,uniquemember") << false
                             << QList<int>{3, 20, 30, 10, 10, 40};
        QTest::newRow("six, saved task") << cols("#,dn,proxyaddresses,cn,sn,mail") << true
                                         << QList<int>{3, 20, 30, 10, 10, 10};
    }
    void columnWidths()
    {
        QFETCH(QStringList, columns);
        QFETCH(bool, unattended);
        QFETCH(QList<int>, widths);
        QCOMPARE(PdfReportDocument::columnWidths(columns, unattended ? PdfReportDocument::Widths::Unattended
                                                                     : PdfReportDocument::Widths::Interactive),
                 widths);
    }

    // Default setup: 11 x 17 landscape, the header with connection, heading and date, the
    // footer with title, "Confidential" and "Page 1 of 1"; the information of the statement.
    void defaultPageAndInformation()
    {
        PdfExportPreferences setup;
        QImage logo(24, 12, QImage::Format_RGB32);
        logo.fill(Qt::darkBlue);
        PdfReportDocument document(setup, painter(QStringLiteral("select cn, mail\nfrom people"), logo));
        document.setInformation(PdfReportDocument::informationOf(QStringLiteral("select cn, mail\nfrom people"),
                                                                 programTitle));
        document.setColumns({QStringLiteral("#"), QStringLiteral("dn"), QStringLiteral("cn"), QStringLiteral("mail")});
        QCOMPARE(document.addEntry({{QStringLiteral("dn"), QStringLiteral("cn=Ann,o=corp")},
                                    {QStringLiteral("cn"), QStringLiteral("Ann")},
                                    {QStringLiteral("mail"), QStringLiteral("ann@corp.example")}}),
                 1);
        const QString path = saved(document);

        const auto info = infoOf(path);
        QCOMPARE(info.value(QStringLiteral("Title")), QStringLiteral("select cn, mail from people"));
        QCOMPARE(info.value(QStringLiteral("Subject")), QStringLiteral("select cn, mail from people"));
        QCOMPARE(info.value(QStringLiteral("Author")), programTitle);
        QCOMPARE(info.value(QStringLiteral("Creator")), programTitle);
        QCOMPARE(info.value(QStringLiteral("Keywords")), QString());
        QCOMPARE(info.value(QStringLiteral("Pages")), QStringLiteral("1"));
        QVERIFY2(info.value(QStringLiteral("Page size")).startsWith(QStringLiteral("1224 x 792")),
                 qPrintable(info.value(QStringLiteral("Page size"))));

        const QString text = textOf(path);
        for (const char *expected : {"Corp Directory", "select cn, mail from people", "Tue, 15 Dec 2026 06:30:00 UTC",
                                     "Velmiron Ombrel Admin & Reports", "Confidential", "Page 1 of 1",
                                     "cn=Ann,o=corp", "ann@corp.example"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), qPrintable(expected + QStringLiteral("\n") + text));
        // The row number sits in the "#" column, below its header.
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("#\\s+dn\\s+cn\\s+mail"))));
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("\\b1\\s+cn=Ann,o=corp\\s+Ann\\s+ann@corp"))));
    }

    // A wizard export has no statement: empty title and subject. The unattended painter
    // shows the task's connection and its own title.
    void wizardExportUnattendedPainter()
    {
        auto header = std::make_shared<export_::TableHeader1>(QStringLiteral("Saved Task Conn"));
        PdfReportDocument document(PdfExportPreferences(), header);
        document.setInformation(PdfReportDocument::informationOf(QString(), programTitle));
        document.setColumns({QStringLiteral("#"), QStringLiteral("dn")});
        document.addEntry({{QStringLiteral("dn"), QStringLiteral("o=corp")}});
        const QString path = saved(document);
        const auto info = infoOf(path);
        QCOMPARE(info.value(QStringLiteral("Title")), QString());
        QCOMPARE(info.value(QStringLiteral("Subject")), QString());
        const QString text = textOf(path);
        QVERIFY2(text.contains(QStringLiteral("Saved Task Conn")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Velmiron Ombrel Admin And Reports")), qPrintable(text));
    }

    // Enough rows for two pages: "Page n of 2" on each, the header row on the first only.
    void headerRowOnlyOnFirstPage()
    {
        PdfExportPreferences setup;
        setup.pageSize = QStringLiteral("A4");
        setup.print_landscape = false;
        PdfReportDocument document(setup, painter(QStringLiteral("people")));
        document.setColumns({QStringLiteral("#"), QStringLiteral("dn"), QStringLiteral("telephonenumber")});
        for (int i = 0; i < 80; ++i)
            document.addEntry({{QStringLiteral("dn"), QStringLiteral("cn=user%1,o=corp").arg(i)},
                               {QStringLiteral("telephonenumber"), QStringLiteral("+1 555 %1").arg(i, 4, 10, QLatin1Char('0'))}});
        const QString path = saved(document);
        QCOMPARE(infoOf(path).value(QStringLiteral("Pages")), QStringLiteral("2"));
        const QString first = textOf(path, 1);
        const QString second = textOf(path, 2);
        QVERIFY2(first.contains(QStringLiteral("Page 1 of 2")), qPrintable(first));
        QVERIFY2(second.contains(QStringLiteral("Page 2 of 2")), qPrintable(second));
        QVERIFY(first.contains(QStringLiteral("telephonenumber")));
        QVERIFY2(!second.contains(QStringLiteral("telephonenumber")), qPrintable(second));
        // No row is lost or printed twice across the break.
        const QString all = first + second;
        for (int i = 0; i < 80; ++i)
            QCOMPARE(all.count(QStringLiteral("cn=user%1,").arg(i)), 1);
    }

    // Cell texts: text outside WinAnsi comes back unchanged (also in the heading and the
    // information), WinAnsi text beyond ASCII too, one value per line, the binary marker.
    void cellTexts()
    {
        const QString heading = QStringLiteral("select * where l = 'Łódź'");
        PdfReportDocument document(PdfExportPreferences(), painter(heading));
        document.setInformation(PdfReportDocument::informationOf(heading, programTitle));
        document.setColumns({QStringLiteral("#"), QStringLiteral("cn"), QStringLiteral("description"),
                             QStringLiteral("jpegphoto")});
        document.addEntry({{QStringLiteral("cn"), QStringLiteral("Łódź")},
                           {QStringLiteral("description"),
                            PdfReportDocument::cellText({QStringLiteral("Ωμέγα"), QStringLiteral("Жуков"),
                                                         QStringLiteral("Café € ‰")})},
                           {QStringLiteral("jpegphoto"), PdfReportDocument::binaryDataText}});
        const QString path = saved(document);
        QCOMPARE(infoOf(path).value(QStringLiteral("Title")), heading);
        const QString text = textOf(path);
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (const QString &expected : {QStringLiteral("Łódź"), QStringLiteral("Ωμέγα"), QStringLiteral("Жуков"),
                                        QStringLiteral("Café € ‰"), QStringLiteral("\"{Binary Data}\""), heading}) {
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral("\n") + text));
        }
        // Each value on a line of its own.
        const auto lineOf = [&](const QString &needle) {
            for (int i = 0; i < lines.size(); ++i)
                if (lines.at(i).contains(needle))
                    return i;
            return -1;
        };
        QCOMPARE(lineOf(QStringLiteral("Жуков")), lineOf(QStringLiteral("Ωμέγα")) + 1);
        QCOMPARE(lineOf(QStringLiteral("Café")), lineOf(QStringLiteral("Ωμέγα")) + 2);
    }

    // A row whose cells stopped part-way leaves the rows after it in their columns; an entry
    // lacking an attribute gets an empty cell.
    void shortRowsKeepColumns()
    {
        PdfReportDocument document(PdfExportPreferences(), painter());
        document.setColumns({QStringLiteral("#"), QStringLiteral("dn"), QStringLiteral("cn"), QStringLiteral("mail")});
        document.addRow({QStringLiteral("1"), QStringLiteral("cn=Short,o=corp")});
        document.addEntry({{QStringLiteral("dn"), QStringLiteral("cn=Bob,o=corp")}, {QStringLiteral("mail"), QStringLiteral("bob@corp")}});
        document.addEntry({{QStringLiteral("dn"), QStringLiteral("cn=Eve,o=corp")}, {QStringLiteral("cn"), QStringLiteral("Eve")},
                           {QStringLiteral("mail"), QStringLiteral("eve@corp")}});
        const QString text = textOf(saved(document));
        const QStringList lines = text.split(QLatin1Char('\n'));
        const auto columnOf = [&](const QString &needle) {
            for (const QString &line : lines)
                if (line.contains(needle))
                    return int(line.indexOf(needle));
            return -1;
        };
        const int mail = columnOf(QStringLiteral("mail"));
        QVERIFY2(mail > 0, qPrintable(text));
        QVERIFY2(qAbs(columnOf(QStringLiteral("bob@corp")) - mail) <= 1, qPrintable(text));
        QVERIFY2(qAbs(columnOf(QStringLiteral("eve@corp")) - mail) <= 1, qPrintable(text));
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("\\b3\\s+cn=Eve"))));
        QVERIFY2(qAbs(columnOf(QStringLiteral("Eve ")) - columnOf(QStringLiteral("cn "))) <= 1, qPrintable(text));
    }

    // "[Date]" is the time the document was begun, the same on every page, however long the
    // pages take: here the clock moves on a second each time it is read.
    void dateIsTheDocumentsOnEveryPage()
    {
        auto reads = std::make_shared<std::atomic<int>>(0);
        util::Clock::setForTesting([reads] {
            return QDateTime(QDate(2026, 12, 15), QTime(6, 30), QTimeZone::utc()).addSecs((*reads)++);
        });
        const auto restore = qScopeGuard([] {
            util::Clock::setForTesting([] { return QDateTime(QDate(2026, 12, 15), QTime(6, 30), QTimeZone::utc()); });
        });
        PdfExportPreferences setup;
        setup.pageSize = QStringLiteral("A4");
        setup.print_landscape = false;
        PdfReportDocument document(setup, painter(QStringLiteral("people")));
        document.setColumns({QStringLiteral("#"), QStringLiteral("dn")});
        for (int i = 0; i < 120; ++i)
            document.addEntry({{QStringLiteral("dn"), QStringLiteral("cn=user%1,o=corp").arg(i)}});
        const QString path = saved(document);
        QCOMPARE(infoOf(path).value(QStringLiteral("Pages")), QStringLiteral("3"));
        // The header's narrow right cell wraps the date after the year.
        for (int page = 1; page <= 3; ++page) {
            const QString text = textOf(path, page);
            QVERIFY2(text.contains(QStringLiteral("Tue, 15 Dec 2026")), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("06:30:00 UTC")), qPrintable(text));
            QVERIFY2(!text.contains(QStringLiteral("06:30:01")), qPrintable(text));
        }
    }

    // The switches and the fixed texts of the page setup.
    void headerAndFooterSetup_data()
    {
        QTest::addColumn<bool>("showHeader");
        QTest::addColumn<bool>("showFooter");
        QTest::addColumn<QString>("headerRight");
        QTest::addColumn<QString>("footerRight");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        const QString date = QStringLiteral("Tue, 15 Dec 2026");
        QTest::newRow("header off") << false << true << QStringLiteral("[Date]") << QStringLiteral("[PageNum]")
                                    << QStringList{QStringLiteral("Confidential"), QStringLiteral("Page 1 of 1")}
                                    << QStringList{QStringLiteral("Corp Directory"), date};
        QTest::newRow("footer off") << true << false << QStringLiteral("[Date]") << QStringLiteral("[PageNum]")
                                    << QStringList{QStringLiteral("Corp Directory"), date}
                                    << QStringList{QStringLiteral("Confidential"), QStringLiteral("Page 1")};
        QTest::newRow("tokens in other case print as written")
            << true << true << QStringLiteral("[date]") << QStringLiteral("Printed copy")
            << QStringList{QStringLiteral("[date]"), QStringLiteral("Printed copy")}
            << QStringList{date, QStringLiteral("Page 1")};
    }
    void headerAndFooterSetup()
    {
        QFETCH(bool, showHeader);
        QFETCH(bool, showFooter);
        QFETCH(QString, headerRight);
        QFETCH(QString, footerRight);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        PdfExportPreferences setup;
        setup.showHeader = showHeader;
        setup.showFooter = showFooter;
        setup.print_header_right = headerRight;
        setup.print_footer_right = footerRight;
        PdfReportDocument document(setup, painter(QStringLiteral("heading")));
        document.setColumns({QStringLiteral("#"), QStringLiteral("dn")});
        document.addEntry({{QStringLiteral("dn"), QStringLiteral("o=corp")}});
        const QString text = textOf(saved(document));
        for (const QString &s : present)
            QVERIFY2(text.contains(s), qPrintable(s + QStringLiteral("\n") + text));
        for (const QString &s : absent)
            QVERIFY2(!text.contains(s), qPrintable(s + QStringLiteral("\n") + text));
    }

    // A heading of 51 characters or more shows its first 50 and "..." on the page, but the
    // title keeps the whole statement.
    void longHeadingCut()
    {
        const QString statement = QStringLiteral("select cn, sn, mail, telephoneNumber\nfrom ou=people where cn = 'Z*'");
        QCOMPARE(TableHeader::headingOf(QString(50, QLatin1Char('a'))), QString(50, QLatin1Char('a')));
        PdfReportDocument document(PdfExportPreferences(), painter(statement));
        document.setInformation(PdfReportDocument::informationOf(statement, programTitle));
        document.setColumns({QStringLiteral("#"), QStringLiteral("dn")});
        const QString path = saved(document);
        const QString flat = PdfReportDocument::titleOf(statement);
        QCOMPARE(infoOf(path).value(QStringLiteral("Title")), flat);
        const QString text = textOf(path);
        QVERIFY2(text.contains(flat.left(50) + QStringLiteral("...")), qPrintable(text));
        QVERIFY(!text.contains(flat.left(51)));
    }

    // Drawn while the rows are added, the document is the one drawn when the file is made:
    // with the columns kept, with a column added part-way (drawn again from the rows kept),
    // with the worker pool taken up (the adding thread takes the drawing back and the rows
    // still all come), and with a full temporary folder (rows and pages stay in memory).
    void drawnWhileAddingIsTheSameDocument_data()
    {
        QTest::addColumn<int>("columnAddedAfter");
        QTest::addColumn<bool>("poolTaken");
        QTest::addColumn<bool>("temporaryFolderFull");
        QTest::newRow("columns kept") << -1 << false << false;
        QTest::newRow("column added") << 700 << false << false;
        QTest::newRow("pool taken") << -1 << true << false;
        QTest::newRow("temporary folder full") << 3000 << false << true;
    }
    void drawnWhileAddingIsTheSameDocument()
    {
        QFETCH(int, columnAddedAfter);
        QFETCH(bool, poolTaken);
        QFETCH(bool, temporaryFolderFull);
        test::FullDisk fullTemporaryFolder;
        const QByteArray temporaryFolder = qgetenv("TMPDIR");
        const auto restoreTemporaryFolder = qScopeGuard([&] { qputenv("TMPDIR", temporaryFolder); });
        if (temporaryFolderFull) {
            if (::geteuid() != 0)
                QSKIP("mounting a small file system needs root");
            const QString folder = dir.filePath(QStringLiteral("full-tmp"));
            QString why;
            if (!fullTemporaryFolder.mount(folder, &why, QStringLiteral("64k")))
                QSKIP(qPrintable(why));
            QVERIFY(fullTemporaryFolder.fill());
            qputenv("TMPDIR", QFile::encodeName(folder));
        }
        const int rows = 5000;  // more than the batches the worker may have waiting
        const QStringList columns{QStringLiteral("#"), QStringLiteral("dn"), QStringLiteral("mail")};
        const QStringList wider = columns + QStringList{QStringLiteral("description")};
        const auto rowOf = [](int i) {
            return QStringList{QString::number(i + 1), QStringLiteral("cn=user%1,o=corp").arg(i),
                               QStringLiteral("u%1@corp").arg(i), i % 7 == 0 ? QStringLiteral("two\nlines") : QString()};
        };
        const auto fill = [&](PdfReportDocument &document, bool whileAdding) {
            document.setColumns(columns);
            if (whileAdding)
                document.drawWhileAdding();
            for (int i = 0; i < rows; ++i) {
                if (i == columnAddedAfter)
                    document.setColumns(wider);
                document.addRow(rowOf(i));
            }
            document.addErrorLine(QStringLiteral("Size Limit Exceeded"));
        };

        QThreadPool &pool = util::workerPool();
        const int threads = pool.maxThreadCount();
        QSemaphore release;
        QSemaphore running;
        if (poolTaken) {
            pool.setMaxThreadCount(1);
            pool.start([&] {
                running.release();
                release.acquire();
            });
            running.acquire();
        }
        const auto restore = qScopeGuard([&] {
            if (poolTaken) {
                release.release();
                pool.waitForDone();
                pool.setMaxThreadCount(threads);
            }
        });
        PdfReportDocument whileAdding(PdfExportPreferences(), painter(QStringLiteral("people")));
        fill(whileAdding, true);
        const QString drawnPath = saved(whileAdding, QStringLiteral("while-adding.pdf"));
        PdfReportDocument atTheEnd(PdfExportPreferences(), painter(QStringLiteral("people")));
        fill(atTheEnd, false);
        const QString expectedPath = saved(atTheEnd, QStringLiteral("at-the-end.pdf"));

        const QString drawn = textOf(drawnPath);
        QCOMPARE(drawn, textOf(expectedPath));
        const QString pages = infoOf(drawnPath).value(QStringLiteral("Pages"));
        QVERIFY(pages.toInt() > 2);
        QVERIFY2(drawn.contains(QStringLiteral("Page 1 of ") + pages), qPrintable(drawn.left(2000)));
        QCOMPARE(drawn.count(QStringLiteral("@corp")), rows);
        QCOMPARE(drawn.contains(QStringLiteral("description")), columnAddedAfter >= 0);
    }

    // A search that failed part-way: the header, the rows received and the error line.
    void errorLineAfterRows()
    {
        PdfReportDocument document(PdfExportPreferences(), painter(QStringLiteral("people")));
        document.setColumns({QStringLiteral("#"), QStringLiteral("dn")});
        document.addEntry({{QStringLiteral("dn"), QStringLiteral("cn=First,o=corp")}});
        document.addErrorLine(QStringLiteral("Size Limit Exceeded"));
        const QString text = textOf(saved(document));
        QVERIFY(text.contains(QStringLiteral("Corp Directory")));
        QVERIFY(text.indexOf(QStringLiteral("cn=First,o=corp")) > text.indexOf(QStringLiteral("dn")));
        QVERIFY2(text.indexOf(QStringLiteral("Size Limit Exceeded")) > text.indexOf(QStringLiteral("cn=First")),
                 qPrintable(text));
    }

    // Text of many scripts in a cell and in the heading: every character reaches the text
    // layer (emoji included), and neither pdftotext nor pdffonts has anything to warn about
    // (a ToUnicode map of the wrong kind made them warn for every such document).
    void scriptsInTextLayer_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("latin") << QStringLiteral("Łódź Café € ‰");
        QTest::newRow("greek") << QStringLiteral("έ Έ Ωμέγα");
        QTest::newRow("cyrillic") << QStringLiteral("Жуков Йошкар-Ола ёж");
        QTest::newRow("cjk") << QStringLiteral("東京都 日本語 한국어");
        QTest::newRow("emoji") << QStringLiteral("smile 😀 party 🎉");
        QTest::newRow("mixed lines") << QStringLiteral("abc 東京\n😀 Ωμ");
    }
    void scriptsInTextLayer()
    {
        QFETCH(QString, text);
        PdfReportDocument document(PdfExportPreferences(), painter(QStringLiteral("select cn where l = '") + text.section(QLatin1Char('\n'), 0, 0) + QLatin1Char('\'')));
        document.setColumns({QStringLiteral("#"), QStringLiteral("dn"), QStringLiteral("description")});
        document.addEntry({{QStringLiteral("dn"), QStringLiteral("cn=x,o=corp")}, {QStringLiteral("description"), text}});
        const QString path = saved(document, QStringLiteral("scripts.pdf"));
        const auto [plain, textWarnings] = runWithErrors(QStringLiteral("pdftotext"),
                                                         {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
        QCOMPARE(textWarnings, QString());
        for (const QString &line : text.split(QLatin1Char('\n')))
            QVERIFY2(plain.contains(line), qPrintable(line + QStringLiteral(" in:\n") + plain));
        const auto [fonts, fontWarnings] = runWithErrors(QStringLiteral("pdffonts"), {path});
        QCOMPARE(fontWarnings, QString());
        QVERIFY2(fonts.contains(QStringLiteral("Courier")), qPrintable(fonts));
    }

    // Drawn, not only in the text, at the default text size and at a large one: each
    // character paints more than an empty cell, and an accented Greek letter more than its
    // bare letter (its accent is not all that is drawn). Characters of the fallback fonts
    // (Hebrew, emoji) are drawn at the default size too, as much as at the size of the text
    // needs (a glyph scaled down to nothing left its cell blank at 9 pt).
    void glyphsDrawn_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("lessInk");
        for (const int size : {30, 9}) {
            const QByteArray at = " at " + QByteArray::number(size);
            QTest::newRow(QByteArray("greek tonos" + at).constData()) << size << QStringLiteral("έέέ ΈΈΈ") << QStringLiteral("εεε ΕΕΕ");
            QTest::newRow(QByteArray("cyrillic short i" + at).constData()) << size << QStringLiteral("ййй") << QStringLiteral("иии");
            QTest::newRow(QByteArray("kanji" + at).constData()) << size << QStringLiteral("東京都") << QString();
            QTest::newRow(QByteArray("hangul" + at).constData()) << size << QStringLiteral("한국어") << QString();
            QTest::newRow(QByteArray("hebrew" + at).constData()) << size << QStringLiteral("שלום עולם") << QString();
            QTest::newRow(QByteArray("emoji" + at).constData()) << size << QStringLiteral("😀🎉") << QString();
        }
    }
    void glyphsDrawn()
    {
        QFETCH(int, size);
        QFETCH(QString, text);
        QFETCH(QString, lessInk);
        if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            QSKIP("pdftoppm (poppler-utils) is not installed");
        const auto inkOf = [&](const QString &cell, const QString &name) {
            PdfExportPreferences setup;
            setup.showHeader = false;
            setup.showFooter = false;
            setup.text_size = size;
            PdfReportDocument document(setup, painter());
            document.setColumns({QStringLiteral("#"), QStringLiteral("cn")});
            document.addRow({QString(), cell});
            return darkPixels(saved(document, name), 150);
        };
        const int empty = inkOf(QString(), QStringLiteral("empty.pdf"));
        const int drawn = inkOf(text, QStringLiteral("drawn.pdf"));
        QVERIFY(empty >= 0);
        // Each character drawn darkens a fair part of its cell: a twentieth of a square of the
        // text size at least, rendered at 150 dpi.
        const double pixelsPerPoint = 150.0 / 72.0;
        const int characters = int(text.toUcs4().size() - text.count(QLatin1Char(' ')));
        const int wanted = int(characters * size * size * pixelsPerPoint * pixelsPerPoint / 20);
        QVERIFY2(drawn > empty + wanted,
                 qPrintable(QStringLiteral("%1 dark pixels, %2 for an empty cell, %3 wanted more").arg(drawn).arg(empty).arg(wanted)));
        if (!lessInk.isEmpty()) {
            const int bare = inkOf(lessInk, QStringLiteral("bare.pdf"));
            QVERIFY2(drawn > bare, qPrintable(QStringLiteral("%1 dark pixels, %2 without the accents").arg(drawn).arg(bare)));
        }
    }

    void missingGlyphBox()
    {
        // A code point that no installed font draws (a private use character of plane 16).
        const char32_t missing = 0x10FFF0;
        if (export_::PdfFontFallback::glyphFor(missing))
            QSKIP("an installed font has a glyph for U+10FFF0");
        const QString cell = QStringLiteral("ab ") + QString::fromUcs4(&missing, 1) + QStringLiteral(" cd");
        PdfExportPreferences setup;
        setup.showHeader = false;
        setup.showFooter = false;
        setup.text_size = 30;
        const auto inkOf = [&](const QString &text, const QString &name) {
            PdfReportDocument document(setup, painter());
            document.setColumns({QStringLiteral("#"), QStringLiteral("cn")});
            document.addRow({QString(), text});
            return saved(document, name);
        };
        const QString withBox = inkOf(cell, QStringLiteral("box.pdf"));
        const QString without = inkOf(QStringLiteral("ab   cd"), QStringLiteral("nobox.pdf"));
        QVERIFY2(darkPixels(withBox) > darkPixels(without) + 50, "no replacement drawn");
        const auto [plain, warnings] = runWithErrors(QStringLiteral("pdftotext"),
                                                     {QStringLiteral("-enc"), QStringLiteral("UTF-8"), withBox, QStringLiteral("-")});
        QCOMPARE(warnings, QString());
        QVERIFY2(plain.contains(cell), qPrintable(plain));
    }

    // A disk that fills while the document is written: the save fails, the old file stays.
    void fullDiskKeepsOldFile()
    {
        if (::geteuid() != 0)
            QSKIP("mounting a small file system needs root");
        const QString folder = dir.filePath(QStringLiteral("full"));
        test::FullDisk mount;
        QString why;
        if (!mount.mount(folder, &why, QStringLiteral("256k")))
            QSKIP(qPrintable(why));
        const QString path = folder + QStringLiteral("/report.pdf");
        QVERIFY(util::AtomicFileWriter::write(path, "old report", nullptr));
        PdfReportDocument document(PdfExportPreferences(), painter());
        document.setColumns({QStringLiteral("#"), QStringLiteral("dn"), QStringLiteral("description")});
        // Text that does not compress much, so that the file outgrows the disk.
        quint32 seed = 7;
        for (int i = 0; i < 3000; ++i) {
            QString noise;
            for (int k = 0; k < 60; ++k) {
                seed = seed * 1103515245u + 12345u;
                noise.append(QChar(u'!' + (seed >> 16) % 90));
            }
            document.addEntry({{QStringLiteral("dn"), QStringLiteral("cn=u%1,o=corp").arg(i)}, {QStringLiteral("description"), noise}});
        }
        QVERIFY_THROWS_EXCEPTION(util::AtomicFileWriter::Failure, document.save(path));
        QFile old(path);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old report"));
    }

    // A folder that cannot take the new file: the save fails naming the file, and the old
    // file stays as it was.
    void unwritableFolderKeepsOldFile()
    {
        const QString folder = dir.filePath(QStringLiteral("locked"));
        test::FullDisk mount;
        if (::geteuid() == 0) {
            QString why;
            if (!mount.mount(folder, &why))
                QSKIP(qPrintable(why));
        } else {
            QVERIFY(QDir().mkpath(folder));
        }
        const QString path = folder + QStringLiteral("/report.pdf");
        QVERIFY(util::AtomicFileWriter::write(path, "old report", nullptr));
        if (::geteuid() == 0)
            QCOMPARE(QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,ro"), folder}), 0);
        else
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        const auto restore = qScopeGuard([&] {
            if (::geteuid() != 0)
                QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        });

        PdfReportDocument document(PdfExportPreferences(), painter());
        document.setColumns({QStringLiteral("#"), QStringLiteral("dn")});
        document.addEntry({{QStringLiteral("dn"), QStringLiteral("o=corp")}});
        try {
            document.save(path);
            QFAIL("the save succeeded");
        } catch (const util::AtomicFileWriter::Failure &failure) {
            QCOMPARE(failure.path(), path);
            QVERIFY(!failure.cause().isEmpty());
        }
        QFile old(path);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old report"));
    }
};

QTEST_GUILESS_MAIN(tst_PdfReportDocument)
#include "tst_PdfReportDocument.moc"

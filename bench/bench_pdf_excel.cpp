// The Excel (.xls) and PDF exports of 10,000 people, fourteen columns with "dn" (uid, cn, sn,
// givenName, displayName, mail, telephoneNumber, title, departmentNumber, employeeNumber, l,
// postalCode, description), measured two ways:
//  - the writers alone, from rows held in memory (no peer: the texts as the search hands them);
//  - the whole export job against slapd (search, paging, cells, file), alternated in pairs with
//    ldapsearch writing the same entries to a file, the floor any export of them stands on.
//  - the whole process: this program started again (--once 1 for the PDF export, 2 for the
//    .xls export) to run one export and end, alternated with ldapsearch > file as a process.
//    It takes the road of the program's own unattended export: it reads the session's schema
//    and looks the value editors up (ExportSource::forSession), as a user's run does; the
//    entries it exported are checked, and a short export fails the row;
//  - the first export of a process (--once), as a user's first export meets it: the export
//    alone timed in the process started again (its wall and the CPU of all its threads while
//    it runs), alternated with ldapsearch > file, so that what is loaded once (fonts, tables)
//    shows. The program starts loading that on a worker when an export wizard opens
//    (PdfExportProgress::startPreparing); the process here starts it as it starts, before it
//    connects, and the first export waits for whatever of it is not done yet. Targets: PDF 1.3
//    times the tool's wall and 1.5 times its CPU, .xls 1.2 and 1.3 times;
//  - `ombrel EXPORT` of a saved PDF task and of a saved .xls task onto the same entries (the
//    attributes named, no "dn" column), the road of a scheduled export, as whole processes
//    alternated with ldapsearch > file, when the program is built beside the benchmarks; each
//    run must end with exit code 0 and a file of as many pages as the first (on the short rows:
//    one page per ten entries), or a sheet of a header and one row per entry. The .xls row's
//    targets: 1.2 times the tool's wall and 1.3 times its CPU;
//  - when `soffice` is on the PATH, `ombrel EXPORT` of the saved task of each format (.xls,
//    PDF) alternated with the office suite converting the CSV export of the same entries and
//    columns (written by our CSV job, untimed) with --convert-to "xls:MS Excel 97" and
//    --convert-to pdf, the cold first run of each side printed apart. Each .xls run must end
//    with exit code 0 and a sheet of a header and one row per entry, one column per attribute
//    (read with xlrd). The office suite is a benchmark-only peer: scripts/install-deps
//    --bench-peers installs it (scripts/bench asks for it), CI never does.
// .xls sheets hold 65,535 rows: --xls 0 leaves the .xls rows out (at 100,000 entries).
// --rows 1 exports the directory of many short rows instead (ou=Rows<scale>: thirteen short
// attributes, six telephone numbers a row, ten rows a page), PDF only and without the writer
// from memory. The PDF job and whole-process rows give our peak memory over the file made,
// against a target of 3 times.
//   build/bench/bench_pdf_excel [--server URL] [--scale 10000] [--warmups 1] [--pairs 5] [--memory 1] [--jobs 1]
//                               [--xls 1] [--whole 1] [--rows 0]
#include "BenchServer.h"
#include "ReadBack.h"
#include "SettingsHome.h"
#include "SlapdFixture.h"
#include "TestProcess.h"

#include "connection/ConnectionDO.h"
#include "export/CsvExportProgress.h"
#include "export/ExportSource.h"
#include "export/ExcelExportProgress.h"
#include "export/ExcelWorkbook.h"
#include "export/PdfExportProgress.h"
#include "export/PdfReportDocument.h"
#include "export/TableHeader.h"
#include "ldap/LDAPConnection.h"
#include "progressmonitor/JobRunner.h"
#include "schedulerjobs/scheduler/UnAttendedExportDO.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "singletons/UnattendedExportSingleton.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <QFile>
#include <QProcess>

#include <algorithm>
#include <ctime>

#include <sys/resource.h>

using namespace ombrel;
using namespace ombrel::bench;

namespace {

// The attributes of the table, in column order after "dn".
const QStringList kColumns{QStringLiteral("uid"),          QStringLiteral("cn"),
                           QStringLiteral("sn"),           QStringLiteral("givenname"),
                           QStringLiteral("displayname"),  QStringLiteral("mail"),
                           QStringLiteral("telephonenumber"), QStringLiteral("title"),
                           QStringLiteral("departmentnumber"), QStringLiteral("employeenumber"),
                           QStringLiteral("l"),            QStringLiteral("postalcode"),
                           QStringLiteral("description")};

const QString kProgramTitle = QStringLiteral("Ombrel Admin And Reports");

// The most our peak memory during a PDF export may be, in sizes of the file it made, from
// 100,000 entries on: below that the process's own size (libraries, fonts) is most of it.
constexpr double kPdfPeakPerFile = 3;
constexpr qint64 kPdfPeakPerFileFrom = 100000;
// The rows of a file format against ldapsearch > file hold the wall target alone: the peer
// writes the text it reads, while our exports also lay out and compress pages (PDF, on a second
// thread beside the reading) or build cell records and a string table (.xls), work the peer has
// no counterpart for, so their CPU ratio is printed without a target.
constexpr Targets kFormatTargets{.wall = 1.5, .cpu = 0};

Done runJob(const std::shared_ptr<export_::ExportJob> &job)
{
    const auto run = progressmonitor::JobRunner::runHere(job);
    if (run->outcome() != progressmonitor::JobRun::Outcome::Succeeded)
        return Done::failed(QStringLiteral("the export did not succeed"));
    return Done::handled(job->exported());
}

// CPU time of the calling thread (the export runs on it), in milliseconds.
double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Page faults of the calling thread since `before` (memory it touched for the first time).
long minorFaultsSince(const rusage &before)
{
    rusage now{};
    getrusage(RUSAGE_THREAD, &now);
    return now.ru_minflt - before.ru_minflt;
}

// The rows a search of the benchmark data hands over, made before timing.
QList<QStringList> rowsInMemory(qint64 count)
{
    static const char *const givenNames[] = {"Ada", "Brian", "Carla", "Dieter", "Emma", "Farid",
                                             "Greta", "Hugo", "Ines", "Jonas", "Klara", "Luis"};
    QList<QStringList> rows;
    rows.reserve(count);
    for (qint64 i = 0; i < count; ++i) {
        const QString n = QString::number(i).rightJustified(6, QLatin1Char('0'));
        const QString given = QLatin1String(givenNames[i % 12]);
        const QString sn = QStringLiteral("User") + n;
        rows.append({QStringLiteral("uid=b%1,ou=Bench,dc=example,dc=com").arg(n), QStringLiteral("b") + n,
                     given + QLatin1Char(' ') + sn, sn, given, given + QLatin1Char(' ') + sn + QStringLiteral(" (Oslo)"),
                     QStringLiteral("b%1@example.com").arg(n), QStringLiteral("+1 555 ") + n, QStringLiteral("Engineer"),
                     QString::number(100 + i % 40), QString::number(700000 + i), QStringLiteral("Oslo"),
                     QString::number(10000 + i % 89999), QStringLiteral("Bench user %1 of the Engineer team").arg(n)});
    }
    return rows;
}

// The pages of a PDF file made by the program: each page object's dictionary begins with
// "/Type /Page" and a line feed (the page tree's with "/Type /Pages"). Read untimed.
qint64 pdfPages(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    static const QByteArray mark("/Type /Page\n");
    qint64 pages = 0;
    QByteArray carry;
    while (!f.atEnd()) {
        const QByteArray chunk = carry + f.read(1 << 20);
        for (qsizetype at = chunk.indexOf(mark); at >= 0; at = chunk.indexOf(mark, at + mark.size()))
            ++pages;
        // A mark split between two chunks is found in the next one, counted once.
        carry = chunk.right(mark.size() - 1);
    }
    return pages;
}

// The sheet's rows and columns ("10001 13") as xlrd reads the workbook; read untimed.
QString xlsShape(const QString &file)
{
    return test::programOutput(test::systemPython(),
                               {QStringLiteral("-c"),
                                QStringLiteral("import sys,xlrd\ns=xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                                               "print(s.nrows,s.ncols)"),
                                file})
        .trimmed();
}

// A saved export task for `ombrel EXPORT <name>`, writing its file in the benchmark's folder.
struct SavedTask
{
    QString name;
    QString file;
    bool pdf = true; // else the .xls export
};

// The task as the schedule wizard saves it: the benchmark server's connection (its password
// saved), a subtree search of `base` for `filter` with the attributes named (no "dn" column),
// the file replaced on every run.
std::shared_ptr<schedulerjobs::scheduler::UnAttendedExportDO> savedTask(const SavedTask &saved, const BenchServer &server,
                                                                        const QString &base, const QString &filter,
                                                                        const QStringList &attributes)
{
    auto task = std::make_shared<schedulerjobs::scheduler::UnAttendedExportDO>();
    task->setStage3_jobName(saved.name);
    task->exportType = saved.pdf ? QStringLiteral("PDFEXPORT") : QStringLiteral("EXCELEXPORT");
    task->connectionName = QStringLiteral("bench");
    auto connection = std::make_shared<connection::ConnectionDO>();
    connection->setConnectionName(QStringLiteral("bench"));
    connection->setHostName(server.host());
    connection->setPort(QString::number(server.port()));
    connection->setProtocol(QStringLiteral("LDAP v3"));
    connection->setBaseDn(baseDn());
    connection->setBindDN(test::SlapdFixture::rootDn());
    connection->setSimpleAuthentication(true);
    connection->setSavePassword(true);
    connection->setPassword(test::SlapdFixture::rootPassword());
    connection->setNever(true);
    connection->setEntryCountLimit(QStringLiteral("0"));
    connection->setTimeout(QStringLiteral("0"));
    connection->setFilter(QStringLiteral("(objectClass=*)"));
    task->setConnectionDO(connection);
    auto search = std::make_shared<connection::ConnectionDO>();
    search->setBaseDn(base);
    search->setFilter(filter);
    search->setSubTreeSearch(true);
    search->setProtocol(attributes.join(QLatin1Char(','))); // the attributes named, no "dn"
    search->setEntryCountLimit(QStringLiteral("0"));
    search->setTimeout(QStringLiteral("0"));
    search->setExportDN(false);
    task->setExportDO(search);
    task->stage1_writeToFile = true;
    task->stage1_directoryName = QFileInfo(saved.file).path();
    task->stage1_fileName = QFileInfo(saved.file).fileName();
    task->stage1_replaceFile = true;
    return task;
}

// The writers from memory have no peer: their line carries ours alone (the peer's fields
// empty), so that the table prints their figures.
void reportHere(QTextStream &out, const QString &job, qint64 scale, const QList<Sample> &samples, const QString &file)
{
    Series series({.job = job,
                   .scale = scale,
                   .peer = QStringLiteral("none (rows in memory)"),
                   .targets = {.wall = 0, .cpu = 0},
                   .streamed = false,
                   .note = QStringLiteral("file %1 MB").arg(double(QFileInfo(file).size()) / 1048576.0, 0, 'f', 1),
                   .expectedItems = scale,
                   .noPeer = QStringLiteral("the writer alone has no peer tool")});
    for (const Sample &s : samples)
        series.add(s, notMeasured());
    series.report(out);
}

// The export jobs of this benchmark.
struct PdfExcelJobs
{
    export_::ExportSource source;
    export_::ExportSearch search;
    QStringList header;

    std::shared_ptr<export_::ExportJob> excel(const QString &file) const
    {
        export_::ExcelExportProgress::Settings settings;
        settings.fileName = file;
        settings.search = search;
        settings.exportDN = true;
        settings.columns = header;
        return std::make_shared<export_::ExcelExportProgress>(settings, source);
    }
    std::shared_ptr<export_::ExportJob> pdf(const QString &file) const
    {
        export_::PdfExportProgress::Settings settings;
        settings.fileName = file;
        settings.search = search;
        settings.exportDN = true;
        settings.columns = QStringList{export_::PdfReportDocument::rowNumberColumn} + header;
        return std::make_shared<export_::PdfExportProgress>(settings, source);
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qputenv("LDAPNOINIT", "1");
    const BenchArgs args(argc, argv, 10000);
    if (args.number(QStringLiteral("once"), 0) != 0)
        export_::PdfExportProgress::startPreparing();
    // The directory of many short rows: its PDF rows alone.
    const bool shortRows = args.number(QStringLiteral("rows"), 0) != 0;
    const bool memory = !shortRows && args.number(QStringLiteral("memory"), 1) != 0;
    const bool jobs = args.number(QStringLiteral("jobs"), 1) != 0;
    const bool withXls = !shortRows && args.number(QStringLiteral("xls"), 1) != 0;
    const QStringList columns = shortRows ? rowsColumns() : kColumns;
    const QString dataSet = shortRows ? QStringLiteral(", short rows") : QString();
    const bool whole = args.number(QStringLiteral("whole"), 1) != 0;
    const qint64 once = args.number(QStringLiteral("once"), 0);
    // A sheet holds 65,535 rows: with the .xls rows, no more entries than that.
    const qint64 scale = withXls ? std::min<qint64>(args.scale(), export_::ExcelWorkbook::MaxDataRows) : args.scale();
    QTextStream out(stdout);

    test::SettingsHome home;
    singletons::ReadWriteFileSingleton::preferences().variable_5 = true;
    singletons::ReadWriteFileSingleton::preferences().string_variable_4 = QStringLiteral("1000");
    QTemporaryDir dir;
    const QString xlsFile = dir.filePath(QStringLiteral("ours.xls"));
    const QString pdfFile = dir.filePath(QStringLiteral("ours.pdf"));
    QStringList header{QStringLiteral("dn")};
    header += columns;
    bool failed = false;

    if (memory && once == 0) {
        const QList<QStringList> rows = rowsInMemory(scale);
        const auto measureSeries = [&](const QString &job, const QString &file, const std::function<void()> &write) {
            const auto once = [&]() -> Done {
                try {
                    write();
                } catch (const std::exception &e) {
                    return Done::failed(util::messageOf(e));
                }
                return Done::handled(rows.size());
            };
            for (int i = 0; i < args.plan().warmups; ++i)
                once();
            QList<Sample> samples;
            for (int i = 0; i < args.plan().pairs; ++i) {
                const Sample s = measureHere(once);
                if (!s.ok) {
                    out << job << " failed: " << s.failure << Qt::endl;
                    failed = true;
                    return;
                }
                samples.append(s);
            }
            reportHere(out, job, scale, samples, file);
        };
        if (withXls)
        measureSeries(QStringLiteral("xls writer from memory"), xlsFile, [&] {
            export_::ExcelWorkbook book(xlsFile);
            book.open();
            for (qsizetype r = 0; r < rows.size(); ++r)
                book.writeRow(int(r + 1), rows.at(r));
            book.writeHeader(header);
            book.finish();
        });
        measureSeries(QStringLiteral("PDF writer from memory"), pdfFile, [&] {
            export_::PdfReportDocument document(std::make_shared<export_::TableHeader>(QStringLiteral("bench"), kProgramTitle));
            document.setColumns(QStringList{export_::PdfReportDocument::rowNumberColumn} + header);
            for (qsizetype r = 0; r < rows.size(); ++r)
                document.addRow(QStringList{QString::number(r + 1)} + rows.at(r));
            document.setInformation(export_::PdfReportDocument::informationOf(QString(), kProgramTitle));
            document.save(pdfFile);
        });
    }

    if (!jobs && once == 0)
        return failed ? 1 : 0;

    BenchServer server;
    QString error;
    // The entries are made only for a server of our own: a process started again (--once)
    // always names the running one, and its whole-process time is the export's alone.
    if (!server.open(args.server(), args.server().isEmpty() ? (shortRows ? benchData({}, {}, {}, {args.scale()}) : benchData({args.scale()}, {}))
                                                        : QByteArray(), &error)) {
        out << "slapd fixture failed: " << error << Qt::endl;
        return 1;
    }
    const QString base = shortRows ? rowsBase(args.scale()) : searchBase(args.scale());
    PdfExcelJobs make;
    if (once != 0) {
        // A process started again runs the export as a user's run does: the session's schema
        // read and the value editors of the attributes looked up as the program's unattended
        // export does, all of it inside the process's time.
        make.source = export_::ExportSource::forSession(server.connect(), QStringLiteral("bench"));
    } else {
        make.source.session = server.connect();
        make.source.connectionName = QStringLiteral("bench");
        make.source.editorOf = [](const QString &) { return QString(); };
    }
    make.search.base = base;
    make.search.filter = QStringLiteral("(objectClass=inetOrgPerson)");
    make.search.attributes = columns;
    make.header = header;

    if (once != 0) {
        // One process, one export of one kind: its figures on stdout (writeRun), with the
        // export thread's own CPU and the memory it touched for the first time beside them.
        const double cpuBefore = threadCpuMs();
        rusage usageBefore{};
        getrusage(RUSAGE_THREAD, &usageBefore);
        const Sample s = measureHere([&] { return runJob(once == 1 ? make.pdf(pdfFile) : make.excel(xlsFile)); });
        writeRun(out, s,
                 QStringLiteral("file %1 octets, export thread %2 ms CPU, %3 minor faults")
                     .arg(QFileInfo(once == 1 ? pdfFile : xlsFile).size())
                     .arg(threadCpuMs() - cpuBefore, 0, 'f', 1)
                     .arg(minorFaultsSince(usageBefore)));
        return s.ok ? 0 : 1;
    }

    const QString peer = QStringLiteral("ldapsearch -E pr=1000/noprompt > file");
    const auto toolToFile = [&] {
        return measureChild(Command(QStringList{QStringLiteral("ldapsearch"), QStringLiteral("-LLL")} + server.toolArgs()
                                        + QStringList{QStringLiteral("-E"), QStringLiteral("pr=1000/noprompt"),
                                                      QStringLiteral("-b"), base, make.search.filter}
                                        + columns,
                                    dir.filePath(QStringLiteral("tool.ldif"))));
    };
    const auto fileNote = [](const QString &file) {
        const QString size = QStringLiteral("file %1 MB").arg(double(QFileInfo(file).size()) / 1048576.0, 0, 'f', 1);
        return file.endsWith(QStringLiteral(".pdf")) ? size + QStringLiteral(", %1 pages").arg(pdfPages(file)) : size;
    };
    struct Kind
    {
        QString name;
        int once;
        QString file;
        Targets jobTargets;
        double officeTarget;
        QString officeFormat;
        // The first export of a process and `ombrel EXPORT` of the saved task, against
        // ldapsearch > file.
        Targets firstTargets;
        Targets taskTargets;
    };
    QList<Kind> kinds;
    if (withXls)
        kinds.append({QStringLiteral("xls export"), 2, xlsFile, kFormatTargets, 0.1, QStringLiteral("xls:MS Excel 97"),
                      {.wall = 1.2, .cpu = 1.3}, {.wall = 1.2, .cpu = 1.3}});
    kinds.append({QStringLiteral("PDF export"), 1, pdfFile, kFormatTargets, 0.1, QStringLiteral("pdf"),
                  {.wall = 1.3, .cpu = 1.5}, kFormatTargets});

    for (const Kind &kind : kinds) {
        // One untimed run first, so that the row can name the size of the file made (the peak
        // memory is compared with it).
        if (const Done first = runJob(kind.once == 1 ? make.pdf(kind.file) : make.excel(kind.file)); !first.ok) {
            out << kind.name << " failed: " << first.failure << Qt::endl;
            failed = true;
            continue;
        }
        Series series({.job = kind.name + QStringLiteral(" job") + dataSet, .scale = scale, .peer = peer,
                       .targets = kind.jobTargets, .streamed = false, .note = fileNote(kind.file),
                       .expectedItems = scale, .fileBytes = kind.once == 1 ? QFileInfo(kind.file).size() : -1,
                       .peakPerFileTarget = kind.once == 1 && scale >= kPdfPeakPerFileFrom ? kPdfPeakPerFile : 0});
        alternate(
            args.plan(), series,
            [&] { return measureHere([&] { return runJob(kind.once == 1 ? make.pdf(kind.file) : make.excel(kind.file)); }); },
            toolToFile);
        series.report(out);
        failed = failed || series.failed();
        out << "  " << fileNote(kind.file) << Qt::endl;
    }
    if (!whole)
        return failed ? 1 : 0;

    // The whole process: this program again, connecting, exporting once and ending.
    const QString self = QCoreApplication::applicationFilePath();
    const QString runsFile = dir.filePath(QStringLiteral("runs.txt"));
    const auto oursWhole = [&](int kind) {
        return Command(QStringList{self, QStringLiteral("--server"), server.url(), QStringLiteral("--scale"),
                                   QString::number(args.scale()), QStringLiteral("--rows"), QString::number(int(shortRows)),
                                   QStringLiteral("--once"), QString::number(kind)},
                       runsFile);
    };
    // One whole process of ours: its time as bench_run measured it, its items those of the
    // child's one export (its RUN line; 0 when it wrote none), so that a short export fails
    // the row.
    const auto wholeOnce = [&](int kind) {
        Sample s = measureChild(oursWhole(kind));
        qint64 items = 0;
        QFile f(runsFile);
        if (f.open(QIODevice::ReadOnly)) {
            for (const QByteArray &line : f.readAll().split('\n')) {
                if (line.startsWith("RUN\t"))
                    items = line.split('\t').value(6).toLongLong();
            }
        }
        s.items = items;
        return s;
    };
    for (const Kind &kind : kinds) {
        // The file the jobs above made is the one each process makes again: its size is known.
        Series series({.job = kind.name + QStringLiteral(", whole process") + dataSet, .scale = scale,
                       .peer = peer + QStringLiteral(" (whole process)"), .targets = kFormatTargets, .expectedItems = scale,
                       .fileBytes = kind.once == 1 ? QFileInfo(kind.file).size() : -1,
                       .peakPerFileTarget = kind.once == 1 && scale >= kPdfPeakPerFileFrom ? kPdfPeakPerFile : 0});
        alternate(args.plan(), series, [&] { return wholeOnce(kind.once); }, toolToFile);
        series.report(out);
        failed = failed || series.failed();

        // The first export of a process, the export alone (its wall and the CPU of every thread
        // of the process while it ran), against the same tool.
        Series first({.job = kind.name + QStringLiteral(", first of a process") + dataSet, .scale = scale, .peer = peer,
                      .targets = kind.firstTargets, .expectedItems = scale});
        alternate(
            args.plan(), first, [&] { return firstOfProcess(oursWhole(kind.once)); }, toolToFile);
        first.report(out);
        failed = failed || first.failed();
    }

    // `ombrel EXPORT` of a saved task: the program beside the benchmarks' folder, its settings
    // in this process's home (HOME is that of the settings home above, the children's too).
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/../src/ombrel");
    if (!QFileInfo(program).isExecutable()) {
        out << "the program is not built beside the benchmarks (" << program
            << "): no \"ombrel EXPORT\" rows and no office-suite rows" << Qt::endl;
        return failed ? 1 : 0;
    }
    // One saved task per kind, onto the entries of the jobs above with the attributes named
    // (no "dn" column): the rows of the CSV that the office suite converts.
    QList<SavedTask> tasks;
    for (const Kind &kind : kinds) {
        const bool pdf = kind.once == 1;
        tasks.append({.name = pdf ? QStringLiteral("bench pdf") : QStringLiteral("bench xls"),
                      .file = dir.filePath(pdf ? QStringLiteral("task.pdf") : QStringLiteral("task.xls")),
                      .pdf = pdf});
    }
    {
        auto &store = singletons::UnattendedExportSingleton::instance();
        store.scheduleJobsDO()->unattendedExportDOList.clear();
        for (const SavedTask &task : tasks)
            store.scheduleJobsDO()->unattendedExportDOList.append(
                savedTask(task, server, base, make.search.filter, columns));
        QString saveError;
        if (!store.serializeExportDO(&saveError)) {
            out << "the tasks could not be saved: " << saveError << Qt::endl;
            return 1;
        }
    }
    // The pages every PDF run must make: those of the first run, which on the short rows must
    // be one per ten entries (each row six lines high). A sheet must hold the header and one row
    // per entry, one column per attribute.
    qint64 pages = -1;
    const auto taskOnce = [&](const SavedTask &task) {
        QFile::remove(task.file);
        Sample s = measureChild(Command(QStringList{program, QStringLiteral("EXPORT"), task.name},
                                        dir.filePath(QStringLiteral("task.out"))));
        if (!s.ok)
            return s;
        if (task.pdf) {
            const qint64 made = pdfPages(task.file);
            if (pages < 0)
                pages = made;
            const qint64 expected = shortRows ? (scale + 9) / 10 : pages;
            s.items = made > 0 && made == pages && made == expected ? scale : 0;
            if (s.items == 0)
                s.failure = QStringLiteral("the task's file has %1 pages, not %2").arg(made).arg(expected);
        } else {
            const QString sheet = xlsShape(task.file);
            const QString expected = QStringLiteral("%1 %2").arg(scale + 1).arg(columns.size());
            s.items = sheet == expected ? scale : 0;
            if (s.items == 0)
                s.failure = QStringLiteral("the task's sheet has rows and columns %1, not %2").arg(sheet, expected);
        }
        s.ok = s.items != 0;
        return s;
    };
    for (qsizetype k = 0; k < tasks.size(); ++k) {
        const SavedTask &task = tasks.at(k);
        if (const Sample first = taskOnce(task); !first.ok) {
            out << "ombrel EXPORT failed: " << first.failure << Qt::endl;
            failed = true;
        } else {
            Series series({.job = kinds.at(k).name + QStringLiteral(", ombrel EXPORT") + dataSet, .scale = scale,
                           .peer = peer + QStringLiteral(" (whole process)"), .targets = kinds.at(k).taskTargets,
                           .note = fileNote(task.file), .expectedItems = scale,
                           .fileBytes = task.pdf ? QFileInfo(task.file).size() : -1,
                           .peakPerFileTarget = task.pdf && scale >= kPdfPeakPerFileFrom ? kPdfPeakPerFile : 0});
            alternate(args.plan(), series, [&] { return taskOnce(task); }, toolToFile);
            series.report(out);
            failed = failed || series.failed();
            out << "  " << fileNote(task.file) << Qt::endl;
        }
    }

    // The office suite converting the CSV export of the same entries and columns, as whole
    // processes, against `ombrel EXPORT` of the saved task of that format.
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        out << "soffice is not installed: no office-suite peer in this run (scripts/install-deps --bench-peers adds it)"
            << Qt::endl;
        return failed ? 1 : 0;
    }
    const QString csvFile = dir.filePath(QStringLiteral("people.csv"));
    {
        export_::CsvExportProgress::Options options;
        options.exportDN = false;
        options.requestedAttributes = columns;
        const Done done = runJob(std::make_shared<export_::CsvExportProgress>(csvFile, make.search, make.source, options));
        if (!done.ok) {
            out << "the CSV export for the office suite failed: " << done.failure << Qt::endl;
            return 1;
        }
    }
    const QString profile = QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profile"));
    for (qsizetype k = 0; k < kinds.size(); ++k) {
        const Kind &kind = kinds.at(k);
        const SavedTask &task = tasks.at(k);
        const Command office(QStringList{soffice, profile, QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                                         kind.officeFormat, QStringLiteral("--outdir"),
                                         dir.filePath(QStringLiteral("office")), csvFile});
        // The cold first run of each, apart: the office suite makes its profile then.
        const Sample coldOurs = taskOnce(task);
        const Sample coldOffice = measureChild(office);
        // The office suite ends with 0 also when it wrote nothing: its first file is read back
        // (the sheet as ours, a PDF file at all), so that the row never times a conversion that
        // did not happen.
        const QString officeFile = dir.filePath(QStringLiteral("office/people.") + (task.pdf ? QStringLiteral("pdf")
                                                                                              : QStringLiteral("xls")));
        QString why = !coldOurs.ok ? QStringLiteral("ombrel EXPORT: ") + coldOurs.failure
                      : !coldOffice.ok ? QStringLiteral("soffice: ") + coldOffice.failure
                                       : QString();
        if (why.isEmpty() && (task.pdf ? QFileInfo(officeFile).size() == 0 : xlsShape(officeFile) != xlsShape(task.file)))
            why = QStringLiteral("soffice wrote no file of the same rows (%1)").arg(officeFile);
        if (!why.isEmpty()) {
            out << kind.name << " vs soffice failed: " << why << Qt::endl;
            failed = true;
            continue;
        }
        out << kind.name << ", cold first run: ombrel EXPORT " << QString::number(coldOurs.wallMs, 'f', 1)
            << " ms, soffice " << QString::number(coldOffice.wallMs, 'f', 1) << " ms" << Qt::endl;
        Series series({.job = kind.name + QStringLiteral(" vs soffice, ombrel EXPORT") + dataSet, .scale = scale,
                       .peer = QStringLiteral("soffice --convert-to ") + kind.officeFormat,
                       .targets = {.wall = kind.officeTarget}, .note = fileNote(task.file), .expectedItems = scale});
        alternate(args.plan(), series, [&] { return taskOnce(task); }, [&] { return measureChild(office); });
        series.report(out);
        failed = failed || series.failed();
    }
    return failed ? 1 : 0;
}

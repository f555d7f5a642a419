// The Excel (.xls) and PDF exports of 10,000 people, fourteen columns with "dn" (uid, cn, sn,
// givenName, displayName, mail, telephoneNumber, title, departmentNumber, employeeNumber, l,
// postalCode, description), measured two ways:
//  - the writers alone, from rows held in memory (no peer: the texts as the search hands them);
//  - the whole export job against slapd (search, paging, cells, file), alternated in pairs with
//    ldapsearch writing the same entries to a file, the floor any export of them stands on.
// When `soffice` is on the PATH, the same run also times it converting the CSV export of the
// same entries (written by our CSV job, untimed) with --convert-to "xls:MS Excel 97" and
// --convert-to pdf, and prints our whole job's time next to it. It is a benchmark-only peer and
// not installed by scripts/install-deps: without it the report says so.
//   build/bench/bench_pdf_excel [--server URL] [--scale 10000] [--warmups 1] [--pairs 5] [--memory 1] [--jobs 1]
#include "BenchServer.h"
#include "SettingsHome.h"

#include "export/CsvExportProgress.h"
#include "export/ExcelExportProgress.h"
#include "export/ExcelWorkbook.h"
#include "export/PdfExportProgress.h"
#include "export/PdfReportDocument.h"
#include "export/TableHeader.h"
#include "ldap/LDAPConnection.h"
#include "progressmonitor/JobRunner.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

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

Done runJob(const std::shared_ptr<export_::ExportJob> &job)
{
    const auto run = progressmonitor::JobRunner::runHere(job);
    if (run->outcome() != progressmonitor::JobRun::Outcome::Succeeded)
        return Done::failed(QStringLiteral("the export did not succeed"));
    return Done::handled(job->exported());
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

void reportHere(QTextStream &out, const QString &job, qint64 scale, const QList<Sample> &samples, const QString &file)
{
    QList<double> wall;
    QList<double> cpu;
    qint64 peakKb = -1;
    qint64 baseKb = -1;
    for (const Sample &s : samples) {
        wall.append(s.wallMs);
        cpu.append(s.cpuMs);
        peakKb = std::max(peakKb, s.peakKb);
        baseKb = s.baseKb;
    }
    out << job << ", " << scale << " rows (" << samples.size() << " runs, no peer)\n"
        << "  wall " << QString::number(median(wall), 'f', 1) << " ms (median), cpu "
        << QString::number(median(cpu), 'f', 1) << " ms, peak " << peakKb << " kB (resident before " << baseKb
        << " kB), file " << QFileInfo(file).size() << " bytes\n"
        << "BENCH\tjob=" << job << "\tscale=" << scale << "\twallMs=" << median(wall) << "\tcpuMs=" << median(cpu)
        << "\tpeakKb=" << peakKb << "\tbaseKb=" << baseKb << Qt::endl;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qputenv("LDAPNOINIT", "1");
    const BenchArgs args(argc, argv, 10000);
    const qint64 scale = std::min<qint64>(args.scale(), export_::ExcelWorkbook::MaxDataRows);
    const bool memory = args.number(QStringLiteral("memory"), 1) != 0;
    const bool jobs = args.number(QStringLiteral("jobs"), 1) != 0;
    QTextStream out(stdout);

    test::SettingsHome home;
    singletons::ReadWriteFileSingleton::preferences().variable_5 = true;
    singletons::ReadWriteFileSingleton::preferences().string_variable_4 = QStringLiteral("1000");
    QTemporaryDir dir;
    const QString xlsFile = dir.filePath(QStringLiteral("ours.xls"));
    const QString pdfFile = dir.filePath(QStringLiteral("ours.pdf"));
    QStringList header{QStringLiteral("dn")};
    header += kColumns;
    bool failed = false;

    if (memory) {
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

    if (!jobs)
        return failed ? 1 : 0;

    BenchServer server;
    QString error;
    if (!server.open(args.server(), benchData({args.scale()}, {}), &error)) {
        out << "slapd fixture failed: " << error << Qt::endl;
        return 1;
    }
    const QString base = searchBase(args.scale());
    export_::ExportSource source;
    source.session = server.connect();
    source.connectionName = QStringLiteral("bench");
    source.editorOf = [](const QString &) { return QString(); };
    export_::ExportSearch search;
    search.base = base;
    search.filter = QStringLiteral("(objectClass=inetOrgPerson)");
    search.attributes = kColumns;

    const auto excelJob = [&] {
        export_::ExcelExportProgress::Settings settings;
        settings.fileName = xlsFile;
        settings.search = search;
        settings.exportDN = true;
        settings.columns = header;
        return std::make_shared<export_::ExcelExportProgress>(settings, source);
    };
    const auto pdfJob = [&] {
        export_::PdfExportProgress::Settings settings;
        settings.fileName = pdfFile;
        settings.search = search;
        settings.exportDN = true;
        settings.columns = QStringList{export_::PdfReportDocument::rowNumberColumn} + header;
        return std::make_shared<export_::PdfExportProgress>(settings, source);
    };

    const QString peer = QStringLiteral("ldapsearch -E pr=1000/noprompt > file");
    const auto toolToFile = [&] {
        return measureChild(Command(QStringList{QStringLiteral("ldapsearch"), QStringLiteral("-LLL")} + server.toolArgs()
                                        + QStringList{QStringLiteral("-E"), QStringLiteral("pr=1000/noprompt"),
                                                      QStringLiteral("-b"), base, search.filter}
                                        + kColumns,
                                    dir.filePath(QStringLiteral("tool.ldif"))));
    };
    QMap<QString, double> oursMs;
    const auto jobSeries = [&](const QString &job, const std::function<std::shared_ptr<export_::ExportJob>()> &make) {
        Series series({.job = job, .scale = scale, .peer = peer, .targets = {}, .streamed = false});
        QList<double> wall;
        alternate(
            args.plan(), series,
            [&] {
                const Sample s = measureHere([&] { return runJob(make()); });
                wall.append(s.wallMs);
                return s;
            },
            toolToFile);
        series.report(out);
        failed = failed || series.failed();
        oursMs.insert(job, median(wall));
    };
    jobSeries(QStringLiteral("xls export job"), excelJob);
    jobSeries(QStringLiteral("PDF export job"), pdfJob);

    // The office suite converting the CSV export of the same entries.
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        out << "soffice is not installed: no office-suite peer in this run (ours only, above)" << Qt::endl;
        return failed ? 1 : 0;
    }
    const QString csvFile = dir.filePath(QStringLiteral("people.csv"));
    {
        export_::CsvExportProgress::Options options;
        options.requestedAttributes = kColumns;
        const Done done = runJob(std::make_shared<export_::CsvExportProgress>(csvFile, search, source, options));
        if (!done.ok) {
            out << "the CSV export for the office suite failed: " << done.failure << Qt::endl;
            return 1;
        }
    }
    const QString profile = QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profile"));
    for (const auto &[job, target] : {std::pair{QStringLiteral("xls export job"), QStringLiteral("xls:MS Excel 97")},
                                      std::pair{QStringLiteral("PDF export job"), QStringLiteral("pdf")}}) {
        QList<double> wall;
        qint64 peakKb = -1;
        for (int i = 0; i < args.plan().warmups + args.plan().pairs; ++i) {
            const Sample s = measureChild(Command(QStringList{soffice, profile, QStringLiteral("--headless"),
                                                              QStringLiteral("--convert-to"), target, QStringLiteral("--outdir"),
                                                              dir.filePath(QStringLiteral("office")), csvFile}));
            if (!s.ok) {
                out << "soffice --convert-to " << target << " failed: " << s.failure << Qt::endl;
                failed = true;
                break;
            }
            if (i >= args.plan().warmups) {
                wall.append(s.wallMs);
                peakKb = std::max(peakKb, s.peakKb);
            }
        }
        if (wall.isEmpty())
            continue;
        const double theirs = median(wall);
        out << "soffice --convert-to \"" << target << "\": wall " << QString::number(theirs, 'f', 1)
            << " ms (median), peak " << peakKb << " kB; our " << job << " " << QString::number(oursMs.value(job), 'f', 1)
            << " ms: " << QString::number(theirs / std::max(1.0, oursMs.value(job)), 'f', 1)
            << "x faster (target 10x)\n"
            << "BENCH\tjob=" << job << " vs soffice\tscale=" << scale << "\tpeerWallMs=" << theirs
            << "\toursWallMs=" << oursMs.value(job) << "\tpeerPeakKb=" << peakKb << Qt::endl;
    }
    return failed ? 1 : 0;
}

// Building and writing the Excel workbook from rows held in memory, the shape of a directory
// export (fourteen columns of short texts, one multi-valued, the header written last), without
// a server: the time and peak memory of the workbook alone. There is no peer tool for this
// file format on the machine, so the report has our side only.
//   build/bench/bench_excel_workbook [--scale 10000] [--columns 14] [--warmups 1] [--pairs 5] [--keep 0]
// With --keep 1 the last file stays in a temporary folder whose path is printed.
#include "BenchServer.h"

#include "export/ExcelWorkbook.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

using namespace ombrel;
using namespace ombrel::bench;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const BenchArgs args(argc, argv, 10000);
    const int rows = int(std::min<qint64>(args.scale(), export_::ExcelWorkbook::MaxDataRows));
    const int columns = int(args.number(QStringLiteral("columns"), 14));
    QTextStream out(stdout);

    // The texts are made before timing, as the search would hand them over.
    QStringList header;
    for (int c = 0; c < columns; ++c)
        header.append(c == 0 ? QStringLiteral("dn") : QStringLiteral("attribute%1").arg(c));
    QList<QStringList> data;
    data.reserve(rows);
    for (int r = 1; r <= rows; ++r) {
        QStringList cells;
        for (int c = 0; c < columns; ++c) {
            if (c == 0)
                cells.append(QStringLiteral("uid=b%1,ou=Bench,dc=example,dc=com").arg(r, 6, 10, QLatin1Char('0')));
            else if (c == 1)
                cells.append(QStringLiteral("top\nperson\norganizationalPerson\ninetOrgPerson"));
            else
                cells.append(QStringLiteral("value %1 of %2").arg(c).arg(r));
        }
        data.append(cells);
    }

    QTemporaryDir folder;
    folder.setAutoRemove(args.number(QStringLiteral("keep"), 0) == 0);
    const QString file = folder.filePath(QStringLiteral("bench.xls"));
    const auto run = [&]() -> Done {
        try {
            export_::ExcelWorkbook book(file);
            book.open();
            for (int r = 0; r < rows; ++r)
                book.writeRow(r + 1, data.at(r));
            book.writeHeader(header);
            book.finish();
        } catch (const std::exception &e) {
            return Done::failed(util::messageOf(e));
        }
        return Done::handled(rows);
    };

    for (int i = 0; i < args.plan().warmups; ++i)
        run();
    QList<double> wall;
    QList<double> cpu;
    qint64 peakKb = -1;
    qint64 baseKb = -1;
    for (int i = 0; i < args.plan().pairs; ++i) {
        const Sample s = measureHere(run);
        if (!s.ok) {
            out << "failed: " << s.failure << Qt::endl;
            return 1;
        }
        wall.append(s.wallMs);
        cpu.append(s.cpuMs);
        peakKb = std::max(peakKb, s.peakKb);
        baseKb = s.baseKb;
    }
    out << "Excel workbook, " << rows << " rows x " << columns << " columns, from memory (" << args.plan().pairs
        << " runs)\n"
        << "  wall " << QString::number(median(wall), 'f', 1) << " ms (median), cpu "
        << QString::number(median(cpu), 'f', 1) << " ms\n"
        << "  peak " << peakKb << " kB (resident before the run " << baseKb << " kB)\n"
        << "  file " << QFileInfo(file).size() << " bytes";
    if (!folder.autoRemove())
        out << ", kept at " << file;
    out << '\n'
        << "BENCH\tjob=excel workbook\tscale=" << rows << "\tcolumns=" << columns << "\twallMs=" << median(wall)
        << "\tcpuMs=" << median(cpu) << "\tpeakKb=" << peakKb << "\tbaseKb=" << baseKb << Qt::endl;
    return 0;
}

#include "SampleCatalogue.h"

#include <QMap>
#include <QMutex>
#include <QTextStream>

namespace ombrel::samples {

namespace {

struct SampleTable
{
    QMutex mutex;
    QMap<QString, SampleEntry> rows;
};

SampleTable &sampleTable()
{
    static SampleTable table;
    return table;
}

void printSampleList(QTextStream &out)
{
    out << "Samples (ombrel --sample <name> [arguments]):\n";
    for (const SampleEntry &entry : SampleCatalogue::entries())
        out << "  " << entry.name.leftJustified(28) << ' ' << entry.summary << '\n';
    out.flush();
}

} // namespace

void SampleCatalogue::add(SampleEntry entry)
{
    SampleTable &table = sampleTable();
    QMutexLocker lock(&table.mutex);
    const QString name = entry.name;
    table.rows.insert(name, std::move(entry));
}

QList<SampleEntry> SampleCatalogue::entries()
{
    SampleTable &table = sampleTable();
    QMutexLocker lock(&table.mutex);
    return table.rows.values();
}

const SampleEntry *SampleCatalogue::find(const QString &name)
{
    SampleTable &table = sampleTable();
    QMutexLocker lock(&table.mutex);
    const auto it = table.rows.constFind(name);
    // Rows are only added at start-up, before any sample runs: the address stays valid.
    return it == table.rows.cend() ? nullptr : &it.value();
}

int SampleCatalogue::run(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    if (arguments.isEmpty()) {
        printSampleList(out);
        return 0;
    }
    const SampleEntry *entry = find(arguments.first());
    if (!entry || !entry->run) {
        err << "No sample is called \"" << arguments.first() << "\".\n";
        err.flush();
        printSampleList(out);
        return 2;
    }
    return entry->run(arguments.mid(1));
}

} // namespace ombrel::samples

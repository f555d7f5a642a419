#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QTextStream;

namespace ombrel::samples {

// The developer entry to the sample programs, prototypes and test windows that no menu of the
// program opens: `ombrel --sample` lists them, `ombrel --sample <name> [args...]` runs one.
// Each sample is one row of this catalogue: its name, one line saying what it shows, and the
// function that runs it with the arguments after its name and returns the exit status. A
// window sample runs its own event loop, as a stand-alone program would; a command-line
// sample prints and returns its status. Nothing here starts the main window.
struct SampleEntry
{
    QString name;
    QString summary;
    std::function<int(const QStringList &arguments)> run;
};

class SampleCatalogue
{
public:
    // Adds a sample; a second row with a name already present replaces the first, so that
    // registering twice is harmless.
    static void add(SampleEntry entry);
    // Every sample in name order.
    static QList<SampleEntry> entries();
    // The sample of that name (exact, case-sensitive); nullptr when there is none.
    static const SampleEntry *find(const QString &name);

    // Runs the command line after "--sample": no name prints the list (status 0), an unknown
    // name says so and prints the list (status 2), otherwise the sample's own status.
    static int run(const QStringList &arguments, QTextStream &out, QTextStream &err);
};

} // namespace ombrel::samples

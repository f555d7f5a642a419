#pragma once

// What every benchmark shares: the run of one side measured (wall time, CPU time, peak
// memory), ours and the peer tool alternated in pairs, the medians, and the report: a few
// readable lines and one machine-readable line per job that scripts/bench collects.
//
// Ours runs in this process: its CPU is getrusage(RUSAGE_SELF), which counts every thread
// (the job's workers included), and its peak memory is VmHWM after the peak was set back to
// the resident size ("5" written to /proc/self/clear_refs). The peer runs as a child process
// (no shell unless asked for) under bench_run, which times it and takes its CPU and peak memory
// from wait4 (counting the children it waited for: the members of a pipeline under bash). The
// server's own CPU is counted on neither side.

#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>

namespace ombrel::bench {

// One run of one side.
struct Sample
{
    bool ok = false;
    QString failure;   // why the run failed, when !ok
    // A figure below zero was not measured (a writer with no peer, a part of a process whose
    // CPU cannot be told apart): the report prints "-" for it, never a figure.
    double wallMs = 0;
    double cpuMs = 0;  // user + system
    qint64 peakKb = -1;  // peak resident size during the run (-1: not measurable)
    qint64 baseKb = -1;  // resident size before the run (ours only; -1 for a child)
    qint64 items = 0;    // entries or rows the run handled, to check both sides did the same
};

// What an in-process run reports: the number of items it handled, or a failure.
struct Done
{
    bool ok = true;
    qint64 items = 0;
    QString failure;
    static Done handled(qint64 items) { return {true, items, {}}; }
    static Done failed(const QString &why) { return {false, 0, why}; }
};

// Runs work in this process and measures it.
Sample measureHere(const std::function<Done()> &work);

// A peer run: a program and its arguments (found on PATH, run without a shell), standard input
// from a file (none: /dev/null) and standard output into a file (none: /dev/null). Standard
// error stays this process's unless a file is named, so that a failing tool's message is seen.
struct Command
{
    explicit Command(QStringList argv, QString stdoutFile = {}, QString stdinFile = {}, QString stderrFile = {})
        : argv(std::move(argv)), stdinFile(std::move(stdinFile)), stdoutFile(std::move(stdoutFile)),
          stderrFile(std::move(stderrFile))
    {
    }
    QStringList argv;
    QString stdinFile;
    QString stdoutFile;
    QString stderrFile;
};

// A command line for bash with pipefail, for the peers that are pipelines.
Command shellCommand(const QString &script);

// Runs the command as a child (under bench_run, next to this program) and measures it; a
// non-zero exit is a failure. Needs a QCoreApplication.
Sample measureChild(const Command &command);

// Informative targets printed beside the ratios; never a pass or a fail. Every row has one on
// both figures, at most 1.5 times its tool unless the row sets another; 0 sets none, and the
// README says why for each such row.
struct Targets
{
    static constexpr double kDefault = 1.5;
    double wall = kDefault;
    double cpu = kDefault;
};

// The first run of a process (a user's first report or first opened container after the window
// opened): the benchmark runs itself again as a child that opens its window, measures one run
// of ours with measureHere and writes its figures with writeRun; firstOfProcess reads them back.
// The child's figures are the run's alone (its start and window are not counted). `extra` is a
// short text of the run's own (counts it took, no tabs), handed back through `extra`.
void writeRun(QTextStream &out, const Sample &sample, const QString &extra = {});
Sample firstOfProcess(const Command &child, QString *extra = nullptr);

// A sample of a side that was not measured: no peer beside a writer, or a figure that cannot be
// taken for it (see Sample).
Sample notMeasured();

// The samples of one job at one scale and their summary.
class Series
{
public:
    struct Info
    {
        QString job;        // "streamed search"
        qint64 scale = 0;   // entries (or octets) the job works on
        QString peer;       // "ldapsearch -E pr=1000/noprompt"
        Targets targets;
        bool streamed = false;  // its memory must not grow with the scale
        QString note = {};      // printed after the row (e.g. the size of the file made)
        // The items every run of ours must report (entries exported, rows shown); a run that
        // reports another count fails the series. -1: not checked.
        qint64 expectedItems = -1;
        // Why a row has no peer to compare with (its ratios print as "-" with this reason);
        // empty: the row has a peer.
        QString noPeer = {};
        // The size of the file the job made (-1: none): the row then gives our peak memory
        // over it, marked when above peakPerFileTarget (0: no target).
        qint64 fileBytes = -1;
        double peakPerFileTarget = 0;
        // A figure of the row's own (in its note) above its target: the mark the row carries
        // beside those of its ratios, e.g. "above (late ends)"; empty: none.
        QString above = {};
    };

    explicit Series(Info info) : m_info(std::move(info)) {}

    // A pair measured one after the other; a failed side makes the series failed.
    void add(const Sample &ours, const Sample &peer);
    bool failed() const { return !m_failure.isEmpty(); }
    QString failure() const { return m_failure; }
    const Info &info() const { return m_info; }
    void setNote(const QString &note) { m_info.note = note; }
    void setAbove(const QString &above) { m_info.above = above; }

    // A few readable lines, then "BENCH\tkey=value\t..." (tab separated; values have no tabs).
    void report(QTextStream &out) const;

private:
    Info m_info;
    QList<Sample> m_ours;
    QList<Sample> m_peer;
    QString m_failure;
};

// How many runs: warm-ups of each side first (not counted), then pairs. Each pair runs both
// sides back to back and the side that goes first changes from pair to pair, so that neither
// side always meets the machine (or the server's caches) in the state the other one left.
struct Plan
{
    int warmups = 1;
    int pairs = 5;
};

// Warm-ups, then the pairs of ours and the peer into series; each run starts after a sync of
// the file systems and between() runs after every run of either side, both untimed (so that
// no run pays for what the run before left: dirty pages, the server's state). Stops at the
// first failure.
void alternate(const Plan &plan, Series &series, const std::function<Sample()> &ours,
               const std::function<Sample()> &peer, const std::function<void()> &between = {});

// The median of the values (the mean of the middle two for an even count), 0 when empty.
double median(QList<double> values);

// Resident size fields of /proc/self/status in kB ("VmRSS", "VmHWM"), -1 when unreadable.
qint64 statusKb(const char *field);

} // namespace ombrel::bench

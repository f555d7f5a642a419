/*
 * Turns one run of either side into a Sample, and pairs of Samples into a summary. alternate calls
 * the two sides in turn and hands the results to Series::add, which keeps them until report
 * reduces them to medians and ratios. Two text formats carry figures between processes:
 * measureChild parses the four numbers bench_run leaves in a temporary file, and firstOfProcess
 * parses the RUN line that writeRun printed in a child. A negative time or size means not
 * measured, so new code has to keep it out of medians and ratios.
 */
#include "BenchHarness.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace ombrel::bench {

namespace {

// User and system time are summed by unit, with no carry needed: 1 s 250000 us user plus 0 s
// 500000 us system gives 1000 + 750 = 1750 ms.
double cpuMs(const struct rusage &u)
{
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// Sets the peak resident size of this process back to its current resident size.
bool resetPeak()
{
    // Failing here does not fail the run: measureHere then reports the peak as -1, because VmHWM
    // would still hold the highest size from before the run.
    const int fd = open("/proc/self/clear_refs", O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = write(fd, "5", 1) == 1;
    close(fd);
    return written;
}

QString number(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

// Takes kB and divides by 1024, so 1536 gives "1.5"; the -1 of an unknown size becomes "-".
QString megabytes(qint64 kb)
{
    return kb < 0 ? QStringLiteral("-") : number(double(kb) / 1024.0, 1);
}

} // namespace

qint64 statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // The colon makes the field name match as a whole, not as the start of a longer one.
    const QByteArray prefix = QByteArray(field) + ':';
    // A line such as "VmRSS:    12345 kB" loses its prefix, then its outer blanks, and the part
    // before the next space is the number: 12345.
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Takes its list by value because it sorts it; the caller's list keeps the order of the pairs. 3,
// 1, 2 gives 2, and 1, 2, 3, 10 gives 2.5.
double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype mid = values.size() / 2;
    return values.size() % 2 ? values.at(mid) : (values.at(mid - 1) + values.at(mid)) / 2;
}

// The bookkeeping stays outside the timed span: the peak reset and the resident size are read
// before the clock starts, and the peak is read after both the clock and the CPU counter were
// taken.
Sample measureHere(const std::function<Done()> &work)
{
    Sample s;
    const bool peakReset = resetPeak();
    s.baseKb = statusKb("VmRSS");
    struct rusage before = {};
    getrusage(RUSAGE_SELF, &before);
    QElapsedTimer t;
    t.start();
    Done done;
    // A std::exception from the work becomes a failed Sample, so the series can still be reported.
    // Anything else thrown passes through to the caller.
    try {
        done = work();
    } catch (const std::exception &e) {
        done = Done::failed(QString::fromUtf8(e.what()));
    }
    s.wallMs = double(t.nsecsElapsed()) / 1e6;
    struct rusage after = {};
    getrusage(RUSAGE_SELF, &after);
    s.cpuMs = cpuMs(after) - cpuMs(before);
    // Read only after the work, since VmHWM is a high-water mark: it still shows memory the work
    // has freed by now.
    s.peakKb = peakReset ? statusKb("VmHWM") : -1;
    s.ok = done.ok;
    s.items = done.items;
    s.failure = done.failure;
    return s;
}

// ok is true so that Series::add does not take the absent side for a failure; the times of -1 then
// keep it out of the medians and ratios, and the peak is -1 by default.
Sample notMeasured()
{
    Sample s;
    s.ok = true;
    s.wallMs = -1;
    s.cpuMs = -1;
    return s;
}

// Without pipefail bash returns the status of the last command only, so a tool failing at the head
// of a pipeline would count as a good run.
Command shellCommand(const QString &script)
{
    return Command({QStringLiteral("/bin/bash"), QStringLiteral("-o"), QStringLiteral("pipefail"), QStringLiteral("-c"),
                    script});
}

// Leaves baseKb at -1 and items at 0, as nothing here knows what the tool handled; Series::add
// checks the item count of our side only.
Sample measureChild(const Command &command)
{
    Sample s;
    if (command.argv.isEmpty()) {
        s.failure = QStringLiteral("no command");
        return s;
    }
    // The tool runs under bench_run (see there why), which reports its wall and CPU time, its
    // peak memory and its exit status into a file.
    static const QString runner = QCoreApplication::applicationDirPath() + QStringLiteral("/bench_run");
    // The process id in the name keeps benchmarks running at the same time from reading each
    // other's reports. Both statics are worked out once, at the first call.
    static const QString reportFile =
        QDir::temp().filePath(QStringLiteral("ombrel-bench-run-%1.txt").arg(QCoreApplication::applicationPid()));
    if (!QFileInfo(runner).isExecutable()) {
        s.failure = QStringLiteral("%1 is missing (built with the benchmarks)").arg(runner);
        return s;
    }
    // Everything the child needs is made before it starts: posix_spawn only opens the files.
    QList<QByteArray> args{runner.toLocal8Bit(), reportFile.toLocal8Bit()};
    for (const QString &a : command.argv)
        args.append(a.toLocal8Bit());
    // These pointers lead into the byte arrays of args, so args must stay alive and unchanged
    // until posix_spawn has returned.
    std::vector<char *> argv;
    for (QByteArray &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const QByteArray in = command.stdinFile.isEmpty() ? QByteArray("/dev/null") : command.stdinFile.toLocal8Bit();
    const QByteArray out = command.stdoutFile.isEmpty() ? QByteArray("/dev/null") : command.stdoutFile.toLocal8Bit();
    const QByteArray err = command.stderrFile.toLocal8Bit();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, in.constData(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!err.isEmpty())
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // A report left by the run before must go first: if bench_run died without writing one, the
    // old figures would pass for this run's.
    QFile::remove(reportFile);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv.front(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself, so it is that value, not errno, that goes to
    // strerror.
    if (spawned != 0) {
        s.failure = QStringLiteral("%1 could not be started: %2").arg(runner, QString::fromLocal8Bit(strerror(spawned)));
        return s;
    }
    int status = 0;
    pid_t waited = -1;
    // A signal can interrupt the wait with EINTR while the child still runs; giving up then would
    // read the report too early and leave the child unreaped.
    do {
        waited = waitpid(pid, &status, 0);
    } while (waited < 0 && errno == EINTR);
    QFile report(reportFile);
    const QList<QByteArray> fields =
        report.open(QIODevice::ReadOnly) ? report.readAll().simplified().split(' ') : QList<QByteArray>();
    report.remove();
    // An empty or unopened report does not have four fields either, so it ends here and no zero
    // figures get into the medians.
    if (waited != pid || fields.size() != 4) {
        s.failure = QStringLiteral("%1: no report from bench_run").arg(command.argv.front());
        return s;
    }
    // The fields are wall time in ns, CPU time in us, peak in kB and exit code: "2500000000
    // 1200000 20480 0" gives 2500 ms, 1200 ms, 20480 kB and success.
    s.wallMs = fields.at(0).toDouble() / 1e6;
    s.cpuMs = fields.at(1).toDouble() / 1e3;
    s.peakKb = fields.at(2).toLongLong();
    const int code = fields.at(3).toInt();
    s.ok = code == 0;
    if (!s.ok)
        s.failure = QStringLiteral("%1 exited with %2").arg(command.argv.front()).arg(code);
    return s;
}

void Series::add(const Sample &ours, const Sample &peer)
{
    // The first failure is the one kept; pairs added after it are dropped.
    if (failed())
        return;
    // failed() looks only at whether this text is empty, so the prefix matters: it marks the
    // series as failed even if the sample gave no reason.
    if (!ours.ok)
        m_failure = QStringLiteral("ours: ") + ours.failure;
    else if (m_info.expectedItems >= 0 && ours.items != m_info.expectedItems)
        m_failure = QStringLiteral("ours handled %1 items, %2 expected").arg(ours.items).arg(m_info.expectedItems);
    else if (!peer.ok)
        m_failure = QStringLiteral("peer: ") + peer.failure;
    // Both lists grow together, the failing pair included, because report reads them by the same
    // index.
    m_ours.append(ours);
    m_peer.append(peer);
}

// Ratios are taken within each pair and only then reduced to a median. For pairs 100/50, 300/100
// and 120/80 that gives 2, while dividing the two medians, 120/80, would give 1.5.
void Series::report(QTextStream &out) const
{
    QList<double> oursWall, oursCpu, peerWall, peerCpu, wallRatios, cpuRatios;
    qint64 oursPeak = -1, oursGrowth = -1, peerPeak = -1, items = 0;
    for (qsizetype i = 0; i < m_ours.size(); ++i) {
        const Sample &o = m_ours.at(i);
        const Sample &p = m_peer.at(i);
        // A figure below zero was not measured: it is in no median and no ratio.
        const auto take = [](QList<double> &values, double value) {
            if (value >= 0)
                values << value;
        };
        take(oursWall, o.wallMs);
        take(oursCpu, o.cpuMs);
        take(peerWall, p.wallMs);
        take(peerCpu, p.cpuMs);
        // Our time may be zero, but the peer's is a divisor and must be above it.
        if (o.wallMs >= 0 && p.wallMs > 0)
            wallRatios << o.wallMs / p.wallMs;
        if (o.cpuMs >= 0 && p.cpuMs > 0)
            cpuRatios << o.cpuMs / p.cpuMs;
        // Memory is reported as the worst run, not the median; starting from -1 leaves it unknown
        // if no run measured it.
        oursPeak = std::max(oursPeak, o.peakKb);
        // Growth is taken against the base of the same run, because the resident size before a run
        // can differ from pair to pair.
        if (o.peakKb >= 0 && o.baseKb >= 0)
            oursGrowth = std::max(oursGrowth, o.peakKb - o.baseKb);
        peerPeak = std::max(peerPeak, p.peakKb);
        items = o.items;
    }
    const Info &i = m_info;
    // A median of nothing measured is "-", never "0.0".
    const auto ms = [](const QList<double> &values) {
        return values.isEmpty() ? QStringLiteral("-") : number(median(values), 1);
    };
    // A ratio with two decimals; below 0.1 with three, so that one next to a target such as
    // 0.08 says on which side of it it lies. A ratio of nothing measured (no peer, or a side
    // that took no time to measure) is "-", never a figure.
    const auto ratio = [](const QList<double> &ratios) {
        if (ratios.isEmpty())
            return QStringLiteral("-");
        const double value = median(ratios);
        return number(value, value > 0 && value < 0.1 ? 3 : 2);
    };
    const auto times = [&](const QList<double> &ratios) {
        const QString r = ratio(ratios);
        return r == QLatin1String("-") ? r : r + QLatin1Char('x');
    };
    // A target as written (0.08, 1.2, 2): as many digits as it has.
    const auto targetNumber = [](double value) { return QString::number(value, 'g', 3); };
    const auto target = [&](double value) {
        return value > 0 ? QStringLiteral("<= %1x").arg(targetNumber(value)) : QStringLiteral("-");
    };

    // Our peak memory over the file made, with two decimals; "-" when either is unknown.
    const QString peakPerFile = oursPeak >= 0 && i.fileBytes > 0
                                    ? number(double(oursPeak) * 1024.0 / double(i.fileBytes), 2)
                                    : QString();

    out << i.job << ", scale " << i.scale << ": " << m_ours.size() << " pairs, medians\n";
    if (failed()) {
        out << "  FAILED: " << m_failure << "\n";
    } else {
        out << "  ours: " << ms(oursWall) << " ms wall, " << ms(oursCpu)
            << " ms CPU, peak " << megabytes(oursPeak) << " MB (+" << megabytes(oursGrowth) << " MB during the run), "
            << items << " items\n"
            << "  " << i.peer << ": " << ms(peerWall) << " ms wall, " << ms(peerCpu)
            << " ms CPU, peak " << megabytes(peerPeak) << " MB\n"
            << "  ratio ours/peer (median of the pairs): " << times(wallRatios) << " wall (target "
            << target(i.targets.wall) << "), " << times(cpuRatios) << " CPU (target " << target(i.targets.cpu)
            << ")";
        if (!i.noPeer.isEmpty())
            out << ": no ratio, " << i.noPeer;
        out << "\n";
        if (!i.above.isEmpty())
            out << "  " << i.note << ": " << i.above << "\n";
        // A peak of 51200 kB for a file of 104857600 bytes prints as 0.50x.
        if (!peakPerFile.isEmpty())
            out << "  peak memory / file: " << peakPerFile << "x (target " << target(i.peakPerFileTarget) << ")\n";
        // Every pair, so that the log shows the spread behind the medians.
        const auto list = [](const QList<double> &values) {
            QStringList texts;
            for (double value : values)
                texts << number(value, 1);
            if (texts.isEmpty())
                texts << QStringLiteral("-");
            return texts.join(QLatin1Char(' '));
        };
        out << "  pairs, ms wall (CPU): ours " << list(oursWall) << " (" << list(oursCpu) << "); peer " << list(peerWall)
            << " (" << list(peerCpu) << ")\n";
    }
    // One line for scripts/bench: tab-separated key=value fields.
    const QList<std::pair<const char *, QString>> fields{
        {"job", i.job},
        {"scale", QString::number(i.scale)},
        {"peer", i.peer},
        {"status", failed() ? QStringLiteral("failed") : QStringLiteral("ok")},
        {"pairs", QString::number(m_ours.size())},
        {"items", QString::number(items)},
        {"ours_wall_ms", ms(oursWall)},
        {"ours_cpu_ms", ms(oursCpu)},
        {"peer_wall_ms", ms(peerWall)},
        {"peer_cpu_ms", ms(peerCpu)},
        {"wall_ratio", i.noPeer.isEmpty() ? ratio(wallRatios) : QStringLiteral("-")},
        {"cpu_ratio", i.noPeer.isEmpty() ? ratio(cpuRatios) : QStringLiteral("-")},
        {"ours_peak_mb", megabytes(oursPeak)},
        {"ours_growth_mb", megabytes(oursGrowth)},
        {"peer_peak_mb", megabytes(peerPeak)},
        {"target_wall", i.targets.wall > 0 ? targetNumber(i.targets.wall) : QStringLiteral("-")},
        {"target_cpu", i.targets.cpu > 0 ? targetNumber(i.targets.cpu) : QStringLiteral("-")},
        {"streamed", i.streamed ? QStringLiteral("1") : QStringLiteral("0")},
        {"note", i.note.isEmpty() ? QStringLiteral("-") : i.note},
        {"no_peer", i.noPeer.isEmpty() ? QStringLiteral("-") : i.noPeer},
        {"peak_per_file", peakPerFile.isEmpty() || failed() ? QStringLiteral("-") : peakPerFile},
        {"target_peak_per_file", i.peakPerFileTarget > 0 ? targetNumber(i.peakPerFileTarget) : QStringLiteral("-")},
        {"above", i.above.isEmpty() || failed() ? QStringLiteral("-") : i.above},
    };
    // This line is written for a failed series too, with status=failed, so the collector still
    // gets a row for the job.
    out << "BENCH";
    // A tab inside a value would be read as the start of another field, so it becomes a space
    // here.
    for (const auto &[key, value] : fields)
        out << '\t' << key << '=' << QString(value).replace(QLatin1Char('\t'), QLatin1Char(' '));
    // endl also flushes, so the finished row is out before the next job starts.
    out << Qt::endl;
}

// The order of the fields is the format: firstOfProcess picks them by position, so both must
// change together. Tabs in the two texts become spaces to keep those positions.
void writeRun(QTextStream &out, const Sample &s, const QString &extra)
{
    const auto clean = [](QString text) { return text.replace(QLatin1Char('\t'), QLatin1Char(' ')); };
    out << "RUN\t" << (s.ok ? 1 : 0) << '\t' << s.wallMs << '\t' << s.cpuMs << '\t' << s.peakKb << '\t' << s.baseKb
        << '\t' << s.items << '\t' << clean(s.failure) << '\t' << clean(extra) << Qt::endl;
}

Sample firstOfProcess(const Command &child, QString *extra)
{
    const Sample run = measureChild(child);
    QList<QByteArray> fields;
    QFile f(child.stdoutFile);
    if (f.open(QIODevice::ReadOnly)) {
        // Other output of the child may stand around the figures; if there are several RUN lines,
        // the last one counts.
        for (const QByteArray &line : f.readAll().split('\n')) {
            if (line.startsWith("RUN\t"))
                fields = line.split('\t');
        }
    }
    Sample s;
    // A complete line splits into nine fields, empty texts included; the ninth is the extra text
    // and may be absent. On this early return *extra is left as it was.
    if (fields.size() < 8) {
        s.failure = run.ok ? QStringLiteral("the first run of the process wrote no figures") : run.failure;
        return s;
    }
    // Both must hold: the child may have written good figures and still ended with an error
    // afterwards, and then the reason comes from its exit status.
    s.ok = fields.at(1) == "1" && run.ok;
    s.wallMs = fields.at(2).toDouble();
    s.cpuMs = fields.at(3).toDouble();
    s.peakKb = fields.at(4).toLongLong();
    s.baseKb = fields.at(5).toLongLong();
    s.items = fields.at(6).toLongLong();
    s.failure = QString::fromUtf8(fields.at(7));
    if (s.failure.isEmpty() && !s.ok)
        s.failure = run.failure;
    if (extra)
        *extra = fields.size() > 8 ? QString::fromUtf8(fields.at(8)) : QString();
    return s;
}

void alternate(const Plan &plan, Series &series, const std::function<Sample()> &ours,
               const std::function<Sample()> &peer, const std::function<void()> &between)
{
    // Each run starts with the file systems synced, untimed: our exports sync their file
    // before it replaces the old one, and on ext4 that sync also writes out whatever other
    // files wait in the page cache, such as the peer's output of the run before, which once
    // made a 10,000-entry export take twice its time.
    const auto run = [&](const std::function<Sample()> &side) {
        ::sync();
        Sample s = side();
        if (between)
            between();
        return s;
    };
    // The figures of good warm-ups are thrown away. A failed one is added to the series, as that
    // is how the caller learns of it, and no pairs are run.
    for (int i = 0; i < plan.warmups; ++i) {
        const Sample o = run(ours);
        const Sample p = run(peer);
        if (!o.ok || !p.ok) {
            series.add(o, p);
            return;
        }
    }
    // With five pairs ours goes first in pairs 0, 2 and 4 and the peer in 1 and 3. Whatever the
    // order of the runs, add gets ours as its first argument.
    for (int i = 0; i < plan.pairs && !series.failed(); ++i) {
        if (i % 2 == 0) {
            const Sample o = run(ours);
            series.add(o, run(peer));
        } else {
            const Sample p = run(peer);
            series.add(run(ours), p);
        }
    }
}

} // namespace ombrel::bench

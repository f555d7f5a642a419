/*
 * Turns one job's run into a Result: what the job throws and what it says about its file both end
 * up in one error text, and each outcome line is printed as soon as it is known. A function held
 * per thread may reword that error before it is printed and returned. The scope object swaps that
 * function in and puts the former one back.
 */
#include "ExportProgressDirect.h"

#include "export/ExportJob.h"
#include "log/SchedulerLogListener.h"
#include "progressmonitor/JobMonitor.h"
#include "util/OmbrelException.h"

#include <cstdio>

namespace ombrel::export_ {

namespace {

ExportProgressDirect::Explain &currentExplain()
{
    // One per thread, so a scope opened on one thread does not change the errors of a run on
    // another. Empty until a scope fills it, hence the test before the call in run().
    thread_local ExportProgressDirect::Explain explain;
    return explain;
}

void outcomeLine(const QString &text)
{
    log::SchedulerLogListener::instance().publishMessage(text);
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fputc('\n', stdout);
    // Flushed line by line, since a redirected stdout is usually buffered and would otherwise fall
    // behind stderr.
    std::fflush(stdout);
}

} // namespace

ExportProgressDirect::Result ExportProgressDirect::run(ExportJob &job)
{
    Result result;
    progressmonitor::JobMonitor monitor;
    try {
        job.run(monitor);
    } catch (const std::exception &failure) {
        result.error = util::messageOf(failure);
    } catch (...) {
        result.error = QStringLiteral("Unknown failure");
    }
    if (job.fileCreated()) {
        outcomeLine(QStringLiteral("File Created : ") + job.fileName());
        outcomeLine(QStringLiteral("Number of Records Exported : ") + QString::number(job.exported()));
        result.error = job.directoryError();
        // Beside the count, where whoever reads the count reads it too (the log, the output).
        result.leftOut = job.leftOutNote();
        if (!result.leftOut.isEmpty())
            outcomeLine(result.leftOut);
    }
    // Done before anything is printed, so the log, both streams and the Result carry the same
    // wording.
    if (!result.error.isEmpty() && currentExplain())
        result.error = currentExplain()(result.error, job);
    if (!result.error.isEmpty()) {
        outcomeLine(QStringLiteral("Error: ") + result.error);
        std::fputs(("Error: " + result.error + "\n").toLocal8Bit().constData(), stderr);
    }
    // Both parts are needed: a file can be in place while directoryError() still gives a text.
    result.succeeded = job.fileCreated() && result.error.isEmpty();
    return result;
}

ExportProgressDirect::ExplainScope::ExplainScope(Explain explain) : m_previous(std::move(currentExplain()))
{
    currentExplain() = std::move(explain);
}

ExportProgressDirect::ExplainScope::~ExplainScope()
{
    // Restores what the constructor moved out, so scopes must end in the reverse order of their
    // start, on the thread that opened them.
    currentExplain() = std::move(m_previous);
}

} // namespace ombrel::export_

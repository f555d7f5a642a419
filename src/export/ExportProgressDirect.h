#pragma once

#include <QString>

#include <functional>

namespace ombrel::export_ {

class ExportJob;

// Runs an export without any window on the calling thread, as a scheduled task does, and
// reports its outcome to the scheduler log and the standard output: "File Created : <path>"
// and "Number of Records Exported : <n>" once the file is in place, the note of entries left
// out of it when there are some, then "Error: <message>"
// when a limit of the server ended the search early or the export failed (a refused search,
// a lost connection, a file that cannot be written: no file, so no result lines). There is no
// cancel.
class ExportProgressDirect
{
public:
    struct Result
    {
        bool succeeded = false;
        QString error;
        // What the file lacks of the search's entries and why (ExportJob::leftOutNote), told
        // beside the count; empty when it holds them all.
        QString leftOut;
    };
    // Succeeded only when the file is complete and no limit of the server ended the search
    // early (the export's own entry count limit is no such end).
    static Result run(ExportJob &job);

    // Says more about a job's error before it is reported (the unattended runner names the
    // server and the cause beside a bare result-code text); returns the text to report.
    using Explain = std::function<QString(const QString &error, const ExportJob &job)>;
    // Holds an explanation for the runs on this thread while it lives.
    class ExplainScope
    {
    public:
        explicit ExplainScope(Explain explain);
        ~ExplainScope();
        ExplainScope(const ExplainScope &) = delete;
        ExplainScope &operator=(const ExplainScope &) = delete;

    private:
        Explain m_previous;
    };
};

} // namespace ombrel::export_

#pragma once

#include <QString>

namespace ombrel::export_ {

class ExportJob;

// Runs an export without any window on the calling thread, as a scheduled task does, and
// reports its outcome to the scheduler log and the standard output: "File Created : <path>"
// and "Number of Records Exported : <n>" once the file is in place, then "Error: <message>"
// when the search ended early on a directory error or the export failed. There is no cancel.
class ExportProgressDirect
{
public:
    struct Result
    {
        bool succeeded = false;
        QString error;
    };
    // Succeeded only when the file is complete and no error ended the search early.
    static Result run(ExportJob &job);
};

} // namespace ombrel::export_

/*
 * Translates the input of a variant job into a per-entry export task and returns that export's
 * result unchanged.
 */
#include "UnattendedVariantJobs.h"

#include "export/PerEntryExportDirect.h"

namespace ombrel::schedulerjobs::scheduler {

export_::ExportProgressDirect::Result UnattendedVariantJobs::run(Format format, const Input &input)
{
    using P = export_::PerEntryExport::Format;
    export_::PerEntryExportDirect::Task task;
    task.page = input.page;
    // A bare pointer: the caller's input keeps the record alive until run returns.
    task.exportDO = input.jobRecord.get();
    task.session = input.session;
    task.connectionDO = input.connectionDO;
    task.format = format == Format::Csv ? P::Csv : format == Format::Excel ? P::Excel : P::Pdf;
    task.flags = input.flags;
    task.statement = input.statement;
    task.controlOids = input.controls;
    // An empty delimiter leaves the one the task was constructed with.
    if (!input.delimiter.isEmpty())
        task.delimiter = input.delimiter;
    task.quoteValues = input.quote;
    task.exportOperationalAttributes = input.exportOperationalAttributes;
    return export_::PerEntryExportDirect::run(task);
}

} // namespace ombrel::schedulerjobs::scheduler

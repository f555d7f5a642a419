#include "UnattendedVariantJobs.h"

#include "export/PerEntryExportDirect.h"

#include <QList>

namespace ombrel::schedulerjobs::scheduler {

namespace {

struct VariantJobRow
{
    UnattendedVariantJobs::Format format;
    UnattendedVariantJobs::Variant variant;
    UnattendedVariantJobs::Job job;
};

// The per-entry export of a saved task in one format: the task's flags choose the merge over
// every controller or the membership walk.
UnattendedVariantJobs::Job perEntryExportJob(export_::PerEntryExport::Format format)
{
    return [format](const UnattendedVariantJobs::Input &input) {
        export_::PerEntryExportDirect::Task task;
        task.page = input.page;
        task.exportDO = input.jobRecord.get();
        task.session = input.session;
        task.connectionDO = input.connectionDO;
        task.format = format;
        task.flags = input.flags;
        task.statement = input.statement;
        if (!input.delimiter.isEmpty())
            task.delimiter = input.delimiter;
        task.quoteValues = input.quote;
        task.exportOperationalAttributes = input.exportOperationalAttributes;
        return export_::PerEntryExportDirect::run(task);
    };
}

// One row per variant job built into the program. A row added here is all it takes for
// saved tasks to run that variant.
const QList<VariantJobRow> &variantJobRows()
{
    using F = UnattendedVariantJobs::Format;
    using V = UnattendedVariantJobs::Variant;
    using P = export_::PerEntryExport::Format;
    static const QList<VariantJobRow> rows = {
        {F::Csv, V::AllControllers, perEntryExportJob(P::Csv)},
        {F::Csv, V::NestedMembership, perEntryExportJob(P::Csv)},
        {F::Excel, V::AllControllers, perEntryExportJob(P::Excel)},
        {F::Excel, V::NestedMembership, perEntryExportJob(P::Excel)},
        {F::Pdf, V::AllControllers, perEntryExportJob(P::Pdf)},
        {F::Pdf, V::NestedMembership, perEntryExportJob(P::Pdf)},
    };
    return rows;
}

} // namespace

UnattendedVariantJobs::Job UnattendedVariantJobs::find(Format format, Variant variant)
{
    for (const VariantJobRow &row : variantJobRows()) {
        if (row.format == format && row.variant == variant)
            return row.job;
    }
    return {};
}

QString UnattendedVariantJobs::describe(Format format, Variant variant)
{
    const QString formatName = format == Format::Csv     ? QStringLiteral("CSV")
                               : format == Format::Excel ? QStringLiteral("Excel")
                                                         : QStringLiteral("PDF");
    const QString variantName = variant == Variant::AllControllers
                                    ? QStringLiteral("export over every domain controller")
                                    : QStringLiteral("nested membership export");
    return formatName + QLatin1Char(' ') + variantName;
}

} // namespace ombrel::schedulerjobs::scheduler

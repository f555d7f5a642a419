#include "UnattendedVariantJobs.h"

#include <QList>

namespace ombrel::schedulerjobs::scheduler {

namespace {

struct VariantJobRow
{
    UnattendedVariantJobs::Format format;
    UnattendedVariantJobs::Variant variant;
    UnattendedVariantJobs::Job job;
};

// One row per variant job built into the program. A row added here is all it takes for
// saved tasks to run that variant.
const QList<VariantJobRow> &variantJobRows()
{
    static const QList<VariantJobRow> rows = {};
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

/*
 * Supplies an audit run with a statement-based Excel export that never asks for operational
 * attributes.
 */
#include "ExcelExportProgressAudit.h"

#include "export/AuditExportRun.h"
#include "export/ExcelExportProgress.h"

namespace ombrel::export_ {

std::shared_ptr<ExportJob> ExcelExportProgressAudit::createExport(const ExportSource &source) const
{
    const Arguments &a = arguments();
    return std::make_shared<ExcelExportProgress>(
        ExcelExportProgress::Settings::forStatement(a.pageObject, a.connectionDO, false, a.additionalControls), source);
}

void ExcelExportProgressAudit::finalizing()
{
    // The base step runs first, so this bar position is the last one set here.
    AuditExportJob::finalizing();
    run().setBarSelection(AuditExportRun::BAR_START - 4);
}

} // namespace ombrel::export_

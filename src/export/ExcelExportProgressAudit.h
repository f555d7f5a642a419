#pragma once

#include "export/AuditExportJob.h"

namespace ombrel::export_ {

// The Excel export of an audit run: the workbook of the interactive Excel export. It shows no
// result line: after the file is written the label keeps "Finalizing Export, Please wait...."
// and the bar stays where finishing put it.
class ExcelExportProgressAudit : public AuditExportJob
{
public:
    using AuditExportJob::AuditExportJob;

protected:
    std::shared_ptr<ExportJob> createExport(const ExportSource &source) const override;
    void finalizing() override;
    void created(const ExportJob &) override {}
};

} // namespace ombrel::export_

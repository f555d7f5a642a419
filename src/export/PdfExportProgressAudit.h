#pragma once

#include "export/AuditExportJob.h"

namespace ombrel::export_ {

// The PDF export of an audit run: the page heading is the export's title, whole; the
// document's title and subject are the title and its keywords the statement. When the file is
// written the label shows "File Created <file> ... No of records exported : <n>" (red when a
// directory error ended the search early) and the bar stands at its maximum.
class PdfExportProgressAudit : public AuditExportJob
{
public:
    using AuditExportJob::AuditExportJob;

protected:
    std::shared_ptr<ExportJob> createExport(const ExportSource &source) const override;
    void created(const ExportJob &job) override;
};

} // namespace ombrel::export_

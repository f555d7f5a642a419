#pragma once

#include "export/AuditExportJob.h"
#include "export/PerEntryExport.h"

namespace ombrel::export_ {

// A true-last-logon or nested-membership export of an audit run: the PDF or Excel form of the
// per-entry export, reporting in the run's bars and labels ("Connecting to: <host>....",
// "Searching for Nested Members of : <dn>"). When a domain controller gave no rows the
// operation log of the run's tab gets "Error Occured while processing: " + the title + " -  "
// + the text that names the controllers.
class PerEntryExportAudit : public AuditExportJob
{
public:
    // `format` is Pdf or Excel; `flags` the statement's report markers.
    PerEntryExportAudit(const Arguments &arguments, std::shared_ptr<AuditExportRun> run, PerEntryExport::Format format,
                        const reports::ReportFlags &flags);

    // The policy of an audit export of these arguments.
    static PerEntryExport::Policy policyFor(const Arguments &arguments, PerEntryExport::Format format,
                                            const reports::ReportFlags &flags);
    // The log line of an export whose controllers did not all answer (without the log's prefix).
    static QString errorLine(const QString &processName, const QString &errorText);

protected:
    std::shared_ptr<ExportJob> createExport(const ExportSource &source) const override;
    void created(const ExportJob &job) override;

private:
    PerEntryExport::Format m_format;
    reports::ReportFlags m_flags;
};

} // namespace ombrel::export_

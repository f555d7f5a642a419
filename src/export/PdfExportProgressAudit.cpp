/*
 * Adapts the PDF export to an audit run: createExport() builds the job from the run's arguments,
 * and created() shows the finished job's file and record count in the run's display.
 */
#include "PdfExportProgressAudit.h"

#include "export/AuditExportRun.h"
#include "export/PdfExportProgress.h"
#include "shell/StaticVersion.h"

namespace ombrel::export_ {

std::shared_ptr<ExportJob> PdfExportProgressAudit::createExport(const ExportSource &source) const
{
    const Arguments &a = arguments();
    // The false leaves operational attributes unrequested.
    auto settings = PdfExportProgress::Settings::forStatement(a.pageObject, a.connectionDO, a.originalSqlString, false,
                                                              a.additionalControls);
    // Heading and information are both set, so the job uses these in place of the ones it would
    // derive from the statement.
    settings.heading = a.processName;
    PdfCanvas::Information information;
    information.title = a.processName;
    information.subject = a.processName;
    information.author = shell::StaticVersion::mainWindowTitle;
    information.keywords = a.originalSqlString;
    information.creator = shell::StaticVersion::mainWindowTitle;
    settings.information = information;
    return std::make_shared<PdfExportProgress>(settings, source);
}

void PdfExportProgressAudit::created(const ExportJob &job)
{
    // The second argument is true when the search ended with a directory error, even though a file
    // was written.
    run().setLabel(QStringLiteral("File Created ") + job.fileName() + QStringLiteral(" ... No of records exported : ")
                       + QString::number(job.count()),
                   !job.directoryError().isEmpty());
    run().fillBar();
    run().setListSelection(arguments().processedCount);
}

} // namespace ombrel::export_

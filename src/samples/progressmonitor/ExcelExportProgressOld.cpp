/*
 * Chooses and builds the export job for two factory classes that differ in a single flag. Both
 * pass their arguments to one helper, which derives the source from the browser and the settings
 * from the statement or the definition. The connection's value-joining preference is then checked
 * before the flag, so the report-column layout wins over page collecting. The job is only created
 * here; starting it is up to the caller.
 */
#include "ExcelExportProgressOld.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "export/ExcelExportProgress.h"
#include "samples/progressmonitor/PageCollectingExcelExport.h"
#include "samples/progressmonitor/ReportColumnExcelExport.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "sql/PageObject.h"

namespace ombrel::samples::progressmonitor {

namespace {

// The job of either twin: the report-column layout when the connection joins values with "|",
// else the Excel export, reading a page completely before writing it when `collectPages`.
std::shared_ptr<export_::ExportJob> earlierExportJob(const ombrel::connection::ConnectionDO &definition,
                                                     const std::shared_ptr<browser::OmbrelBrowser> &browser,
                                                     const QStringList &additionalControls,
                                                     const sql::PageObject *statement, bool collectPages)
{
    const export_::ExportSource source = export_::ExportSource::forBrowser(browser);
    // A statement takes precedence over the definition's own search, but the definition is still
    // passed along with it.
    const auto settings = statement
                              ? export_::ExcelExportProgress::Settings::forStatement(*statement, definition, false,
                                                                                     additionalControls)
                              : export_::ExcelExportProgress::Settings::forDefinition(definition, false, additionalControls);
    // Without a browser the preference is looked up under a null connection name.
    const QString connectionName = browser ? browser->connectionName() : QString();
    // False here means the values are joined with "|". collectPages is not looked at on this path,
    // so both factories return the same kind of job.
    if (!singletons::ReadWriteFileSingleton::getExcelSeprateByNewLine(connectionName)) {
        // An empty list is enough to start with: the job appends the columns it finds in the
        // entries.
        const QStringList columns = browser ? browser->reportingList() : QStringList();
        // Only the file name and the search are taken over from the settings; others, such as
        // exportDN, do not reach this job.
        return std::make_shared<ReportColumnExcelExport>(settings.fileName, settings.search, source, columns);
    }
    if (collectPages)
        return std::make_shared<PageCollectingExcelExport>(settings, source);
    return std::make_shared<export_::ExcelExportProgress>(settings, source);
}

} // namespace

std::shared_ptr<export_::ExportJob> ExcelExportProgressOld::create(const ombrel::connection::ConnectionDO &definition,
                                                                   const std::shared_ptr<browser::OmbrelBrowser> &browser,
                                                                   const QStringList &additionalControls,
                                                                   const sql::PageObject *statement)
{
    return earlierExportJob(definition, browser, additionalControls, statement, false);
}

std::shared_ptr<export_::ExportJob> PdfExportProgressOld::create(const ombrel::connection::ConnectionDO &definition,
                                                                 const std::shared_ptr<browser::OmbrelBrowser> &browser,
                                                                 const QStringList &additionalControls,
                                                                 const sql::PageObject *statement)
{
    return earlierExportJob(definition, browser, additionalControls, statement, true);
}

} // namespace ombrel::samples::progressmonitor

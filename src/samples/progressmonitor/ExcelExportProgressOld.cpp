#include "ExcelExportProgressOld.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "export/ExcelExportProgress.h"
#include "samples/progressmonitor/ReportColumnExcelExport.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "sql/PageObject.h"

namespace ombrel::samples::progressmonitor {

std::shared_ptr<export_::ExportJob> ExcelExportProgressOld::create(const ombrel::connection::ConnectionDO &definition,
                                                                   const std::shared_ptr<browser::OmbrelBrowser> &browser,
                                                                   const QStringList &additionalControls,
                                                                   const sql::PageObject *statement)
{
    const export_::ExportSource source = export_::ExportSource::forBrowser(browser);
    const auto settings = statement
                              ? export_::ExcelExportProgress::Settings::forStatement(*statement, definition, false,
                                                                                     additionalControls)
                              : export_::ExcelExportProgress::Settings::forDefinition(definition, false, additionalControls);
    const QString connectionName = browser ? browser->connectionName() : QString();
    if (!singletons::ReadWriteFileSingleton::getExcelSeprateByNewLine(connectionName)) {
        const QStringList columns = browser ? browser->reportingList() : QStringList();
        return std::make_shared<ReportColumnExcelExport>(settings.fileName, settings.search, source, columns);
    }
    return std::make_shared<export_::ExcelExportProgress>(settings, source);
}

} // namespace ombrel::samples::progressmonitor

#pragma once

#include <QStringList>

#include <memory>

namespace ombrel::browser {
class OmbrelBrowser;
}
namespace ombrel::connection {
class ConnectionDO;
}
namespace ombrel::export_ {
class ExportJob;
}
namespace ombrel::sql {
class PageObject;
}

namespace ombrel::samples::progressmonitor {

// The earlier export job: the export definition's search (or a statement's) on the tab's
// session into one Excel workbook at the definition's file. It is the program's Excel export
// job with this generation's choices: the extra control OIDs are sent critical before the
// paging control, and when the connection joins an attribute's values with "|" the sheet has
// the report-column layout (ReportColumnExcelExport) instead of one column per attribute.
class ExcelExportProgressOld
{
public:
    static std::shared_ptr<export_::ExportJob> create(const ombrel::connection::ConnectionDO &definition,
                                                      const std::shared_ptr<browser::OmbrelBrowser> &browser,
                                                      const QStringList &additionalControls,
                                                      const sql::PageObject *statement = nullptr);
};

// Its twin, which reads each page of results completely before it writes it
// (PageCollectingExcelExport): every row of a page has the columns known after the whole page,
// and the bar's maximum is set to the entries of each page. Otherwise the same job: the same
// controls, the same report-column layout when values are joined with "|".
class PdfExportProgressOld
{
public:
    static std::shared_ptr<export_::ExportJob> create(const ombrel::connection::ConnectionDO &definition,
                                                      const std::shared_ptr<browser::OmbrelBrowser> &browser,
                                                      const QStringList &additionalControls,
                                                      const sql::PageObject *statement = nullptr);
};

} // namespace ombrel::samples::progressmonitor

/*
 * Turns a set of export parameters into a CSV, LDIF or statement export job and runs it behind a
 * progress window. Each starter takes the file name and the search from the parameters and the
 * source from the browser tab, then passes the job to one shared helper that builds and starts the
 * window. The helper sets no outcome, so these windows show the job's own record count and
 * left-out note.
 */
#include "ExportJobStarters.h"

#include "connection/ConnectionDO.h"
#include "export/CsvExportProgress.h"
#include "export/LdifExportProgress.h"
#include "export/SQLStatementExportProgress.h"
#include "export/ui/ExportProgressWindow.h"

namespace ombrel::export_::ui {

namespace {

ExportProgressWindow *startExportBehindWindow(const std::shared_ptr<ExportJob> &job, QWidget *parent)
{
    // The window shares ownership of the job, so the caller's pointer may go as soon as this
    // returns. The window deletes itself on close, so a caller that keeps the returned pointer
    // needs a guard such as QPointer.
    auto *window = new ExportProgressWindow(parent, job);
    window->start();
    return window;
}

} // namespace

ExportProgressWindow *startCsvExport(const connection::ConnectionDO &parameters,
                                     const std::shared_ptr<browser::OmbrelBrowser> &browser, const QString &delimiter,
                                     bool quoteValues, bool exportOperationalAttributes, QWidget *parent)
{
    // Unlike the other two formats, CSV needs options, and they are derived from the same
    // parameters object that gives the file name and the search.
    const auto options =
        CsvExportProgress::Options::forDefinition(parameters, delimiter, quoteValues, exportOperationalAttributes);
    return startExportBehindWindow(std::make_shared<CsvExportProgress>(parameters.getExportFileName(),
                                                                 ExportSearch::fromConnectionDO(parameters),
                                                                 ExportSource::forBrowser(browser), options),
                             parent);
}

ExportProgressWindow *startLdifExport(const connection::ConnectionDO &parameters,
                                      const std::shared_ptr<browser::OmbrelBrowser> &browser, QWidget *parent)
{
    return startExportBehindWindow(std::make_shared<LdifExportProgress>(parameters.getExportFileName(),
                                                                  ExportSearch::fromConnectionDO(parameters),
                                                                  ExportSource::forBrowser(browser)),
                             parent);
}

ExportProgressWindow *startStatementExport(SqlStatementFormat::Kind kind, const connection::ConnectionDO &parameters,
                                           const std::shared_ptr<browser::OmbrelBrowser> &browser, QWidget *parent)
{
    return startExportBehindWindow(std::make_shared<SQLStatementExportProgress>(kind, parameters.getExportFileName(),
                                                                          ExportSearch::fromConnectionDO(parameters),
                                                                          ExportSource::forBrowser(browser)),
                             parent);
}

} // namespace ombrel::export_::ui

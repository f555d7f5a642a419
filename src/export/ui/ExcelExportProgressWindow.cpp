/*
 * Creates an Excel export job for a browser tab, puts it behind a progress window with the job's
 * own finalizing text, count and left-out note, and starts it.
 */
#include "ExcelExportProgressWindow.h"

#include "export/ui/ExportProgressWindow.h"

namespace ombrel::export_::ui {

ExportProgressWindow *startExcelExport(const ExcelExportProgress::Settings &settings,
                                       const std::shared_ptr<browser::OmbrelBrowser> &browser, QWidget *parent)
{
    auto job = std::make_shared<ExcelExportProgress>(settings, ExportSource::forBrowser(browser));
    auto *window = new ExportProgressWindow(parent, job, settings.fromStatement ? QSize(507, 188) : QSize(502, 186));
    // The window already owns the job, so the callbacks kept in it hold the job weakly and fall
    // back to 0 or an empty note once it is gone.
    std::weak_ptr<ExcelExportProgress> weak = job;
    window->setOutcome({
        .finalizingText = QStringLiteral("Finalizing Export, Please wait...."),
        .count = [weak] { const auto j = weak.lock(); return j ? j->exported() : 0; },
        .leftOut = [weak] { const auto j = weak.lock(); return j ? j->leftOutNote() : QString(); },
    });
    window->start();
    return window;
}

} // namespace ombrel::export_::ui

/*
 * Opens the progress window over either of two export jobs and offers both as command-line
 * samples. Both public starters create their job and pass it to one shared function, which wires
 * the window's outcome callbacks and the job's listener before it starts the window. The sample
 * runner takes a starter as a function pointer, so the two samples differ only in name and job.
 */
#include "ExcelExportProgressOldWindow.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "export/ExportJob.h"
#include "export/ui/ExportProgressWindow.h"
#include "samples/progressmonitor/ExcelExportProgressOld.h"
#include "shell/OmbrelMainApp.h"
#include "util/UiThread.h"

#include <QApplication>
#include <QPointer>
#include <QProgressBar>

#include <cstdio>

namespace ombrel::samples::progressmonitor::ui {

namespace {

// The "Excel Export" window of either twin's job, started.
export_::ui::ExportProgressWindow *startEarlierExport(const std::shared_ptr<export_::ExportJob> &job, QWidget *parent)
{
    auto *window = new export_::ui::ExportProgressWindow(parent, job, QSize(502, 186));
    window->setWindowTitle(QStringLiteral("Excel Export"));
    // The outcome callbacks hold the job weakly, so they don't prolong its life; once it is gone
    // they answer 0 and an empty note.
    std::weak_ptr<export_::ExportJob> weak = job;
    window->setOutcome({
        .finalizingText = QStringLiteral("Finalizing Export, Please wait...."),
        .count = [weak] { const auto j = weak.lock(); return j ? j->exported() : 0; },
        .leftOut = [weak] { const auto j = weak.lock(); return j ? j->leftOutNote() : QString(); },
    });
    // A job that writes a page at its end sets the bar's maximum to the entries of the page.
    export_::ExportJob::Listener listener = job->listener();
    // The listener is copied, changed in this one member and set back, so the job's other
    // callbacks stay as they were.
    QPointer<QProgressBar> bar = window->progressBar();
    listener.maximum = [bar](int maximum) {
        util::postToUi(bar, [bar, maximum] {
            // A QProgressBar whose minimum and maximum are both 0 turns into a busy indicator, so
            // a maximum of 0 or less is dropped.
            if (maximum > 0)
                bar->setMaximum(maximum);
        });
    };
    // Set before start(), so that the first maximum the job reports already reaches the bar.
    job->setListener(listener);
    window->start();
    return window;
}

// "--connection <saved name> <file.xls>": the connection's base into the file, until the
// window closes.
int runEarlierExportSample(const QString &name, const QStringList &arguments,
                           export_::ui::ExportProgressWindow *(*start)(const ombrel::connection::ConnectionDO &,
                                                                        const std::shared_ptr<browser::OmbrelBrowser> &,
                                                                        const QStringList &, QWidget *))
{
    const auto browser = shell::OmbrelMainApp::currentOmbrelBrowser();
    // The only argument taken is the file name; the connection comes from the current browser.
    if (!browser || arguments.size() != 1) {
        std::fprintf(stderr, "Usage: ombrel --sample %s --connection <saved name> <file.xls>\n", qPrintable(name));
        return 1;
    }
    // The file name goes into a copy, not into the browser's own definition.
    ombrel::connection::ConnectionDO definition = *browser->getConnectionDO();
    definition.setExportFileName(arguments.first());
    QPointer<export_::ui::ExportProgressWindow> window = start(definition, browser, {}, nullptr);
    // Closing the window deletes it, which sets the QPointer to null and ends the loop.
    // WaitForMoreEvents sleeps between events instead of spinning.
    while (window)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return 0;
}

} // namespace

export_::ui::ExportProgressWindow *startExcelExportProgressOld(const ombrel::connection::ConnectionDO &definition,
                                                               const std::shared_ptr<browser::OmbrelBrowser> &browser,
                                                               const QStringList &additionalControls, QWidget *parent)
{
    return startEarlierExport(ExcelExportProgressOld::create(definition, browser, additionalControls), parent);
}

export_::ui::ExportProgressWindow *startPdfExportProgressOld(const ombrel::connection::ConnectionDO &definition,
                                                             const std::shared_ptr<browser::OmbrelBrowser> &browser,
                                                             const QStringList &additionalControls, QWidget *parent)
{
    return startEarlierExport(PdfExportProgressOld::create(definition, browser, additionalControls), parent);
}

int runExcelExportProgressOldSample(const QStringList &arguments)
{
    return runEarlierExportSample(QStringLiteral("ExcelExportProgressOld"), arguments, &startExcelExportProgressOld);
}

int runPdfExportProgressOldSample(const QStringList &arguments)
{
    return runEarlierExportSample(QStringLiteral("PdfExportProgressOld"), arguments, &startPdfExportProgressOld);
}

} // namespace ombrel::samples::progressmonitor::ui

#include "ExcelExportProgressOldWindow.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "export/ExportJob.h"
#include "export/ui/ExportProgressWindow.h"
#include "samples/progressmonitor/ExcelExportProgressOld.h"
#include "shell/OmbrelMainApp.h"

#include <QApplication>
#include <QPointer>

#include <cstdio>

namespace ombrel::samples::progressmonitor::ui {

export_::ui::ExportProgressWindow *startExcelExportProgressOld(const ombrel::connection::ConnectionDO &definition,
                                                               const std::shared_ptr<browser::OmbrelBrowser> &browser,
                                                               const QStringList &additionalControls, QWidget *parent)
{
    const auto job = ExcelExportProgressOld::create(definition, browser, additionalControls);
    auto *window = new export_::ui::ExportProgressWindow(parent, job, QSize(502, 186));
    window->setWindowTitle(QStringLiteral("Excel Export"));
    std::weak_ptr<export_::ExportJob> weak = job;
    window->setOutcome({
        .finalizingText = QStringLiteral("Finalizing Export, Please wait...."),
        .count = [weak] { const auto j = weak.lock(); return j ? j->exported() : 0; },
        .leftOut = [weak] { const auto j = weak.lock(); return j ? j->leftOutNote() : QString(); },
    });
    window->start();
    return window;
}

int runExcelExportProgressOldSample(const QStringList &arguments)
{
    const auto browser = shell::OmbrelMainApp::currentOmbrelBrowser();
    if (!browser || arguments.size() != 1) {
        std::fputs("Usage: ombrel --sample ExcelExportProgressOld --connection <saved name> <file.xls>\n", stderr);
        return 1;
    }
    ombrel::connection::ConnectionDO definition = *browser->getConnectionDO();
    definition.setExportFileName(arguments.first());
    QPointer<export_::ui::ExportProgressWindow> window = startExcelExportProgressOld(definition, browser, {});
    while (window)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return 0;
}

} // namespace ombrel::samples::progressmonitor::ui

#pragma once

#include <QStringList>

#include <memory>

class QWidget;

namespace ombrel::browser {
class OmbrelBrowser;
}
namespace ombrel::connection {
class ConnectionDO;
}
namespace ombrel::export_::ui {
class ExportProgressWindow;
}

namespace ombrel::samples::progressmonitor::ui {

// Starts the earlier export job behind the "Excel Export" progress window (502 x 186) and
// returns the window, which deletes itself when closed.
export_::ui::ExportProgressWindow *startExcelExportProgressOld(const ombrel::connection::ConnectionDO &definition,
                                                               const std::shared_ptr<browser::OmbrelBrowser> &browser,
                                                               const QStringList &additionalControls,
                                                               QWidget *parent = nullptr);

// The same window over its twin's job, which reads each page completely before writing it.
export_::ui::ExportProgressWindow *startPdfExportProgressOld(const ombrel::connection::ConnectionDO &definition,
                                                             const std::shared_ptr<browser::OmbrelBrowser> &browser,
                                                             const QStringList &additionalControls,
                                                             QWidget *parent = nullptr);

// The samples: "--connection <saved name> <file.xls>" exports the connection's base into the
// file and waits for the window to close.
int runExcelExportProgressOldSample(const QStringList &arguments);
int runPdfExportProgressOldSample(const QStringList &arguments);

} // namespace ombrel::samples::progressmonitor::ui

#pragma once

#include "export/ExcelExportProgress.h"

#include <memory>

class QWidget;

namespace ombrel::browser {
class OmbrelBrowser;
}

namespace ombrel::export_::ui {

class ExportProgressWindow;

// Starts an Excel export on the connection tab `browser` (its session, reconnected first when
// closed, its editors and options) behind an "Excel Export" window, and returns the window
// (it deletes itself when closed).
ExportProgressWindow *startExcelExport(const ExcelExportProgress::Settings &settings,
                                       const std::shared_ptr<browser::OmbrelBrowser> &browser,
                                       QWidget *parent = nullptr);

} // namespace ombrel::export_::ui

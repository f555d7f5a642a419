#pragma once

#include "export/PdfExportProgress.h"

#include <memory>

class QWidget;

namespace ombrel::browser {
class OmbrelBrowser;
}

namespace ombrel::export_::ui {

class ExportProgressWindow;

// Starts a PDF export on the connection tab `browser` (its session, reconnected first when
// closed, its editors and connection name) behind a "Pdf Export" window, and returns the
// window (it deletes itself when closed).
ExportProgressWindow *startPdfExport(const PdfExportProgress::Settings &settings,
                                     const std::shared_ptr<browser::OmbrelBrowser> &browser,
                                     QWidget *parent = nullptr);

} // namespace ombrel::export_::ui

#pragma once

#include "export/PerEntryExport.h"
#include "export/ui/ExportProgressWindow.h"

#include <memory>

class QWidget;

namespace ombrel::browser {
class OmbrelBrowser;
}
namespace ombrel::connection {
class ConnectionDO;
}
namespace ombrel::sql {
class PageObject;
}

namespace ombrel::export_::ui {

// The progress window of a true-last-logon or nested-membership export: the export window
// with the controller and walk steps on its second line ("Connecting to: <host>....",
// "Searching for Nested Members of : <dn>"), a bar whose maximum is the entry count limit
// + 10 (+ the naming contexts of a whole-directory statement), and a finish that names in red
// the controllers that gave no rows ("Results may be incorrect, unable to connect to: " ...).
class PerEntryExportWindow : public ExportProgressWindow
{
    Q_OBJECT
public:
    PerEntryExportWindow(QWidget *parent, std::shared_ptr<PerEntryExport> job, int barMaximum);

    // The bar's maximum of a run: the entry count limit (decimal text; no number: 0) + 10,
    // raised by the naming contexts when the statement reads the whole directory.
    static int barMaximumOf(const QString &entryCountLimit, int namingContexts);

private:
    void showOutcome();

    std::shared_ptr<PerEntryExport> m_perEntryJob;
    int m_barMaximum;
};

// Starts the export of a statement from the SQL export page on the connection tab `browser`:
// `format` and the statement's report markers choose the form; `exportSettings` holds the
// file, the entry count limit and the DN switch; `controlOids` are the statement's controls
// without the markers; `delimiter` and `quoteValues` are the CSV choices of the page. Returns
// the window (it deletes itself when closed). `exportOperationalAttributes` is the page's
// "Export Operational Attributes" box. An export that merges the controllers' values of a tab
// whose controllers were never read reads them first, as a job in a progress window; its
// Cancel starts nothing (nullptr).
PerEntryExportWindow *startPerEntryExport(const sql::PageObject &page, const connection::ConnectionDO &exportSettings,
                                          PerEntryExport::Format format, const reports::ReportFlags &flags,
                                          const QStringList &controlOids,
                                          const std::shared_ptr<browser::OmbrelBrowser> &browser,
                                          const QString &delimiter = QStringLiteral(","), bool quoteValues = true,
                                          QWidget *parent = nullptr, bool exportOperationalAttributes = false);

} // namespace ombrel::export_::ui

#pragma once

#include "export/SqlStatementFormat.h"

#include <QString>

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

// Start the CSV, LDIF and statement exports of a set of export parameters on the connection
// tab `browser` (its session, reconnected first when closed, its editors and schema), each
// behind its progress window, which deletes itself when closed. The parameters give the
// file, the search and the attributes.
ExportProgressWindow *startCsvExport(const connection::ConnectionDO &parameters,
                                     const std::shared_ptr<browser::OmbrelBrowser> &browser, const QString &delimiter,
                                     bool quoteValues, bool exportOperationalAttributes, QWidget *parent = nullptr);
ExportProgressWindow *startLdifExport(const connection::ConnectionDO &parameters,
                                      const std::shared_ptr<browser::OmbrelBrowser> &browser, QWidget *parent = nullptr);
ExportProgressWindow *startStatementExport(SqlStatementFormat::Kind kind, const connection::ConnectionDO &parameters,
                                           const std::shared_ptr<browser::OmbrelBrowser> &browser,
                                           QWidget *parent = nullptr);

} // namespace ombrel::export_::ui

#pragma once

#include "export/ExportProgressDirect.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace ombrel::connection {
class ConnectionDO;
}
namespace ombrel::ldap {
class LDAPConnection;
}
namespace ombrel::sql {
class PageObject;
}

namespace ombrel::export_ {

// The workbook of a saved task, written without any window on the constructing thread: the
// constructor runs the whole export on the session the scheduler opened (it never closes it).
// Once the workbook is in place, "File Created : <path>" and "Number of Records Exported : <n>"
// (the rows in the sheet) go to standard output and the scheduler log; "Error: <message>" goes
// to standard error and the log when the export failed or the search ended early (a size
// limit, a full sheet). Entries left out for a value too long for a cell are named on standard
// error.
//
// Several values of an attribute are joined by the task's separator, a line feed when it has
// none. A statement sends the controls of its clause, and the show-deleted control (critical)
// when its filter holds "isDeleted=" and the clause does not name it.
class ExcelExportProgressDirect
{
public:
    // A saved search: base, scope, filter, attributes, count limit, DN switch and output path
    // of `task`.
    ExcelExportProgressDirect(const connection::ConnectionDO &task, const std::shared_ptr<ldap::LDAPConnection> &session,
                              const QString &separator, bool formatDates, bool exportOperationalAttributes);
    // A saved statement, already executed into `page`; `task` gives the count limit, the DN
    // switch and the output path.
    ExcelExportProgressDirect(const sql::PageObject &page, const connection::ConnectionDO &task,
                              const std::shared_ptr<ldap::LDAPConnection> &session, const QString &separator,
                              bool formatDates, bool exportOperationalAttributes, const QStringList &controlOids = {});

    // Succeeded only when the workbook is complete and nothing ended the search early; the
    // caller's exit status.
    const ExportProgressDirect::Result &result() const { return m_result; }
    // The rows written.
    int count() const { return m_count; }
    // Nothing is held after the run; kept for the scheduler's call.
    void closeAll() {}

private:
    ExportProgressDirect::Result m_result;
    int m_count = 0;
};

} // namespace ombrel::export_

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

// The PDF report of a saved task, made without any window on the constructing thread: the
// constructor runs the whole export on the session the scheduler opened (it never closes it)
// and reports through ExportProgressDirect: "File Created : <path>" and "Number of Records
// Exported : <n>" on standard output and in the scheduler log, "Error: <message>" on standard
// error and in the log when it failed or the search ended early.
//
// The page header names the task's connection and, for a statement, the statement (line
// feeds as spaces, cut to 50 characters and "..."); the footer names the product. Several
// values of an attribute are joined by the task's separator, a line feed when it has none.
// A statement sends the controls of its clause, and the show-deleted control (critical) when
// its filter holds "isDeleted=" and the clause does not name it.
class PdfExportProgressDirect
{
public:
    // A saved search: base, scope, filter, attributes, count limit, DN switch and output path
    // of `task`.
    PdfExportProgressDirect(const connection::ConnectionDO &task, const std::shared_ptr<ldap::LDAPConnection> &session,
                            const QString &separator, bool formatDates, bool exportOperationalAttributes);
    // A saved statement, already executed into `page`; `task` gives the count limit, the DN
    // switch and the output path; `heading` is the statement.
    PdfExportProgressDirect(const sql::PageObject &page, const connection::ConnectionDO &task,
                            const std::shared_ptr<ldap::LDAPConnection> &session, const QString &separator,
                            bool formatDates, const QString &heading, bool exportOperationalAttributes,
                            const QStringList &controlOids = {});

    // Succeeded only when the file is complete and nothing ended the search early; the
    // caller's exit status.
    const ExportProgressDirect::Result &result() const { return m_result; }
    int count() const { return m_count; }
    // Nothing is held after the run; kept for the scheduler's call.
    void closeAll() {}

private:
    ExportProgressDirect::Result m_result;
    int m_count = 0;
};

} // namespace ombrel::export_

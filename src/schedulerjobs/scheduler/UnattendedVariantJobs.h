#pragma once

#include "export/ExportProgressDirect.h"
#include "export/reports/ReportMarkers.h"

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

namespace ombrel::schedulerjobs::scheduler {

// The report variants of a saved statement that a marker chooses (the merge over every domain
// controller, the nested membership lists) run as the per-entry export of the statement's
// format; the task's flags choose the variant.
class UnattendedVariantJobs
{
public:
    enum class Format { Csv, Excel, Pdf };

    // What a variant job is handed: the variant flags, the task's own connection, the parsed
    // search, the job record (count limit, DN switch, output path) and the format's options.
    struct Input
    {
        export_::reports::ReportFlags flags;
        bool exportOperationalAttributes = false;
        std::shared_ptr<connection::ConnectionDO> connectionDO;
        int countLimit = 0;
        QStringList controls;
        bool quote = false;
        // The CSV delimiter, or the workbook's and document's value separator.
        QString delimiter;
        bool formatDates = false;
        std::shared_ptr<ldap::LDAPConnection> session;
        std::shared_ptr<connection::ConnectionDO> jobRecord;
        const sql::PageObject *page = nullptr;
        // The stored statement (the PDF document's title and subject).
        QString statement;
    };
    // Runs the export to its end on the calling thread. The result's error is the failure's
    // message, which the job has already written to the log, standard output and standard
    // error (empty when the file is complete, or when the job failed without a message).
    static export_::ExportProgressDirect::Result run(Format format, const Input &input);
};

} // namespace ombrel::schedulerjobs::scheduler

#pragma once

#include "export/ExportProgressDirect.h"
#include "export/reports/ReportMarkers.h"

#include <QString>
#include <QStringList>

#include <functional>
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
// controller, the nested membership lists) run as jobs of their own. This is the one table
// that names them: a format and variant without an entry is not in this build, and the run
// says so instead of exporting.
class UnattendedVariantJobs
{
public:
    enum class Format { Csv, Excel, Pdf };
    enum class Variant { AllControllers, NestedMembership };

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
    using Job = std::function<export_::ExportProgressDirect::Result(const Input &)>;

    // The job of a format and variant; an empty function when it is not in this build.
    static Job find(Format format, Variant variant);
    // "CSV", "Excel", "PDF" and the variant's words, for the run's message.
    static QString describe(Format format, Variant variant);
};

} // namespace ombrel::schedulerjobs::scheduler

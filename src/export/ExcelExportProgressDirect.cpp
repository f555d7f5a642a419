/*
 * Runs a complete Excel export inside a constructor, for a saved search or a saved statement. Both
 * constructors build the settings, fix the separator through forTask(), run a local
 * ExcelExportProgress on the given session and keep only its result and count, so the job is gone
 * when they return.
 */
#include "ExcelExportProgressDirect.h"

#include "connection/ConnectionDO.h"
#include "export/ExcelExportProgress.h"
#include "export/ExportSource.h"
#include "sql/PageObject.h"

namespace ombrel::export_ {

namespace {

ExcelExportProgress::Settings forTask(ExcelExportProgress::Settings settings, const QString &separator)
{
    // A separator that is not empty keeps ExcelExportProgress::open() from consulting the
    // connection's Excel option, so a task without one gets a line feed whatever that option says.
    settings.separator = separator.isEmpty() ? QStringLiteral("\n") : separator;
    return settings;
}

} // namespace

ExcelExportProgressDirect::ExcelExportProgressDirect(const connection::ConnectionDO &task,
                                                     const std::shared_ptr<ldap::LDAPConnection> &session,
                                                     const QString &separator, bool /*formatDates*/,
                                                     bool exportOperationalAttributes)
{
    // The date switch is read by the value conversion itself.
    ExcelExportProgress job(
        forTask(ExcelExportProgress::Settings::forDefinition(task, exportOperationalAttributes), separator),
        ExportSource::forSession(session, task.getConnectionName()));
    m_result = ExportProgressDirect::run(job);
    // Read after the run, when the entries found and those left out are final.
    m_count = job.exported();
}

ExcelExportProgressDirect::ExcelExportProgressDirect(const sql::PageObject &page, const connection::ConnectionDO &task,
                                                     const std::shared_ptr<ldap::LDAPConnection> &session,
                                                     const QString &separator, bool /*formatDates*/,
                                                     bool exportOperationalAttributes,
                                                     const QStringList &controlOids)
{
    // Only the search is replaced below; the file, the DN choice and the columns set here stay.
    // The controls are not passed here because the new search brings its own.
    ExcelExportProgress::Settings settings =
        forTask(ExcelExportProgress::Settings::forStatement(page, task, exportOperationalAttributes), separator);
    // A saved statement sends its controls (its markers taken out), as the window does.
    settings.search = ExportSearch::fromPageObject(page, task.getEntryCountLimit(), controlOids, true);
    ExcelExportProgress job(settings, ExportSource::forSession(session, task.getConnectionName()));
    m_result = ExportProgressDirect::run(job);
    m_count = job.exported();
}

} // namespace ombrel::export_

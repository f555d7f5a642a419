/*
 * Runs a whole PDF export inside a constructor, so that once the object exists the job is over and
 * just its result and record count remain. Both constructors go the same way: build the settings,
 * put the task's separator and the saved-task mark on them, wrap the caller's session as the
 * source, run, then copy the count.
 */
#include "PdfExportProgressDirect.h"

#include "connection/ConnectionDO.h"
#include "export/ExportSource.h"
#include "export/PdfExportProgress.h"
#include "sql/PageObject.h"

namespace ombrel::export_ {

namespace {

// Only a truly empty separator is replaced: a single space counts as given and is kept.
QString separatorOf(const QString &taskSeparator)
{
    return taskSeparator.isEmpty() ? QStringLiteral("\n") : taskSeparator;
}

} // namespace

PdfExportProgressDirect::PdfExportProgressDirect(const connection::ConnectionDO &task,
                                                 const std::shared_ptr<ldap::LDAPConnection> &session,
                                                 const QString &separator, bool /*formatDates*/,
                                                 bool exportOperationalAttributes)
{
    // The date switch is read by the value conversion itself.
    PdfExportProgress::Settings settings = PdfExportProgress::Settings::forDefinition(task, exportOperationalAttributes);
    // Set after forDefinition(), which returns a complete Settings object and would overwrite
    // anything put there earlier.
    settings.separator = separatorOf(separator);
    settings.savedTask = true;
    PdfExportProgress job(settings, ExportSource::forSession(session, task.getConnectionName()));
    m_result = ExportProgressDirect::run(job);
    // The job is local to the constructor, so its count must be taken here, after run() and before
    // the job is destroyed.
    m_count = job.count();
}

PdfExportProgressDirect::PdfExportProgressDirect(const sql::PageObject &page, const connection::ConnectionDO &task,
                                                 const std::shared_ptr<ldap::LDAPConnection> &session,
                                                 const QString &separator, bool /*formatDates*/,
                                                 const QString &heading, bool exportOperationalAttributes,
                                                 const QStringList &controlOids)
{
    PdfExportProgress::Settings settings =
        PdfExportProgress::Settings::forStatement(page, task, heading, exportOperationalAttributes);
    // A saved statement sends its controls (its markers taken out), as the window does.
    settings.search = ExportSearch::fromPageObject(page, task.getEntryCountLimit(), controlOids, true);
    settings.separator = separatorOf(separator);
    settings.savedTask = true;
    PdfExportProgress job(settings, ExportSource::forSession(session, task.getConnectionName()));
    m_result = ExportProgressDirect::run(job);
    m_count = job.count();
}

} // namespace ombrel::export_

#include "ExcelExportProgressDirect.h"

#include "connection/ConnectionDO.h"
#include "export/ExcelExportProgress.h"
#include "export/ExportSource.h"
#include "log/SchedulerLogListener.h"
#include "progressmonitor/JobMonitor.h"
#include "sql/PageObject.h"
#include "util/OmbrelException.h"

#include <cstdio>

namespace ombrel::export_ {

namespace {

void outcomeLine(const QString &text, std::FILE *stream)
{
    log::SchedulerLogListener::instance().publishMessage(text);
    std::fputs((text + QLatin1Char('\n')).toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

// As ExportProgressDirect, but counting the rows that reached the sheet: an entry left out
// for a value too long for a cell is found but not exported.
ExportProgressDirect::Result runUnattended(ExcelExportProgress &job)
{
    ExportProgressDirect::Result result;
    progressmonitor::JobMonitor monitor;
    try {
        job.run(monitor);
    } catch (const std::exception &failure) {
        result.error = util::messageOf(failure);
    } catch (...) {
        result.error = QStringLiteral("Unknown failure");
    }
    if (job.fileCreated()) {
        outcomeLine(QStringLiteral("File Created : ") + job.fileName(), stdout);
        outcomeLine(QStringLiteral("Number of Records Exported : ") + QString::number(job.exported()), stdout);
        result.error = job.directoryError();
        const QString note = job.leftOutNote();
        if (!note.isEmpty())
            std::fputs((note + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
    }
    if (!result.error.isEmpty())
        outcomeLine(QStringLiteral("Error: ") + result.error, stderr);
    result.succeeded = job.fileCreated() && result.error.isEmpty();
    return result;
}

ExcelExportProgress::Settings forTask(ExcelExportProgress::Settings settings, const QString &separator)
{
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
    m_result = runUnattended(job);
    m_count = job.exported();
}

ExcelExportProgressDirect::ExcelExportProgressDirect(const sql::PageObject &page, const connection::ConnectionDO &task,
                                                     const std::shared_ptr<ldap::LDAPConnection> &session,
                                                     const QString &separator, bool /*formatDates*/,
                                                     bool exportOperationalAttributes)
{
    ExcelExportProgress::Settings settings =
        forTask(ExcelExportProgress::Settings::forStatement(page, task, exportOperationalAttributes), separator);
    // A saved statement sends the show-deleted control for "isDeleted=" instead of its markers.
    settings.search = ExportSearch::fromPageObject(page, task.getEntryCountLimit(), {}, true);
    ExcelExportProgress job(settings, ExportSource::forSession(session, task.getConnectionName()));
    m_result = runUnattended(job);
    m_count = job.exported();
}

} // namespace ombrel::export_

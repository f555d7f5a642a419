/*
 * Runs a per-entry export for a task without a progress window, sending its console lines to
 * standard output. run() has create() turn the task into a job, runs that job to its end and then
 * corrects the result if controllers gave no rows. create() takes its policy from policyFor() and
 * its controllers from the task or from discovery.
 */
#include "PerEntryExportDirect.h"

#include "connection/ConnectionDO.h"
#include "export/ControllerDiscovery.h"
#include "export/ExportSource.h"
#include "log/SchedulerLogListener.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "sql/PageObject.h"

#include <cstdio>

namespace ombrel::export_ {

// The task's exportDO and page must be set, as they are used unchecked; a null connectionDO just
// leaves the connection name and base DN empty.
PerEntryExport::Policy PerEntryExportDirect::policyFor(const Task &task)
{
    PerEntryExport::Policy policy;
    policy.format = task.format;
    policy.form = PerEntryExport::Form::Unattended;
    policy.flags = task.flags;
    policy.exportDN = task.exportDO->isExportDN();
    policy.requestedAttributes = task.page->getSearchAttribs();
    policy.statement = task.statement;
    policy.delimiter = task.delimiter;
    policy.quoteValues = task.quoteValues;
    const QString connectionName = task.connectionDO ? task.connectionDO->getConnectionName() : QString();
    policy.connectionName = connectionName;
    policy.exportOperationalAttributes = task.exportOperationalAttributes;
    if (task.connectionDO)
        policy.definitionBaseDn = task.connectionDO->getBaseDn();
    // CSV ignores the connection's setting, so joining adds no line break inside a record: nested
    // values a and b become "a|b". PDF and Excel both follow the setting.
    if (task.format == PerEntryExport::Format::Csv)
        policy.valueSeparator = QStringLiteral("|");
    else
        policy.valueSeparator = singletons::ReadWriteFileSingleton::getExcelSeprateByNewLine(connectionName)
                                    ? QStringLiteral("\n")
                                    : QStringLiteral("|");
    return policy;
}

std::shared_ptr<PerEntryExport> PerEntryExportDirect::create(const Task &task)
{
    const QString connectionName = task.connectionDO ? task.connectionDO->getConnectionName() : QString();
    const ExportSource source = ExportSource::forSession(task.session, connectionName);
    // The task's own entry count limit, as every other saved export reads it.
    const ExportSearch search = ExportSearch::fromPageObject(*task.page, task.exportDO->getEntryCountLimit(), task.controlOids, true);
    PerEntryExport::Controllers controllers;
    // Controllers supplied by the task win outright, whatever its flags say. Discovery needs both
    // the merge flag and a session; otherwise the list stays absent.
    if (task.controllers) {
        controllers = *task.controllers;
    } else if (task.flags.mergesControllers() && task.session) {
        controllers.list = ControllerDiscovery::controllersOf(*task.session);
        controllers.definition = task.connectionDO;
    }
    auto job = std::make_shared<PerEntryExport>(task.exportDO->getExportFileName(), search, source, policyFor(task),
                                                controllers);
    PerEntryExport::Steps steps;
    steps.console = [](const QString &line) {
        std::fputs((line + QLatin1Char('\n')).toLocal8Bit().constData(), stdout);
        // Flushed per line so that output redirected to a pipe or file appears as the run
        // proceeds.
        std::fflush(stdout);
    };
    job->setSteps(steps);
    return job;
}

ExportProgressDirect::Result PerEntryExportDirect::run(const Task &task)
{
    const std::shared_ptr<PerEntryExport> job = create(task);
    // The unreachable controllers are known only after this returns, so they must be asked for
    // below it.
    ExportProgressDirect::Result result = ExportProgressDirect::run(*job);
    // A file without the rows of a controller may be incomplete: the run says so in the log
    // and does not end as a success.
    if (const QString unreachable = job->unreachableText(); !unreachable.isEmpty() && job->fileCreated()) {
        // Told where the run's other lines go: the log, and the standard output that the
        // scheduler mails.
        const QString line = QStringLiteral("Error: ") + unreachable;
        log::SchedulerLogListener::instance().publishMessage(line);
        // The controller text ends with a space after its last host, which trimming removes before
        // the line break.
        std::fputs((line.trimmed() + QLatin1Char('\n')).toLocal8Bit().constData(), stdout);
        std::fflush(stdout);
        // The file is kept; only the result changes. If no file was created, this branch is
        // skipped and the export's own result stands.
        result.succeeded = false;
        result.error = PerEntryExport::withUnreachable(result.error, unreachable);
    }
    return result;
}

} // namespace ombrel::export_

/*
 * Builds the PDF or Excel per-entry export of one audit statement and shows its progress and
 * outcome in the audit run. createExport() combines the search, the policy from policyFor() and,
 * for a controller merge, the controller list, then wires the job's steps to the run. created()
 * reads the job afterwards: missing controllers go to the browser's log, and the file name and
 * record count to the run's label.
 */
#include "PerEntryExportAudit.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "export/AuditExportRun.h"
#include "export/ExportSource.h"
#include "log/LogListener.h"
#include "singletons/ReadWriteFileSingleton.h"

namespace ombrel::export_ {

PerEntryExportAudit::PerEntryExportAudit(const Arguments &arguments, std::shared_ptr<AuditExportRun> run,
                                         PerEntryExport::Format format, const reports::ReportFlags &flags)
    : AuditExportJob(arguments, std::move(run)), m_format(format), m_flags(flags)
{
}

// Leaves the delimiter, quoting and operational-attribute settings at the Policy defaults.
PerEntryExport::Policy PerEntryExportAudit::policyFor(const Arguments &arguments, PerEntryExport::Format format,
                                                       const reports::ReportFlags &flags)
{
    PerEntryExport::Policy policy;
    policy.format = format;
    policy.form = PerEntryExport::Form::Audit;
    policy.flags = flags;
    policy.exportDN = arguments.connectionDO.isExportDN();
    policy.requestedAttributes = arguments.pageObject.getSearchAttribs();
    policy.statement = arguments.originalSqlString;
    policy.processName = arguments.processName;
    // The PDF puts each value on a line of its own; the workbook follows the connection.
    const QString connectionName = arguments.ombrelBrowser ? arguments.ombrelBrowser->connectionName() : QString();
    policy.connectionName = connectionName;
    // Without a browser or a definition the base DN stays empty, and a statement over the whole
    // directory is then not refused on its account.
    if (const auto definition = arguments.ombrelBrowser ? arguments.ombrelBrowser->getConnectionDO() : nullptr)
        policy.definitionBaseDn = definition->getBaseDn();
    // The connection's setting is read for Excel only. With it off, nested values a and b share a
    // cell as "a|b"; a PDF always breaks the line between them.
    policy.valueSeparator = format == PerEntryExport::Format::Excel
                                    && !singletons::ReadWriteFileSingleton::getExcelSeprateByNewLine(connectionName)
                                ? QStringLiteral("|")
                                : QStringLiteral("\n");
    return policy;
}

QString PerEntryExportAudit::errorLine(const QString &processName, const QString &errorText)
{
    return QStringLiteral("Error Occured while processing: ") + processName + QStringLiteral(" -  ") + errorText
           + QLatin1Char('\n');
}

std::shared_ptr<ExportJob> PerEntryExportAudit::createExport(const ExportSource &source) const
{
    const Arguments &a = arguments();
    const ExportSearch search =
        ExportSearch::fromPageObject(a.pageObject, a.connectionDO.getEntryCountLimit(), a.additionalControls, false);
    PerEntryExport::Controllers controllers;
    // In every other mode the list stays absent and the job reads through its own session.
    if (m_flags.mergesControllers() && a.ombrelBrowser) {
        // On the audit run's worker (AuditExportSequence), inside the job: its Cancel ends the read.
        controllers.list = a.ombrelBrowser->ChildListForADDC();
        controllers.definition = a.ombrelBrowser->getConnectionDO();
    }
    auto job = std::make_shared<PerEntryExport>(a.connectionDO.getExportFileName(), search, source,
                                                policyFor(a, m_format, m_flags), controllers);
    AuditExportRun &r = run();
    // These callbacks hold the run by reference, so the run must outlive every call the job makes
    // to them.
    PerEntryExport::Steps steps;
    steps.step = [&r](const QString &text) { r.setLabel(text); };
    steps.position = [&r](int position) { r.setBarSelection(position); };
    // The bar ends two steps past the job's maximum: with 10 it runs to 12, so position 10 does
    // not complete it.
    steps.maximum = [&r](int maximum) { r.setBarMaximum(maximum + 2); };
    steps.status = [&r](const QString &text) { r.showMainStatus(text); };
    job->setSteps(steps);
    return job;
}

void PerEntryExportAudit::created(const ExportJob &job)
{
    // The unchecked cast holds only because createExport() makes nothing but PerEntryExport jobs;
    // another type there would make it undefined behaviour.
    const auto &export_ = static_cast<const PerEntryExport &>(job);
    QString errorText = job.directoryError();
    if (const QString unreachable = export_.unreachableText(); !unreachable.isEmpty()) {
        errorText += unreachable;
        if (const auto &browser = arguments().ombrelBrowser; browser && browser->logListener())
            browser->logListener()->publishMessage(browser->logListener()->getPrefixString()
                                                   + errorLine(arguments().processName, errorText));
    }
    // Set even when controllers are missing, because the rows of the others are still exported.
    run().setLabel(QStringLiteral("File Created ") + job.fileName() + QStringLiteral(" ... No of records exported : ")
                   + QString::number(job.exported()));
    run().fillBar();
    run().setListSelection(arguments().processedCount);
}

} // namespace ombrel::export_

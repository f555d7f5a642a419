#include "AuditExportSequence.h"

#include "export/AuditExportJob.h"
#include "export/AuditExportRun.h"
#include "progressmonitor/JobMonitor.h"

namespace ombrel::export_ {

AuditExportSequence::AuditExportSequence(std::shared_ptr<AuditExportRun> run) : m_run(std::move(run)) {}

AuditExportSequence::~AuditExportSequence() = default;

void AuditExportSequence::add(std::shared_ptr<AuditExportJob> job)
{
    m_jobs.append(std::move(job));
}

void AuditExportSequence::run(progressmonitor::JobMonitor &monitor)
{
    const progressmonitor::JobMonitor::CancelRegistration onCancel = monitor.onCancel([run = m_run] { run->cancel(); });
    if (monitor.isCanceled())
        m_run->cancel();
    // Every export runs, also after a cancel: one that has not begun then only ends itself
    // (and the last ticked one shows the run's final status).
    for (const std::shared_ptr<AuditExportJob> &job : std::as_const(m_jobs))
        job->runHere();
}

} // namespace ombrel::export_

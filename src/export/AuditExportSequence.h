#pragma once

#include "progressmonitor/Job.h"

#include <QList>

#include <memory>

namespace ombrel::export_ {

class AuditExportJob;
class AuditExportRun;

// The exports of one audit run as one job on the job layer: they run one after another on
// the job's worker, in the order they were added, each taking the run's turn, reporting in
// the run's bars and labels and ending itself (a cancelled run ends every export that has
// not begun without a file). The job ends when the last export has ended, so whoever waits
// for it knows that no export of the run still writes a file. Cancelling the job cancels the
// run.
class AuditExportSequence : public progressmonitor::Job
{
public:
    explicit AuditExportSequence(std::shared_ptr<AuditExportRun> run);
    ~AuditExportSequence() override;

    // Adds an export; only before the job starts.
    void add(std::shared_ptr<AuditExportJob> job);
    int size() const { return int(m_jobs.size()); }

    QString name() const override { return QStringLiteral("Audit Export"); }
    void run(progressmonitor::JobMonitor &monitor) override;
    // Each export reports its own failures as they happen.
    void reportFailure(std::exception_ptr) override {}

private:
    std::shared_ptr<AuditExportRun> m_run;
    QList<std::shared_ptr<AuditExportJob>> m_jobs;
};

} // namespace ombrel::export_

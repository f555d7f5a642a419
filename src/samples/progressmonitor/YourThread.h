#pragma once

#include "progressmonitor/Job.h"

namespace ombrel::samples::progressmonitor {

// A simulated file copy for trying out the progress window: "Copying file n of w..." for each
// of `workload` steps, each a wait of `stepMs` (2000 in the sample). A cancel is seen between
// steps only; at least one step always runs.
class YourThread : public ombrel::progressmonitor::Job
{
public:
    explicit YourThread(int workload, int stepMs = 2000) : m_workload(workload), m_stepMs(stepMs) {}
    QString name() const override { return QStringLiteral("Copying files"); }
    void run(ombrel::progressmonitor::JobMonitor &monitor) override;
    int stepsRun() const { return m_stepsRun; }

private:
    int m_workload;
    int m_stepMs;
    int m_stepsRun = 0;
};

} // namespace ombrel::samples::progressmonitor

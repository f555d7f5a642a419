#pragma once

#include "progressmonitor/Job.h"
#include "progressmonitor/JobMonitor.h"
#include "progressmonitor/JobRunner.h"

#include <QDialog>

#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

namespace ombrel::progressmonitor {

// The window of a long operation: a message, a progress bar and a Cancel button in a small
// modal dialog. It starts the job on the job runner and shows what the job reports to its
// monitor (posted to the UI thread, util/UiThread.h); Cancel cancels the monitor (the job's
// cancel listeners break off its blocking calls) and disables itself until the job has ended.
// When the job ends the window closes: accepted after success, rejected otherwise; a failure
// has been reported by the runner by then.
class ProgressOperation : public QDialog
{
    Q_OBJECT

public:
    ProgressOperation(QWidget *parent, const QString &title, std::shared_ptr<Job> job,
                      std::shared_ptr<JobMonitor> monitor = {});
    ~ProgressOperation() override;

    // Starts the job (once) and returns; the window shows itself, or after showAfterMs when the
    // job has not ended by then (so that a quick job flashes nothing), once it is not in the
    // user's way (util::ui::showWhenFree).
    void start(int showAfterMs = 0);
    // Starts the job and runs the window's event loop until the job has ended.
    int exec() override;

    // The run once started (its outcome and failure are read after jobEnded).
    std::shared_ptr<JobRun> run() const { return m_run; }
    JobMonitor &monitor() const { return *m_monitor; }

    QLabel *messageLabel() const { return m_message; }
    // The step under way, below the message; hidden while the job names none.
    QLabel *subTaskLabel() const { return m_subTask; }
    QProgressBar *progressBar() const { return m_bar; }
    QPushButton *cancelButton() const { return m_cancel; }

Q_SIGNALS:
    void jobEnded();

protected:
    void reject() override;

private:
    void showProgress(const JobMonitor::Progress &progress);
    void ended();

    std::shared_ptr<Job> m_job;
    std::shared_ptr<JobMonitor> m_monitor;
    std::shared_ptr<JobRun> m_run;
    QLabel *m_message;
    QLabel *m_subTask;
    QProgressBar *m_bar;
    QPushButton *m_cancel;
    bool m_ended = false;
};

} // namespace ombrel::progressmonitor

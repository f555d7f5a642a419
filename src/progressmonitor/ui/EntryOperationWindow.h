#pragma once

#include "progressmonitor/EntryOperationJob.h"
#include "progressmonitor/JobMonitor.h"
#include "progressmonitor/JobRunner.h"

#include <QDialog>

#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

namespace ombrel::progressmonitor {

// The window of an entry operation: 480 x 173, centred on the primary screen, with the
// operation's message, a progress bar, a status line and "   Cancel   ". It is not modal (the
// main window stays usable), except where asked (entry creation). Cancel stops the operation
// at its next step and closes the window at once; a request already sent gets a short grace
// for its answer, then is abandoned and named as unanswered in the summary;
// the window also closes when the operation ends. The operation never touches the window: it
// reports to its monitor, whose changes are posted here.
class EntryOperationWindow : public QDialog
{
    Q_OBJECT

public:
    // Builds the window, shows it and starts the operation; the window deletes itself when
    // it closes. `finished` runs on the UI thread after the operation, while `context` lives
    // (the caller's refresh), also when the window was closed before.
    static EntryOperationWindow *start(QWidget *parent, std::shared_ptr<EntryOperationJob> job,
                                       bool applicationModal = false, QObject *context = nullptr,
                                       JobRunner::Finished finished = {});

    EntryOperationWindow(QWidget *parent, std::shared_ptr<EntryOperationJob> job, bool applicationModal);
    ~EntryOperationWindow() override;

    // Moves the window off the widget's area (a table whose rows the user goes on clicking):
    // beside it where the screen has room, else to the screen's corner that covers the least
    // of it.
    void keepClearOf(const QWidget *area);

    JobMonitor &monitor() const { return *m_monitor; }
    std::shared_ptr<JobRun> run() const { return m_run; }
    QLabel *messageLabel() const { return m_message; }
    QLabel *statusLabel() const { return m_status; }
    QProgressBar *progressBar() const { return m_bar; }
    QPushButton *cancelButton() const { return m_cancel; }

protected:
    void reject() override;

private:
    void showProgress(const JobMonitor::Progress &progress);

    std::shared_ptr<EntryOperationJob> m_job;
    std::shared_ptr<JobMonitor> m_monitor;
    std::shared_ptr<JobRun> m_run;
    QLabel *m_message;
    QProgressBar *m_bar;
    QLabel *m_status;
    QPushButton *m_cancel;
};

} // namespace ombrel::progressmonitor

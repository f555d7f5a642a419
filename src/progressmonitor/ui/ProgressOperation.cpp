/*
 * Ties a dialog's life to one job: start() launches it, the monitor's listener feeds
 * showProgress(), and ended() closes the dialog with the job's result. Until m_ended is set,
 * closing a started window only cancels the monitor and leaves the window up. exec() is start()
 * followed by the dialog's own event loop, so both ways of running end in ended().
 */
#include "ProgressOperation.h"

#include "messagebox/ui/PromptParent.h"
#include "util/UiThread.h"
#include "util/ui/ShowWhenFree.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace ombrel::progressmonitor {

ProgressOperation::ProgressOperation(QWidget *parent, const QString &title, std::shared_ptr<Job> job,
                                     std::shared_ptr<JobMonitor> monitor)
    : QDialog(parent),
      m_job(std::move(job)),
      m_monitor(monitor ? std::move(monitor) : std::make_shared<JobMonitor>()),
      m_message(new QLabel(this)),
      m_subTask(new QLabel(this)),
      m_bar(new QProgressBar(this)),
      m_cancel(new QPushButton(tr("Cancel"), this))
{
    setWindowTitle(title);
    // It goes when the job ends: a box the job opens goes over the window it was shown for.
    messagebox::ui::markTransient(this);
    setModal(true);
    m_message->setWordWrap(true);
    m_message->setText(m_job->name());
    m_subTask->setObjectName(QStringLiteral("subTaskLabel"));
    m_subTask->setWordWrap(true);
    m_subTask->hide();
    m_bar->setRange(0, 0);  // busy until the job says how much work there is
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(m_cancel, QDialogButtonBox::RejectRole);
    connect(m_cancel, &QPushButton::clicked, this, &ProgressOperation::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_message);
    layout->addWidget(m_subTask);
    layout->addWidget(m_bar);
    layout->addWidget(buttons);

    QPointer<ProgressOperation> self(this);
    m_monitor->setProgressListener([self](const JobMonitor::Progress &progress) {
        util::postToUi(self, [self, progress] { self->showProgress(progress); });
    });
}

ProgressOperation::~ProgressOperation()
{
    // The job may outlive the window: it keeps running to its end but reports nowhere.
    m_monitor->setProgressListener({});
    // A job still unfinished is cancelled, since its window can no longer be used to stop it.
    if (!m_ended)
        m_monitor->cancel();
}

void ProgressOperation::start(int showAfterMs)
{
    // m_run is never reset, so one window runs its job once and later calls do nothing.
    if (m_run)
        return;
    m_run = JobRunner::start(m_job, m_monitor, this, [this](const JobRun &) { ended(); });
    if (showAfterMs <= 0) {
        QDialog::show();
        return;
    }
    // The job may end during the delay or while the window waits for its turn, so the condition is
    // passed along to be tested later.
    QTimer::singleShot(showAfterMs, this, [this] { util::ui::showWhenFree(this, [this] { return !m_ended; }); });
}

int ProgressOperation::exec()
{
    start();
    // If the end was handled during start(), the event loop would wait for an ended() call that
    // does not come again.
    if (m_ended)
        return result();
    return QDialog::exec();
}

void ProgressOperation::showProgress(const JobMonitor::Progress &progress)
{
    // An empty task name keeps the message shown before, at first the job's name, while an empty
    // subtask name hides its label.
    if (!progress.taskName.isEmpty())
        m_message->setText(progress.taskName);
    m_subTask->setText(progress.subTaskName);
    m_subTask->setVisible(!progress.subTaskName.isEmpty());
    if (progress.totalWork > 0) {
        m_bar->setRange(0, progress.totalWork);
        m_bar->setValue(qMin(progress.worked, progress.totalWork));
    } else {
        // Unlike a missing name, a missing total does not keep the old state: the bar goes back to
        // busy.
        m_bar->setRange(0, 0);
    }
}

void ProgressOperation::reject()
{
    // Closing the window is a cancel; the window goes once the job has ended.
    if (m_ended) {
        QDialog::reject();
        return;
    }
    m_cancel->setEnabled(false);
    m_monitor->cancel();
    // Before start() there is no job whose end could close the window, so it closes at once.
    if (!m_run)
        QDialog::reject();
}

void ProgressOperation::ended()
{
    // Set before the signal, so that a slot which closes the window gets a real close and not
    // another cancel.
    m_ended = true;
    m_cancel->setEnabled(false);
    Q_EMIT jobEnded();
    // A cancelled or failed run gives Rejected, which is also what exec() then returns.
    if (m_run && m_run->outcome() == JobRun::Outcome::Succeeded)
        QDialog::accept();
    else
        QDialog::reject();
}

} // namespace ombrel::progressmonitor

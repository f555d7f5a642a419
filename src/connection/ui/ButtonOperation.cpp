/*
 * Runs a job while a button, bar and label of the calling window reflect it: the button is off and
 * the bar and label are shown until the job ends, then all three are reset and the caller's
 * callback runs.
 */
#include "ButtonOperation.h"

#include "progressmonitor/JobRunner.h"
#include "util/UiThread.h"

#include <QAbstractButton>
#include <QLabel>
#include <QProgressBar>

namespace ombrel::connection::ui {

using progressmonitor::JobMonitor;
using progressmonitor::JobRun;
using progressmonitor::JobRunner;

std::shared_ptr<JobMonitor> ButtonOperation::start(QWidget *window, const Widgets &widgets,
                                                   std::shared_ptr<progressmonitor::Job> job,
                                                   std::function<void()> finished)
{
    auto monitor = std::make_shared<JobMonitor>();
    QPointer<QAbstractButton> button(widgets.button);
    QPointer<QProgressBar> bar(widgets.bar);
    QPointer<QLabel> label(widgets.label);
    if (button)
        button->setEnabled(false);
    if (bar) {
        // A range of 0 to 0 shows a busy bar until the job reports a total.
        bar->setRange(0, 0);
        bar->show();
    }
    if (label)
        label->show();
    QPointer<QWidget> guard(window);
    // The listener itself only posts; widgets are touched inside the posted function, through
    // QPointers that turn null if a widget is deleted meanwhile.
    monitor->setProgressListener([guard, bar, label](const JobMonitor::Progress &progress) {
        util::postToUi(guard, [bar, label, progress] {
            if (label && !progress.taskName.isEmpty())
                label->setText(progress.taskName);
            if (bar && progress.totalWork > 0) {
                bar->setRange(0, progress.totalWork);
                // Capped at the total: 7 of 5 shows as 5.
                bar->setValue(qMin(progress.worked, progress.totalWork));
            }
        });
    });
    JobRunner::start(std::move(job), monitor, window,
                     [button, bar, label, finished = std::move(finished)](const JobRun &) {
                         if (button)
                             button->setEnabled(true);
                         if (bar) {
                             bar->setValue(0);
                             bar->hide();
                         }
                         if (label) {
                             label->clear();
                             label->hide();
                         }
                         // Called last, so a callback that closes the window finds the widgets
                         // already reset.
                         if (finished)
                             finished();
                     });
    return monitor;
}

} // namespace ombrel::connection::ui

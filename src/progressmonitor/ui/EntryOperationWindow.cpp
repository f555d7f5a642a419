/*
 * Shows an entry operation while JobRunner works on it, with a JobMonitor as the link between
 * them: progress comes from the monitor to showProgress(), and a cancel goes back through it. The
 * static start() is the full path, as the constructor builds the window but neither shows it nor
 * starts the job. The window deletes itself on closing, which may be before the job ends, so the
 * completion handler reaches it through a QPointer. keepClearOf() can move it afterwards, away
 * from a widget still in use.
 */
#include "EntryOperationWindow.h"

#include "ProgressButtonRow.h"

#include "messagebox/ui/PromptParent.h"
#include "util/UiThread.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace ombrel::progressmonitor {

EntryOperationWindow::EntryOperationWindow(QWidget *parent, std::shared_ptr<EntryOperationJob> job,
                                           bool applicationModal)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_job(std::move(job)),
      m_monitor(std::make_shared<JobMonitor>()),
      m_message(new QLabel(this)),
      m_bar(new QProgressBar(this)),
      m_status(new QLabel(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    // It goes when the job ends: a box the job opens goes over the window it was shown for.
    messagebox::ui::markTransient(this);
    setWindowModality(applicationModal ? Qt::ApplicationModal : Qt::NonModal);
    setWindowTitle(m_job->texts().heading);
    resize(480, 173);
    m_message->setWordWrap(true);
    m_message->setText(m_job->texts().message);
    // A maximum of 0 would give the range 0 to 0, which Qt draws as a busy bar; with at least 1
    // the bar starts empty instead.
    m_bar->setRange(0, qMax(1, m_job->progressMaximum()));
    m_bar->setValue(0);
    m_bar->setTextVisible(false);

    auto *area = new QVBoxLayout;
    area->setContentsMargins(8, 8, 8, 8);
    area->addWidget(m_message);
    area->addWidget(m_bar);
    area->addWidget(m_status);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(area);
    m_cancel = ui::ProgressButtonRow::add(layout, this);
    connect(m_cancel, &QPushButton::clicked, this, &EntryOperationWindow::reject);

    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect g = screen->geometry();
        // On a 1920 x 1080 screen at the origin this gives x = (1920 - 480) / 2 = 720 and y =
        // (1080 - 173) / 2 = 453.
        move(g.x() + (g.width() - 480) / 2, g.y() + (g.height() - 173) / 2);
    }

    QPointer<EntryOperationWindow> self(this);
    m_monitor->setProgressListener([self](const JobMonitor::Progress &progress) {
        util::postToUi(self, [self, progress] { self->showProgress(progress); });
    });
}

EntryOperationWindow::~EntryOperationWindow()
{
    // The job's run shares the monitor and may go on after the window, so the listener is taken
    // off here.
    m_monitor->setProgressListener({});
}

EntryOperationWindow *EntryOperationWindow::start(QWidget *parent, std::shared_ptr<EntryOperationJob> job,
                                                  bool applicationModal, QObject *context,
                                                  JobRunner::Finished finished)
{
    auto *window = new EntryOperationWindow(parent, std::move(job), applicationModal);
    window->show();
    QPointer<EntryOperationWindow> guard(window);
    // Without a context the callback is tied to the window's own life; a caller that needs
    // `finished` after a Cancel has to pass one.
    QObject *callbackContext = context ? context : window;
    window->m_run = JobRunner::start(window->m_job, window->m_monitor, callbackContext,
                                     [guard, finished](const JobRun &run) {
                                         if (guard)
                                             guard->close();
                                         if (finished)
                                             finished(run);
                                     });
    return window;
}

void EntryOperationWindow::keepClearOf(const QWidget *area)
{
    if (!area || !area->isVisible())
        return;
    const QScreen *screen = area->screen();
    if (!screen)
        return;
    const QRect avoid(area->mapToGlobal(QPoint(0, 0)), area->size());
    const QRect free = screen->availableGeometry();
    // The frame counts the title bar and borders as well; the result is at least the size of the
    // window's contents.
    const QSize size = frameGeometry().size().expandedTo(this->size());
    // Beside the area (below, above, right, left), then the screen's corners.
    const QList<QPoint> places{
        {avoid.left(), avoid.bottom() + 1},
        {avoid.left(), avoid.top() - size.height()},
        {avoid.right() + 1, avoid.top()},
        {avoid.left() - size.width(), avoid.top()},
        {free.right() + 1 - size.width(), free.bottom() + 1 - size.height()},
        {free.left(), free.bottom() + 1 - size.height()},
        {free.right() + 1 - size.width(), free.top()},
        {free.left(), free.top()},
    };
    QPoint best = pos();
    qint64 least = -1;
    // The first place with the least overlap wins. Example: a 480 x 200 window, a free screen of
    // 1920 x 1040 at the origin, and an area from x 100 to 999 and y 300 to 999. Below would be y
    // = 1000, pulled up to 840, which covers 480 x 160 = 76800 pixels; above is y = 100, which
    // covers 0 and is taken.
    for (QPoint place : places) {
        // Kept on the screen.
        place.setX(qBound(free.left(), place.x(), qMax(free.left(), free.right() + 1 - size.width())));
        // The inner qMax keeps the upper bound from falling under the lower one when the window is
        // larger than the screen; it then sits at the top or left edge.
        place.setY(qBound(free.top(), place.y(), qMax(free.top(), free.bottom() + 1 - size.height())));
        const QRect covered = QRect(place, size).intersected(avoid);
        const qint64 area = covered.isEmpty() ? 0 : qint64(covered.width()) * covered.height();
        if (least < 0 || area < least) {
            least = area;
            best = place;
        }
    }
    move(best);
}

void EntryOperationWindow::showProgress(const JobMonitor::Progress &progress)
{
    m_status->setText(progress.taskName);
    // Without a total the bar keeps its last state. The value is capped because QProgressBar
    // ignores one beyond its range: 7 of 5 is shown as 5.
    if (progress.totalWork > 0) {
        m_bar->setRange(0, progress.totalWork);
        m_bar->setValue(qMin(progress.worked, progress.totalWork));
    }
}

void EntryOperationWindow::reject()
{
    // Cancel: the operation stops at its next step; the window goes at once.
    m_monitor->cancel();
    QDialog::reject();
    close();
}

} // namespace ombrel::progressmonitor

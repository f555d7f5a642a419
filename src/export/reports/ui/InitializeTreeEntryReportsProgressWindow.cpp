/*
 * Runs one report job, shows its progress after a short delay and hands the outcome to the report
 * tab through the hooks. The job calls its listener on a worker, so the callbacks post to the UI
 * thread and widgets are touched only there. Step texts first gather in a batch shared under a
 * mutex, and showStep() then records them. done() takes the result either to the error path or to
 * the hooks, sets m_ended, emits ended() and schedules deletion. Cancelling a run only asks the
 * monitor to stop; the window still waits for done().
 */
#include "InitializeTreeEntryReportsProgressWindow.h"

#include "browser/OmbrelBrowser.h"
#include "progressmonitor/JobMonitor.h"
#include "progressmonitor/JobRunner.h"
#include "messagebox/Messages.h"
#include "progressmonitor/ui/ProgressButtonRow.h"
#include "shell/StaticVersion.h"
#include "util/ui/SWTResourceManager.h"
#include "util/UiThread.h"
#include "util/ui/ThrottledLabelText.h"

#include <QApplication>
#include <QIcon>
#include <QHBoxLayout>
#include <QLabel>
#include <QMutex>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace ombrel::export_::reports::ui {

// The steps a run gave on its worker and not yet handed to the window.
struct InitializeTreeEntryReportsProgressWindow::StepBatch
{
    // Guards both members below: the worker appends to the texts, while the UI thread takes the
    // remaining ones in done().
    QMutex mutex;
    QStringList texts;
    QElapsedTimer sincePosted;

    QStringList take()
    {
        const QMutexLocker lock(&mutex);
        // Swaps the list out under the lock, so each text is handed over once; a call with nothing
        // waiting returns an empty list.
        return std::exchange(texts, {});
    }
};

InitializeTreeEntryReportsProgressWindow::InitializeTreeEntryReportsProgressWindow(QWidget *parent,
                                                                                   std::shared_ptr<Job> job,
                                                                                   Hooks hooks, int delayMs)
    : QDialog(parent), m_job(std::move(job)), m_hooks(std::move(hooks)), m_delayMs(delayMs),
      m_monitor(std::make_shared<progressmonitor::JobMonitor>())
{
    setObjectName(QStringLiteral("reportProgressWindow"));
    setWindowTitle(Job::title);
    setWindowIcon(QIcon(util::ui::SWTResourceManager::getImage(QStringLiteral("ombrel::shell::OmbrelMainApp"),
                                                               shell::StaticVersion::windowIconPath)));
    setModal(true);
    auto *layout = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    auto *icon = new QLabel;
    const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, this).pixmap(side, side));
    icon->setAlignment(Qt::AlignTop);
    top->addWidget(icon);
    m_message = new QLabel(m_job->flags().nestedMembership() ? nestedMessage : plainMessage);
    m_message->setObjectName(QStringLiteral("message"));
    m_message->setWordWrap(true);
    top->addWidget(m_message, 1);
    layout->addLayout(top);

    m_bar = new QProgressBar;
    m_bar->setMinimumWidth(456);
    m_bar->setRange(0, m_job->progressMaximum());
    layout->addWidget(m_bar);

    m_step = new QLabel;
    m_step->setObjectName(QStringLiteral("stepLine"));
    m_step->setMinimumSize(456, 21);
    layout->addWidget(m_step);
    m_stepShown = new util::ui::ThrottledLabelText(m_step, stepInterval, this);

    m_cancel = progressmonitor::ui::ProgressButtonRow::add(layout, this);
    connect(m_cancel, &QPushButton::clicked, this, &InitializeTreeEntryReportsProgressWindow::reject);
    resize(480, 290);

    // The job reports from its worker: everything it shows is posted here.
    QPointer<InitializeTreeEntryReportsProgressWindow> self(this);
    Job::Listener listener;
    // The callbacks hold a QPointer, which becomes null when the window is deleted and does not
    // keep it alive.
    listener.bar = [self](int position) {
        util::postToUi(self, [self, position] { self->m_bar->setValue(position); });
    };
    listener.barMaximum = [self](int maximum) {
        util::postToUi(self, [self, maximum] { self->m_bar->setMaximum(maximum); });
    };
    // Shared with the listener's callbacks, so the batch still exists for a worker that reports a
    // step after the window is gone.
    m_stepBatch = std::make_shared<StepBatch>();
    // The steps come in batches, at most one every stepInterval ms (the rest when the
    // rendering starts, or in done()): waking the UI thread for each step (one every 50
    // entries) cost the worker more than reading the entries between them.
    auto batch = m_stepBatch;
    const auto postSteps = [self](QStringList steps) {
        if (!steps.isEmpty())
            util::postToUi(self, [self, steps] {
                for (const QString &step : steps)
                    self->showStep(step);
            });
    };
    listener.step = [batch, postSteps](const QString &text) {
        // Filled under the lock but posted after it is released, so done() never waits on the lock
        // while a batch is being posted.
        QStringList ready;
        {
            const QMutexLocker lock(&batch->mutex);
            batch->texts.append(text);
            // The first step goes out at once because the timer has not started. With steps at 0,
            // 20, 40 and 55 ms, the first is posted alone, the next two wait, and the one at 55 ms
            // takes all three along. Texts left over when no further step comes are fetched
            // through take().
            if (!batch->sincePosted.isValid() || batch->sincePosted.elapsed() >= stepInterval) {
                ready = std::exchange(batch->texts, {});
                batch->sincePosted.start();
            }
        }
        postSteps(std::move(ready));
    };
    listener.rendering = [self, batch, postSteps] {
        // Waiting steps go first, so that stepTexts() lists them before the rendering text.
        postSteps(batch->take());
        util::postToUi(self, [self] {
            // The value is lowered before the maximum: QProgressBar resets itself when its value
            // falls outside a new range. The bar then stands at 1 of 2, half full, while the
            // report is rendered.
            self->m_bar->setValue(1);
            self->m_bar->setMaximum(2);
            self->showStep(Job::renderingText);
        });
    };
    m_job->setListener(listener);
}

InitializeTreeEntryReportsProgressWindow::~InitializeTreeEntryReportsProgressWindow()
{
    // A window closed before its run ended stops the run; the run reports nowhere.
    if (!m_ended) {
        m_job->setListener({});
        m_monitor->cancel();
    }
}

void InitializeTreeEntryReportsProgressWindow::start()
{
    // m_run is set by the first call, so a second call neither starts the job again nor arms
    // another timer.
    if (m_run)
        return;
    m_selection = 1;
    m_bar->setValue(m_selection);
    // A run that ends within the delay never shows the window, because m_ended is then set. The
    // timer is bound to this object and does not fire after its deletion.
    QTimer::singleShot(m_delayMs, this, [this] {
        if (m_ended)
            return;
        // The window that started the report gets its normal cursor back as this one opens.
        if (QWidget *active = QApplication::activeWindow())
            active->unsetCursor();
        show();
    });
    m_run = progressmonitor::JobRunner::start(m_job, m_monitor, this,
                                              [this](const progressmonitor::JobRun &) { done(); });
}

void InitializeTreeEntryReportsProgressWindow::showStep(const QString &text)
{
    // Steps posted by the worker can arrive after the run was wound up; they are dropped here, as
    // the label's throttling has been stopped by then.
    if (m_ended)
        return;
    m_steps.append(text);
    m_stepShown->show(text);
}

void InitializeTreeEntryReportsProgressWindow::reject()
{
    // Cancel and the close box: the search is broken off and the rows read so far are shown.
    if (m_ended) {
        // Once the run has ended there is nothing left to cancel, so the dialog simply closes.
        QDialog::reject();
        return;
    }
    m_cancel->setText(QStringLiteral("Wait.."));
    m_cancel->setEnabled(false);
    m_monitor->cancel();
}

// Ends the run, not the dialog: without a parameter this is a separate function from
// QDialog::done(int) and does not override it.
void InitializeTreeEntryReportsProgressWindow::done()
{
    // The steps the run gave after the last batch it handed over.
    for (const QString &step : m_stepBatch->take())
        showStep(step);
    const Job::Result result = m_job->result();
    // A failed run calls none of the hooks, so the report tab keeps what it had. The window is
    // hidden before the error is displayed.
    if (result.failed()) {
        m_ended = true;
        m_stepShown->stop();
        hide();
        Job::displayError(result, m_job->browser());
        Q_EMIT ended();
        deleteLater();
        return;
    }
    // Called while m_ended is still false and before the window is hidden, so a progress window
    // already open stays up until the table is built and the tab retitled.
    if (m_hooks.display)
        m_hooks.display(result, *m_job);
    if (!m_job->flags().showGroupNestedMembers) {
        // After start() m_selection is 1, so the bar is given 2 and then 3; QProgressBar ignores a
        // value above its maximum.
        m_bar->setValue(++m_selection);
        m_bar->setValue(++m_selection);
    }
    if (m_hooks.tabTitle && m_hooks.setTabTitle)
        m_hooks.setTabTitle(Job::tabTitle(m_hooks.tabTitle(), int(result.rows.size()), result.cancelled));
    m_ended = true;
    m_stepShown->stop();
    hide();
    if (m_hooks.status) {
        for (const QString &line : result.statusLines())
            m_hooks.status(line, true);
    }
    // At most one message appears. The reason for an empty result goes first, then a server
    // failure accompanied by read errors, then the first read error by itself; further read errors
    // are not shown here.
    if (result.rows.isEmpty() && result.emptyReason)
        messagebox::Messages::current()->notifyLater(messagebox::Messages::Severity::Error, errorTitle,
                                                     *result.emptyReason);
    else if (!result.readErrors.isEmpty() && result.serverFailure)
        m_job->browser()->displayError(*result.serverFailure, errorTitle, result.readErrors.first().getMessage());
    else if (!result.readErrors.isEmpty())
        m_job->browser()->displayError(result.readErrors.first(), errorTitle);
    Q_EMIT ended();
    // Deferred to the event loop because this function still runs on the object, and receivers of
    // ended() may still read the job and its steps.
    deleteLater();
}

} // namespace ombrel::export_::reports::ui

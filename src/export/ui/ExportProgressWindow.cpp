/*
 * Runs one export job behind a small modal dialog and turns the job's reports into label texts and
 * bar positions. The constructor builds the widgets and hangs a listener on the job; setOutcome()
 * may then adjust the texts and counts, and start() shows the window and launches the run.
 * Listener calls are posted to the UI, and finished() is the one place that sets m_ended and
 * decides whether the window stays or closes. Until that flag is set, Cancel, Escape and
 * destruction stop the export; afterwards they just close.
 */
#include "ExportProgressWindow.h"

#include "export/ExportJob.h"
#include "ldap/LDAPException.h"
#include "messagebox/ErrorStatus.h"
#include "progressmonitor/ui/ProgressButtonRow.h"
#include "util/OmbrelException.h"
#include "util/UiThread.h"
#include "util/ui/DesktopOpenerUi.h"

#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace ombrel::export_::ui {

ExportProgressWindow::ExportProgressWindow(QWidget *parent, std::shared_ptr<ExportJob> job, const QSize &size)
    : QDialog(parent), m_job(std::move(job)), m_monitor(std::make_shared<progressmonitor::JobMonitor>())
{
    // Read through m_job, because the parameter was moved from in the initializer list and is
    // empty by now.
    setWindowTitle(m_job->name());
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(size);
    auto *layout = new QVBoxLayout(this);
    m_label = new QLabel(EXPORTING, this);
    m_label->setObjectName(QStringLiteral("label"));
    m_bar = new QProgressBar(this);
    m_bar->setRange(0, 10);
    m_bar->setValue(0);
    m_bar->setTextVisible(false);
    m_label2 = new QLabel(this);
    m_label2->setObjectName(QStringLiteral("label_2"));
    // The fixed width keeps a long progress text from widening the window while the export runs.
    for (QWidget *w : {static_cast<QWidget *>(m_label), static_cast<QWidget *>(m_bar), static_cast<QWidget *>(m_label2)})
        w->setFixedWidth(456);
    m_path = new QLabel(this);
    m_path->setObjectName(QStringLiteral("filePathLabel"));
    m_path->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_path->hide();
    m_openFolder = new QPushButton(QStringLiteral("Open Folder"), this);
    m_openFile = new QPushButton(QStringLiteral("   Open File   "), this);
    m_openFolder->setEnabled(false);
    m_openFile->setEnabled(false);
    layout->addWidget(m_label);
    layout->addWidget(m_bar);
    layout->addWidget(m_label2);
    layout->addWidget(m_path);
    m_cancel = progressmonitor::ui::ProgressButtonRow::add(layout, this, {m_openFolder, m_openFile});

    connect(m_cancel, &QPushButton::clicked, this, &ExportProgressWindow::cancelPressed);
    connect(m_openFile, &QPushButton::clicked, this, [this] {
        launch(m_job->fileName());
        close();
    });
    connect(m_openFolder, &QPushButton::clicked, this, [this] {
        launch(QFileInfo(m_job->fileName()).absolutePath());
        close();
    });

    // The job is shared and can outlive the window, so its listener holds a QPointer instead of a
    // plain this.
    QPointer<ExportProgressWindow> self(this);
    ExportJob::Listener listener;
    listener.started = [self](int maximum) {
        util::postToUi(self, [self, maximum] {
            // The provisional range of 10 gives way to the job's own maximum before the value is
            // set. QProgressBar ignores a value outside its range, so a maximum of 10 shows 2 of
            // 10, while a maximum of 1 leaves the bar where it was.
            self->m_bar->setMaximum(maximum);
            self->m_bar->setValue(2);
        });
    };
    listener.progress = [self](const QString &text) {
        util::postToUi(self, [self, text] { self->m_label2->setText(text); });
    };
    listener.finalizing = [self] {
        util::postToUi(self, [self] {
            // Cancel may have been pressed before this posted call runs; returning here keeps the
            // canceling text on the label.
            if (self->m_monitor->isCanceled())
                return;
            self->m_label->setText(self->m_outcome.finalizingText.isEmpty() ? FINALIZING
                                                                             : self->m_outcome.finalizingText);
            if (self->m_outcome.finalizingMovesBar)
                self->m_bar->setValue(std::max(0, self->m_bar->maximum() - 2));
        });
    };
    // Set before start() can launch the job, so that its first report is not missed.
    m_job->setListener(listener);
}

ExportProgressWindow::~ExportProgressWindow()
{
    // A window closed while its export runs stops the export.
    if (!m_ended)
        m_monitor->cancel();
}

void ExportProgressWindow::setOutcome(const Outcome &outcome)
{
    m_outcome = outcome;
}

void ExportProgressWindow::start()
{
    show();
    m_run = progressmonitor::JobRunner::start(m_job, m_monitor, this,
                                              [this](const progressmonitor::JobRun &run) { finished(run); });
}

// One button has two roles. During the run it only asks the monitor to stop, and the window stays
// until finished() is told how the run ended; after that it closes the window.
void ExportProgressWindow::cancelPressed()
{
    if (m_ended) {
        close();
        return;
    }
    m_cancel->setEnabled(false);
    m_label->setText(CANCELING);
    m_label2->clear();
    m_monitor->cancel();
}

// Escape arrives here, and so does the title bar's close button, since QDialog's close event calls
// reject(). During a run both therefore count as Cancel and the window stays up.
void ExportProgressWindow::reject()
{
    if (!m_ended) {
        cancelPressed();
        return;
    }
    QDialog::reject();
}

void ExportProgressWindow::finished(const progressmonitor::JobRun &run)
{
    // Must come before any close() below: close() leads back into reject(), which would otherwise
    // take it for a cancel and keep the window open.
    m_ended = true;
    switch (run.outcome()) {
    case progressmonitor::JobRun::Outcome::Succeeded: {
        const QString error = m_job->directoryError();
        // Asked only now, when the job has ended and the note can no longer change; a callback set
        // through setOutcome() takes precedence over the job's own note.
        const QString leftOut = m_outcome.leftOut ? m_outcome.leftOut() : m_job->leftOutNote();
        QPalette palette = m_label->palette();
        QString text = error.isEmpty() ? QStringLiteral("File Created") : error;
        if (!error.isEmpty() || !leftOut.isEmpty())
            palette.setColor(QPalette::WindowText, Qt::red);
        if (!leftOut.isEmpty()) {
            // A line of its own: "File Created" and an error text are not sentences it could follow.
            text += QLatin1Char('\n') + leftOut;
            m_label->setWordWrap(true);
        }
        m_label->setText(text);
        m_label->setPalette(palette);
        const int count = m_outcome.count ? m_outcome.count() : m_job->exported();
        m_label2->setText(QStringLiteral("Done... No of records exported : ") + QString::number(count));
        // Where the file is, whatever folder the name was typed relative to.
        m_path->setText(QStringLiteral("File: ") + QFileInfo(m_job->fileName()).absoluteFilePath());
        m_path->show();
        m_openFile->setEnabled(true);
        m_openFolder->setEnabled(true);
        m_cancel->setText(QStringLiteral("Close"));
        m_cancel->setEnabled(true);
        m_bar->setValue(m_bar->maximum());
        break;
    }
    case progressmonitor::JobRun::Outcome::Failed: {
        m_bar->setValue(m_bar->maximum());
        QPalette palette = m_label->palette();
        palette.setColor(QPalette::WindowText, Qt::red);
        m_label->setPalette(palette);
        // Rethrowing the stored exception lets its type choose the message; the LDAP handler
        // stands first because it also needs the result code.
        try {
            std::rethrow_exception(run.failure());
        } catch (const ldap::LDAPException &e) {
            m_label->setText(e.message());
            if (e.getResultCode() == ldap::LDAPException::CONNECT_ERROR) {
                // The window stays and says what was lost; no file was written. The reconnect
                // prompt is offered over it.
                m_label->setWordWrap(true);
                m_label2->clear();
                m_cancel->setText(QStringLiteral("Close"));
                m_cancel->setEnabled(true);
                messagebox::ErrorStatus::report(m_job->errorTitle(), e);
                // Leaves the switch and so skips the close() below, which is what keeps the window
                // open after a lost connection.
                break;
            }
            messagebox::ErrorStatus::report(m_job->errorTitle(), e);
        } catch (const std::exception &e) {
            m_label->setText(util::messageOf(e));
            messagebox::ErrorStatus::report(m_job->errorTitle(), e);
        } catch (...) {
        }
        close();
        break;
    }
    case progressmonitor::JobRun::Outcome::Cancelled:
    case progressmonitor::JobRun::Outcome::Running:
        close();
        break;
    }
    // Still valid after close(), because WA_DeleteOnClose deletes the dialog later from the event
    // loop, not inside the call.
    Q_EMIT exportEnded();
}

void ExportProgressWindow::launch(const QString &path)
{
    // The path is looked up on disk at the moment of the press, so one helper serves both buttons;
    // a path that is not an existing directory is opened as a file.
    const auto target = QFileInfo(path).isDir() ? util::DesktopOpener::Target::Folder : util::DesktopOpener::Target::File;
    util::ui::DesktopOpenerUi::openPath(this, path, target);
}

} // namespace ombrel::export_::ui

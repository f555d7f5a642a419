#pragma once

#include "progressmonitor/JobMonitor.h"
#include "progressmonitor/JobRunner.h"

#include <QDialog>

#include <functional>

#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

namespace ombrel::export_ {
class ExportJob;
}

namespace ombrel::export_::ui {

// The small window of a running export: a message, a progress bar, a progress text, and the
// buttons "Open Folder", "   Open File   " and "   Cancel   ". The export runs on the job layer;
// everything it reports is posted here. When it is done the window says "File Created" (or, in
// red, the server's limit that ended the search early), counts the records, names the full
// path of the file and offers the file and its folder; Cancel becomes "Close". Cancel while it runs stops the export and
// removes what was written; the window then closes. A failure is shown in an error box titled
// after the export, and the window closes when it is dismissed. A lost connection (91) leaves
// the window open, saying in red what was lost, with Close, and offers to reconnect.
class ExportProgressWindow : public QDialog
{
    Q_OBJECT
public:
    ExportProgressWindow(QWidget *parent, std::shared_ptr<ExportJob> job, const QSize &size = QSize(518, 184));
    ~ExportProgressWindow() override;

    // What a format tells the window beyond the shape's outcome.
    struct Outcome
    {
        // The message while the file is finished.
        QString finalizingText;
        // Whether the finalizing step moves the bar near its end (a format that places the
        // bar itself says false).
        bool finalizingMovesBar = true;
        // The records in the file; the job's exported() when unset.
        std::function<int()> count;
        // What the file lacks although the export succeeded (shown in red after the outcome);
        // asked once the job has ended. The job's leftOutNote() when unset.
        std::function<QString()> leftOut;
    };
    // Set before start().
    void setOutcome(const Outcome &outcome);

    // Starts the export and shows the window (application-modal); returns at once.
    void start();

    std::shared_ptr<progressmonitor::JobRun> run() const { return m_run; }
    QLabel *messageLabel() const { return m_label; }
    QLabel *progressText() const { return m_label2; }
    // "File: " + the full path of the file written, once the export is done; hidden before.
    QLabel *filePathLabel() const { return m_path; }
    QProgressBar *progressBar() const { return m_bar; }
    QPushButton *openFolderButton() const { return m_openFolder; }
    QPushButton *openFileButton() const { return m_openFile; }
    QPushButton *cancelButton() const { return m_cancel; }

    static inline const QString EXPORTING = QStringLiteral("Exporting, Please wait ..................");
    static inline const QString FINALIZING =
        QStringLiteral("Finalizing Export, Please wait.. (This process can take several minutes)");
    static inline const QString CANCELING = QStringLiteral("Canceling Operation, please wait .....");

Q_SIGNALS:
    // The export has ended (done, failed or cancelled).
    void exportEnded();

protected:
    void reject() override;

private:
    void cancelPressed();
    void finished(const progressmonitor::JobRun &run);
    void launch(const QString &path);

    std::shared_ptr<ExportJob> m_job;
    std::shared_ptr<progressmonitor::JobMonitor> m_monitor;
    std::shared_ptr<progressmonitor::JobRun> m_run;
    QLabel *m_label;
    QProgressBar *m_bar;
    QLabel *m_label2;
    QLabel *m_path;
    QPushButton *m_openFolder;
    QPushButton *m_openFile;
    QPushButton *m_cancel;
    bool m_ended = false;
    Outcome m_outcome;
};

} // namespace ombrel::export_::ui

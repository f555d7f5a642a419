#pragma once

#include "export/reports/InitializeTreeEntryReportsProgress.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QStringList>

#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

namespace ombrel::util::ui {
class ThrottledLabelText;
}

namespace ombrel::progressmonitor {
class JobMonitor;
class JobRun;
}

namespace ombrel::export_::reports::ui {

// The window of one report run: "Reading Entries..", shown only when the run takes longer
// than the delay, with the entry being read and a Cancel button that keeps the rows read so
// far. When the run ends the window goes, then hands the rows to the report tab (display),
// retitles a new report tab, puts a size limit and the domain controllers a merge left out on
// the status line in red, tells why a merge has no rows, and reports a failure: the reconnect
// prompt for a lost connection, the error dialog "Error Occured" for anything else.
class InitializeTreeEntryReportsProgressWindow : public QDialog
{
    Q_OBJECT
public:
    using Job = InitializeTreeEntryReportsProgress;

    // What the report tab does with the outcome (each optional; called on the UI thread).
    struct Hooks
    {
        // Builds the report table from the rows (columns, input, sorters); the result's
        // columnCount and, for the nested lists, its reportingList give the columns.
        std::function<void(const Job::Result &, const Job &)> display;
        // The result tab's caption before any count, read and replaced (with the count)
        // after every run, a run again into the same tab included.
        std::function<QString()> tabTitle;
        std::function<void(const QString &)> setTabTitle;
        // The main window's status line; called once per text, in order (the last stays).
        std::function<void(const QString &text, bool red)> status;
    };

    static inline const QString errorTitle = QStringLiteral("Error Occured");
    static inline const QString plainMessage = QStringLiteral("Operation in progress, please wait.....\r\n\r\n");
    static inline const QString nestedMessage = QStringLiteral(
        "Operation in progress, please wait.....\r\n\r\nFor Large Number of groups, Excel or PDF may provide a better "
        "viewing experience. To export records as Excel or Pdf, please use the 'Export or Schedule Button' after the "
        "report is rendered.\r\n");

    InitializeTreeEntryReportsProgressWindow(QWidget *parent, std::shared_ptr<Job> job, Hooks hooks,
                                             int delayMs = 100);
    ~InitializeTreeEntryReportsProgressWindow() override;

    // Starts the run (once) and returns; the window deletes itself when the run has ended.
    void start();

    std::shared_ptr<Job> job() const { return m_job; }
    progressmonitor::JobMonitor &monitor() const { return *m_monitor; }
    QLabel *messageLabel() const { return m_message; }
    QProgressBar *progressBar() const { return m_bar; }
    QLabel *stepLabel() const { return m_step; }
    QPushButton *cancelButton() const { return m_cancel; }
    // Every step text of the run, in order. The line itself shows the latest one, changed at
    // most every stepInterval ms (a large report has a step every 50 entries).
    const QStringList &stepTexts() const { return m_steps; }
    static constexpr int stepInterval = 50;

Q_SIGNALS:
    // The run has ended and its outcome has been handed on.
    void ended();

protected:
    void reject() override;

private:
    void showStep(const QString &text);
    void done();

    std::shared_ptr<Job> m_job;
    Hooks m_hooks;
    int m_delayMs;
    std::shared_ptr<progressmonitor::JobMonitor> m_monitor;
    std::shared_ptr<progressmonitor::JobRun> m_run;
    bool m_ended = false;
    int m_selection = 1;
    QLabel *m_message;
    QProgressBar *m_bar;
    QLabel *m_step;
    QPushButton *m_cancel;
    QStringList m_steps;
    struct StepBatch;
    std::shared_ptr<StepBatch> m_stepBatch;
    util::ui::ThrottledLabelText *m_stepShown;
};

} // namespace ombrel::export_::reports::ui

#pragma once

#include <QMutex>
#include <QRecursiveMutex>
#include <QString>
#include <QWaitCondition>

#include <chrono>
#include <functional>

namespace ombrel::progressmonitor {
class JobMonitor;
}

namespace ombrel::export_ {

// The state of one run of the audit-export dialog: the lock the audit jobs take turns on, the
// run's cancel flag, the counts of started exports, and what the dialog's two bars and two
// labels show. The dialog owns it and attaches a listener; the jobs change it from their
// worker threads. Every member may be called from any thread; the listener runs on the
// thread that made the change, so a window posts to its own thread itself.
class AuditExportRun
{
public:
    // What the dialog shows: the bar and label of the running export, and the bar and label
    // over the ticked exports ("Processing 1 of 3", "Processed 1 of 3").
    struct View
    {
        QString label;
        bool labelRed = false;
        int barMaximum = 0;
        int barSelection = 0;
        QString listLabel;
        int listMaximum = 0;
        int listSelection = 0;
        // The final status, once shown: "Export Finished - Number of Files Created: " + the
        // total, or the message of a cancelled run.
        QString status;
        bool statusShown = false;
    };

    struct Listener
    {
        // The view changed.
        std::function<void(const View &view)> changed;
        // The run is over: show the final status and end the busy state.
        std::function<void(const QString &status)> finished;
        // The run was cancelled: take the status area away.
        std::function<void()> statusRemoved;
        // A text for the main window's left status field, in red ("Displaying first <n>
        // Items - Size Limit Exceeded" of a controller that stopped at its size limit).
        std::function<void(const QString &text)> mainStatus;
    };

    static constexpr const char *CONNECT_ERROR_MESSAGE = "Connect Error, Please Try Again!!";
    static constexpr int BAR_START = 10;

    // A run over `totalCount` ticked exports; the list bar's maximum is that number.
    explicit AuditExportRun(int totalCount);
    AuditExportRun(const AuditExportRun &) = delete;
    AuditExportRun &operator=(const AuditExportRun &) = delete;

    void setListener(const Listener &listener);

    // ---- taking turns ----
    // Waits for the run's lock in steps of `step` until this thread holds it (true) or the
    // run has been cancelled (false; the lock is then not held). The step is short so that a
    // Cancel (the dialog closed) ends a waiting job within a fraction of a second, not at the
    // end of a long try.
    bool waitForTurn(std::chrono::milliseconds step = std::chrono::milliseconds(200));
    void releaseTurn();

    // ---- cancel ----
    // Cancels the run (the dialog was closed): waiting jobs end without a file, and the
    // running one is stopped at once through its monitor.
    void cancel();
    bool isCancelled() const;
    // A job met a connect error: the run is cancelled, the status area removed, and the
    // final status will be CONNECT_ERROR_MESSAGE.
    void cancelForConnectError();
    QString errorMessage() const;
    bool errorOccured() const;
    // The monitor of the job that holds the turn; a cancel of the run cancels it. Null when
    // the job ends.
    void setRunningMonitor(progressmonitor::JobMonitor *monitor);

    // ---- counts ----
    int totalCount() const { return m_totalCount; }
    int currentCount() const;
    // One more export starts; its number in the run.
    int startExport();

    // ---- what the dialog shows ----
    View view() const;
    void setLabel(const QString &text, bool red = false);
    void setBarMaximum(int maximum);
    void setBarSelection(int selection);
    // The bar at its maximum.
    void fillBar();
    void setListSelection(int selection);
    // "Processing n of total" with the list bar at n - 1; nothing once the run is cancelled.
    void showProcessing(int n);
    // "Processed n of total" with the list bar at n; the final status follows when n is the
    // total. Nothing once the run is cancelled.
    void showProcessed(int n);
    // The final status: the number of files, or the error message of a cancelled run.
    void showStatus();
    // Tells the listener a red text for the main window's left status field.
    void showMainStatus(const QString &text);

    // ---- the end of the jobs ----
    // Each job calls it as its very last step.
    void jobEnded();
    // Waits until `jobs` jobs have ended or `timeout` passed; true when they have.
    bool waitForJobs(int jobs, std::chrono::milliseconds timeout) const;

private:
    void notify();

    const int m_totalCount;
    QRecursiveMutex m_turn;
    mutable QMutex m_mutex;
    mutable QWaitCondition m_jobEnded;
    Listener m_listener;
    View m_view;
    bool m_cancelled = false;
    QString m_errorMessage;
    bool m_errorOccured = false;
    int m_currentCount = 0;
    int m_endedJobs = 0;
    progressmonitor::JobMonitor *m_running = nullptr;
};

} // namespace ombrel::export_

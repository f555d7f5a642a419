#pragma once

#include <QDialog>
#include <QPointer>
#include <QList>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <utility>

namespace ombrel::progressmonitor {
class JobMonitor;
}

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTableWidget;
class QToolButton;
class QVBoxLayout;

namespace ombrel::browser {
class OmbrelBrowser;
}
namespace ombrel::log {
class LogListener;
}

namespace ombrel::export_::ui {

// What the LDIF and SQL import dialogs share: the title-area message, the file row, the
// log-only check box with "Open Log File" and the Start button, the table over the coloured
// text pane, the buttons "S&kip", "Skip All Errors" and "Close", and the run control: one
// worker at a time, a stop at the first failure unless errors are skipped, Skip and Skip All
// Errors to go on, Close (labelled "Cancel" while a run goes on) to stop after the record in
// flight. The dialog works on the connection tab it was opened for (its session, log, bind
// DN and remembered file names) and stops when that tab closes. Its lines go to the tab's
// operation log (Messages pane and log file); when a run ends, the open tree levels under
// which records added, deleted or renamed entries are read again.
class ImportDialogBase : public QDialog
{
    Q_OBJECT
public:
    enum class MessageType { Information = 1, Warning = 2, Error = 3 };
    static constexpr int SKIP_ID = 5;
    static constexpr int SKIP_ALL_ID = 9912;
    static constexpr int CLOSE_ID = 1;

    ImportDialogBase(QWidget *parent, std::shared_ptr<browser::OmbrelBrowser> browser, log::LogListener *log);
    ~ImportDialogBase() override;

    QLabel *messageLabel() const { return m_message; }
    MessageType messageType() const { return m_messageType; }
    QComboBox *fileCombo() const { return m_fileCombo; }
    QCheckBox *logOnlyBox() const { return m_logOnly; }
    QPushButton *startButton() const { return m_start; }
    QPushButton *skipButton() const { return m_skip; }
    QPushButton *skipAllButton() const { return m_skipAll; }
    QPushButton *closeButton() const { return m_close; }
    QTableWidget *table() const { return m_table; }
    QPlainTextEdit *pane() const { return m_pane; }
    int successfullCount() const { return m_successfullCount; }
    int errorCount() const { return m_errorCount; }
    int unansweredCount() const { return m_unansweredCount; }

    void setMessage(const QString &text, MessageType type);
    // What a run wrote, for the connection's open views: the levels under which its records
    // added, deleted or renamed entries (parent DNs, in order), the entries it deleted, those
    // it renamed or moved (old DN, new DN) and those it modified.
    struct Written
    {
        QStringList levels;
        QStringList deleted;
        QList<std::pair<QString, QString>> moved;
        QStringList modified;
    };
    // Tells the connection's open views what a run wrote; called when a run ends.
    using LevelReloader = std::function<void(const Written &written)>;
    void setLevelReloader(LevelReloader reloader) { m_reloadLevels = std::move(reloader); }

    // Where Browse opens: the remembered file-dialog folder with the combo's file name.
    QString browseStartPath() const;
    // Tests answer Browse's file dialog here (parent, title, start path, filters); the
    // chosen path or "" for a cancel.
    using FileChooser = std::function<QString(QWidget *, const QString &, const QString &, const QString &)>;
    static void setFileChooser(FileChooser chooser);
    QToolButton *browseButton() const { return m_browse; }
    static inline const QString LOG_ONLY_TEXT =
        QStringLiteral("Log only to file (Recommended for more than 10,000 records)");

Q_SIGNALS:
    // A run (a worker) has ended: finished, stopped at a failure, or stopped by Close.
    void runEnded();

protected:
    // A new monitor for a run about to start; cancelled when the window closes.
    std::shared_ptr<progressmonitor::JobMonitor> runMonitor();
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

    // Builds the table's columns (the subclass's own).
    virtual void setUpTable(QTableWidget *table) = 0;
    // Starts a worker for the next records; the subclass calls workerEnded() on the UI thread.
    virtual void startWorker() = 0;
    // The end of the import (once): summary, buttons, remembered file name.
    virtual void setClose() = 0;
    virtual void logOnlyChanged(bool on);

    void startUpdateButton();
    void setEnable();
    // Back to the state of a dialog that has not imported yet (a run that could not start):
    // Start offered, Close labelled "Close", no Skip buttons.
    void setDisable();
    // A new import starts from zero counters.
    void resetCounters();
    // The counts a message shows: "<n> successfull - <m> error(s)", then, when requests went
    // unanswered (neither done nor failed as far as anyone knows), " - <k> without an answer".
    QString countsText() const;
    // Remembers the tree level under the entry (its parent) for the reading after the run.
    void noteChangedLevel(const QString &parentDn);
    // Remembers an entry the run deleted, renamed or moved, or modified, for the same telling.
    void noteDeleted(const QString &dn) { m_deleted.append(dn); }
    void noteMoved(const QString &from, const QString &to) { m_moved.append({from, to}); }
    void noteModified(const QString &dn) { m_modified.append(dn); }
    void workerEnded();
    void showSkipButtons();
    // "|" time "|  " bind DN " |  " of the tab's log.
    QString prefix() const;
    void publishToLog(const QString &lines);
    // True once Close was pressed or the tab closed.
    bool stopRequested() const;
    void appendToPane(const QString &line);
    // The file row's extra button (Reload) for subclasses that have one.
    QToolButton *addFileRowButton(const QString &toolTip, const QString &image);
    void setFileLabel(const QString &text);

    // Whether the tab is no longer open (it was closed meanwhile); any thread.
    static bool tabGone(const std::shared_ptr<browser::OmbrelBrowser> &browser);

    std::shared_ptr<browser::OmbrelBrowser> m_browser;
    QPointer<log::LogListener> m_log;
    LevelReloader m_reloadLevels;
    QStringList m_changedLevels;
    QStringList m_deleted;
    QList<std::pair<QString, QString>> m_moved;
    QStringList m_modified;
    MessageType m_messageType = MessageType::Information;
    QString m_fileName;
    int m_successfullCount = 0;
    int m_errorCount = 0;
    int m_unansweredCount = 0;
    bool m_skipAllFlag = false;
    bool m_writeOnlyToFile = false;
    bool m_running = false;
    bool m_closed = false;
    std::shared_ptr<std::atomic<bool>> m_cancelled = std::make_shared<std::atomic<bool>>(false);
    // The monitor of the run in progress (a new one per run, see runMonitor()): closing the
    // window cancels it, which also breaks off a request the server is still taking in or
    // answering, not only the records after it.
    std::shared_ptr<progressmonitor::JobMonitor> m_runMonitor;

    QVBoxLayout *m_area;
    QLabel *m_message;
    QLabel *m_fileLabel;
    QComboBox *m_fileCombo;
    QToolButton *m_browse;
    QCheckBox *m_logOnly;
    QLabel *m_openLog;
    QPushButton *m_start;
    QWidget *m_tableArea;
    QSplitter *m_sash;
    QTableWidget *m_table;
    QPlainTextEdit *m_pane;
    QPushButton *m_skip;
    QPushButton *m_skipAll;
    QPushButton *m_close;

private:
    void buildTableArea();
    void buttonPressed(int id);
    void browse();
};

} // namespace ombrel::export_::ui

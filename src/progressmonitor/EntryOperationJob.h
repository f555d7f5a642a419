#pragma once

#include "EntryOperationTarget.h"
#include "Job.h"

#include <QMutex>
#include <QString>

#include <atomic>
#include <optional>

namespace ombrel::ldap {
class LDAPException;
}

namespace ombrel::progressmonitor {

// What the entry operations share: the tab they work in, their window texts, the log lines
// they buffer and publish in batches, and their progress (bar value and status line) told to
// the monitor, which the operation's window shows. Each operation reports its own failures
// (with its own texts, in its own log) and ends quietly in the runner.
class EntryOperationJob : public Job
{
public:
    struct Texts
    {
        QString heading;       // window title
        QString message;       // the message above the bar
        QString errorHeading;  // title of the error dialog
    };

    EntryOperationJob(EntryOperationTarget target, Texts texts);

    QString name() const override { return m_texts.message; }
    void run(JobMonitor &monitor) final;
    // The operation reports its failures itself, as they happen.
    void reportFailure(std::exception_ptr) override {}

    const Texts &texts() const { return m_texts; }
    const EntryOperationTarget &target() const { return m_target; }
    // The bar's maximum (set before the window shows it, or by the worker later).
    int progressMaximum() const { return m_maximum.load(); }

    // Appends "prefix text\n" to the buffer of lines not yet published.
    void appendLog(const QString &text);
    // Hands the buffered lines to the tab's log and starts a new buffer.
    void publishBuffer();

protected:
    virtual void work() = 0;

    JobMonitor &monitor() const { return *m_monitor; }
    bool cancelled() const;
    void setMaximum(int maximum);
    void setProgress(int value);
    void setStatus(const QString &text);
    // One line published at once: prefix + text + "\n".
    void logNow(const QString &text) const;
    // The error dialog of a failed directory request (status "Plug12", the result code's text,
    // the full text in the details) with the given message; the log line comes first:
    // prefix, "Error:", separator, the message with the server's text and the entry
    // (ErrorStatus::failureLine). The failure is recorded: the run ends Failed.
    void reportError(const ldap::LDAPException &failure, const QString &message, const QString &entry = QString(),
                     bool blankAfterColon = true);
    // The error dialog with "Abort" of a walk that goes on after a failure; true for "Abort".
    // The log line names `entry`, the entry the failed request was for, as reportError's does.
    // The failure is recorded, so a walk that went on past it still ends Failed.
    // Entry already exists (68) shows the text that asks for another DN. A lost connection
    // (91) shows the reconnect prompt instead, once per operation, writes no log line and
    // answers true: the operation stops.
    // After Cancel nothing is asked and the answer is true (stop); the wait the Cancel broke
    // off (User Cancelled) is not logged either.
    bool reportErrorOrAbort(const QString &title, const ldap::LDAPException &failure, const QString &entry);
    // A request sent whole whose answer never came (failure.isUnanswered(): Cancel, the
    // silence bound, a lost connection): the server may or may not have carried it out. The
    // log line ("Error: " and the text) and a warning with the operation's heading say so,
    // also after Cancel, in the words of ldap::unansweredText for `request` ("the rename of
    // <DN> to <DN>"). The failure is recorded: the run ends Failed.
    void reportUnanswered(const ldap::LDAPException &failure, const QString &request);
    // Whether the failure is the end of a wait that the user's Cancel broke off.
    bool isUserCancel(const ldap::LDAPException &failure) const;

public:
    // The message of an entry operation's error dialog for a failed request.
    static QString errorReportMessage(const ldap::LDAPException &failure);

protected:
    EntryOperationTarget m_target;

private:
    void recordFailure(const ldap::LDAPException &failure);

    Texts m_texts;
    JobMonitor *m_monitor = nullptr;
    QMutex m_bufferMutex;
    QString m_buffer;
    std::atomic<int> m_maximum{0};
    std::atomic_bool m_reconnectOffered{false};
    int m_value = 0;
};

} // namespace ombrel::progressmonitor

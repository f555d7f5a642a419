#pragma once

#include "EntryOperationJob.h"
#include "JobMonitor.h"

#include "editors/add/EntryDO.h"

#include <QMutex>
#include <QStringList>

namespace ombrel::ldap {
class LDAPConnection;
class LDAPException;
}

namespace ombrel::progressmonitor {

// The base of the operations that walk whole subtrees (copy, move, tree delete, report-row
// delete) and what the subtree reader and deleter (package novell) call back on, from the
// operation's worker thread: whether to stop, the reading number, the status line, the
// entries found, the progress of deletes and the log buffer.
class SuperProgressBar : public EntryOperationJob
{
public:
    using EntryOperationJob::EntryOperationJob;

    // The reader hands over every entry it finds; copy and move keep each DN once.
    virtual void addToEntryVector(const editors::add::EntryDO &) {}
    // The deleter's progress (count of delete requests sent before this one, and the next
    // DN); only the tree delete shows it.
    virtual void deleteChildItems(const QString &, int) {}
    // Whether the deleter's progress is shown by this operation (the tree delete).
    virtual bool showsDeleteProgress() const { return false; }
    // Called for each entry the deleter removed (after its "Deleted Entry: " line).
    virtual void entryDeleted(const QString &) {}
    // The next reading number of this kind of operation (counted over the program's run).
    virtual int getReadingCount() = 0;

    bool getWorkerCancelled() const { return cancelled(); }
    void setProgressBarLabel(const QString &text) { setStatus(text); }
    // "Abort" in a walker's error dialog: cancels the operation as its Cancel button does.
    void setWorkerCancelled() { monitor().cancel(); }

    // What the walkers use of the operation.
    using EntryOperationJob::reportErrorOrAbort;

    // The accounting behind every summary of a walk: a request counts as done only when the
    // server's answer says so. A failed request on `session` is handed here before it is
    // reported: when it was sent and its answer never came (Cancel broke off the wait, the
    // silence or time bound ended it, the connection was lost), `request` ("the delete of
    // <DN>") is kept to be named as left unanswered; a lost connection is kept with its server.
    void noteFailure(const ldap::LDAPException &failure, const ldap::LDAPConnection &session,
                     const QString &request = {});
    // Whether a request of this run went unanswered: the server is not answering, so waits for
    // the answers of requests still in flight are kept short.
    bool requestsLeftUnanswered() const;
    // Whether the summary has more to tell than its counts (unanswered requests, a lost
    // connection).
    bool hasUnanswered() const;
    // Whether the run stopped because its connection was lost rather than by the user's Cancel.
    bool stoppedByLostConnection() const;
    // The lines a summary ends with, each after a line feed: every request left unanswered,
    // then the lost connection. Empty when there are none.
    QString unansweredLines() const;

private:
    mutable QMutex m_accountMutex;
    QStringList m_unanswered;
    QString m_connectionEnd;  // what became of the connection, as the summary says it
    bool m_lostBeforeCancel = false;
};

} // namespace ombrel::progressmonitor

#pragma once

#include "EntryOperationJob.h"
#include "JobMonitor.h"

#include "editors/add/EntryDO.h"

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
};

} // namespace ombrel::progressmonitor

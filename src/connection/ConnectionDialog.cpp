/*
 * Keeps one process-wide progress reporter behind a mutex, so connecting threads can fetch it
 * while the dialog window replaces or clears it.
 */
#include "ConnectionDialog.h"

#include <QMutex>

namespace ombrel::connection {

namespace {
QMutex stateMutex;
ConnectionDialog::ProgressReporter sharedProgress;
}

ConnectionDialog::ProgressReporter ConnectionDialog::connectionDialogProgress()
{
    QMutexLocker lock(&stateMutex);
    // A copy is returned, so the caller runs the reporter without holding the lock.
    return sharedProgress;
}

void ConnectionDialog::setConnectionDialogProgress(ProgressReporter reporter)
{
    QMutexLocker lock(&stateMutex);
    sharedProgress = std::move(reporter);
}

} // namespace ombrel::connection

#pragma once

#include "progressmonitor/JobMonitor.h"

#include <QString>

#include <functional>

class QWidget;

namespace ombrel::progressmonitor {

// Directory work that a window needs done before it goes on (a read, a bind), run as a job on
// a worker while the modal progress window (ProgressOperation: `message`, a busy bar, Cancel)
// shows, so the UI thread keeps answering however long the server takes. Returns once the work
// has ended: true when it ran to its end, false when the user cancelled (what it read is then
// to be dropped). A failure thrown by `work` is thrown again here, on the UI thread, for the
// caller to report as before.
bool waitWithProgress(QWidget *parent, const QString &title, const QString &message,
                      std::function<void(JobMonitor &monitor)> work);

} // namespace ombrel::progressmonitor

#pragma once

#include "progressmonitor/JobMonitor.h"

#include <QObject>

#include <functional>
#include <memory>

class QLabel;
class QProgressBar;

namespace ombrel::browser {
class OmbrelBrowser;
}
namespace ombrel::connection {
class ConnectionDO;
}

namespace ombrel::connection::ui {

// Opens a connection definition in a browser tab of the main window: the connect and bind
// run on a worker (a TLS certificate question is asked on the UI thread while the worker
// waits), the window's progress bar and label show the steps, and on success the tab is
// opened and "Connected to <host>:<port>" written to its log. A failure (a declined
// certificate included) is shown in the error dialog "Connection Error". Cancel breaks off the
// connect; a session that arrives after the cancel is closed, so nothing half-connected stays.
class ConnectionOpener
{
public:
    struct Progress
    {
        QProgressBar *bar = nullptr;
        QLabel *label = nullptr;
    };
    // `finished` runs on the UI thread while `context` lives, with the opened browser (empty
    // after a failure or a cancel).
    using Finished = std::function<void(const std::shared_ptr<browser::OmbrelBrowser> &)>;

    static std::shared_ptr<progressmonitor::JobMonitor> open(QObject *context,
                                                             std::shared_ptr<ConnectionDO> definition,
                                                             const Progress &progress, Finished finished);

    // Shows an opened browser in the main window and logs the connect on its tab.
    static void showBrowser(const std::shared_ptr<browser::OmbrelBrowser> &browser);
    // Selects the open tab of the definition's name (exact letter case); false when none.
    static bool bringToFront(const QString &connectionName);
    // Takes a browser that came after a cancel out again and closes its session.
    static void discard(const std::shared_ptr<browser::OmbrelBrowser> &browser);
};

} // namespace ombrel::connection::ui

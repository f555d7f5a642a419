#include "WaitWithProgress.h"

#include "ProgressOperation.h"

#include <exception>
#include <memory>

namespace ombrel::progressmonitor {

bool waitWithProgress(QWidget *parent, const QString &title, const QString &message,
                      std::function<void(JobMonitor &monitor)> work)
{
    // The failure goes back to the caller, not to the runner's report.
    auto failure = std::make_shared<std::exception_ptr>();
    const auto job = Job::fromFunction(message, [work = std::move(work), failure](JobMonitor &monitor) {
        try {
            work(monitor);
        } catch (...) {
            *failure = std::current_exception();
        }
    });
    ProgressOperation window(parent, title, job);
    window.exec();
    if (window.monitor().isCanceled())
        return false;
    if (*failure)
        std::rethrow_exception(*failure);
    return true;
}

} // namespace ombrel::progressmonitor

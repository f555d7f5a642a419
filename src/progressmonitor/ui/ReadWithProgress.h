#pragma once

#include "progressmonitor/ui/ProgressOperation.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

class QWidget;

namespace ombrel::progressmonitor {

// How a read that a user's click starts shows itself.
struct ReadWithProgressOptions
{
    // The progress window's title; with oneAtATime also what makes two reads "the same".
    QString title;
    // The window's message.
    QString message = QStringLiteral("Operation in progress, please wait.....");
    // While a read with this title runs for the context's window, a second one is not started
    // (a second press queues nothing). Reads where a later one replaces an earlier one (the
    // entry a selection shows) turn it off and cancel the earlier read themselves.
    bool oneAtATime = true;
    // Runs on the UI thread, while the context lives, instead of the callback when the read
    // was cancelled or failed (a failure thrown by the task has then been reported, titled
    // with `title`): for undoing what the call site set for the wait.
    std::function<void()> withoutResult = {};
};

// The program's one way to run a directory read (or a short request) that a click starts:
// the work runs as a job on the job runner's worker; the progress window (ProgressOperation:
// the message, a busy bar, Cancel) shows, modal over the context's window, once the work has
// taken longer than kShowAfterMs, so that a quick read flashes nothing. Cancel (or closing the
// window) ends every blocking directory wait of the work within a second (the job's cancel
// scope); the window goes when the work has returned. The callback runs on the UI thread while
// the context lives, after the window has gone, and never after a cancel.
//
// Returns the window (hidden during the first moment; it deletes itself after the end), or
// nullptr when a read of the same title still runs for the window (nothing was started).
// Must be called on the UI thread while the context lives.
class ReadWithProgress
{
public:
    static constexpr int kShowAfterMs = 400;

    // The core without results: `work` on the worker, then `done` on the UI thread after a
    // run that was neither cancelled nor failed.
    static QPointer<ProgressOperation> start(QWidget *context, ReadWithProgressOptions options,
                                             std::function<void()> work, std::function<void()> done);

    // The read of this title running for the context's window (nullptr when none).
    static ProgressOperation *running(QWidget *context, const QString &title);
};

// task() runs on the worker; callback(result) (callback() for a task without a result) on the
// UI thread, as ReadWithProgress describes.
template<typename Task, typename Callback>
QPointer<ProgressOperation> runReadWithProgress(QWidget *context, ReadWithProgressOptions options, Task task,
                                                Callback callback)
{
    using R = std::invoke_result_t<Task &>;
    if constexpr (std::is_void_v<R>) {
        return ReadWithProgress::start(context, std::move(options), std::move(task), std::move(callback));
    } else {
        // Written by the worker before the run ends, read on the UI thread after it.
        auto result = std::make_shared<std::optional<R>>();
        return ReadWithProgress::start(
            context, std::move(options), [result, task = std::move(task)]() mutable { result->emplace(task()); },
            [result, callback = std::move(callback)]() mutable {
                if (*result)
                    callback(std::move(**result));
            });
    }
}

} // namespace ombrel::progressmonitor

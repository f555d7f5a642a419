#pragma once

// Handing work from worker threads to the program's main thread, where every widget lives.
//
// Each call is bound to a context object: it runs only while that object still exists, so a
// window closed before a worker reports gets no call. The context's guard (a QPointer) must be
// made while the object is known to be alive, normally on the main thread when the work starts;
// the helpers then check it on the main thread, right before running the call.
//
// Workers never touch a widget themselves: they post what they have to show, or (where an
// answer is needed, as for a prompt) call and wait. Never wait from the main thread on a worker
// that is itself waiting in callOnUi: that is a deadlock.
//
// The guards are tested with isNull(), never by converting them to T*: a worker may test one
// while the main thread is in the middle of destroying the object, and converting a pointer to
// a half-destroyed object to its own class is undefined.

#include "WorkerPool.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QThread>

#include <optional>
#include <type_traits>
#include <utility>

namespace ombrel::util {

// True on the thread of the application object (the main thread); false before it exists.
inline bool isUiThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// Queues fn on the main thread and returns at once. fn runs there only if context still exists;
// a null context, or no application object, drops the call.
template<typename T, typename F>
void postToUi(const QPointer<T> &context, F fn)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || context.isNull())
        return;
    QMetaObject::invokeMethod(
        app,
        [context, fn = std::move(fn)]() mutable {
            if (!context.isNull())
                fn();
        },
        Qt::QueuedConnection);
}

template<typename T, typename F>
void postToUi(T *context, F fn)
{
    postToUi(QPointer<T>(context), std::move(fn));
}

// Runs fn on the main thread and waits for it; on the main thread itself it runs at once.
// Returns fn's result, or nothing when it did not run (context gone, or no application object).
// For a fn without a result the answer says whether it ran.
template<typename T, typename F>
auto callOnUi(const QPointer<T> &context, F fn)
{
    using R = std::invoke_result_t<F &>;
    using Answer = std::conditional_t<std::is_void_v<R>, bool, std::optional<R>>;
    Answer answer{};
    auto body = [&] {
        if (context.isNull())
            return;
        if constexpr (std::is_void_v<R>) {
            fn();
            answer = true;
        } else {
            answer.emplace(fn());
        }
    };
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return answer;
    if (isUiThread())
        body();
    else
        // A call event that is dropped undelivered (the application going away) still releases
        // the waiting thread, so this cannot hang on a quitting program.
        QMetaObject::invokeMethod(app, body, Qt::BlockingQueuedConnection);
    return answer;
}

template<typename T, typename F>
auto callOnUi(T *context, F fn)
{
    return callOnUi(QPointer<T>(context), std::move(fn));
}

// Runs task on the program's window-task pool (WorkerPool.h; never Qt's global pool, which
// the painter needs), then callback(result) on the main thread while context still exists
// (callback() for a task without a result). Must be called while context lives. A task that
// waits on a server ends when its window cancels the wait (e.g. LDAPConnection::cancel, or a
// flag the task watches through ldap::CancelScope).
template<typename T, typename Task, typename Callback>
void runThenCallback(T *context, Task task, Callback callback)
{
    QPointer<T> guard(context);
    windowTaskPool().start(
        [guard, task = std::move(task), callback = std::move(callback)]() mutable {
            using R = std::invoke_result_t<Task &>;
            if constexpr (std::is_void_v<R>) {
                task();
                postToUi(guard, std::move(callback));
            } else {
                postToUi(guard, [callback = std::move(callback), result = task()]() mutable {
                    callback(std::move(result));
                });
            }
        });
}

} // namespace ombrel::util

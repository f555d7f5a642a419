#pragma once

#include <QThreadPool>

#include <functional>

namespace ombrel::util {

// The thread pool of the program's background work that mostly waits: long operations (LDAP
// jobs), watchdogs and log writes. It is kept apart from Qt's global pool, whose few threads
// serve short computations (UiThread.h's runThenCallback), so that operations blocked on a
// slow server never hold up those, and it allows many threads because its threads wait on the
// network rather than compute.
QThreadPool &workerPool();

// Runs work on a thread of the worker pool.
void startOnWorker(std::function<void()> work);

} // namespace ombrel::util

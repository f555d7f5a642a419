#pragma once

#include <QThreadPool>

#include <functional>

namespace ombrel::util {

// The program's own thread pools for background work that waits (on a directory server, a
// mail server, a disk). Such work never runs on Qt's global pool: Qt's raster painter splits
// large fills over that pool's threads and waits for them on the UI thread, so a pool held by
// work that waits on a hung server would freeze the window until the server answers.
//
// Two pools, so that one kind of stuck work never holds up the other:
// - workerPool(): the job layer (JobRunner), watchdogs and log writes;
// - windowTaskPool(): the short reads and writes a window starts and shows the result of
//   (UiThread.h's runThenCallback).
// Each is bounded, with room to spare: a task stuck on a hung server holds one thread until it
// is cancelled (every blocking wait of the LDAP layer ends within a second of a cancel) or
// the server answers, and kMaxThreads such tasks still leave the others threads of their own.
// Work beyond the bound waits in the pool's queue; idle threads end after half a minute.
inline constexpr int kMaxThreads = 128;

QThreadPool &workerPool();
QThreadPool &windowTaskPool();

// Runs work on a thread of the worker pool.
void startOnWorker(std::function<void()> work);

} // namespace ombrel::util

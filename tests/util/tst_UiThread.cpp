// test-labels: unit
#include "util/UiThread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <QtTest>

#include <atomic>
#include <memory>

using namespace ombrel::util;

// Checks how work crosses between worker threads and the main thread: calls that are posted, calls
// that wait for an answer, and pool tasks whose callback comes back to the main thread. Each of
// them is tied to a context object, and once that is destroyed the call or callback must not run.
// The tests run on the main thread themselves, so queued calls are delivered only while a QTRY
// macro or processEvents handles events.
class tst_UiThread : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void postedCallRunsOnTheMainThread();
    void postedCallToADestroyedContextIsDropped();
    void callWaitsForTheResultAndRunsAtOnceOnTheMainThread();
    void callToADestroyedContextReportsThatNothingRan();
    void callbackOfAPoolTaskRunsOnlyWhileTheContextLives();
    void stuckWindowTasksHoldNeitherQtsPoolNorEachOther();
};

void tst_UiThread::postedCallRunsOnTheMainThread()
{
    QObject context;
    QThread *ranOn = nullptr;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        postToUi(&context, [&] { ranOn = QThread::currentThread(); });
    }));
    worker->start();
    // This wait handles no events, so the posted call is still queued when the worker ends; a post
    // that waited for its call would hang here.
    worker->wait();
    QTRY_COMPARE(ranOn, QCoreApplication::instance()->thread());
}

void tst_UiThread::postedCallToADestroyedContextIsDropped()
{
    auto context = std::make_unique<QObject>();
    QPointer<QObject> guard(context.get());
    bool ran = false;
    // Posted from the main thread itself, the call must still be queued; run at once, it would set
    // the flag before the context goes.
    postToUi(guard, [&] { ran = true; });
    context.reset();
    QCoreApplication::processEvents();
    QVERIFY(!ran);
}

void tst_UiThread::callWaitsForTheResultAndRunsAtOnceOnTheMainThread()
{
    QObject context;
    QCOMPARE(callOnUi(&context, [] { return 42; }), std::optional<int>(42));

    std::optional<QThread *> ranOn;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        ranOn = callOnUi(&context, [] { return QThread::currentThread(); });
    }));
    worker->start();
    // A plain wait() would deadlock: the worker is blocked in callOnUi until this thread handles
    // events.
    QTRY_VERIFY(worker->isFinished());
    QCOMPARE(ranOn, std::optional<QThread *>(QCoreApplication::instance()->thread()));
}

void tst_UiThread::callToADestroyedContextReportsThatNothingRan()
{
    QPointer<QObject> gone;
    {
        QObject context;
        gone = &context;
    }
    std::atomic<int> answer{-1};
    // The start value -1 tells a worker that stored no answer from one that was told nothing ran
    // (0).
    std::unique_ptr<QThread> worker(QThread::create([&] { answer = callOnUi(gone, [] {}) ? 1 : 0; }));
    worker->start();
    QTRY_VERIFY(worker->isFinished());
    QCOMPARE(answer.load(), 0);
}

void tst_UiThread::callbackOfAPoolTaskRunsOnlyWhileTheContextLives()
{
    QObject context;
    int got = 0;
    runThenCallback(&context, [] { return 7; }, [&](int value) { got = value; });
    QTRY_COMPARE(got, 7);

    auto closed = std::make_unique<QObject>();
    std::atomic<bool> taskDone{false};
    bool called = false;
    QSemaphore release;
    runThenCallback(
        closed.get(), [&] { release.acquire(); taskDone = true; }, [&] { called = true; });
    // The task is still held at the semaphore, so the context is gone before any callback can be
    // due.
    closed.reset();
    release.release();
    QTRY_VERIFY(taskDone.load());
    // The flag is set inside the task, before its callback could be handed over. Waiting for the
    // pool and then handling events gives a wrongly kept callback its chance to show.
    windowTaskPool().waitForDone();
    QCoreApplication::processEvents();
    QVERIFY(!called);
}

// More window tasks stuck (as on a server that never answers) than the machine has cores:
// Qt's global pool, which the painter waits on, still runs its work at once, and a further
// window task still gets a thread of its own. When the stuck tasks end, their callbacks run.
void tst_UiThread::stuckWindowTasksHoldNeitherQtsPoolNorEachOther()
{
    QObject context;
    // Two more than the ideal thread count, for example 10 tasks on 8 cores, so a pool limited to
    // that count could not start them all.
    const int stuck = QThread::idealThreadCount() + 2;
    QSemaphore gate;
    std::atomic<int> started{0};
    std::atomic<int> left{0};
    int ended = 0;
    // Whatever the outcome, the tasks are let go and gone before the locals they use.
    const auto letGo = qScopeGuard([&] {
        gate.release(stuck);
        // Counting up is the last use a task makes of these locals. Since the guard is declared
        // after them, it is destroyed, and so waits, first.
        while (left.load() < stuck)
            QThread::msleep(5);
    });
    for (int i = 0; i < stuck; ++i)
        runThenCallback(
            &context,
            [&] {
                ++started;
                gate.acquire();
                ++left;
            },
            [&] { ++ended; });
    // No task can end before the gate opens, so reaching the full count means that all of them
    // hold a thread at the same time.
    QTRY_COMPARE_WITH_TIMEOUT(started.load(), stuck, 30000);

    std::atomic<bool> painterWorkRan{false};
    QThreadPool::globalInstance()->start([&] { painterWorkRan = true; });
    QTRY_VERIFY_WITH_TIMEOUT(painterWorkRan.load(), 30000);
    int another = 0;
    runThenCallback(&context, [] { return 1; }, [&](int value) { another = value; });
    QTRY_COMPARE_WITH_TIMEOUT(another, 1, 30000);

    gate.release(stuck);
    QTRY_COMPARE_WITH_TIMEOUT(ended, stuck, 30000);
}

QTEST_GUILESS_MAIN(tst_UiThread)
#include "tst_UiThread.moc"

// test-labels: unit
#include "util/UiThread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <memory>

using namespace ombrel::util;

class tst_UiThread : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void postedCallRunsOnTheMainThread();
    void postedCallToADestroyedContextIsDropped();
    void callWaitsForTheResultAndRunsAtOnceOnTheMainThread();
    void callToADestroyedContextReportsThatNothingRan();
    void callbackOfAPoolTaskRunsOnlyWhileTheContextLives();
};

void tst_UiThread::postedCallRunsOnTheMainThread()
{
    QObject context;
    QThread *ranOn = nullptr;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        postToUi(&context, [&] { ranOn = QThread::currentThread(); });
    }));
    worker->start();
    worker->wait();
    QTRY_COMPARE(ranOn, QCoreApplication::instance()->thread());
}

void tst_UiThread::postedCallToADestroyedContextIsDropped()
{
    auto context = std::make_unique<QObject>();
    QPointer<QObject> guard(context.get());
    bool ran = false;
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
    closed.reset();
    release.release();
    QTRY_VERIFY(taskDone.load());
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    QVERIFY(!called);
}

QTEST_GUILESS_MAIN(tst_UiThread)
#include "tst_UiThread.moc"

#include "WorkerPool.h"

namespace ombrel::util {

namespace {

QThreadPool *makePool()
{
    auto *pool = new QThreadPool;  // lives until exit: workers may still run at static destruction
    pool->setMaxThreadCount(kMaxThreads);
    pool->setExpiryTimeout(30000);
    return pool;
}

} // namespace

QThreadPool &workerPool()
{
    static QThreadPool *pool = makePool();
    return *pool;
}

QThreadPool &windowTaskPool()
{
    static QThreadPool *pool = makePool();
    return *pool;
}

void startOnWorker(std::function<void()> work)
{
    workerPool().start(std::move(work));
}

} // namespace ombrel::util

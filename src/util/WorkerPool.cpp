#include "WorkerPool.h"

namespace ombrel::util {

QThreadPool &workerPool()
{
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;  // lives until exit: workers may still run at static destruction
        p->setMaxThreadCount(64);
        p->setExpiryTimeout(30000);
        return p;
    }();
    return *pool;
}

void startOnWorker(std::function<void()> work)
{
    workerPool().start(std::move(work));
}

} // namespace ombrel::util

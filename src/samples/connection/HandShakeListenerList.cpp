/*
 * Keeps one mutex-guarded list of shared listener objects. SSLSocketImplExtend takes a copy and
 * calls the listeners with the mutex free, which lets them call add or remove without a deadlock.
 */
#include "HandShakeListenerList.h"

#include "samples/connection/HandShakeListenerObject.h"

namespace ombrel::samples::connection {

QMutex &HandShakeListenerList::mutex()
{
    static QMutex m;
    return m;
}

// Call it with mutex() held, since the reference gives direct access to the shared list.
QList<std::shared_ptr<HandShakeListenerObject>> &HandShakeListenerList::list()
{
    static QList<std::shared_ptr<HandShakeListenerObject>> l;
    return l;
}

void HandShakeListenerList::add(std::shared_ptr<HandShakeListenerObject> listener)
{
    QMutexLocker lock(&mutex());
    list().append(std::move(listener));
}

void HandShakeListenerList::remove(const std::shared_ptr<HandShakeListenerObject> &listener)
{
    QMutexLocker lock(&mutex());
    // Takes out every entry with this pointer, if there are any; a copy handed out earlier still
    // keeps the object alive.
    list().removeAll(listener);
}

QList<std::shared_ptr<HandShakeListenerObject>> HandShakeListenerList::ListenerList()
{
    QMutexLocker lock(&mutex());
    return list();
}

} // namespace ombrel::samples::connection

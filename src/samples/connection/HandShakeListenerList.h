#pragma once

#include <QList>
#include <QMutex>

#include <memory>

namespace ombrel::samples::connection {

class HandShakeListenerObject;

// The process-wide list of the objects that a completed TLS socket handshake is reported to,
// in the order they were added. Whoever creates a listener object adds it and removes it.
class HandShakeListenerList
{
public:
    static void add(std::shared_ptr<HandShakeListenerObject> listener);
    static void remove(const std::shared_ptr<HandShakeListenerObject> &listener);
    // A copy, so that a listener may change the list while it is told.
    static QList<std::shared_ptr<HandShakeListenerObject>> ListenerList();

private:
    static QMutex &mutex();
    static QList<std::shared_ptr<HandShakeListenerObject>> &list();
};

} // namespace ombrel::samples::connection

#pragma once

#include <QObject>

namespace ombrel::singletons {

// Tells the views of the saved connections that the list may have changed: the store calls
// notifyChanged() at each of its write points (a definition saved, a definition removed and
// the settings written), from whichever thread wrote. Receivers on the UI thread get it
// queued when it comes from a worker.
class ConnectionListNotifier : public QObject
{
    Q_OBJECT
public:
    static ConnectionListNotifier *instance();
    void notifyChanged() { Q_EMIT changed(); }

Q_SIGNALS:
    void changed();

private:
    ConnectionListNotifier() = default;
};

} // namespace ombrel::singletons

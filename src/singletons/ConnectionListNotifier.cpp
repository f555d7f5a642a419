#include "ConnectionListNotifier.h"

namespace ombrel::singletons {

ConnectionListNotifier *ConnectionListNotifier::instance()
{
    // Lives as long as the process: views connect to it and go before it.
    static ConnectionListNotifier *notifier = new ConnectionListNotifier;
    return notifier;
}

} // namespace ombrel::singletons

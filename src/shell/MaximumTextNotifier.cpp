#include "MaximumTextNotifier.h"

namespace ombrel::shell {

MaximumTextNotifier *MaximumTextNotifier::instance()
{
    // Never deleted: fields may still disconnect from it while the program ends.
    static MaximumTextNotifier *notifier = new MaximumTextNotifier;
    return notifier;
}

} // namespace ombrel::shell

/*
 * Keeps one map in a function-local static, built on first call.
 */
#include "HistoryListener.h"

namespace ombrel::util::history {

QHash<QString, ItemHistory> &HistoryListener::historyList()
{
    static QHash<QString, ItemHistory> list;
    return list;
}

} // namespace ombrel::util::history

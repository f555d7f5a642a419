#pragma once

#include "ItemHistory.h"

#include <QHash>
#include <QString>

namespace ombrel::util::history {

// The process-wide map in which a browser records, under a new step's caption, the step that
// was current before it. Used on the UI thread only.
class HistoryListener
{
public:
    static QHash<QString, ItemHistory> &historyList();
};

} // namespace ombrel::util::history

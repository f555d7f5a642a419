/*
 * Converts the history holder to and from JSON through the shared record functions.
 */
#include "HistoryDO.h"

#include "util/JsonRecord.h"
#include "util/SettingsFormatException.h"

#include <QJsonArray>

namespace ombrel::util::dos {

const JsonFields<HistoryDO> &HistoryDO::jsonFields()
{
    static const JsonFields<HistoryDO> fields({
        {"sqlHistoryList", &HistoryDO::sqlHistoryList},
    });
    return fields;
}

QJsonObject HistoryDO::toJson() const
{
    return writeRecord(*this);
}

HistoryDO HistoryDO::fromJson(const QJsonObject &object, const QString &where)
{
    // If readRecord throws, the partly filled holder is dropped and the caller gets nothing.
    HistoryDO holder;
    readRecord(holder, object, where);
    return holder;
}

} // namespace ombrel::util::dos

#include "HistoryDO.h"

#include "util/JsonRecord.h"

namespace ombrel::sql {


const util::JsonFields<HistoryDO> &HistoryDO::jsonFields()
{
    static const util::JsonFields<HistoryDO> fields({
        {"dateAndTime", &HistoryDO::dateAndTime},
        {"connectionName", &HistoryDO::connectionName},
        {"sqlText", &HistoryDO::sqlText},
        {"results", &HistoryDO::results},
        {"status", &HistoryDO::status},
    });
    return fields;
}

QJsonObject HistoryDO::toJson() const
{
    return util::writeRecord(*this);
}

HistoryDO HistoryDO::fromJson(const QJsonObject &object, const QString &where)
{
    HistoryDO h;
    util::readRecord(h, object, where);
    return h;
}

} // namespace ombrel::sql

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
        // Written only for a statement that held a password; files of earlier versions lack it
        // (their entries hold the masked text alone). Left out rather than written empty, so
        // that an entry reads as the same entry whether it came from such a file or not.
        {"protectedSqlText",
         [](const HistoryDO &h) {
             return h.protectedSqlText.isEmpty() ? QJsonValue(QJsonValue::Undefined)
                                                 : util::JsonCodec<QString>::write(h.protectedSqlText);
         },
         [](HistoryDO &h, const QJsonValue &value, const util::JsonPlace &place) {
             h.protectedSqlText = util::JsonCodec<QString>::read(value, place);
         },
         util::Presence::Optional},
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

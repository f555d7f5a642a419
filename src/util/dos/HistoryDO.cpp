#include "HistoryDO.h"

#include "util/JsonRecord.h"
#include "util/SettingsFormatException.h"

#include <QJsonArray>

namespace ombrel::util::dos {

QJsonObject HistoryDO::toJson() const
{
    QJsonArray list;
    for (const sql::HistoryDO &entry : sqlHistoryList)
        list.append(entry.toJson());
    QJsonObject o;
    o.insert(QStringLiteral("sqlHistoryList"), list);
    return o;
}

HistoryDO HistoryDO::fromJson(const QJsonObject &object, const QString &where)
{
    const JsonRecord r(object, where);
    HistoryDO holder;
    if (const auto list = r.array(QStringLiteral("sqlHistoryList"))) {
        for (qsizetype i = 0; i < list->size(); ++i) {
            const QString at = QStringLiteral("%1: sqlHistoryList[%2]").arg(where).arg(i);
            if (!list->at(i).isObject())
                throw SettingsFormatException(at + QStringLiteral(": not a record."));
            holder.sqlHistoryList.append(sql::HistoryDO::fromJson(list->at(i).toObject(), at));
        }
    }
    return holder;
}

} // namespace ombrel::util::dos

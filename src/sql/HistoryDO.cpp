#include "HistoryDO.h"

#include "util/JsonRecord.h"

namespace ombrel::sql {

using util::JsonRecord;

QJsonObject HistoryDO::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("dateAndTime"), JsonRecord::textValue(dateAndTime));
    o.insert(QStringLiteral("connectionName"), JsonRecord::textValue(connectionName));
    o.insert(QStringLiteral("sqlText"), JsonRecord::textValue(sqlText));
    o.insert(QStringLiteral("results"), JsonRecord::textValue(results));
    o.insert(QStringLiteral("status"), JsonRecord::textValue(status));
    return o;
}

HistoryDO HistoryDO::fromJson(const QJsonObject &object, const QString &where)
{
    const JsonRecord r(object, where);
    return HistoryDO(r.text(QStringLiteral("dateAndTime")), r.text(QStringLiteral("connectionName")),
                     r.text(QStringLiteral("sqlText")), r.text(QStringLiteral("results")),
                     r.text(QStringLiteral("status")));
}

} // namespace ombrel::sql

#include "QueryDO.h"

#include "util/JsonRecord.h"

namespace ombrel::singletons::connectionpreferences {

using util::JsonRecord;

QJsonObject QueryDO::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("attributes"), JsonRecord::textValue(attributes));
    o.insert(QStringLiteral("showAllAvailableAttributes"), showAllAvailableAttributes);
    o.insert(QStringLiteral("showAttributesWithValues"), showAttributesWithValues);
    o.insert(QStringLiteral("showSelected"), showSelected);
    return o;
}

QueryDO QueryDO::fromJson(const QJsonObject &object, const QString &where)
{
    const JsonRecord r(object, where);
    return QueryDO(r.text(QStringLiteral("attributes")), r.flag(QStringLiteral("showAllAvailableAttributes")),
                   r.flag(QStringLiteral("showAttributesWithValues")), r.flag(QStringLiteral("showSelected")));
}

} // namespace ombrel::singletons::connectionpreferences

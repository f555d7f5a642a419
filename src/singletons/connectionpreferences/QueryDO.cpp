#include "QueryDO.h"

#include "util/JsonRecord.h"

namespace ombrel::singletons::connectionpreferences {


const util::JsonFields<QueryDO> &QueryDO::jsonFields()
{
    static const util::JsonFields<QueryDO> fields({
        {"attributes", &QueryDO::attributes},
        {"showAllAvailableAttributes", &QueryDO::showAllAvailableAttributes},
        {"showAttributesWithValues", &QueryDO::showAttributesWithValues},
        {"showSelected", &QueryDO::showSelected},
    });
    return fields;
}

QJsonObject QueryDO::toJson() const
{
    return util::writeRecord(*this);
}

QueryDO QueryDO::fromJson(const QJsonObject &object, const QString &where)
{
    QueryDO q;
    util::readRecord(q, object, where);
    return q;
}

} // namespace ombrel::singletons::connectionpreferences

/*
 * Builds catalogue entries and converts them to and from JSON. The longer constructors delegate to
 * the next shorter one and then set the one text they add, so the common fields are filled in one
 * place. jsonFields pairs JSON keys with members, and toJson and fromJson hand the work to the
 * shared record functions.
 */
#include "SQLQueryDO.h"

#include "util/JsonRecord.h"

namespace ombrel::util::dos {


// Parameters and members share their names: in the initialiser list the outer name is the member,
// the inner one the parameter. The list follows the declaration order of the fields, not the
// parameter order.
SQLQueryDO::SQLQueryDO(const QString &categoryName, const QString &secondLevelName, const QString &queryName,
                       const QString &queryFirstPart, const QString &querySecondPart, const QString &queryThirdPart,
                       const QString &queryLastPart, const QString &tabName)
    : categoryName(categoryName), secondLevelName(secondLevelName), queryName(queryName),
      queryFirstPart(queryFirstPart), queryLastPart(queryLastPart), tabName(tabName),
      querySecondPart(querySecondPart), queryThirdPart(queryThirdPart)
{
}

SQLQueryDO::SQLQueryDO(const QString &categoryName, const QString &secondLevelName, const QString &queryName,
                       const QString &queryFirstPart, const QString &querySecondPart, const QString &queryThirdPart,
                       const QString &queryLastPart, const QString &tabName, const QString &toolTipText)
    : SQLQueryDO(categoryName, secondLevelName, queryName, queryFirstPart, querySecondPart, queryThirdPart,
                 queryLastPart, tabName)
{
    // Without this-> the name would mean the const parameter and the line would not compile.
    this->toolTipText = toolTipText;
}

SQLQueryDO::SQLQueryDO(const QString &categoryName, const QString &secondLevelName, const QString &queryName,
                       const QString &queryFirstPart, const QString &querySecondPart, const QString &queryThirdPart,
                       const QString &queryLastPart, const QString &tabName, const QString &imageName,
                       const QString &toolTipText)
    : SQLQueryDO(categoryName, secondLevelName, queryName, queryFirstPart, querySecondPart, queryThirdPart,
                 queryLastPart, tabName, toolTipText)
{
    // The nine-text constructor has already set the tool tip; only the image name is left.
    this->imageName = imageName;
}

const util::JsonFields<SQLQueryDO> &SQLQueryDO::jsonFields()
{
    using Q = SQLQueryDO;
    static const util::JsonFields<Q> fields({
        {"categoryName", &Q::categoryName},
        {"secondLevelName", &Q::secondLevelName},
        {"queryName", &Q::queryName},
        {"queryFirstPart", &Q::queryFirstPart},
        {"queryLastPart", &Q::queryLastPart},
        {"tabName", &Q::tabName},
        {"imageName", &Q::imageName},
        {"toolTipText", &Q::toolTipText},
        {"querySecondPart", &Q::querySecondPart},
        {"queryThirdPart", &Q::queryThirdPart},
    });
    return fields;
}

QJsonObject SQLQueryDO::toJson() const
{
    return util::writeRecord(*this);
}

SQLQueryDO SQLQueryDO::fromJson(const QJsonObject &object, const QString &where)
{
    // Starts with null texts; if readRecord throws, no half-read entry reaches the caller.
    SQLQueryDO q;
    util::readRecord(q, object, where);
    return q;
}

} // namespace ombrel::util::dos

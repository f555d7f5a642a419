#include "SQLQueryDO.h"

#include "util/JsonRecord.h"

namespace ombrel::util::dos {

namespace {

using Field = QString SQLQueryDO::*;
const std::pair<const char *, Field> fields[] = {
    {"categoryName", &SQLQueryDO::categoryName},   {"secondLevelName", &SQLQueryDO::secondLevelName},
    {"queryName", &SQLQueryDO::queryName},         {"queryFirstPart", &SQLQueryDO::queryFirstPart},
    {"queryLastPart", &SQLQueryDO::queryLastPart}, {"tabName", &SQLQueryDO::tabName},
    {"imageName", &SQLQueryDO::imageName},         {"toolTipText", &SQLQueryDO::toolTipText},
    {"querySecondPart", &SQLQueryDO::querySecondPart}, {"queryThirdPart", &SQLQueryDO::queryThirdPart}};

} // namespace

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
    this->toolTipText = toolTipText;
}

SQLQueryDO::SQLQueryDO(const QString &categoryName, const QString &secondLevelName, const QString &queryName,
                       const QString &queryFirstPart, const QString &querySecondPart, const QString &queryThirdPart,
                       const QString &queryLastPart, const QString &tabName, const QString &imageName,
                       const QString &toolTipText)
    : SQLQueryDO(categoryName, secondLevelName, queryName, queryFirstPart, querySecondPart, queryThirdPart,
                 queryLastPart, tabName, toolTipText)
{
    this->imageName = imageName;
}

QJsonObject SQLQueryDO::toJson() const
{
    QJsonObject o;
    for (const auto &[name, field] : fields)
        o.insert(QLatin1String(name), JsonRecord::textValue(this->*field));
    return o;
}

SQLQueryDO SQLQueryDO::fromJson(const QJsonObject &object, const QString &where)
{
    const JsonRecord r(object, where);
    SQLQueryDO q;
    for (const auto &[name, field] : fields)
        q.*field = r.text(QLatin1String(name));
    return q;
}

} // namespace ombrel::util::dos

#include "ConnectionPreferences2.h"

#include "util/JsonRecord.h"
#include "util/SettingsFormatException.h"

namespace ombrel::singletons::connectionpreferences {

using util::JsonRecord;

namespace {

struct TextField { const char *name; QString ConnectionPreferences2::*field; };
struct ListField { const char *name; std::optional<QStringList> ConnectionPreferences2::*field; };
struct RawListField { const char *name; std::optional<QJsonArray> ConnectionPreferences2::*field; };
struct FlagField { const char *name; bool ConnectionPreferences2::*field; };

using P = ConnectionPreferences2;
const TextField textFields[] = {
    {"predefinedQuerySearchBase", &P::predefinedQuerySearchBase}, {"reportsSearchBase", &P::reportsSearchBase},
    {"string_variable1", &P::string_variable1}, {"string_variable_2", &P::string_variable_2},
    {"string_variable_4", &P::string_variable_4}, {"string_variable_5", &P::string_variable_5},
    {"string_variable_6", &P::string_variable_6}, {"string_variable_7", &P::string_variable_7},
    {"string_variable_8", &P::string_variable_8}};
const ListField listFields[] = {
    {"variable_1_list", &P::variable_1_list}, {"variable_2_list", &P::variable_2_list},
    {"variable_3_list", &P::variable_3_list}, {"variable_4_list", &P::variable_4_list},
    {"variable_5_list", &P::variable_5_list}, {"variable_6_list", &P::variable_6_list}};
const RawListField rawListFields[] = {
    {"variable_8_list", &P::variable_8_list}, {"variable_9_list", &P::variable_9_list},
    {"variable_10_list", &P::variable_10_list}};
const FlagField flagFields[] = {
    {"exportSQLDN", &P::exportSQLDN}, {"exportSQLOperational", &P::exportSQLOperational},
    {"showAllAvailableAttributesForReporting", &P::showAllAvailableAttributesForReporting},
    {"showAllWithValues", &P::showAllWithValues}, {"selectFromTheList", &P::selectFromTheList},
    {"sqlExportInExcelFormat", &P::sqlExportInExcelFormat}, {"sqlExportInCSVFormat", &P::sqlExportInCSVFormat},
    {"sqlExportInLdifFormat", &P::sqlExportInLdifFormat}, {"variable_1", &P::variable_1},
    {"variable_2", &P::variable_2}, {"variable_4", &P::variable_4}, {"variable_5", &P::variable_5},
    {"variable_6", &P::variable_6}, {"variable_7", &P::variable_7}, {"variable_8", &P::variable_8},
    {"variable_11", &P::variable_11}, {"variable_12", &P::variable_12}, {"variable_14", &P::variable_14},
    {"variable_15", &P::variable_15}, {"variable_16", &P::variable_16}, {"variable_17", &P::variable_17},
    {"variable_18", &P::variable_18}};

} // namespace

QJsonObject ConnectionPreferences2::toJson() const
{
    QJsonObject o;
    QJsonArray queries;
    for (const util::dos::SQLQueryDO &q : sqlQueryList)
        queries.append(q.toJson());
    o.insert(QStringLiteral("sqlQueryList"), queries);
    for (const auto &f : textFields)
        o.insert(QLatin1String(f.name), JsonRecord::textValue(this->*f.field));
    for (const auto &f : listFields)
        o.insert(QLatin1String(f.name), JsonRecord::textListValue(this->*f.field));
    if (variable_7_list) {
        QJsonArray lists;
        for (const QStringList &l : *variable_7_list)
            lists.append(JsonRecord::textArray(l));
        o.insert(QStringLiteral("variable_7_list"), lists);
    } else {
        o.insert(QStringLiteral("variable_7_list"), QJsonValue::Null);
    }
    for (const auto &f : rawListFields)
        o.insert(QLatin1String(f.name), (this->*f.field) ? QJsonValue(*(this->*f.field)) : QJsonValue(QJsonValue::Null));
    if (queryMap) {
        QJsonObject map;
        for (auto it = queryMap->cbegin(); it != queryMap->cend(); ++it)
            map.insert(it.key(), it.value().toJson());
        o.insert(QStringLiteral("queryMap"), map);
    } else {
        o.insert(QStringLiteral("queryMap"), QJsonValue::Null);
    }
    for (const auto &f : flagFields)
        o.insert(QLatin1String(f.name), this->*f.field);
    return o;
}

std::shared_ptr<ConnectionPreferences2> ConnectionPreferences2::fromJson(const QJsonObject &object, const QString &where)
{
    const JsonRecord r(object, where);
    auto p = std::make_shared<ConnectionPreferences2>();
    if (const auto queries = r.array(QStringLiteral("sqlQueryList"))) {
        for (qsizetype i = 0; i < queries->size(); ++i) {
            if (!queries->at(i).isObject())
                r.fail(QStringLiteral("sqlQueryList"), QStringLiteral("a list of records"));
            p->sqlQueryList.append(util::dos::SQLQueryDO::fromJson(
                queries->at(i).toObject(), where + QStringLiteral(": sqlQueryList[%1]").arg(i)));
        }
    }
    for (const auto &f : textFields)
        (*p).*f.field = r.text(QLatin1String(f.name));
    for (const auto &f : listFields)
        (*p).*f.field = r.textList(QLatin1String(f.name));
    if (const auto lists = r.array(QStringLiteral("variable_7_list"))) {
        QList<QStringList> out;
        for (const QJsonValue &v : *lists) {
            if (!v.isArray())
                r.fail(QStringLiteral("variable_7_list"), QStringLiteral("a list of lists of texts"));
            out.append(JsonRecord::textsOf(v.toArray(), where + QStringLiteral(": variable_7_list")));
        }
        p->variable_7_list = out;
    }
    for (const auto &f : rawListFields)
        (*p).*f.field = r.array(QLatin1String(f.name));
    if (const auto map = r.object(QStringLiteral("queryMap"))) {
        QHash<QString, QueryDO> out;
        for (auto it = map->constBegin(); it != map->constEnd(); ++it) {
            if (!it.value().isObject())
                r.fail(QStringLiteral("queryMap"), QStringLiteral("a map of records"));
            out.insert(it.key(), QueryDO::fromJson(it.value().toObject(),
                                                   where + QStringLiteral(": queryMap[") + it.key() + QLatin1Char(']')));
        }
        p->queryMap = out;
    }
    for (const auto &f : flagFields)
        (*p).*f.field = r.flag(QLatin1String(f.name));
    return p;
}

} // namespace ombrel::singletons::connectionpreferences

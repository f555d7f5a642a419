#include "ConnectionPreferences.h"

#include "connection/ConnectionDO.h"
#include "util/JsonRecord.h"
#include "util/SettingsFormatException.h"

#include <QJsonArray>

namespace ombrel::singletons::connectionpreferences {

using util::JsonRecord;

void ConnectionPreferences::clearCsvFormData()
{
    filter.clear();
    rawFilter.clear();
    csvFileName.clear();
    searchBase.clear();
    returningAttributes.clear();
}

void ConnectionPreferences::addWithPlainRule(QStringList &list, const QString &value)
{
    list.removeOne(value);
    list.prepend(value);
    while (list.size() > maxRecent)
        list.removeAt(maxRecent);
}

void ConnectionPreferences::addWithFilterRule(QStringList &list, const QString &value)
{
    const bool isDefault = value.compare(defaultFilter, Qt::CaseInsensitive) == 0;
    if (isDefault && list.contains(value))
        return;
    addWithPlainRule(list, value);
}

namespace {
const QStringList listFieldNames = {
    QStringLiteral("filter"),        QStringLiteral("rawFilter"),       QStringLiteral("csvFileName"),
    QStringLiteral("searchBase"),    QStringLiteral("returningAttributes"), QStringLiteral("excelFileName"),
    QStringLiteral("ldifFileName"),  QStringLiteral("ldifImportFileName"), QStringLiteral("variable_1_list"),
    QStringLiteral("variable_2_list"), QStringLiteral("variable_3_list")};
}

QJsonObject ConnectionPreferences::toJson() const
{
    const QStringList *lists[] = {&filter,        &rawFilter,       &csvFileName,       &searchBase,
                                  &returningAttributes, &excelFileName, &ldifFileName, &ldifImportFileName,
                                  &variable_1_list, &variable_2_list, &variable_3_list};
    QJsonObject o;
    for (int i = 0; i < listFieldNames.size(); ++i)
        o.insert(listFieldNames[i], JsonRecord::textArray(*lists[i]));
    QJsonArray sets;
    for (const auto &set : variable_4_list)
        sets.append(set ? QJsonValue(set->toJson()) : QJsonValue(QJsonValue::Null));
    o.insert(QStringLiteral("variable_4_list"), sets);
    o.insert(QStringLiteral("string_variable_1"), JsonRecord::textValue(string_variable_1));
    o.insert(QStringLiteral("string_variable_2"), JsonRecord::textValue(string_variable_2));
    o.insert(QStringLiteral("string_variable_3"), JsonRecord::textValue(string_variable_3));
    o.insert(QStringLiteral("string_variable_4"), JsonRecord::textValue(string_variable_4));
    o.insert(QStringLiteral("textFilter"), JsonRecord::textValue(textFilter));
    o.insert(QStringLiteral("variable_1"), variable_1);
    o.insert(QStringLiteral("variable_2"), variable_2);
    o.insert(QStringLiteral("variable_3"), variable_3);
    o.insert(QStringLiteral("variable_4"), variable_4);
    o.insert(QStringLiteral("csvFinished"), csvFinished);
    return o;
}

std::shared_ptr<ConnectionPreferences> ConnectionPreferences::fromJson(const QJsonObject &object, const QString &where)
{
    const JsonRecord r(object, where);
    auto p = std::make_shared<ConnectionPreferences>();
    QStringList *lists[] = {&p->filter,        &p->rawFilter,       &p->csvFileName,       &p->searchBase,
                            &p->returningAttributes, &p->excelFileName, &p->ldifFileName, &p->ldifImportFileName,
                            &p->variable_1_list, &p->variable_2_list, &p->variable_3_list};
    for (int i = 0; i < listFieldNames.size(); ++i)
        *lists[i] = r.textList(listFieldNames[i]).value_or(QStringList());
    if (const auto sets = r.array(QStringLiteral("variable_4_list"))) {
        for (qsizetype i = 0; i < sets->size(); ++i) {
            const QString setWhere = QStringLiteral("%1: variable_4_list[%2]").arg(where).arg(i);
            const QJsonValue v = sets->at(i);
            if (!v.isObject())
                throw util::SettingsFormatException(setWhere + QStringLiteral(": not a record."));
            p->variable_4_list.append(connection::ConnectionDO::fromJson(v.toObject(), setWhere));
        }
    }
    p->string_variable_1 = r.text(QStringLiteral("string_variable_1"));
    p->string_variable_2 = r.text(QStringLiteral("string_variable_2"));
    p->string_variable_3 = r.text(QStringLiteral("string_variable_3"));
    p->string_variable_4 = r.text(QStringLiteral("string_variable_4"));
    p->textFilter = r.text(QStringLiteral("textFilter"));
    p->variable_1 = r.flag(QStringLiteral("variable_1"));
    p->variable_2 = r.flag(QStringLiteral("variable_2"));
    p->variable_3 = r.flag(QStringLiteral("variable_3"));
    p->variable_4 = r.flag(QStringLiteral("variable_4"));
    p->csvFinished = r.flag(QStringLiteral("csvFinished"));
    return p;
}

} // namespace ombrel::singletons::connectionpreferences

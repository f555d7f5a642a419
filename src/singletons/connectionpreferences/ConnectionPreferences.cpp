#include "ConnectionPreferences.h"

#include "connection/ConnectionDO.h"
#include "util/JsonRecord.h"

namespace ombrel::singletons::connectionpreferences {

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

const util::JsonFields<ConnectionPreferences> &ConnectionPreferences::jsonFields()
{
    using P = ConnectionPreferences;
    static const util::JsonFields<P> fields({
        {"filter", &P::filter},
        {"rawFilter", &P::rawFilter},
        {"csvFileName", &P::csvFileName},
        {"searchBase", &P::searchBase},
        {"returningAttributes", &P::returningAttributes},
        {"excelFileName", &P::excelFileName},
        {"ldifFileName", &P::ldifFileName},
        {"ldifImportFileName", &P::ldifImportFileName},
        {"variable_1_list", &P::variable_1_list},
        {"variable_2_list", &P::variable_2_list},
        {"variable_3_list", &P::variable_3_list},
        {"variable_4_list", &P::variable_4_list},
        {"string_variable_1", &P::string_variable_1},
        {"string_variable_2", &P::string_variable_2},
        {"string_variable_3", &P::string_variable_3},
        {"string_variable_4", &P::string_variable_4},
        {"textFilter", &P::textFilter},
        {"variable_1", &P::variable_1},
        {"variable_2", &P::variable_2},
        {"variable_3", &P::variable_3},
        {"variable_4", &P::variable_4},
        {"csvFinished", &P::csvFinished},
    });
    return fields;
}

QJsonObject ConnectionPreferences::toJson() const
{
    return util::writeRecord(*this);
}

std::shared_ptr<ConnectionPreferences> ConnectionPreferences::fromJson(const QJsonObject &object, const QString &where)
{
    auto p = std::make_shared<ConnectionPreferences>();
    util::readRecord(*p, object, where);
    return p;
}

} // namespace ombrel::singletons::connectionpreferences

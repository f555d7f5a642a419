#include "ConnectionPreferences2.h"

#include "util/JsonRecord.h"

namespace ombrel::singletons::connectionpreferences {

const util::JsonFields<ConnectionPreferences2> &ConnectionPreferences2::jsonFields()
{
    using P = ConnectionPreferences2;
    using util::Presence;
    static const util::JsonFields<P> fields({
        // Files written before the saved query lists existed lack this field.
        {"sqlQueryList", &P::sqlQueryList, Presence::Optional},
        {"predefinedQuerySearchBase", &P::predefinedQuerySearchBase},
        {"reportsSearchBase", &P::reportsSearchBase},
        {"string_variable1", &P::string_variable1},
        {"string_variable_2", &P::string_variable_2},
        {"string_variable_4", &P::string_variable_4},
        {"string_variable_5", &P::string_variable_5},
        {"string_variable_6", &P::string_variable_6},
        {"string_variable_7", &P::string_variable_7},
        {"string_variable_8", &P::string_variable_8},
        {"variable_1_list", &P::variable_1_list},
        {"variable_2_list", &P::variable_2_list},
        {"variable_3_list", &P::variable_3_list},
        {"variable_4_list", &P::variable_4_list},
        {"variable_5_list", &P::variable_5_list},
        {"variable_6_list", &P::variable_6_list},
        {"variable_7_list", &P::variable_7_list},
        {"variable_8_list", &P::variable_8_list},
        {"variable_9_list", &P::variable_9_list},
        {"variable_10_list", &P::variable_10_list},
        {"queryMap", &P::queryMap},
        {"exportSQLDN", &P::exportSQLDN},
        {"exportSQLOperational", &P::exportSQLOperational},
        {"showAllAvailableAttributesForReporting", &P::showAllAvailableAttributesForReporting},
        {"showAllWithValues", &P::showAllWithValues},
        {"selectFromTheList", &P::selectFromTheList},
        {"sqlExportInExcelFormat", &P::sqlExportInExcelFormat},
        {"sqlExportInCSVFormat", &P::sqlExportInCSVFormat},
        {"sqlExportInLdifFormat", &P::sqlExportInLdifFormat},
        {"variable_1", &P::variable_1},
        {"variable_2", &P::variable_2},
        {"variable_4", &P::variable_4},
        {"variable_5", &P::variable_5},
        {"variable_6", &P::variable_6},
        {"variable_7", &P::variable_7},
        {"variable_8", &P::variable_8},
        {"variable_11", &P::variable_11},
        {"variable_12", &P::variable_12},
        {"variable_14", &P::variable_14},
        {"variable_15", &P::variable_15},
        {"variable_16", &P::variable_16},
        {"variable_17", &P::variable_17},
        {"variable_18", &P::variable_18},
    });
    return fields;
}

QJsonObject ConnectionPreferences2::toJson() const
{
    return util::writeRecord(*this);
}

std::shared_ptr<ConnectionPreferences2> ConnectionPreferences2::fromJson(const QJsonObject &object, const QString &where)
{
    auto p = std::make_shared<ConnectionPreferences2>();
    util::readRecord(*p, object, where);
    return p;
}

} // namespace ombrel::singletons::connectionpreferences

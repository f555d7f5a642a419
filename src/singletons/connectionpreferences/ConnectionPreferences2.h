#pragma once

#include "QueryDO.h"
#include "util/dos/SQLQueryDO.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace ombrel::util {
template<typename R>
class JsonFields;
}

namespace ombrel::singletons::connectionpreferences {

// The report and export settings of one connection, kept in the report-settings map under
// the exact connection name. Lists that a new record does not have yet are std::nullopt.
class ConnectionPreferences2
{
public:
    QList<util::dos::SQLQueryDO> sqlQueryList;  // saved query records
    QString predefinedQuerySearchBase = QStringLiteral("RootDSE");
    QString reportsSearchBase = QStringLiteral("RootDSE");
    QString string_variable1 = QStringLiteral("");   // search base of the audit exports
    QString string_variable_2 = QStringLiteral("");  // folder of the audit exports
    QString string_variable_4 = QStringLiteral("");  // exports ticked in the audit dialog, comma-separated
    QString string_variable_5 = QStringLiteral("");  // file of the CSV import
    QString string_variable_6 = QStringLiteral("");  // container of the CSV import
    QString string_variable_7 = QStringLiteral("");
    QString string_variable_8 = QStringLiteral("");
    std::optional<QStringList> variable_1_list;  // UPDATE statement export files
    std::optional<QStringList> variable_2_list;  // INSERT statement export files
    std::optional<QStringList> variable_3_list;  // statement files of all three kinds
    std::optional<QStringList> variable_4_list;  // DELETE statement export files
    std::optional<QStringList> variable_5_list;  // PDF export files
    std::optional<QStringList> variable_6_list;  // PDF export filters
    // Position 0: attributes offered for reports and exports; position 1: operational ones.
    std::optional<QList<QStringList>> variable_7_list;
    std::optional<QJsonArray> variable_8_list;
    std::optional<QJsonArray> variable_9_list;
    std::optional<QJsonArray> variable_10_list;
    std::optional<QHash<QString, QueryDO>> queryMap;  // by report tab name
    bool exportSQLDN = true;
    bool exportSQLOperational = true;
    bool showAllAvailableAttributesForReporting = false;
    bool showAllWithValues = false;
    bool selectFromTheList = true;
    bool sqlExportInExcelFormat = false;
    bool sqlExportInCSVFormat = true;
    bool sqlExportInLdifFormat = false;
    bool variable_1 = false;   // report layout of the SQL pane
    bool variable_2 = true;    // report edit dialog shows the displayed attributes only
    bool variable_4 = true;    // Excel cells: values separated by a line break
    bool variable_5 = true;    // SQL pane export: UPDATE statements
    bool variable_6 = true;    // SQL pane export: INSERT statements
    bool variable_7 = true;    // SQL pane export: DELETE statements
    bool variable_8 = true;    // operational attributes shown with or without a value
    bool variable_11 = false;  // Excel cells: values separated by "|"
    bool variable_12 = false;  // SQL pane export: PDF
    bool variable_14 = false;
    bool variable_15 = false;
    bool variable_16 = false;
    bool variable_17 = false;
    bool variable_18 = false;

    QJsonObject toJson() const;
    static std::shared_ptr<ConnectionPreferences2> fromJson(const QJsonObject &object, const QString &where);
    static const util::JsonFields<ConnectionPreferences2> &jsonFields();
};

} // namespace ombrel::singletons::connectionpreferences

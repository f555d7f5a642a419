#pragma once

#include "UnAttendedExportDO.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>

namespace ombrel::util {
template<typename R>
class JsonFields;
}

namespace ombrel::schedulerjobs::scheduler {

// The saved-task list that "unattendedExport.dat" holds, with its reserved fields.
class ScheduleJobsDO
{
public:
    QList<std::shared_ptr<UnAttendedExportDO>> unattendedExportDOList;
    QString string_variable1 = QStringLiteral("");
    QString string_variable_2 = QStringLiteral("");
    QString string_variable_4 = QStringLiteral("");
    QString string_variable_5 = QStringLiteral("");
    QString string_variable_6 = QStringLiteral("");
    QString string_variable_7 = QStringLiteral("");
    QString string_variable_8 = QStringLiteral("");
    QJsonArray variable_2_list;
    QJsonArray variable_3_list;
    QJsonArray variable_4_list;
    QJsonArray variable_5_list;
    bool variable1 = false;
    bool variable_2 = false;
    bool variable_4 = false;
    bool variable_5 = false;
    bool variable_6 = false;
    bool variable_7 = false;
    bool variable_8 = false;

    QJsonObject toJson() const;
    static std::shared_ptr<ScheduleJobsDO> fromJson(const QJsonObject &object, const QString &where);
    static const util::JsonFields<ScheduleJobsDO> &jsonFields();
};

} // namespace ombrel::schedulerjobs::scheduler

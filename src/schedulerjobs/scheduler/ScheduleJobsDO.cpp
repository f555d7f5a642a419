#include "ScheduleJobsDO.h"

#include "util/JsonRecord.h"
#include "util/SettingsFormatException.h"

namespace ombrel::schedulerjobs::scheduler {

using util::JsonRecord;

namespace {
using S = ScheduleJobsDO;
struct TextField { const char *name; QString S::*field; };
struct RawListField { const char *name; QJsonArray S::*field; };
struct FlagField { const char *name; bool S::*field; };
const TextField textFields[] = {
    {"string_variable1", &S::string_variable1},   {"string_variable_2", &S::string_variable_2},
    {"string_variable_4", &S::string_variable_4}, {"string_variable_5", &S::string_variable_5},
    {"string_variable_6", &S::string_variable_6}, {"string_variable_7", &S::string_variable_7},
    {"string_variable_8", &S::string_variable_8}};
const RawListField rawListFields[] = {{"variable_2_list", &S::variable_2_list},
                                      {"variable_3_list", &S::variable_3_list},
                                      {"variable_4_list", &S::variable_4_list},
                                      {"variable_5_list", &S::variable_5_list}};
const FlagField flagFields[] = {{"variable1", &S::variable1},   {"variable_2", &S::variable_2},
                                {"variable_4", &S::variable_4}, {"variable_5", &S::variable_5},
                                {"variable_6", &S::variable_6}, {"variable_7", &S::variable_7},
                                {"variable_8", &S::variable_8}};
} // namespace

QJsonObject ScheduleJobsDO::toJson() const
{
    QJsonObject o;
    QJsonArray tasks;
    for (const auto &task : unattendedExportDOList)
        tasks.append(task ? QJsonValue(task->toJson()) : QJsonValue(QJsonValue::Null));
    o.insert(QStringLiteral("unattendedExportDOList"), tasks);
    for (const auto &f : textFields)
        o.insert(QLatin1String(f.name), JsonRecord::textValue(this->*f.field));
    for (const auto &f : rawListFields)
        o.insert(QLatin1String(f.name), this->*f.field);
    for (const auto &f : flagFields)
        o.insert(QLatin1String(f.name), this->*f.field);
    return o;
}

std::shared_ptr<ScheduleJobsDO> ScheduleJobsDO::fromJson(const QJsonObject &object, const QString &where)
{
    const JsonRecord r(object, where);
    auto jobs = std::make_shared<ScheduleJobsDO>();
    if (const auto tasks = r.array(QStringLiteral("unattendedExportDOList"))) {
        for (qsizetype i = 0; i < tasks->size(); ++i) {
            const QString at = QStringLiteral("%1: unattendedExportDOList[%2]").arg(where).arg(i);
            if (!tasks->at(i).isObject())
                throw util::SettingsFormatException(at + QStringLiteral(": not a record."));
            jobs->unattendedExportDOList.append(UnAttendedExportDO::fromJson(tasks->at(i).toObject(), at));
        }
    }
    for (const auto &f : textFields)
        (*jobs).*f.field = r.text(QLatin1String(f.name));
    for (const auto &f : rawListFields)
        (*jobs).*f.field = r.array(QLatin1String(f.name)).value_or(QJsonArray());
    for (const auto &f : flagFields)
        (*jobs).*f.field = r.flag(QLatin1String(f.name));
    return jobs;
}

} // namespace ombrel::schedulerjobs::scheduler

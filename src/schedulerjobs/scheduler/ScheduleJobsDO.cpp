#include "ScheduleJobsDO.h"

#include "util/JsonRecord.h"

namespace ombrel::schedulerjobs::scheduler {

const util::JsonFields<ScheduleJobsDO> &ScheduleJobsDO::jsonFields()
{
    using S = ScheduleJobsDO;
    static const util::JsonFields<S> fields({
        {"unattendedExportDOList", &S::unattendedExportDOList},
        {"string_variable1", &S::string_variable1},
        {"string_variable_2", &S::string_variable_2},
        {"string_variable_4", &S::string_variable_4},
        {"string_variable_5", &S::string_variable_5},
        {"string_variable_6", &S::string_variable_6},
        {"string_variable_7", &S::string_variable_7},
        {"string_variable_8", &S::string_variable_8},
        {"variable_2_list", &S::variable_2_list},
        {"variable_3_list", &S::variable_3_list},
        {"variable_4_list", &S::variable_4_list},
        {"variable_5_list", &S::variable_5_list},
        {"variable1", &S::variable1},
        {"variable_2", &S::variable_2},
        {"variable_4", &S::variable_4},
        {"variable_5", &S::variable_5},
        {"variable_6", &S::variable_6},
        {"variable_7", &S::variable_7},
        {"variable_8", &S::variable_8},
    });
    return fields;
}

QJsonObject ScheduleJobsDO::toJson() const
{
    return util::writeRecord(*this);
}

std::shared_ptr<ScheduleJobsDO> ScheduleJobsDO::fromJson(const QJsonObject &object, const QString &where)
{
    auto jobs = std::make_shared<ScheduleJobsDO>();
    util::readRecord(*jobs, object, where);
    return jobs;
}

} // namespace ombrel::schedulerjobs::scheduler

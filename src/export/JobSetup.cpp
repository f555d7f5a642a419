#include "JobSetup.h"

#include "singletons/ValueEditorLookup.h"
#include "sql/SqlTimeContext.h"

namespace ombrel::export_ {

void JobSetup::install(Road road, std::function<QString()> taskConnectionName)
{
    using singletons::ValueEditorLookup;
    if (road == Road::Window) {
        ValueEditorLookup::install(ValueEditorLookup::currentBrowserSchema);
        sql::SqlTimeContext::install(sql::SqlTimeContext::programDefault());
        return;
    }
    // A run has no tab: every look-up, whoever asks, answers from the run's own schema.
    ValueEditorLookup::install(ValueEditorLookup::unattendedRunSchema);
    sql::SqlTimeContext::install(sql::SqlTimeContext::unattendedRun(std::move(taskConnectionName)));
}

} // namespace ombrel::export_

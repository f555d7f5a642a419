#include "valueeditor/ui/ModificationRun.h"

#include "progressmonitor/JobRunner.h"
#include "shell/ui/NotBuiltYet.h"
#include "progressmonitor/ui/ProgressOperation.h"
#include "valueeditor/ModificationJob.h"

namespace ombrel::valueeditor::ui {

ApplyModifications progressApplier(QWidget *parent, std::shared_ptr<ldap::LDAPConnection> session,
                                   std::function<void(const ModificationRequest &)> afterSuccess)
{
    return [parent, session, afterSuccess](const ModificationRequest &request) {
        if (request.modifications.isEmpty())
            return;
        auto job = std::make_shared<ModificationJob>(session, request);
        progressmonitor::ProgressOperation operation(parent, request.titles.title, job);
        operation.exec();
        const auto run = operation.run();
        if (run && run->outcome() == progressmonitor::JobRun::Outcome::Succeeded && afterSuccess)
            afterSuccess(request);
    };
}

void deleteAttribute(QWidget *parent, const QString &dn, const QList<browser::OmbrelAttribute> &selection,
                     const std::function<bool(const QString &attribute)> &isByteEditorAttribute,
                     const DeleteRowsSteps &steps, bool fromReports)
{
    const DeletePlan plan = AttributeModifications::forDelete(selection, isByteEditorAttribute);
    for (int index : plan.tableOnlyRows) {
        if (steps.removeFromTable)
            steps.removeFromTable(index);
    }
    if (!plan.objectClassesToRemove.isEmpty()) {
        if (steps.removeObjectClasses)
            steps.removeObjectClasses(plan.objectClassesToRemove, plan.modifications);
        else
            shell::ui::showNotInThisBuildYet(parent, QStringLiteral("Add/Remove Object Classes"));
        return;
    }
    if (plan.modifications.isEmpty() || !steps.apply)
        return;
    steps.apply({.dn = dn,
                 .modifications = plan.modifications,
                 .titles = ModificationTitles::deleting(),
                 .newRow = std::nullopt,
                 .verify = false,
                 .fromReports = fromReports});
}

} // namespace ombrel::valueeditor::ui

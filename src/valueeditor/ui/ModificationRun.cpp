#include "valueeditor/ui/ModificationRun.h"

#include "progressmonitor/LdapModificationProgress.h"
#include "progressmonitor/ui/EntryOperationWindow.h"
#include "shell/ui/CommandUnavailable.h"

#include <QPointer>

namespace ombrel::valueeditor::ui {

ApplyModifications modificationApplier(QWidget *parent, progressmonitor::EntryOperationTarget target, QObject *context,
                                       std::function<void(const ModificationRequest &)> afterSuccess,
                                       std::function<void(const ModificationRequest &)> afterFailure)
{
    QPointer<QWidget> guardedParent(parent);
    QPointer<QObject> guardedContext(context);
    return [guardedParent, target, guardedContext, afterSuccess, afterFailure](const ModificationRequest &request) {
        if (request.modifications.isEmpty())
            return;
        auto applied = std::make_shared<std::atomic<bool>>(false);
        auto job = std::make_shared<progressmonitor::LdapModificationProgress>(
            target,
            progressmonitor::EntryOperationJob::Texts{request.titles.title, request.titles.message,
                                                      request.titles.errorTitle},
            request.modifications, request.dn, [applied](bool ok) { applied->store(ok); });
        auto *window = progressmonitor::EntryOperationWindow::start(
            guardedParent.data(), job, false, guardedContext.data(),
            [applied, request, afterSuccess, afterFailure](const progressmonitor::JobRun &run) {
                const bool ok = applied->load() && run.outcome() == progressmonitor::JobRun::Outcome::Succeeded;
                if (ok && afterSuccess)
                    afterSuccess(request);
                else if (!ok && afterFailure)
                    afterFailure(request);
            });
        // Off the table whose value is written (the context): the user's next click on a row
        // goes to the table, not to this window.
        window->keepClearOf(qobject_cast<QWidget *>(guardedContext.data()));
    };
}

void deleteAttribute(QWidget *parent, const QString &dn, const QList<browser::OmbrelAttribute> &selection,
                     const ValueFacts &facts, const DeleteRowsSteps &steps, bool fromReports)
{
    const DeletePlan plan = AttributeModifications::forDelete(selection, facts);
    // Unsaved rows leave the table from the last to the first, so earlier indexes stay valid.
    for (auto it = plan.tableOnlyRows.crbegin(); it != plan.tableOnlyRows.crend(); ++it) {
        if (steps.removeFromTable)
            steps.removeFromTable(*it);
    }
    if (!plan.objectClassesToRemove.isEmpty()) {
        if (steps.removeObjectClasses)
            steps.removeObjectClasses(plan.objectClassesToRemove, plan.modifications);
        else
            shell::ui::showCommandUnavailable(parent, QStringLiteral("Add/Remove objectClass"));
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

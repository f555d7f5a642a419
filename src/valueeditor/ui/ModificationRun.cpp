#include "valueeditor/ui/ModificationRun.h"

#include "progressmonitor/JobRunner.h"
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

} // namespace ombrel::valueeditor::ui

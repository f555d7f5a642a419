#include "StatementCount.h"

#include "progressmonitor/ui/ProgressOperation.h"
#include "search/StatementSearch.h"

namespace ombrel::search::ui {

StatementCount::Result StatementCount::run(QWidget *parent, const std::shared_ptr<ldap::LDAPConnection> &session,
                                           const SearchRun::Request &request)
{
    auto result = std::make_shared<Result>();
    const auto job = progressmonitor::Job::fromFunction(
        QStringLiteral("Counting entries..."), [session, request, result](progressmonitor::JobMonitor &monitor) {
            monitor.beginTask(QStringLiteral("Counting entries..."), 0);
            QString error;
            result->count = StatementSearch::count(session, request, &error, &monitor.cancelFlag());
            result->error = error;
            monitor.done();
        });
    progressmonitor::ProgressOperation window(parent, QStringLiteral("SQL count(*)"), job);
    window.exec();
    // The job writes the result before its run ends, and the window returns after that.
    Result shown = *result;
    shown.cancelled = window.monitor().isCanceled();
    return shown;
}

} // namespace ombrel::search::ui

#include "StatementCount.h"

#include "progressmonitor/ui/WaitWithProgress.h"
#include "search/StatementSearch.h"

namespace ombrel::search::ui {

StatementCount::Result StatementCount::run(QWidget *parent, const std::shared_ptr<ldap::LDAPConnection> &session,
                                           const SearchRun::Request &request)
{
    // Held by the job too: nothing it writes lies on this stack.
    auto result = std::make_shared<Result>();
    const bool ended = progressmonitor::waitWithProgress(
        parent, QStringLiteral("SQL count(*)"), QStringLiteral("Counting entries..."),
        [session, request, result](progressmonitor::JobMonitor &monitor) {
            result->count = StatementSearch::count(session, request, &result->error, &monitor.cancelFlag());
        });
    Result counted = *result;
    counted.cancelled = !ended;
    return counted;
}

} // namespace ombrel::search::ui

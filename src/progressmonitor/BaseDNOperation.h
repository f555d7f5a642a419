#pragma once

#include "Job.h"

#include "connection/OmbrelConnection.h"
#include "util/misc/LdapItem.h"

#include <QList>
#include <QStringList>

#include <memory>
#include <optional>

namespace ombrel::connection {
class ConnectionDO;
}

namespace ombrel::progressmonitor {

class ProgressDisplay;
class ResultButton;

// "Fetch Base DNs": reads the server's naming contexts with a check-only session (the
// callers give a definition without a bind DN, so the read is anonymous) and leaves them in
// baseDNList for the caller to offer as search bases. The button shows
// "Successfull (<count>)" or "Failed - Retry?". The session is closed again.
//
// The list belongs to the operation object (not to the process), so two fetches never see
// each other's result. The new-connection wizard's list is sorted; the properties dialog,
// which selects the first, keeps the server's order (on Active Directory the domain comes
// first, and the configuration partition would sort before it). The display form always
// keeps the server's order.
class BaseDNOperation : public Job
{
public:
    using NamingContextOrder = connection::OmbrelConnection::NamingContextOrder;

    static constexpr int FINAL_TIME = 400;
    static constexpr int INCREMENT = 100;
    static constexpr int TOTAL_TIME = 300;

    BaseDNOperation(std::shared_ptr<connection::ConnectionDO> connectionDO, ResultButton *testButton);
    BaseDNOperation(std::shared_ptr<connection::ConnectionDO> connectionDO, ResultButton *testButton,
                    ProgressDisplay *progress);

    QString name() const override { return QStringLiteral("Fetch Base DNs"); }
    // Task "Fetch Base DNs". A failure throws InterruptedException with the server's message
    // of an LDAP failure (its text when the server gave none) or the failure's message;
    // a cancelled monitor ends with "Fetching BaseDN was cancelled".
    void run(JobMonitor &monitor) override;
    // The caller shows the failure (the run's failure): the runner reports nothing itself.
    void reportFailure(std::exception_ptr) override {}
    // The same on the progress display (0 to 3, hidden at the end); a failure only shows on
    // the button and leaves baseDNList as it was.
    void runNoMonitor();

    // The naming contexts of the last successful run; absent before.
    std::optional<QList<util::misc::LdapItem>> baseDNList;
    QStringList items;
    bool indeterminate = false;
    // The order of baseDNList after run().
    NamingContextOrder order = NamingContextOrder::Sorted;

private:
    QString successText() const;

    std::shared_ptr<connection::ConnectionDO> connectionDO;
    ResultButton *testButton;
    ProgressDisplay *progress = nullptr;
};

} // namespace ombrel::progressmonitor

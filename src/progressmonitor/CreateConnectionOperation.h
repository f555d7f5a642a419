#pragma once

#include "Job.h"

#include <memory>

namespace ombrel::browser {
class OmbrelBrowser;
}
namespace ombrel::connection {
class ConnectionDO;
}

namespace ombrel::progressmonitor {

// Opens a connection in a new browser, as the new-connection wizard does when it finishes
// with "Connect now". The connect is complete when it returns (also over TLS, whose trust
// decision is taken before the bind), so the browser is opened here for both transports; a
// TLS browser gets the server's certificate. A connection whose name ends with
// "-IGNOREAUTODETECTION" (exact letter case) opens with directory-kind detection off.
//
// As a job it runs on a worker behind a ProgressOperation window; Cancel breaks off the connect
// (no browser is opened then), and a failure is reported once in the error dialog titled
// "Connection Error".
class CreateConnectionOperation : public Job
{
public:
    static constexpr int FINAL_TIME = 400;
    static constexpr int INCREMENT = 100;
    static constexpr int TOTAL_TIME = 300;

    explicit CreateConnectionOperation(std::shared_ptr<connection::ConnectionDO> connectionDO);
    ~CreateConnectionOperation() override;

    QString name() const override { return QStringLiteral("Connecting, please wait.."); }
    // Task "Connecting, please wait..". A failure closes the session and throws
    // InterruptedException with the failure's message; a cancelled monitor ends with
    // "Create Connection Operation is cancelled".
    void run(JobMonitor &monitor) override;
    // The error dialog "Connection Error" with the failure's message as the reason.
    void reportFailure(std::exception_ptr failure) override;

    // The browser opened by the run.
    std::shared_ptr<browser::OmbrelBrowser> browser() const { return m_browser; }

    bool indeterminate = false;

private:
    std::shared_ptr<connection::ConnectionDO> connectionDO;
    std::shared_ptr<browser::OmbrelBrowser> m_browser;
};

} // namespace ombrel::progressmonitor

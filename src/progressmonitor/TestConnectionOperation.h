#pragma once

#include "Job.h"

#include <QStringList>

#include <memory>

namespace ombrel::connection {
class ConnectionDO;
}

namespace ombrel::progressmonitor {

class ProgressDisplay;
class ResultButton;

// "Test Connection": can the server be reached with this definition? The session is opened
// in check-only mode (a bind DN is bound once, its verdict not deciding the test) and closed
// again; the answer goes onto the button that started the test: "Successfull" or
// "Failed - Retry?". Every session this run opened is closed, and no other. As a job it runs on
// a worker (JobRunner); a cancel of its monitor breaks off the connect.
class TestConnectionOperation : public Job
{
public:
    static constexpr int FINAL_TIME = 400;
    static constexpr int INCREMENT = 100;
    static constexpr int TOTAL_TIME = 300;

    // For a run under a progress monitor.
    TestConnectionOperation(std::shared_ptr<connection::ConnectionDO> connectionDO, ResultButton *testConnectionButton);
    // For a run on the caller's own progress bar and label.
    TestConnectionOperation(std::shared_ptr<connection::ConnectionDO> connectionDO, ResultButton *testConnectionButton,
                            ProgressDisplay *progress);

    QString name() const override { return QStringLiteral("Testing Connection"); }
    // Task "Testing Connection"; "Connection Successfull" or "Unable to Connect due to: " and
    // the failure's message. Throws InterruptedException("Operation Cancelled") when the
    // monitor was cancelled.
    void run(JobMonitor &monitor) override;
    // The outcome is the button's caption: nothing else is reported.
    void reportFailure(std::exception_ptr) override {}
    // The same on the progress display (0 to 3, hidden again at the end); the failure's
    // reason goes to the error output only.
    void runNoMonitor();

    QStringList items;
    bool indeterminate = false;

private:
    std::shared_ptr<connection::ConnectionDO> connectionDO;
    ResultButton *testConnectionButton;
    ProgressDisplay *progress = nullptr;
};

} // namespace ombrel::progressmonitor

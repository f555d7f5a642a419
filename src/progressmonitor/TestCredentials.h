#pragma once

#include "Job.h"

#include <QString>

#include <memory>
#include <optional>

namespace ombrel::connection {
class ConnectionDO;
}

namespace ombrel::progressmonitor {

class ResultButton;

// A credentials check run under a progress monitor: a check-only session binds with the
// definition's bind DN and password and is closed again; the button gets a tick or an error
// image and a short text:
//   bind accepted                         "Valid Credentials" (tick)
//   invalid credentials or unknown DN     "Invalid Credentials - Retry?" (error)
//   the server refused the bind otherwise  the failure's message (error)
//   no bind DN: nothing to check          "Successfull" (tick)
//   the connect itself failed             "Connection Failed - Retry?" for result codes 49
//                                         and 32, else the failure's message (error)
// A bind that fails is a failed check also on the monitor: its task name becomes
// "Unable to Connect due to: " and the failure's message.
class TestCredentials : public Job
{
public:
    static constexpr int FINAL_TIME = 400;
    static constexpr int INCREMENT = 100;
    static constexpr int TOTAL_TIME = 300;
    static inline const QString TICK_IMAGE = QStringLiteral("images/TickMark_14x14.gif");
    static inline const QString ERROR_IMAGE = QStringLiteral("images/Error_14x14.gif");

    TestCredentials(std::shared_ptr<connection::ConnectionDO> connectionDO, ResultButton *testConnectionButton);
    ~TestCredentials() override;

    QString name() const override { return QStringLiteral("Testing Connection"); }
    // Task "Testing Connection". Throws InterruptedException("Operation Cancelled") when the
    // monitor is cancelled at the end.
    void run(JobMonitor &monitor) override;
    // The outcome is the button's caption and image: nothing else is reported.
    void reportFailure(std::exception_ptr) override {}
    // The error image and the text on the button.
    void updateTestButton(const QString &text);

    QString errorText = QStringLiteral("Connection Failed - Retry?");
    bool indeterminate = false;

private:
    void complete(const std::optional<QString> &outcome);

    std::shared_ptr<connection::ConnectionDO> connectionDO;
    ResultButton *testConnectionButton;
};

} // namespace ombrel::progressmonitor

#pragma once

#include "progressmonitor/JobMonitor.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;
class QLabel;
class QWidget;

namespace ombrel::connection {
class ConnectionDO;
}

namespace ombrel::connection::ui {

// "Check Credentials" of the connection and schedule wizards: a bind DN and a password must
// be typed (else the user is told which is missing), then a check-only session binds with
// them on the job runner while the button reads "Testing, Please wait.." and is disabled; the
// button then shows the outcome (progressmonitor::TestCredentials).
class CredentialsCheck
{
public:
    struct Request
    {
        QWidget *window = nullptr;
        QAbstractButton *button = nullptr;
        // Where the whole reason of a failed connect shows in words, beside the button's
        // caption (which only the button's width bounds); hidden while there is none.
        QLabel *reason = nullptr;
        QString bindDN;
        QString password;
        // The definition to check, made only once both fields are filled; the check sets its
        // bind DN, password, time-out and entry limit.
        std::function<std::shared_ptr<ConnectionDO>()> definition;
        // The button's text for a refused bind when the check's own is not wanted.
        std::optional<QString> failureText;
        // On the UI thread when the check has ended, with the text the check gave a failure.
        std::function<void(const QString &failureText)> finished;
    };

    // Starts the check and returns its monitor (cancel ends the check); none when nothing was
    // started (a field empty, no host name).
    static std::shared_ptr<progressmonitor::JobMonitor> start(const Request &request);
};

} // namespace ombrel::connection::ui

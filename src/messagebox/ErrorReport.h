#pragma once

#include "messagebox/Port.h"
#include "messagebox/Status.h"

#include <QString>

#include <optional>

namespace ombrel::messagebox {

// Showing a failure: the error dialog, the error dialog with "Abort", and the lost-connection
// prompt that offers to re-establish the current tab's session.
class ErrorReport : public Port<ErrorReport>
{
public:
    // The answers of the error dialog with "Abort", its return codes.
    enum class ErrorAnswer : int {
        Ok = 0,      // "OK", or nothing shown: go on
        Closed = 1,  // closed without a button: go on
        Abort = 7,   // "Abort": stop
    };

    ErrorReport() = default;
    virtual ~ErrorReport() = default;

    // Shows a failure in the error dialog. On the UI thread it returns when the dialog is
    // closed; from a worker it is posted and returns at once. A missing message shows the
    // status's message alone. The default tells it through Messages.
    virtual void showError(const QString &title, const std::optional<QString> &message, const Status &status);

    // The error dialog with "Abort" for an operation that can go on after a failure. Waits
    // for the answer, also from a worker. The default tells it through Messages and goes on.
    virtual ErrorAnswer askErrorOrAbort(const QString &title, const std::optional<QString> &message,
                                        const Status &status);

    // The lost-connection prompt. Nobody waits for its answer: from a worker it is posted and
    // returns at once.
    virtual void showReconnect();
};

} // namespace ombrel::messagebox

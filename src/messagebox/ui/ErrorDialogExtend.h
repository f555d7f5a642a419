#pragma once

#include "ErrorDialog.h"

namespace ombrel::messagebox::ui {

// The error dialog with a third button, "Abort", for an operation that can go on after a
// failure: "OK" lets it go on (0), "Abort" stops it (7); Escape or the close box give 1.
class ErrorDialogExtend : public ErrorDialog
{
    Q_OBJECT
public:
    static constexpr int ABORT = 7;

    using ErrorDialog::ErrorDialog;

    static int openError(QWidget *parent, const std::optional<QString> &title,
                         const std::optional<QString> &message, const Status &status,
                         int displayMask = defaultDisplayMask);

protected:
    void createButtonsForButtonBar() override;
    void buttonPressed(int id) override;
};

} // namespace ombrel::messagebox::ui

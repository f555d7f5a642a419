#include "ErrorDialogExtend.h"

namespace ombrel::messagebox::ui {

int ErrorDialogExtend::openError(QWidget *parent, const std::optional<QString> &title,
                                 const std::optional<QString> &message, const Status &status, int displayMask)
{
    ErrorDialogExtend dialog(parent, title, message, status, displayMask);
    return dialog.exec();
}

void ErrorDialogExtend::createButtonsForButtonBar()
{
    ErrorDialog::createButtonsForButtonBar();
    createButton(ABORT, QStringLiteral("Abort"), false);
}

void ErrorDialogExtend::buttonPressed(int id)
{
    if (id == ABORT)
        done(ABORT);
    else
        ErrorDialog::buttonPressed(id);
}

} // namespace ombrel::messagebox::ui

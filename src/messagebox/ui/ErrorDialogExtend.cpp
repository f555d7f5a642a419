#include "ErrorDialogExtend.h"

#include "DialogAnswer.h"

#include <QPointer>

namespace ombrel::messagebox::ui {

int ErrorDialogExtend::openError(QWidget *parent, const std::optional<QString> &title,
                                 const std::optional<QString> &message, const Status &status, int displayMask)
{
    // On the heap and watched: a parent that deletes itself while the box is open (a progress
    // window whose job ended) deletes the box with it, which a box on the stack would not survive.
    const QPointer<ErrorDialogExtend> dialog(new ErrorDialogExtend(parent, title, message, status, displayMask));
    const int code = execForAnswer(*dialog);
    delete dialog.data();
    return code;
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

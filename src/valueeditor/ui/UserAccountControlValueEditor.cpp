#include "valueeditor/ui/UserAccountControlValueEditor.h"

#include "valueeditor/ui/UserAccountControlDialog.h"

namespace ombrel::valueeditor::ui {

UserAccountControlValueEditor::UserAccountControlValueEditor(QWidget *parent, bool border)
    : DialogCellEditor(parent, border)
{ }

std::optional<QVariant> UserAccountControlValueEditor::openDialogBox(QWidget *cellWindow)
{
    UserAccountControlDialog dialog(cellWindow, currentText());
    if (dialog.exec() != UserAccountControlDialog::OK)
        return currentValue();
    return QVariant(dialog.value());
}

} // namespace ombrel::valueeditor::ui

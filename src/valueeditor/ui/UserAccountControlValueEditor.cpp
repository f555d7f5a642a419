#include "valueeditor/ui/UserAccountControlValueEditor.h"

#include "valueeditor/ui/UserAccountControlDialog.h"

namespace ombrel::valueeditor::ui {

UserAccountControlValueEditor::UserAccountControlValueEditor(QWidget *parent, bool border)
    : DialogCellEditor(parent, border)
{ }

std::optional<QVariant> UserAccountControlValueEditor::openDialogBox(QWidget *cellWindow)
{
    UserAccountControlDialog dialog(cellWindow, currentText());
    const DialogEnd end = showDialog(dialog);
    if (end == DialogEnd::EditorGone)
        return std::nullopt;
    if (end == DialogEnd::Cancel)
        return currentValue();
    return QVariant(dialog.value());
}

} // namespace ombrel::valueeditor::ui

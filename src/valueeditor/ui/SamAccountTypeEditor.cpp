#include "valueeditor/ui/SamAccountTypeEditor.h"

#include "valueeditor/ui/SamAccountTypeDialog.h"

namespace ombrel::valueeditor::ui {

SamAccountTypeEditor::SamAccountTypeEditor(QWidget *parent, bool border) : DialogCellEditor(parent, border) { }

std::optional<QVariant> SamAccountTypeEditor::openDialogBox(QWidget *cellWindow)
{
    SamAccountTypeDialog dialog(cellWindow, currentText());
    const DialogEnd end = showDialog(dialog);
    if (end == DialogEnd::EditorGone)
        return std::nullopt;
    if (end == DialogEnd::Cancel)
        return currentValue();
    return QVariant(dialog.value());
}

} // namespace ombrel::valueeditor::ui

#include "valueeditor/ui/GroupTypeEditor.h"

#include "valueeditor/ui/GroupTypeDialog.h"

namespace ombrel::valueeditor::ui {

GroupTypeEditor::GroupTypeEditor(QWidget *parent, bool border) : DialogCellEditor(parent, border) { }

std::optional<QVariant> GroupTypeEditor::openDialogBox(QWidget *cellWindow)
{
    GroupTypeDialog dialog(cellWindow, currentText());
    const DialogEnd end = showDialog(dialog);
    if (end == DialogEnd::EditorGone)
        return std::nullopt;
    if (end == DialogEnd::Cancel)
        return currentValue();
    return QVariant(dialog.value());
}

} // namespace ombrel::valueeditor::ui

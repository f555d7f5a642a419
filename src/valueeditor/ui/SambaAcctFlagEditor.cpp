#include "valueeditor/ui/SambaAcctFlagEditor.h"

#include "valueeditor/ui/SambAcctFlagsDialog.h"

namespace ombrel::valueeditor::ui {

SambaAcctFlagEditor::SambaAcctFlagEditor(QWidget *parent, bool border) : DialogCellEditor(parent, border) { }

std::optional<QVariant> SambaAcctFlagEditor::openDialogBox(QWidget *cellWindow)
{
    SambAcctFlagsDialog dialog(cellWindow, currentText());
    const DialogEnd end = showDialog(dialog);
    if (end == DialogEnd::EditorGone)
        return std::nullopt;
    if (end == DialogEnd::Cancel)
        return currentValue();
    return QVariant(dialog.value());
}

} // namespace ombrel::valueeditor::ui

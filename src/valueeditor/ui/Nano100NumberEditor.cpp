#include "valueeditor/ui/Nano100NumberEditor.h"

#include "valueeditor/ui/Nano100NumberDialog.h"

namespace ombrel::valueeditor::ui {

Nano100NumberEditor::Nano100NumberEditor(QWidget *parent, bool border) : DialogCellEditor(parent, border) { }

std::optional<QVariant> Nano100NumberEditor::openDialogBox(QWidget *cellWindow)
{
    Nano100NumberDialog dialog(cellWindow, currentText());
    const DialogEnd end = showDialog(dialog);
    if (end == DialogEnd::EditorGone)
        return std::nullopt;
    if (end == DialogEnd::Cancel)
        return currentValue();
    return QVariant(dialog.getLongValue());
}

} // namespace ombrel::valueeditor::ui

#include "valueeditor/ui/PwdPropertiesValueEditor.h"

#include "valueeditor/ui/PwdPropertiesDialog.h"

namespace ombrel::valueeditor::ui {

PwdPropertiesValueEditor::PwdPropertiesValueEditor(QWidget *parent, bool border) : DialogCellEditor(parent, border) { }

std::optional<QVariant> PwdPropertiesValueEditor::openDialogBox(QWidget *cellWindow)
{
    PwdPropertiesDialog dialog(cellWindow, currentText());
    const DialogEnd end = showDialog(dialog);
    if (end == DialogEnd::EditorGone)
        return std::nullopt;
    if (end == DialogEnd::Cancel)
        return currentValue();
    return QVariant(dialog.value());
}

} // namespace ombrel::valueeditor::ui

#include "valueeditor/ui/DNValueEditor.h"

#include "valueeditor/ui/DNDialog.h"

namespace ombrel::valueeditor::ui {

DNValueEditor::DNValueEditor(QWidget *parent, bool border) : DialogCellEditor(parent, border, Entry::Typed) { }

std::optional<QVariant> DNValueEditor::openDialogBox(QWidget *cellWindow)
{
    DNDialog dialog(cellWindow, currentText());
    const DialogEnd end = showDialog(dialog);
    if (end == DialogEnd::EditorGone)
        return std::nullopt;
    if (end == DialogEnd::Cancel)
        return currentValue();
    return QVariant(dialog.getValue());
}

} // namespace ombrel::valueeditor::ui

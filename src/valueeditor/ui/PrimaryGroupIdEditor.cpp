#include "valueeditor/ui/PrimaryGroupIdEditor.h"

#include "valueeditor/ui/PrimaryGroupIdDialog.h"

namespace ombrel::valueeditor::ui {

PrimaryGroupIdEditor::PrimaryGroupIdEditor(QWidget *parent, bool border) : DialogCellEditor(parent, border) { }

std::optional<QVariant> PrimaryGroupIdEditor::openDialogBox(QWidget *cellWindow)
{
    PrimaryGroupIdDialog dialog(cellWindow, currentText());
    const DialogEnd end = showDialog(dialog);
    if (end == DialogEnd::EditorGone)
        return std::nullopt;
    if (end == DialogEnd::Cancel)
        return currentValue();
    return QVariant(dialog.value());
}

} // namespace ombrel::valueeditor::ui

#include "valueeditor/ui/SamAccountTypeEditor.h"

#include "valueeditor/ui/SamAccountTypeDialog.h"

namespace ombrel::valueeditor::ui {

SamAccountTypeEditor::SamAccountTypeEditor(QWidget *parent, bool border) : DialogCellEditor(parent, border) { }

std::optional<QVariant> SamAccountTypeEditor::openDialogBox(QWidget *cellWindow)
{
    SamAccountTypeDialog dialog(cellWindow, currentText());
    if (dialog.exec() != SamAccountTypeDialog::OK)
        return currentValue();
    return QVariant(dialog.value());
}

} // namespace ombrel::valueeditor::ui

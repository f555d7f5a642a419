#include "valueeditor/ui/PrimaryGroupIdEditor.h"

#include "valueeditor/ui/PrimaryGroupIdDialog.h"

namespace ombrel::valueeditor::ui {

PrimaryGroupIdEditor::PrimaryGroupIdEditor(QWidget *parent, bool border) : DialogCellEditor(parent, border) { }

std::optional<QVariant> PrimaryGroupIdEditor::openDialogBox(QWidget *cellWindow)
{
    PrimaryGroupIdDialog dialog(cellWindow, currentText());
    if (dialog.exec() != PrimaryGroupIdDialog::OK)
        return currentValue();
    return QVariant(dialog.value());
}

} // namespace ombrel::valueeditor::ui

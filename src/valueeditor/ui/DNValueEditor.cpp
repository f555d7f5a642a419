#include "valueeditor/ui/DNValueEditor.h"

#include "valueeditor/ui/DNDialog.h"

namespace ombrel::valueeditor::ui {

DNValueEditor::DNValueEditor(QWidget *parent, bool border) : DialogCellEditor(parent, border) { }

std::optional<QVariant> DNValueEditor::openDialogBox(QWidget *cellWindow)
{
    DNDialog dialog(cellWindow, currentText());
    if (dialog.exec() != DNDialog::OK)
        return currentValue();
    return QVariant(dialog.getValue());
}

} // namespace ombrel::valueeditor::ui

#include "valueeditor/ui/SambaAcctFlagEditor.h"

#include "valueeditor/ui/SambAcctFlagsDialog.h"

namespace ombrel::valueeditor::ui {

SambaAcctFlagEditor::SambaAcctFlagEditor(QWidget *parent, bool border) : DialogCellEditor(parent, border) { }

std::optional<QVariant> SambaAcctFlagEditor::openDialogBox(QWidget *cellWindow)
{
    SambAcctFlagsDialog dialog(cellWindow, currentText());
    if (dialog.exec() != SambAcctFlagsDialog::OK)
        return currentValue();
    return QVariant(dialog.value());
}

} // namespace ombrel::valueeditor::ui

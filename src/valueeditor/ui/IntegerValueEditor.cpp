#include "valueeditor/ui/IntegerValueEditor.h"

#include "valueeditor/NumberText.h"
#include "valueeditor/ui/IntegerDialog.h"

namespace ombrel::valueeditor::ui {

IntegerValueEditor::IntegerValueEditor(QWidget *parent, bool border) : DialogCellEditor(parent, border) { }

std::optional<QVariant> IntegerValueEditor::openDialogBox(QWidget *cellWindow)
{
    IntegerDialog dialog(cellWindow, NumberText::toInt32(currentText()).value_or(0));
    if (dialog.exec() != IntegerDialog::OK)
        return currentValue();
    return QVariant(dialog.getInteger());
}

} // namespace ombrel::valueeditor::ui

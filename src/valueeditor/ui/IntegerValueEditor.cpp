#include "valueeditor/ui/IntegerValueEditor.h"

#include "valueeditor/NumberText.h"
#include "valueeditor/ui/IntegerDialog.h"

namespace ombrel::valueeditor::ui {

IntegerValueEditor::IntegerValueEditor(QWidget *parent, bool border) : DialogCellEditor(parent, border) { }

std::optional<QVariant> IntegerValueEditor::openDialogBox(QWidget *cellWindow)
{
    const QString text = currentText();
    const std::optional<qint32> number = NumberText::toInt32(text);
    if (!number && !text.isEmpty()) {
        // The spin box cannot hold it: opened as text, so OK without a change gives the
        // stored text back and nothing is written.
        IntegerDialog dialog(cellWindow, text);
        const DialogEnd end = showDialog(dialog);
        if (end == DialogEnd::EditorGone)
            return std::nullopt;
        if (end == DialogEnd::Cancel || !dialog.getText())
            return currentValue();
        return QVariant(*dialog.getText());
    }
    IntegerDialog dialog(cellWindow, number.value_or(0));
    const DialogEnd end = showDialog(dialog);
    if (end == DialogEnd::EditorGone)
        return std::nullopt;
    if (end == DialogEnd::Cancel)
        return currentValue();
    return QVariant(dialog.getInteger());
}

} // namespace ombrel::valueeditor::ui

/*
 * Passes a cell's generalized time text to the date-time dialog as an instant and turns a changed
 * instant back into text.
 */
#include "valueeditor/ui/CDateTimeValueEditor.h"

#include "valueeditor/DateTimeValues.h"
#include "valueeditor/ui/CDateTimeDialog.h"

namespace ombrel::valueeditor::ui {

CDateTimeValueEditor::CDateTimeValueEditor(QWidget *parent, bool border) : DialogCellEditor(parent, border) { }

std::optional<QDateTime> CDateTimeValueEditor::getDisplayValue(const QString &valueText)
{
    return DateTimeValues::readGeneralizedTime(valueText);
}

QString CDateTimeValueEditor::getFormattedString(const QDateTime &instant)
{
    return DateTimeValues::writeGeneralizedTime(instant);
}

std::optional<QVariant> CDateTimeValueEditor::openDialogBox(QWidget *cellWindow)
{
    const QString text = currentText();
    // With both flags false the dialog takes its generalized time title.
    CDateTimeDialog dialog(cellWindow, getDisplayValue(text), false, false);
    const DialogEnd end = showDialog(dialog);
    if (end == DialogEnd::EditorGone)
        return std::nullopt;
    if (end == DialogEnd::Cancel || !dialog.isChanged())
        return currentValue();
    const auto instant = dialog.getCdtDateTime();
    // A picker emptied by the user counts as changed yet has no instant; the current value stays,
    // so this dialog cannot clear a cell.
    if (!instant)
        return currentValue();
    return QVariant(getFormattedString(*instant));
}

} // namespace ombrel::valueeditor::ui

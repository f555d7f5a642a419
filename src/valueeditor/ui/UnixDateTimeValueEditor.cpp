#include "valueeditor/ui/UnixDateTimeValueEditor.h"

#include "valueeditor/DateTimeValues.h"
#include "valueeditor/ui/CDateTimeDialog.h"

namespace ombrel::valueeditor::ui {

UnixDateTimeValueEditor::UnixDateTimeValueEditor(QWidget *parent, bool border) : DialogCellEditor(parent, border) { }

std::optional<QDateTime> UnixDateTimeValueEditor::getDisplayValue(const QString &valueText)
{
    return DateTimeValues::readUnixTime(valueText);
}

QString UnixDateTimeValueEditor::getFormattedString(const QDateTime &instant)
{
    return DateTimeValues::writeUnixTime(instant);
}

std::optional<QVariant> UnixDateTimeValueEditor::openDialogBox(QWidget *cellWindow)
{
    const QString text = currentText();
    CDateTimeDialog dialog(cellWindow, getDisplayValue(text), false, true);
    const DialogEnd end = showDialog(dialog);
    if (end == DialogEnd::EditorGone)
        return std::nullopt;
    if (end == DialogEnd::Cancel || !dialog.isChanged())
        return currentValue();
    const auto instant = dialog.getCdtDateTime();
    if (!instant)
        return currentValue();
    return QVariant(getFormattedString(*instant));
}

} // namespace ombrel::valueeditor::ui

/*
 * Reads a cell's text as an AD time, lets the date-time dialog edit the instant and writes a
 * changed one back as text. The other outcomes keep the current value, or give none when the
 * editor is gone.
 */
#include "valueeditor/ui/ADDateTimeValueEditor.h"

#include "valueeditor/DateTimeValues.h"
#include "valueeditor/ui/CDateTimeDialog.h"

namespace ombrel::valueeditor::ui {

ADDateTimeValueEditor::ADDateTimeValueEditor(QWidget *parent, bool border) : DialogCellEditor(parent, border) { }

std::optional<QDateTime> ADDateTimeValueEditor::getDisplayValue(const QString &valueText)
{
    return DateTimeValues::readAdTime(valueText);
}

QString ADDateTimeValueEditor::getFormattedString(const QDateTime &instant)
{
    return DateTimeValues::writeAdTime(instant);
}

std::optional<QVariant> ADDateTimeValueEditor::openDialogBox(QWidget *cellWindow)
{
    const QString text = currentText();
    CDateTimeDialog dialog(cellWindow, getDisplayValue(text), true, false);
    const DialogEnd end = showDialog(dialog);
    if (end == DialogEnd::EditorGone)
        return std::nullopt;
    // Not rewriting an untouched picker keeps the stored text exactly, even text that
    // getDisplayValue could not read.
    if (end == DialogEnd::Cancel || !dialog.isChanged())
        return currentValue();
    const auto instant = dialog.getCdtDateTime();
    if (!instant)
        return currentValue();
    return QVariant(getFormattedString(*instant));
}

} // namespace ombrel::valueeditor::ui

#pragma once
// Opens a value editor the way the attribute table does: the editor made by its value-editor
// name, given the cell's text, its "..." button pressed; a script then acts on the dialog
// that opens. Header-only: shared by the value-editor test programs.

#include "DialogDriver.h"

#include "messagebox/ui/DialogBase.h"
#include "valueeditor/ui/CellEditor.h"
#include "valueeditor/ui/CellEditorFactory.h"
#include "valueeditor/ui/DialogCellEditor.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace ombrel::test {

struct EditOutcome
{
    QVariant value; // the editor's value afterwards
    int applied = 0; // apply events fired
    QString title; // the dialog's window title
    bool dialogSeen = false;
};

// Script steps on the dialog, by the visible text of a button or box:
//   "tick:<text>", "untick:<text>", "click:<text>"     act
//   "ticked:<text>", "unticked:<text>", "disabled:<text>", "size:<w>x<h>"   check
// The dialog is then closed with the button `close` ("Submit", "OK", "Cancel").
inline QStringList failuresOf(QWidget *dialog, const QStringList &steps)
{
    QStringList failures;
    for (const QString &step : steps) {
        const QString verb = step.section(QLatin1Char(':'), 0, 0);
        const QString arg = step.section(QLatin1Char(':'), 1);
        if (verb == QLatin1String("size")) {
            const QString size = QStringLiteral("%1x%2").arg(dialog->width()).arg(dialog->height());
            if (size != arg)
                failures.append(step + QStringLiteral(" but is ") + size);
            continue;
        }
        QAbstractButton *button = buttonWithText(dialog, arg);
        if (!button) {
            failures.append(step + QStringLiteral(": no such button"));
            continue;
        }
        if (verb == QLatin1String("tick") || verb == QLatin1String("untick"))
            button->setChecked(verb == QLatin1String("tick"));
        else if (verb == QLatin1String("click"))
            button->click();
        else if (verb == QLatin1String("ticked") && !button->isChecked())
            failures.append(step);
        else if (verb == QLatin1String("unticked") && button->isChecked())
            failures.append(step);
        else if (verb == QLatin1String("disabled") && button->isEnabled())
            failures.append(step);
    }
    return failures;
}

// Opens the editor named `editorName` on `valueText`, runs `steps` in its dialog and closes
// it with `close`. Failures of the steps land in *failures.
inline EditOutcome editValue(const QString &editorName, const QVariant &valueText, const QStringList &steps,
                             const QString &close, QStringList *failures,
                             std::function<void(messagebox::ui::DialogBase *)> more = {})
{
    EditOutcome outcome;
    QWidget cell;
    std::unique_ptr<valueeditor::ui::CellEditor> editor(
        valueeditor::ui::CellEditorFactory::createCellEditor(editorName, &cell));
    auto *dialogCell = qobject_cast<valueeditor::ui::DialogCellEditor *>(editor.get());
    if (!dialogCell) {
        failures->append(QStringLiteral("no dialog editor for ") + editorName);
        return outcome;
    }
    cell.show();
    editor->setValue(valueText);
    editor->activate();
    QSignalSpy applied(editor.get(), &valueeditor::ui::CellEditor::applyEditorValue);
    whenShown<messagebox::ui::DialogBase>([&](messagebox::ui::DialogBase *dialog) {
        outcome.dialogSeen = true;
        outcome.title = dialog->windowTitle();
        failures->append(failuresOf(dialog, steps));
        if (more)
            more(dialog);
        click(dialog, close);
    });
    dialogCell->button()->click();
    outcome.value = editor->getValue();
    outcome.applied = int(applied.count());
    return outcome;
}

} // namespace ombrel::test

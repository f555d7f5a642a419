#pragma once

#include "valueeditor/ui/CellEditor.h"

class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ombrel::valueeditor::ui {

// The dialog cell: the value's text beside a "..." button that opens the editor's modal
// dialog. A value the dialog returns is checked by the validator, stored and applied; a
// refused one leaves its error message and is still announced; no value (nullopt) changes
// nothing. Editors return the current value when their dialog is cancelled, which the table
// treats as no change.
//
// A value that is plain text (a DN) can also be typed: the cell then shows it in a text field
// that has the focus, and what is typed is the editor's value, kept by Return, Enter, Tab or a
// click elsewhere as every cell editor keeps its value; "..." still opens the dialog on it.
class DialogCellEditor : public CellEditor
{
    Q_OBJECT
public:
    enum class Entry { DialogOnly, Typed };

    explicit DialogCellEditor(QWidget *parent = nullptr, bool border = false, Entry entry = Entry::DialogOnly);

    // The value's text: the label, or for a typed cell the field (label() is then nullptr).
    QLabel *label() const { return m_label; }
    QLineEdit *field() const { return m_field; }
    QPushButton *button() const { return m_button; }

    // Opens the dialog as the "..." button does (also for the table's own key bindings).
    void openDialog();

protected:
    // How the editor's dialog ended. EditorGone: the edit ended while the dialog was open (a
    // re-read of the table, the window closed, from a loop inside the dialog) and the editor
    // was deleted: the caller touches nothing of the editor any more and returns nullopt.
    enum class DialogEnd { Ok, Cancel, EditorGone };

    // Opens the editor's dialog over the cell's window; the new value, or nullopt for none.
    // An implementation shows its dialog with showDialog and, after EditorGone, returns nullopt
    // at once.
    virtual std::optional<QVariant> openDialogBox(QWidget *cellWindow) = 0;
    // Shows the dialog modally and tells how it ended; reads no member of the editor after the
    // dialog closed.
    DialogEnd showDialog(QDialog &dialog);
    // The label's text for a value.
    virtual void updateContents(const QVariant &value);
    // The current value's text ("" when the value is absent).
    QString currentText() const;
    // The current value, or an invalid QVariant when it is marked invalid.
    QVariant currentValue() const;

    QVariant doGetValue() const override { return m_value; }
    void doSetValue(const QVariant &value) override;
    void doSetFocus() override;
    void takeShownValue() override;

private:
    QVariant m_value;
    QLabel *m_label = nullptr;
    QLineEdit *m_field = nullptr;
    QPushButton *m_button;
};

} // namespace ombrel::valueeditor::ui

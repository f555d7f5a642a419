#pragma once

#include "valueeditor/ui/CellEditor.h"

class QLabel;
class QPushButton;

namespace ombrel::valueeditor::ui {

// The dialog cell: the value's text beside a "..." button that opens the editor's modal
// dialog. A value the dialog returns is checked by the validator, stored and applied; a
// refused one leaves its error message and is still announced; no value (nullopt) changes
// nothing. Editors return the current value when their dialog is cancelled, which the table
// treats as no change.
class DialogCellEditor : public CellEditor
{
    Q_OBJECT
public:
    explicit DialogCellEditor(QWidget *parent = nullptr, bool border = false);

    QLabel *label() const { return m_label; }
    QPushButton *button() const { return m_button; }

    // Opens the dialog as the "..." button does (also for the table's own key bindings).
    void openDialog();

protected:
    // Opens the editor's dialog over the cell's window; the new value, or nullopt for none.
    virtual std::optional<QVariant> openDialogBox(QWidget *cellWindow) = 0;
    // The label's text for a value.
    virtual void updateContents(const QVariant &value);
    // The current value's text ("" when the value is absent).
    QString currentText() const;
    // The current value, or an invalid QVariant when it is marked invalid.
    QVariant currentValue() const;

    QVariant doGetValue() const override { return m_value; }
    void doSetValue(const QVariant &value) override;
    void doSetFocus() override;

private:
    QVariant m_value;
    QLabel *m_label;
    QPushButton *m_button;
};

} // namespace ombrel::valueeditor::ui

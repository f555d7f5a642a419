#pragma once

#include <QDialog>
#include <QHash>
#include <QList>

class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

namespace ombrel::messagebox::ui {

// The frame of the program's small dialogs: a dialog area above a button bar whose buttons
// carry numeric ids. Pressing a button calls buttonPressed(id), which by default closes the
// dialog with the id as its return code. Buttons are not default unless created so.
//
// Return codes. Every dialog of the program ends with a return code: the id of the button
// pressed (OK or Yes 0, Cancel or No 1, the dialog's own ids for its other buttons), 1 after
// Escape or the close box. exec() returns it and getReturnCode() keeps it. Qt's view of the
// ending keeps Qt's meaning, so that code written against QDialog is never misled:
// return code 0 (OK) is QDialog::Accepted and emits accepted(); return code 1 (Cancel) is
// QDialog::Rejected and emits rejected(); any other code is Qt's result unchanged and emits
// neither. result() and finished(int) carry Qt's result, never the return code.
class DialogBase : public QDialog
{
    Q_OBJECT
public:
    static constexpr int OK = 0;
    static constexpr int CANCEL = 1;

    explicit DialogBase(QWidget *parent = nullptr);

    // The return code of the last close (the id of the button pressed; 1 after Escape).
    int getReturnCode() const { return m_returnCode; }
    // The button with the id, or nullptr.
    QPushButton *getButton(int id) const { return m_buttons.value(id); }

    // Qt's result for a return code: Accepted for OK, Rejected for CANCEL, others unchanged.
    static int qtResultOf(int returnCode);

    // Shows the dialog modally; returns the return code.
    int exec() override;

public Q_SLOTS:
    // Closes with the return code.
    void done(int returnCode) override;
    // QDialog's accept() and reject() are OK and Cancel.
    void accept() override;
    void reject() override;

protected:
    // The area subclasses fill, above the button bar.
    QWidget *dialogArea() const { return m_area; }
    // Adds a button to the right end of the bar.
    QPushButton *createButton(int id, const QString &label, bool defaultButton);
    virtual void buttonPressed(int id);
    // Return and Enter in a field of the dialog never press `button` (a button whose press
    // writes the value or the entry): the field keeps its own work, and only a press of the
    // button itself acts. The button stops being the default; other buttons are not affected.
    void keepReturnFrom(QPushButton *button);
    // Sets the return code and closes.
    void setReturnCodeAndClose(int code) { done(code); }
    // Sets the return code without closing (for a dialog that ends without being shown).
    void setReturnCode(int code);

private:
    QWidget *m_area;
    QHBoxLayout *m_buttonBar;
    QHash<int, QPushButton *> m_buttons;
    int m_returnCode = CANCEL;
};

} // namespace ombrel::messagebox::ui

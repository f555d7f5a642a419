#pragma once

#include <QDialog>
#include <QHash>

class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

namespace ombrel::messagebox::ui {

// The frame of the program's small dialogs: a dialog area above a button bar whose buttons
// carry numeric ids. Pressing a button calls buttonPressed(id), which by default closes the
// dialog with the id as its return code. Escape and the close box give 1 (Cancel). The
// blocking exec() returns the return code; buttons are not default unless created so.
// The return codes are the program's (0 OK or Yes, 1 Cancel or No), not QDialog's Accepted
// and Rejected: use exec()'s result or finished(int), not accepted()/rejected().
class DialogBase : public QDialog
{
    Q_OBJECT
public:
    static constexpr int OK = 0;
    static constexpr int CANCEL = 1;

    explicit DialogBase(QWidget *parent = nullptr);

    // The return code of the last close (the id of the button pressed; 1 after Escape).
    int getReturnCode() const { return result(); }
    // The button with the id, or nullptr.
    QPushButton *getButton(int id) const { return m_buttons.value(id); }

public Q_SLOTS:
    void reject() override;

protected:
    // The area subclasses fill, above the button bar.
    QWidget *dialogArea() const { return m_area; }
    // Adds a button to the right end of the bar.
    QPushButton *createButton(int id, const QString &label, bool defaultButton);
    virtual void buttonPressed(int id);
    // Sets the return code and closes.
    void setReturnCodeAndClose(int code) { done(code); }

private:
    QWidget *m_area;
    QHBoxLayout *m_buttonBar;
    QHash<int, QPushButton *> m_buttons;
};

} // namespace ombrel::messagebox::ui

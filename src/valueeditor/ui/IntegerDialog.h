#pragma once

#include "messagebox/ui/DialogBase.h"

#include <optional>

class QLineEdit;
class QSpinBox;

namespace ombrel::valueeditor::ui {

// "Integer Editor": a spin box over the signed 32-bit range (so -1, a common "unlimited",
// opens as itself). getInteger() is -1 until OK.
//
// A stored value the spin box cannot hold (INTEGER values have no size limit, and a value may
// not be a number at all) opens instead as its text in a field that keeps it: OK without a
// change gives that same text back, so the stored value is never replaced by a number the
// user did not choose. A changed text must be a decimal integer before OK takes it.
class IntegerDialog : public messagebox::ui::DialogBase
{
    Q_OBJECT
public:
    IntegerDialog(QWidget *parent, qint32 initialValue);
    // The dialog on a stored text the spin box cannot hold.
    IntegerDialog(QWidget *parent, const QString &storedText);

    qint32 getInteger() const { return m_returnValue; }
    // The text chosen on OK in the text form; none before OK and in the spin-box form.
    std::optional<QString> getText() const { return m_returnText; }
    // The spin box, or nullptr in the text form.
    QSpinBox *spinner() const { return m_spinner; }
    // The text field, or nullptr in the spin-box form.
    QLineEdit *numberText() const { return m_numberText; }

protected:
    void buttonPressed(int id) override;

private:
    IntegerDialog(QWidget *parent);
    void okPressed();
    void updateOk();

    QSpinBox *m_spinner = nullptr;
    QLineEdit *m_numberText = nullptr;
    QString m_storedText;
    qint32 m_initialValue = 0;
    qint32 m_returnValue = -1;
    std::optional<QString> m_returnText;
};

} // namespace ombrel::valueeditor::ui

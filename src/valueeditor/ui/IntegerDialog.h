#pragma once

#include "messagebox/ui/DialogBase.h"

class QSpinBox;

namespace ombrel::valueeditor::ui {

// "Integer Editor": a spin box over the signed 32-bit range (so -1, a common "unlimited",
// opens as itself). getInteger() is -1 until OK.
class IntegerDialog : public messagebox::ui::DialogBase
{
    Q_OBJECT
public:
    IntegerDialog(QWidget *parent, qint32 initialValue);

    qint32 getInteger() const { return m_returnValue; }
    QSpinBox *spinner() const { return m_spinner; }

protected:
    void buttonPressed(int id) override;

private:
    void okPressed();

    QSpinBox *m_spinner;
    qint32 m_initialValue;
    qint32 m_returnValue = -1;
};

} // namespace ombrel::valueeditor::ui

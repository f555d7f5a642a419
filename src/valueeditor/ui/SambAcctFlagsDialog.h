#pragma once

#include "messagebox/ui/DialogBase.h"

namespace ombrel::valueeditor::ui {

// "sambaAcctFlags": one box per flag letter. A box is ticked when its letter occurs anywhere
// in the value (letter case counts); "Submit" gives "[" + the ticked letters in the order
// D H I L M N S T U W X + "]", without the blanks a stored value may pad with.
class SambAcctFlagsDialog : public messagebox::ui::DialogBase
{
    Q_OBJECT
public:
    SambAcctFlagsDialog(QWidget *parent, const QString &valueText);

    QString value() const { return m_value; }
    void setAccountFlags();
    QString generateLdapAccountInt() const;

protected:
    void buttonPressed(int id) override;

private:
    QString m_value;
    QString m_on; // the letters that are on
};

} // namespace ombrel::valueeditor::ui

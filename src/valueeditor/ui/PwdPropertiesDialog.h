#pragma once

#include "messagebox/ui/DialogBase.h"

namespace ombrel::valueeditor::ui {

// "PwdProperties Editor": six boxes for the bits 1 to 32 of pwdProperties. Bits above 32
// are written back as they were.
class PwdPropertiesDialog : public messagebox::ui::DialogBase
{
    Q_OBJECT
public:
    PwdPropertiesDialog(QWidget *parent, const QString &valueText);

    qint32 value() const { return m_value; }
    void setAccountFlags();
    qint32 generateLdapAccountInt() const;

protected:
    void buttonPressed(int id) override;

private:
    qint32 m_value = 0;
    qint32 m_stored = 0;
    quint32 m_on = 0;
};

} // namespace ombrel::valueeditor::ui

#pragma once

#include "messagebox/ui/DialogBase.h"

class QButtonGroup;

namespace ombrel::valueeditor::ui {

// "sAMAccountType Editor": one radio button per account type. The button whose value equals
// the stored value is selected; any other value selects none, and "Submit" without a choice
// gives 0 (SAM_DOMAIN_OBJECT).
class SamAccountTypeDialog : public messagebox::ui::DialogBase
{
    Q_OBJECT
public:
    SamAccountTypeDialog(QWidget *parent, const QString &valueText);

    qint32 value() const { return m_value; }
    void setSamAccountType();
    qint32 getSamAccountType() const;

protected:
    void buttonPressed(int id) override;

private:
    qint32 m_value = 0;
    QButtonGroup *m_group;
};

} // namespace ombrel::valueeditor::ui

#pragma once

#include "messagebox/ui/DialogBase.h"

class QButtonGroup;

namespace ombrel::valueeditor::ui {

// "Primary Group Id Editor": the four built-in primary groups as radio buttons in the box
// "Primary Group". Another stored value selects none; "Submit" without a choice gives 0.
// The choice belongs to the dialog (each dialog its own).
class PrimaryGroupIdDialog : public messagebox::ui::DialogBase
{
    Q_OBJECT
public:
    PrimaryGroupIdDialog(QWidget *parent, const QString &valueText);

    qint32 value() const { return m_value; }
    void setAccountFlags();
    qint32 generateLdapAccountInt() const;

protected:
    void buttonPressed(int id) override;

private:
    qint32 m_value = 0;
    QButtonGroup *m_group;
};

} // namespace ombrel::valueeditor::ui

#pragma once

#include "messagebox/ui/DialogBase.h"

class QRadioButton;

namespace ombrel::valueeditor::ui {

// "groupType Editor": the scope (Domain local, Global, Universal) and the kind (Security,
// Distribution) of a group. Flags are decoded by bit test and belong to the dialog; the
// result is 0x80000000 for a security group plus 1 (builtin, no button), 2, 4 and 8 for the
// scopes, and keeps every other bit of the stored value.
class GroupTypeDialog : public messagebox::ui::DialogBase
{
    Q_OBJECT
public:
    GroupTypeDialog(QWidget *parent, const QString &valueText);

    qint32 value() const { return m_value; }
    void setAccountFlags();
    void setButtons();
    qint32 generateLdapAccountInt() const;

    bool securityFlag() const { return m_security; }
    bool builtinFlag() const { return m_builtin; }
    bool globalFlag() const { return m_global; }
    bool localFlag() const { return m_local; }
    bool universalFlag() const { return m_universal; }

protected:
    void buttonPressed(int id) override;

private:
    qint32 m_value = 0;
    qint32 m_stored = 0;
    bool m_security = false;
    bool m_builtin = false;
    bool m_global = false;
    bool m_local = false;
    bool m_universal = false;
    QRadioButton *m_localButton;
    QRadioButton *m_globalButton;
    QRadioButton *m_universalButton;
    QRadioButton *m_securityButton;
    QRadioButton *m_distributionButton;
};

} // namespace ombrel::valueeditor::ui

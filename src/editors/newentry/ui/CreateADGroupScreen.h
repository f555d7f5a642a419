#pragma once

#include "AdScreen.h"
#include "editors/newentry/AdScreenRules.h"

#include <QPointer>
#include <QLineEdit>
#include <QRadioButton>

#include <optional>


namespace ombrel::editors::newentry::ui {

// The Active Directory group screen: the group name (the RDN value, not editable), the
// pre-Windows 2000 name and the scope and type. On Finish it writes sAMAccountName and
// groupType (nothing on AD LDS, where only the name is shown). The scope and type last chosen
// stay chosen for the next group while the program runs; the first is Global Security.
class CreateADGroupScreen : public AdScreen
{
public:
    CreateADGroupScreen(NewEntry *newEntry, QLabel *topLabel_1, QPushButton *finishButton, QLabel *topLabel,
                        QWidget *parent, bool backFlag);

    void userDialogChanged() override;
    void setUserFields() override;
    void copyUserAttributeToLatestAttribute() override;

    qint32 generateLdapAccountInt() const;
    // The choice the next group screen starts with (kept for the life of the process).
    static AdScreenRules::GroupScope &scope();

    QLineEdit *groupNameText() const { return m_groupName; }
    QLineEdit *groupNamePreWindowsText() const { return m_preWindows; }
    QRadioButton *globalButton() const { return m_global; }
    QRadioButton *domainLocalButton() const { return m_local; }
    QRadioButton *universalButton() const { return m_universal; }
    QRadioButton *securityButton() const { return m_security; }
    QRadioButton *distributionButton() const { return m_distribution; }

protected:
    void build(QWidget *parent) override;

private:
    QPointer<QLineEdit> m_groupName, m_preWindows;
    QPointer<QRadioButton> m_global, m_local, m_universal, m_security, m_distribution;
    std::optional<QString> m_groupNameString, m_preWindowsString;
};

} // namespace ombrel::editors::newentry::ui

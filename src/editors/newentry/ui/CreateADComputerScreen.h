#pragma once

#include "AdScreen.h"

#include <QPointer>
#include <QLineEdit>

#include <optional>


namespace ombrel::editors::newentry::ui {

// The Active Directory computer screen: the computer name (the RDN value) and its pre-Windows
// 2000 name, at most 19 characters. On Finish the pre-Windows name becomes sAMAccountName as
// typed and userAccountControl the workstation-trust-account value 4096.
class CreateADComputerScreen : public AdScreen
{
public:
    CreateADComputerScreen(NewEntry *newEntry, QLabel *topLabel_1, QPushButton *finishButton, QLabel *topLabel, QWidget *parent,
       bool backFlag);

    void userDialogChanged() override;
    void setUserFields() override;
    void copyUserAttributeToLatestAttribute() override;

    QLineEdit *computerNameText() const { return m_name; }
    QLineEdit *computerNamePreWindowsText() const { return m_preWindows; }

protected:
    void build(QWidget *parent) override;

private:
    QPointer<QLineEdit> m_name, m_preWindows;
    std::optional<QString> m_nameString, m_preWindowsString;
};

} // namespace ombrel::editors::newentry::ui

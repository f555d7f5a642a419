#pragma once

#include "AdScreen.h"
#include "editors/newentry/AdScreenRules.h"

#include <QPointer>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <optional>


namespace ombrel::editors::newentry::ui {

// The Active Directory user screen (users and inetOrgPersons): names, password with its
// confirmation, the logon names and the account options, checked as the user types against
// the domain's password rules. On Finish it writes givenName, sn, initials, unicodePwd (only
// a confirmed password), pwdLastSet, userPrincipalName, sAMAccountName and
// userAccountControl into the wizard's rows; sAMAccountName and userAccountControl rows are
// added when the rows have none.
class CreateADUserScreen : public AdScreen
{
public:
    CreateADUserScreen(NewEntry *newEntry, QLabel *topLabel_1, QPushButton *finishButton, QLabel *topLabel,
                       QWidget *parent, bool backFlag);
    ~CreateADUserScreen() override;

    void userDialogChanged() override;
    void setUserFields() override;
    void copyUserAttributeToLatestAttribute() override;
    void setFieldsForSameEntry() override;

    int generateLdapAccountInt() const;
    QString generatePrinicipalName() const;
    AdScreenRules::PasswordRules passwordRules() const { return m_rules; }

    QLineEdit *firstNameText() const { return m_firstName; }
    QLineEdit *initialsText() const { return m_initials; }
    QLineEdit *lastNameText() const { return m_lastName; }
    QLineEdit *passwordText() const { return m_password; }
    QLineEdit *confirmPasswordText() const { return m_confirm; }
    QLineEdit *logonNameText() const { return m_logonName; }
    QLineEdit *preWindowsPrefixText() const { return m_prefix; }
    QLineEdit *preWindowsNameText() const { return m_preWindows; }
    QComboBox *logonDomainCombo() const { return m_suffix; }
    QCheckBox *userMustChangePasswordButton() const { return m_mustChange; }
    QCheckBox *userCannotChangePasswordButton() const { return m_cannotChange; }
    QCheckBox *passwordNeverExpiresButton() const { return m_neverExpires; }
    QCheckBox *accountIsDisabledButton() const { return m_disabled; }

protected:
    void build(QWidget *parent) override;

private:
    void checkForSamAccountNameAttribute();
    void initializeUserFields();
    // Forgets the typed passwords (after they were written into the rows).
    void dropPasswords();

    AdScreenRules::PasswordRules m_rules;
    QPointer<QLineEdit> m_firstName, m_initials, m_lastName, m_password, m_confirm, m_logonName, m_prefix, m_preWindows;
    QPointer<QComboBox> m_suffix;
    QPointer<QCheckBox> m_mustChange, m_cannotChange, m_neverExpires, m_disabled;
    std::optional<QString> m_firstNameString, m_initialsString, m_lastNameString, m_passwordString, m_confirmString,
        m_logonNameString, m_prefixString, m_preWindowsString, m_suffixString;
    bool m_mustChangeFlag = true;
    bool m_cannotChangeFlag = false;
    bool m_neverExpiresFlag = false;
    bool m_disabledFlag = false;
};

} // namespace ombrel::editors::newentry::ui

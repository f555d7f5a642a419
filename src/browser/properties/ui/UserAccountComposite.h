#pragma once

#include "PropertiesSuper.h"
#include "browser/properties/AccountDisabledFlags.h"

class QCheckBox;

namespace ombrel::browser::properties::ui {

// The "Account" tab of Active Directory users and computers: locked out (lockoutTime), must
// change the password at the next logon (pwdLastSet) and twelve of the userAccountControl
// flags as check boxes. The number written keeps every stored bit no box shows.
class UserAccountComposite : public PropertiesSuper
{
    Q_OBJECT
public:
    explicit UserAccountComposite(PropertyTabContext context, QWidget *parent = nullptr);

    void SetValues(const QList<OmbrelAttribute> &rows) override;
    void setFieldValues() override;
    void setStringValues() override;

    const AccountDisabledFlags &flags() const { return m_flags; }
    QCheckBox *accountIsLockedButton() const { return m_accountIsLockedButton; }
    QCheckBox *userMustChangeButton() const { return m_userMustChangeButton; }
    // The option box of a flag by its caption; nullptr for another caption.
    QCheckBox *optionBox(const QString &caption) const;

    // What Apply writes for pwdLastSet and lockoutTime by the box and the stored text
    // (none: nothing). An unticked "locked out" box writes "0" only over a stored time other
    // than "0": an entry without a lockoutTime value gets none.
    static std::optional<QString> pwdLastSetToSend(bool mustChange, const std::optional<QString> &stored);
    static std::optional<QString> lockoutTimeToSend(bool locked, const std::optional<QString> &stored);

protected:
    bool newValueOf(const OmbrelAttribute &row, std::optional<QString> &newValue) const override;
    void resetValuesAfterApply(const QList<OmbrelAttribute> &rows) override;
    void resetValuesAfterException() override;

private:
    AccountDisabledFlags m_flags;
    QCheckBox *m_accountIsLockedButton = nullptr;
    QCheckBox *m_userMustChangeButton = nullptr;
    QList<std::pair<qint32, QCheckBox *>> m_optionBoxes;
};

} // namespace ombrel::browser::properties::ui

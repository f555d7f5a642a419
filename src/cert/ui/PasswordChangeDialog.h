#pragma once

#include "messagebox/ui/DialogBase.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ombrel::cert::ui {

// "Change Keystore Password": the old password and the new one typed twice. OK is enabled
// once all three are filled in and the two new ones match; whether the old one is right is
// the caller's business. OK (0) and Cancel (1) are DialogBase's return codes.
class PasswordChangeDialog : public messagebox::ui::DialogBase
{
    Q_OBJECT

public:
    explicit PasswordChangeDialog(QWidget *parentShell);

    // Set by OK.
    QString newPasswordString() const { return m_newPasswordString; }
    QString oldPasswordString() const { return m_oldPasswordString; }

    void accept() override;

protected:
    void buttonPressed(int id) override;

private:
    void checkInput();

    QLabel *label;
    QLineEdit *retypePassword;
    QLineEdit *newPassword;
    QLineEdit *oldPassword;
    QString m_newPasswordString;
    QString m_oldPasswordString;
    QPushButton *okButton;
};

} // namespace ombrel::cert::ui

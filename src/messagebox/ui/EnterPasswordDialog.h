#pragma once

#include "DialogBase.h"

#include <memory>

class QCheckBox;
class QLineEdit;

namespace ombrel::connection {
class ConnectionDO;
}

namespace ombrel::messagebox::ui {

// "Provide Password": asks for the missing password of a saved connection that has a user
// DN but no password. OK (enabled while a password is typed) writes the user DN, the
// save-password flag and the password into the definition and returns 0; "Continue without
// password" returns 0 and leaves the definition alone; Cancel, Escape and the close box 1.
class EnterPasswordDialog : public DialogBase
{
    Q_OBJECT
public:
    EnterPasswordDialog(QWidget *parent, std::shared_ptr<connection::ConnectionDO> connectionDO);

protected:
    void buttonPressed(int id) override;

private:
    std::shared_ptr<connection::ConnectionDO> connectionDO;
    QLineEdit *userDNText;
    QLineEdit *passwordText;
    QCheckBox *savePasswordButton;
};

} // namespace ombrel::messagebox::ui

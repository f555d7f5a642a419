#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ombrel::cert::ui {

// "Keystore Password": asks for the password of a key store that did not open with the
// password at hand. With "Save Password" ticked, OK also keeps the password (protected) in
// the settings as the saved password of the store the dialog was opened for, but only when
// the store opens with it (the password check): a mistyped password never replaces the
// saved one. When it cannot be protected nothing is saved and the user is told so.
class KeystorePasswordDialog : public QDialog
{
    Q_OBJECT

public:
    // errorLabel: a password typed before was wrong. trustedStore: which store's saved
    // password "Save Password" replaces (the trusted store, else the client store).
    KeystorePasswordDialog(QWidget *parentShell, bool errorLabel, bool trustedStore = true);

    // The password typed, set by OK.
    QString password() const { return m_password; }

    // Whether the store opens with a password. Without a check "Save Password" saves nothing.
    using PasswordCheck = std::function<bool(const QString &password)>;
    void setPasswordCheck(PasswordCheck check) { m_check = std::move(check); }

    void accept() override;

private:
    void checkInput();

    QLineEdit *text;
    QString m_password;
    QLabel *pleaseEnterKeystoreLabel;
    QPushButton *okButton;
    QCheckBox *savePasswordButton;
    bool errorLabel;
    bool m_trustedStore;
    PasswordCheck m_check;
};

} // namespace ombrel::cert::ui

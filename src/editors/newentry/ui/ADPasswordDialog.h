#pragma once

#include "editors/newentry/AdScreenRules.h"

#include <QDialog>
#include <QString>

#include <memory>
#include <optional>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ombrel::browser {
class OmbrelBrowser;
}

namespace ombrel::editors::newentry::ui {

// "Set/Reset Password": asks for a new password of one Active Directory or AD LDS account and
// checks it against the domain's rules (minimum length, mix of character types) before OK can
// be pressed. It changes nothing itself: the caller reads the password after OK. The dialog
// forgets the typed password as soon as the caller has taken it.
class ADPasswordDialog : public QDialog
{
    Q_OBJECT
public:
    ADPasswordDialog(QWidget *parent, const QString &userDn, const std::shared_ptr<browser::OmbrelBrowser> &browser);
    ~ADPasswordDialog() override;

    // Opens the dialog modally; the password after OK, nothing after Cancel.
    static std::optional<QString> ask(QWidget *parent, const QString &userDn,
                                      const std::shared_ptr<browser::OmbrelBrowser> &browser);

    // The password copied when OK was pressed (once: taking it clears it).
    std::optional<QString> takePassword();
    AdScreenRules::PasswordRules rules() const { return m_rules; }

    QLineEdit *userDNText() const { return m_userDn; }
    QLineEdit *passwordText() const { return m_password; }
    QLineEdit *confirmPasswordText() const { return m_confirm; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }
    // The title area's error line (empty when there is no error) and information line.
    QString errorMessage() const { return m_error; }
    QString informationMessage() const { return m_information; }
    QLabel *messageLabel() const { return m_message; }

protected:
    // Return in the password fields presses nothing: OK sets the password, and only a press
    // of the button itself does.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void userDialogChanged();
    void updateStatus(const QString &message, bool error);
    void showMessage();

    AdScreenRules::PasswordRules m_rules{8, true};
    QLineEdit *m_userDn = nullptr;
    QLineEdit *m_password = nullptr;
    QLineEdit *m_confirm = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    QLabel *m_message = nullptr;
    QString m_error;
    QString m_information;
    std::optional<QString> m_passwordTextString;
};

} // namespace ombrel::editors::newentry::ui

#pragma once

#include "messagebox/ui/DialogBase.h"
#include "valueeditor/common/LdapSecurityConstants.h"
#include "valueeditor/common/Password.h"

#include <QByteArray>

#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace ombrel::valueeditor::ui {

// "PasswordEditor": the Current Password tab shows the stored value (scheme, hash and salt in
// hex, masked unless asked) and verifies a typed password against it; the New Password tab
// builds a new stored value from a typed password and a scheme, with a live preview. OK hands
// back the bytes of the preview. The scheme confirmed last and the tab shown last are
// remembered for the run.
class PasswordDialog : public messagebox::ui::DialogBase
{
    Q_OBJECT

public:
    enum class DisplayMode { CURRENT_AND_NEW_PASSWORD, NEW_PASSWORD_ONLY };
    static inline const QString NO_HASH_METHOD = QStringLiteral("NO-HASH-METHOD");

    PasswordDialog(QWidget *parent, const std::optional<QByteArray> &currentBytes);

    // The new stored value after OK; none after Cancel.
    std::optional<QByteArray> getNewPassword() const { return m_returnPassword; }
    DisplayMode displayMode() const { return m_displayMode; }

    // The combo text of an item (a scheme's name, "Plaintext" for none).
    static QString getHashMethodName(const std::optional<common::LdapSecurityConstants> &item);
    std::optional<common::LdapSecurityConstants> getSelectedNewPasswordHashMethod() const;
    QString getCurrentPasswordHashMethodName() const;

    void updateCurrentPasswordGroup();
    void updateNewPasswordGroup();
    void verifyCurrentPassword();

protected:
    void buttonPressed(int id) override;
    void done(int returnCode) override;

private:
    void createCurrentPasswordTab();
    void createNewPasswordTab();
    void tabChanged();

    DisplayMode m_displayMode;
    std::optional<common::Password> m_currentPassword;
    std::optional<common::Password> m_newPassword;
    std::optional<QByteArray> m_returnPassword;

    QTabWidget *m_tabFolder;
    QLineEdit *m_currentPasswordText = nullptr;
    QLineEdit *m_currentPasswordHashMethodText = nullptr;
    QLineEdit *m_currentPasswordValueHexText = nullptr;
    QLineEdit *m_currentPasswordSaltHexText = nullptr;
    QCheckBox *m_showCurrentPasswordDetailsButton = nullptr;
    QLineEdit *m_testPasswordText = nullptr;
    QCheckBox *m_showTestPasswordDetailsButton = nullptr;
    QPushButton *m_verifyPasswordButton = nullptr;

    QLineEdit *m_newPasswordText = nullptr;
    QComboBox *m_newPasswordHashMethodCombo = nullptr;
    QLineEdit *m_newPasswordPreviewText = nullptr;
    QLineEdit *m_newPasswordPreviewValueHexText = nullptr;
    QLineEdit *m_newPasswordPreviewSaltHexText = nullptr;
    QPushButton *m_newSaltButton = nullptr;
    QCheckBox *m_showNewPasswordDetailsButton = nullptr;
    QPushButton *m_okButton = nullptr;
};

} // namespace ombrel::valueeditor::ui

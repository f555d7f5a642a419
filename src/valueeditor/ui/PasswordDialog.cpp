#include "valueeditor/ui/PasswordDialog.h"

#include "messagebox/Messages.h"
#include "valueeditor/common/Messages.h"
#include "valueeditor/common/PasswordSettingsConstants.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ombrel::valueeditor::ui {

using common::LdapSecurityConstants;
using common::Messages;
using common::Password;
using common::PasswordSettingsConstants;

namespace {

// The combo's items in order; none stands for clear text.
QList<std::optional<LdapSecurityConstants>> hashMethods()
{
    return {LdapSecurityConstants::HASH_METHOD_SHA,     LdapSecurityConstants::HASH_METHOD_SHA256,
            LdapSecurityConstants::HASH_METHOD_SHA384,  LdapSecurityConstants::HASH_METHOD_SHA512,
            LdapSecurityConstants::HASH_METHOD_SSHA,    LdapSecurityConstants::HASH_METHOD_SSHA256,
            LdapSecurityConstants::HASH_METHOD_SSHA384, LdapSecurityConstants::HASH_METHOD_SSHA512,
            LdapSecurityConstants::HASH_METHOD_MD5,     LdapSecurityConstants::HASH_METHOD_SMD5,
            LdapSecurityConstants::HASH_METHOD_CRYPT,   std::nullopt};
}

QLineEdit *readOnlyField(QWidget *parent, const QString &name)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setReadOnly(true);
    return field;
}

// The dialog's text under "PasswordDialog." + name in the value-editor catalogue.
QString passwordDialogText(const char *name)
{
    return Messages::getString(QStringLiteral("PasswordDialog.") + QLatin1String(name));
}

// Masked fields show bullets; a "-" placeholder stays readable when allowed.
void maskField(QLineEdit *field, bool masked, bool keepDash = false)
{
    if (keepDash && field->text() == QLatin1String("-"))
        masked = false;
    field->setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
}

} // namespace

PasswordDialog::PasswordDialog(QWidget *parent, const std::optional<QByteArray> &currentBytes)
    : DialogBase(parent)
    , m_tabFolder(new QTabWidget(dialogArea()))
{
    setWindowTitle(QStringLiteral("PasswordEditor"));
    if (currentBytes)
        m_currentPassword.emplace(*currentBytes);
    m_displayMode = (m_currentPassword && !m_currentPassword->toBytes().isEmpty())
                        ? DisplayMode::CURRENT_AND_NEW_PASSWORD
                        : DisplayMode::NEW_PASSWORD_ONLY;
    auto *layout = new QVBoxLayout(dialogArea());
    layout->setContentsMargins(0, 0, 0, 0);
    m_tabFolder->setObjectName(QStringLiteral("tabFolder"));
    layout->addWidget(m_tabFolder);
    if (m_displayMode == DisplayMode::CURRENT_AND_NEW_PASSWORD)
        createCurrentPasswordTab();
    createNewPasswordTab();

    // OK is the default button: Return in a field gives the value back, as Return in a cell does.
    m_okButton = createButton(OK, QStringLiteral("OK"), true);
    createButton(CANCEL, QStringLiteral("Cancel"), false);

    const int tab = PasswordSettingsConstants::SELECTED_TAB_DIALOGSETTINGS_KEY;
    m_tabFolder->setCurrentIndex(tab >= 0 && tab < m_tabFolder->count() ? tab : 0);
    const auto remembered = LdapSecurityConstants::getAlgorithm(PasswordSettingsConstants::SELECTED_HASH_METHOD_DIALOGSETTINGS_KEY);
    m_newPasswordHashMethodCombo->setCurrentIndex(int(hashMethods().indexOf(remembered)));
    connect(m_tabFolder, &QTabWidget::currentChanged, this, &PasswordDialog::tabChanged);
    tabChanged();
}

void PasswordDialog::createCurrentPasswordTab()
{
    auto *tab = new QWidget(m_tabFolder);
    auto *grid = new QGridLayout(tab);
    grid->addWidget(new QLabel(passwordDialogText("CurrentPassword") + QLatin1Char(':'), tab), 0, 0);
    m_currentPasswordText = readOnlyField(tab, QStringLiteral("currentPasswordText"));
    grid->addWidget(m_currentPasswordText, 0, 1);
    auto *details = new QWidget(tab);
    auto *detailsGrid = new QGridLayout(details);
    detailsGrid->addWidget(new QLabel(passwordDialogText("HashMethod"), details), 0, 0);
    m_currentPasswordHashMethodText = readOnlyField(details, QStringLiteral("currentPasswordHashMethodText"));
    detailsGrid->addWidget(m_currentPasswordHashMethodText, 0, 1);
    detailsGrid->addWidget(new QLabel(passwordDialogText("PasswordHex"), details), 1, 0);
    m_currentPasswordValueHexText = readOnlyField(details, QStringLiteral("currentPasswordValueHexText"));
    detailsGrid->addWidget(m_currentPasswordValueHexText, 1, 1);
    detailsGrid->addWidget(new QLabel(passwordDialogText("SaltHex"), details), 2, 0);
    m_currentPasswordSaltHexText = readOnlyField(details, QStringLiteral("currentPasswordSaltHexText"));
    detailsGrid->addWidget(m_currentPasswordSaltHexText, 2, 1);
    m_showCurrentPasswordDetailsButton = new QCheckBox(passwordDialogText("ShowCurrentPasswordDetails"), details);
    m_showCurrentPasswordDetailsButton->setObjectName(QStringLiteral("showCurrentPasswordDetailsButton"));
    detailsGrid->addWidget(m_showCurrentPasswordDetailsButton, 3, 0, 1, 2);
    grid->addWidget(details, 1, 1);
    grid->addWidget(new QLabel(passwordDialogText("VerifyPassword"), tab), 2, 0);
    m_testPasswordText = new QLineEdit(tab);
    m_testPasswordText->setObjectName(QStringLiteral("testPasswordText"));
    grid->addWidget(m_testPasswordText, 2, 1);
    m_showTestPasswordDetailsButton = new QCheckBox(passwordDialogText("ShowTestPasswordDetails"), tab);
    m_showTestPasswordDetailsButton->setObjectName(QStringLiteral("showTestPasswordDetailsButton"));
    grid->addWidget(m_showTestPasswordDetailsButton, 3, 1);
    m_verifyPasswordButton = new QPushButton(passwordDialogText("Verify"), tab);
    m_verifyPasswordButton->setObjectName(QStringLiteral("verifyPasswordButton"));
    m_verifyPasswordButton->setEnabled(false);
    grid->addWidget(m_verifyPasswordButton, 4, 1, Qt::AlignLeft);
    grid->setRowStretch(5, 1);
    m_tabFolder->addTab(tab, passwordDialogText("CurrentPassword"));

    connect(m_showCurrentPasswordDetailsButton, &QCheckBox::toggled, this, &PasswordDialog::updateCurrentPasswordGroup);
    connect(m_testPasswordText, &QLineEdit::textChanged, this, &PasswordDialog::updateCurrentPasswordGroup);
    connect(m_showTestPasswordDetailsButton, &QCheckBox::toggled, this, &PasswordDialog::updateCurrentPasswordGroup);
    // Return in the test field presses Verify, the default button while it can verify; once,
    // so that the answer is shown once.
    connect(m_verifyPasswordButton, &QPushButton::clicked, this, &PasswordDialog::verifyCurrentPassword);
}

void PasswordDialog::createNewPasswordTab()
{
    auto *tab = new QWidget(m_tabFolder);
    auto *grid = new QGridLayout(tab);
    grid->addWidget(new QLabel(passwordDialogText("EnterNewPassword"), tab), 0, 0);
    m_newPasswordText = new QLineEdit(tab);
    m_newPasswordText->setObjectName(QStringLiteral("newPasswordText"));
    grid->addWidget(m_newPasswordText, 0, 1);
    grid->addWidget(new QLabel(passwordDialogText("SelectHashMethod"), tab), 1, 0);
    m_newPasswordHashMethodCombo = new QComboBox(tab);
    m_newPasswordHashMethodCombo->setObjectName(QStringLiteral("newPasswordHashMethodComboViewer"));
    for (const auto &item : hashMethods())
        m_newPasswordHashMethodCombo->addItem(getHashMethodName(item));
    grid->addWidget(m_newPasswordHashMethodCombo, 1, 1);
    grid->addWidget(new QLabel(passwordDialogText("PasswordPreview"), tab), 2, 0);
    m_newPasswordPreviewText = readOnlyField(tab, QStringLiteral("newPasswordPreviewText"));
    grid->addWidget(m_newPasswordPreviewText, 2, 1);
    m_newSaltButton = new QPushButton(passwordDialogText("NewSalt"), tab);
    m_newSaltButton->setObjectName(QStringLiteral("newSaltButton"));
    m_newSaltButton->setEnabled(false);
    m_newSaltButton->setAutoDefault(false);
    grid->addWidget(m_newSaltButton, 3, 0, Qt::AlignTop);
    auto *details = new QWidget(tab);
    auto *detailsGrid = new QGridLayout(details);
    detailsGrid->addWidget(new QLabel(passwordDialogText("PasswordHex"), details), 0, 0);
    m_newPasswordPreviewValueHexText = readOnlyField(details, QStringLiteral("newPasswordPreviewValueHexText"));
    detailsGrid->addWidget(m_newPasswordPreviewValueHexText, 0, 1);
    detailsGrid->addWidget(new QLabel(passwordDialogText("SaltHex"), details), 1, 0);
    m_newPasswordPreviewSaltHexText = readOnlyField(details, QStringLiteral("newPasswordPreviewSaltHexText"));
    m_newPasswordPreviewSaltHexText->setFrame(false);
    detailsGrid->addWidget(m_newPasswordPreviewSaltHexText, 1, 1);
    m_showNewPasswordDetailsButton = new QCheckBox(passwordDialogText("ShowNewPasswordDetails"), details);
    m_showNewPasswordDetailsButton->setObjectName(QStringLiteral("showNewPasswordDetailsButton"));
    detailsGrid->addWidget(m_showNewPasswordDetailsButton, 2, 0, 1, 2);
    grid->addWidget(details, 3, 1);
    grid->setRowStretch(4, 1);
    m_tabFolder->addTab(tab, passwordDialogText("NewPassword"));

    connect(m_newPasswordText, &QLineEdit::textChanged, this, &PasswordDialog::updateNewPasswordGroup);
    connect(m_newPasswordHashMethodCombo, &QComboBox::currentIndexChanged, this, &PasswordDialog::updateNewPasswordGroup);
    connect(m_newSaltButton, &QPushButton::clicked, this, &PasswordDialog::updateNewPasswordGroup);
    connect(m_showNewPasswordDetailsButton, &QCheckBox::toggled, this, &PasswordDialog::updateNewPasswordGroup);
}

QString PasswordDialog::getHashMethodName(const std::optional<LdapSecurityConstants> &item)
{
    return item ? item->getName() : passwordDialogText("model__no_hash");
}

std::optional<LdapSecurityConstants> PasswordDialog::getSelectedNewPasswordHashMethod() const
{
    const int index = m_newPasswordHashMethodCombo->currentIndex();
    const auto items = hashMethods();
    if (index < 0 || index >= items.size())
        return std::nullopt;
    return items.at(index);
}

QString PasswordDialog::getCurrentPasswordHashMethodName() const
{
    if (m_currentPassword && m_currentPassword->getHashMethod())
        return m_currentPassword->getHashMethod()->getName();
    return passwordDialogText("model__no_hash");
}

void PasswordDialog::tabChanged()
{
    if (m_displayMode != DisplayMode::CURRENT_AND_NEW_PASSWORD) {
        updateNewPasswordGroup();
        m_newPasswordText->setFocus();
        return;
    }
    if (m_tabFolder->currentIndex() == 0) {
        updateCurrentPasswordGroup();
        m_testPasswordText->setFocus();
    } else {
        updateNewPasswordGroup();
        m_newPasswordText->setFocus();
    }
}

void PasswordDialog::updateCurrentPasswordGroup()
{
    if (!m_currentPasswordText)
        return;
    if (m_currentPassword) {
        m_currentPasswordHashMethodText->setText(getCurrentPasswordHashMethodName());
        m_currentPasswordValueHexText->setText(m_currentPassword->getHashedPasswordAsHexString().value_or(QStringLiteral("-")));
        m_currentPasswordSaltHexText->setText(m_currentPassword->getSaltAsHexString().value_or(QStringLiteral("-")));
        m_currentPasswordText->setText(m_currentPassword->toString());
    }
    const bool show = m_showCurrentPasswordDetailsButton->isChecked();
    maskField(m_currentPasswordText, !show);
    maskField(m_currentPasswordValueHexText, !show);
    maskField(m_currentPasswordSaltHexText, !show, true);
    const bool testable = m_currentPassword && m_currentPassword->getHashedPassword()
                          && !m_currentPassword->isUnsupportedHashMethod() && !m_currentPassword->toString().isEmpty();
    m_testPasswordText->setEnabled(testable);
    maskField(m_testPasswordText, !m_showTestPasswordDetailsButton->isChecked());
    m_verifyPasswordButton->setEnabled(m_testPasswordText->isEnabled() && !m_testPasswordText->text().isEmpty());
    m_verifyPasswordButton->setDefault(m_verifyPasswordButton->isEnabled());
    m_okButton->setEnabled(false);
}

void PasswordDialog::updateNewPasswordGroup()
{
    const auto method = getSelectedNewPasswordHashMethod();
    const QString typed = m_newPasswordText->text();
    if (typed.isEmpty() && method) {
        m_newPassword.reset();
        m_newPasswordPreviewText->setText(QStringLiteral("-"));
        m_newPasswordPreviewValueHexText->setText(QStringLiteral("-"));
        m_newPasswordPreviewSaltHexText->setText(QStringLiteral("-"));
        m_newSaltButton->setEnabled(false);
        m_okButton->setEnabled(false);
    } else {
        m_newPassword.emplace(method, typed);
        m_newPasswordPreviewValueHexText->setText(m_newPassword->getHashedPasswordAsHexString().value_or(QStringLiteral("-")));
        m_newPasswordPreviewSaltHexText->setText(m_newPassword->getSaltAsHexString().value_or(QStringLiteral("-")));
        m_newPasswordPreviewText->setText(m_newPassword->toString());
        m_newSaltButton->setEnabled(m_newPassword->getSalt().has_value());
        m_okButton->setEnabled(true);
        // Return in the new password's fields presses OK, not the other tab's Verify.
        m_okButton->setDefault(true);
    }
    const bool show = m_showNewPasswordDetailsButton->isChecked();
    maskField(m_newPasswordText, !show);
    maskField(m_newPasswordPreviewText, !show, true);
    maskField(m_newPasswordPreviewValueHexText, !show, true);
    maskField(m_newPasswordPreviewSaltHexText, !show, true);
}

void PasswordDialog::verifyCurrentPassword()
{
    if (!m_currentPassword)
        return;
    const bool ok = m_currentPassword->verify(m_testPasswordText->text());
    messagebox::Messages::current()->notify(ok ? messagebox::Messages::Severity::Information
                                               : messagebox::Messages::Severity::Error,
                                            passwordDialogText("PasswordVerification"),
                                            ok ? passwordDialogText("PasswordVerifiedSuccessfully")
                                               : passwordDialogText("PasswordVerificationFailed"));
}

void PasswordDialog::buttonPressed(int id)
{
    if (id == OK) {
        if (!m_okButton->isEnabled())
            return;
        m_returnPassword = m_newPassword ? std::optional<QByteArray>(m_newPassword->toBytes()) : std::nullopt;
        const auto method = getSelectedNewPasswordHashMethod();
        PasswordSettingsConstants::SELECTED_HASH_METHOD_DIALOGSETTINGS_KEY
            = method ? method->getName() : PasswordSettingsConstants::NO_HASH_METHOD;
        done(OK);
        return;
    }
    DialogBase::buttonPressed(id);
}

void PasswordDialog::done(int returnCode)
{
    PasswordSettingsConstants::SELECTED_TAB_DIALOGSETTINGS_KEY = m_tabFolder->currentIndex();
    DialogBase::done(returnCode);
}

} // namespace ombrel::valueeditor::ui

/*
 * Edits the account state that an entry keeps in pwdLastSet, lockoutTime and userAccountControl.
 * SetValues parses the rows into m_flags, setFieldValues copies the flags to the boxes, and clicks
 * come back either at once (option boxes) or in setStringValues (the two single boxes). newValueOf
 * then turns m_flags into the text for each row. m_flags holds the stored values beside the edited
 * flags, so that the new text can depend on both. After a successful Apply the tree item is
 * refreshed; after a failed one the entry is read again and the boxes are refilled.
 */
#include "UserAccountComposite.h"

#include "editors/add/util/CreateAttributeList.h"
#include "browser/OmbrelBrowser.h"
#include "util/LogCategories.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QScrollArea>
#include <QVBoxLayout>

namespace ombrel::browser::properties::ui {

namespace {

using AccountBits = AccountDisabledFlags;

// One row of the table below. The flag is the key that links a box to its field in m_flags,
// through flagOf, and to its entry in m_optionBoxes. The caption doubles as the search text of
// optionBox, so changing a caption also changes what callers of optionBox must pass.
struct AccountOptionBox
{
    qint32 flag;
    const char *name;
    const char *caption;
    const char *toolTip;
};

// The twelve option boxes in screen order: six in the first block, six in the second.
constexpr AccountOptionBox accountOptionBoxes[] = {
    {AccountBits::ACCOUNTDISABLE_INT, "userAccountIsDisabledButton", "Account is disabled (ACCOUNTDISABLE)",
     "When this flag is set, the user account is disabled."},
    {AccountBits::PASSWD_NOTREQD_INT, "noPasswordIsButton", "No Password is required (PASSWD_NOTREQD)",
     "When this flag is set, no password is required."},
    {AccountBits::PASSWORD_EXPIRED_INT, "passwordIsExpiredButton", "Password is expired (PASSWORD_EXPIRED)",
     "(Windows 2000/Windows Server 2003) When this flag is set, the user's password has expired."},
    {AccountBits::DONT_EXPIRE_PASSWORD_INT, "passwordNeverExpiresButton", "Password never expires (DONT_EXPIRE_PASSWD)",
     "Represents the password, which should never expire on the account. "},
    {AccountBits::SMARTCARD_REQUIRED_INT, "smartCardRequiredButton",
     "Smart Card is required for interactive login (SMARTCARD_REQUIRED)",
     "When this flag is set, it forces the user to log on by using a smart card. "},
    {AccountBits::HOMEDIR_REQUIRED_INT, "homeFolderIsButton", "Home Folder is required (HOMEDIR_REQUIRED)",
     "When this flag is set, the home folder is required."},
    {AccountBits::ENCRYPTED_TEXT_PWD_ALLOWED_INT, "userCanSendButton",
     "Store password using reversible encryption (ENCRYPTED_TEXT_PASSWORD_ALLOWED)",
     "When this flag is set, the user can send an encrypted password. "},
    {AccountBits::NORMAL_ACCOUNT_INT, "typicalUserAccountButton", "Typical User Account (NORMAL_ACCOUNT)",
     "When this flag is set, this is a default account type that represents a typical user. "},
    {AccountBits::TRUSTED_FOR_DELEGATION_INT, "trustedForDelegationButton",
     "Account is trusted for delegation (TRUSTED_FOR_DELEGATION)",
     "When this flag is set, the service account (the user or computer account) \nunder which a service runs is "
     "trusted for Kerberos delegation. Any such service \ncan impersonate a client requesting the service. To "
     "enable a service for \nKerberos delegation, you must set this flag on the \n userAccountControl property of "
     "the service account. "},
    {AccountBits::NOT_DELEGATED_INT, "notDelegatedButton", "Account is sensitive and cannot be delegated (NOT_DELEGATED)",
     "When this flag is set, the security context of the user is not delegated \nto a service even if the service "
     "account is set as trusted for Kerberos delegation."},
    {AccountBits::USE_DES_KEY_ONLY_INT, "useDesKeyButton", "Use DES encryption types for this account (USE_DES_KEY_ONLY)",
     " (Windows 2000/Windows Server 2003) Restrict this principal to use only Data Encryption Standard (DES) "
     "encryption types for keys. "},
    {AccountBits::DONT_REQ_PREAUTH_INT, "dontRequirePreauthButton",
     "Don't require Kerberos preauthentication (DONT_REQUIRE_PREAUTH)",
     "(Windows 2000/Windows Server 2003) \nWhen this flag is set, this account  \ndoes not require Kerberos "
     "pre-authentication  \nfor logging on."},
};

} // namespace

UserAccountComposite::UserAccountComposite(PropertyTabContext context, QWidget *parent)
    : PropertiesSuper(std::move(context), parent)
{
    // Can run before any widget exists, since it fills m_flags only. setFieldValues uses the box
    // pointers and therefore waits until the end of the constructor.
    SetValues(m_attributeArray);
    auto *layout = new QVBoxLayout(this);
    auto *locked = new QGroupBox(QStringLiteral("Account Locked Out"));
    m_accountIsLockedButton = new QCheckBox(QStringLiteral("Account is locked out"));
    m_accountIsLockedButton->setObjectName(QStringLiteral("accountIsLockedButton"));
    (new QVBoxLayout(locked))->addWidget(m_accountIsLockedButton);
    layout->addWidget(locked);
    auto *mustChange = new QGroupBox(QStringLiteral("Must Change Password"));
    m_userMustChangeButton = new QCheckBox(QStringLiteral("User must Change password at next logon"));
    m_userMustChangeButton->setObjectName(QStringLiteral("userMustChangeButton"));
    (new QVBoxLayout(mustChange))->addWidget(m_userMustChangeButton);
    layout->addWidget(mustChange);

    auto *options = new QGroupBox(QStringLiteral("Account Options"));
    auto *optionsLayout = new QVBoxLayout(options);
    auto *scroll = new QScrollArea;
    auto *content = new QWidget;
    // The content has a fixed size, so in a smaller tab the scroll area scrolls it instead of
    // squeezing the boxes.
    content->setFixedSize(458, 525);
    auto *boxes = new QVBoxLayout(content);
    for (const AccountOptionBox &option : accountOptionBoxes) {
        auto *box = new QCheckBox(QString::fromUtf8(option.caption));
        box->setObjectName(QString::fromLatin1(option.name));
        box->setToolTip(QString::fromUtf8(option.toolTip));
        const qint32 flag = option.flag;
        // The expired flag is the directory's to set: shown, never changed here.
        if (flag == AccountBits::PASSWORD_EXPIRED_INT)
            box->setEnabled(false);
        // A click goes straight into m_flags, which is why setStringValues does not read the
        // option boxes. The flag is captured by value because the loop variable is gone by the
        // time the handler runs.
        connect(box, &QCheckBox::toggled, this, [this, flag](bool on) { *m_flags.flagOf(flag) = on; });
        boxes->addWidget(box);
        m_optionBoxes.append({flag, box});
    }
    boxes->addStretch(1);
    scroll->setWidget(content);
    optionsLayout->addWidget(scroll);
    layout->addWidget(options, 1);
    addApplyButton(layout);

    setFieldValues();
    // An account that is not locked out when the tab opens cannot be locked from here.
    m_accountIsLockedButton->setEnabled(m_flags.ACCOUNT_IS_LOCKED);
}

void UserAccountComposite::SetValues(const QList<OmbrelAttribute> &rows)
{
    // Resets first, so that an attribute missing from the new rows does not keep the value read
    // from the previous ones.
    m_flags.initializeFields();
    for (const OmbrelAttribute &row : rows) {
        if (named(row, QStringLiteral("pwdLastSet"))) {
            m_flags.pwdLastSet = row.getValue();
        } else if (named(row, QStringLiteral("userAccountControl"))) {
            bool ok = false;
            // Read as 64 bits and then narrowed, so a number written unsigned is accepted too:
            // "2147483648" does not fit a qint32 but becomes -2147483648, the same 32 bits. A text
            // that is no number, an empty one included, is logged and leaves the value set by the
            // reset.
            const qint64 value = textOrEmpty(row.getValue()).toLongLong(&ok);
            if (ok)
                m_flags.userAccountControl = qint32(value);
            else
                qCWarning(ombrel::util::lcUtil) << "userAccountControl is not a number:" << textOrEmpty(row.getValue());
        } else if (named(row, QStringLiteral("lockouttime"))) {
            m_flags.lockOutTime = row.getValue();
        }
    }
    // The flags are derived after the loop because the rows may come in any order. The whole
    // number has to be in place before it is split into single flags.
    m_flags.setAccountFlags(m_flags.userAccountControl);
    m_flags.setUserMustChangePassword();
}

void UserAccountComposite::setFieldValues()
{
    m_accountIsLockedButton->setChecked(m_flags.ACCOUNT_IS_LOCKED);
    m_userMustChangeButton->setChecked(m_flags.USER_MUST_CHANGE_PASSWORD);
    for (const auto &[flag, box] : std::as_const(m_optionBoxes)) {
        // Filling the boxes is not a user's change, so the toggled handler is kept out of it. The
        // two boxes above have no handler and need no blocker.
        const QSignalBlocker block(box);
        box->setChecked(*m_flags.flagOf(flag));
    }
}

void UserAccountComposite::setStringValues()
{
    // Only these two boxes are collected here. Until this runs, newValueOf still sees the state of
    // the last reading for them, whatever the user has ticked.
    m_flags.ACCOUNT_IS_LOCKED = m_accountIsLockedButton->isChecked();
    m_flags.USER_MUST_CHANGE_PASSWORD = m_userMustChangeButton->isChecked();
}

QCheckBox *UserAccountComposite::optionBox(const QString &caption) const
{
    for (const auto &[flag, box] : m_optionBoxes) {
        if (box->text() == caption)
            return box;
    }
    return nullptr;
}

std::optional<QString> UserAccountComposite::pwdLastSetToSend(bool mustChange, const std::optional<QString> &stored)
{
    // A ticked box gives "0" whatever is stored, which in Active Directory means that the password
    // must be changed at the next logon.
    if (mustChange)
        return QStringLiteral("0");
    // Unticking matters only when "0" is stored: "-1" makes Active Directory put in the current
    // time. A stored "133500000000000000" gives none and keeps its time, and so does a missing
    // value, because an empty optional does not equal "0".
    if (stored == QStringLiteral("0"))
        return QStringLiteral("-1");
    return std::nullopt;
}

std::optional<QString> UserAccountComposite::lockoutTimeToSend(bool locked, const std::optional<QString> &stored)
{
    if (!locked) {
        // Only a stored lockout time is cleared. An entry that holds none (a new user, most
        // computers) shows the attribute as an empty row; writing "0" there would add a
        // value the account never had.
        if (!stored || stored->isEmpty() || *stored == QLatin1String("0"))
            return std::nullopt;
        // Reached only with a real stored time: for an unticked box, "133500000000000000" gives
        // "0", which unlocks the account, while "0", an empty text and a missing value have
        // already returned none.
        return QStringLiteral("0");
    }
    if (stored == QStringLiteral("0"))
        return QStringLiteral("-1");
    return std::nullopt;
}

bool UserAccountComposite::newValueOf(const OmbrelAttribute &row, std::optional<QString> &newValue) const
{
    if (named(row, QStringLiteral("pwdLastSet"))) {
        // The result is true even when the new value is none: the row belongs to this tab, but
        // there is nothing to write for it. False is left for rows of other attributes.
        newValue = pwdLastSetToSend(m_flags.USER_MUST_CHANGE_PASSWORD, m_flags.pwdLastSet);
        return true;
    }
    if (named(row, QStringLiteral("lockouttime"))) {
        newValue = lockoutTimeToSend(m_flags.ACCOUNT_IS_LOCKED, m_flags.lockOutTime);
        return true;
    }
    if (named(row, QStringLiteral("userAccountControl"))) {
        // The stored number is the base, so bits without a box survive. With 512 stored (a normal
        // account), ticking "Account is disabled" adds 2 and gives "514"; unticking it again gives
        // "512".
        newValue = QString::number(m_flags.composeWith(m_flags.userAccountControl));
        return true;
    }
    return false;
}

void UserAccountComposite::resetValuesAfterApply(const QList<OmbrelAttribute> &rows)
{
    PropertiesSuper::resetValuesAfterApply(rows);
    // The callback and the browser may both be absent, and then the tree is left as it is. The
    // entry type is worked out from the rows just passed in, so that the tree item follows the
    // applied state.
    if (m_context.refreshTreeItem && m_context.browser) {
        const bool activeOrAdam = m_context.browser->checkIfActiveDirectory() || m_context.browser->checkIfADAMDirectory();
        m_context.refreshTreeItem(editors::add::util::CreateAttributeList::getEntryTypeFromAttributeArray(rows, activeOrAdam));
    }
}

void UserAccountComposite::resetValuesAfterException()
{
    // The boxes show the directory's state again, read anew (not the rows held before).
    rereadEntry([this](const std::optional<QList<OmbrelAttribute>> &rows) {
        qCDebug(ombrel::util::lcMessage) << "Ressetting Values after Exception";
        // When the entry could not be read again there are no rows, and the boxes fall back to the
        // rows the tab already holds.
        refillAfterAnswer(rows ? *rows : m_attributeArray);
        // Sent from inside the callback, after the refill, so whoever listens finds the boxes
        // already showing the restored state.
        Q_EMIT applyFinished(false);
    });
}

} // namespace ombrel::browser::properties::ui

/*
 * Builds one page of widgets from the entry's rows and, on Finish, turns what was typed back into
 * row values. The constructor seeds the logon names from cn before build() creates the widgets and
 * initializeUserFields() fills them. Each later edit runs userDialogChanged(), which checks the
 * fields against m_rules. The widgets belong to the wizard page and can vanish before the screen
 * does, so setUserFields() saves their text in optional strings that a rebuilt page restores. ADAM
 * directories get a reduced page without two of the account boxes.
 */
#include "CreateADUserScreen.h"

#include "NewEntry.h"
#include "browser/OmbrelBrowser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace ombrel::editors::newentry::ui {

namespace {

// Fixed example wording for the tool tip. The limits that are checked come from m_rules, so a
// different domain policy does not alter this text.
const QString kUserPasswordToolTip = QStringLiteral(
    "You must supply a password that conforms to the policy defined by your Active Directory for example:\n"
    "1. Password must be at least 8 characters long and a maximum of 32 characters.\n"
    "2. Must contain a mixture of alphabetic and numeric characters with atleast one uppercase character.\n"
    "3. Do not include empty spaces in your password.");

// Attribute names in LDAP do not depend on case, so rows spelled "samaccountname" and
// "sAMAccountName" must both match.
bool userRowIs(const browser::OmbrelAttribute &row, const char *name)
{
    return row.attribute.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// A QPointer turns null when the page deletes its field, so text asked for after that reads as
// empty instead of touching a dead widget.
QString textOf(const QPointer<QLineEdit> &field)
{
    return field ? field->text() : QString();
}

} // namespace

// The order matters: build() reads m_rules and restores the saved strings, so both the rules and
// the names taken from cn must be set first. build() is virtual and is called here because a base
// constructor would not reach this class's override.
CreateADUserScreen::CreateADUserScreen(NewEntry *newEntry, QLabel *topLabel_1, QPushButton *finishButton,
                                       QLabel *topLabel, QWidget *parent, bool backFlag)
    : AdScreen(newEntry, topLabel_1, finishButton, topLabel, backFlag)
{
    // Starting rules: four characters, with complexity asked for outside ADAM. For an Active
    // Directory connection build() replaces both values with the domain's own.
    m_rules = adam() ? AdScreenRules::PasswordRules{4, false} : AdScreenRules::PasswordRules{4, true};
    checkForSamAccountNameAttribute();
    build(parent);
}

CreateADUserScreen::~CreateADUserScreen() = default;

// With a cn row of "jdoe", both logon fields open with "jdoe" as a proposal. The value goes into
// the saved strings rather than the fields because no field exists yet; initializeUserFields()
// shows it.
void CreateADUserScreen::checkForSamAccountNameAttribute()
{
    if (const std::optional<QString> cn = lastRowText(QStringLiteral("cn"))) {
        m_logonNameString = cn;
        m_preWindowsString = cn;
    }
    if (!hasRow(QStringLiteral("sAMAccountName"))) {
        appendRow(QStringLiteral("sAMAccountName"));
        if (!hasRow(QStringLiteral("userAccountControl")))
            appendRow(QStringLiteral("userAccountControl"));
    }
}

void CreateADUserScreen::build(QWidget *parent)
{
    QWidget *composite = contentArea(parent, QStringLiteral("userComposite"));
    auto *grid = new QGridLayout(composite);
    grid->setContentsMargins(10, 5, 10, 5);
    grid->setHorizontalSpacing(7);
    grid->setVerticalSpacing(8);
    const auto line = [composite](const char *name, bool password = false) {
        auto *t = new QLineEdit(composite);
        t->setObjectName(QLatin1String(name));
        if (password)
            t->setEchoMode(QLineEdit::Password);
        return t;
    };
    m_firstName = line("user_firstNameText");
    m_initials = line("user_initialsText");
    m_initials->setMaximumWidth(40);
    m_lastName = line("user_lastNameText");
    m_password = line("user_passwordText", true);
    m_password->setToolTip(kUserPasswordToolTip);
    m_confirm = line("user_confirmPasswordText", true);
    m_logonName = line("user_userLogonNameText");
    m_prefix = line("user_userLogonNamePreWindowsDisabledText");
    m_prefix->setReadOnly(true);
    m_preWindows = line("user_userLogonNamePreWindowsText");
    m_suffix = new QComboBox(composite);
    m_suffix->setObjectName(QStringLiteral("logonDomainCombo"));
    m_suffix->setEditable(true);
    int r = 0;
    grid->addWidget(new QLabel(QStringLiteral("First name:"), composite), r, 0);
    grid->addWidget(m_firstName, r, 1);
    grid->addWidget(new QLabel(QStringLiteral("Initials:"), composite), r, 2, Qt::AlignRight);
    grid->addWidget(m_initials, r++, 3);
    grid->addWidget(new QLabel(QStringLiteral("Last name:*"), composite), r, 0);
    grid->addWidget(m_lastName, r++, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Password:*"), composite), r, 0);
    grid->addWidget(m_password, r++, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Confirm Password:*"), composite), r, 0);
    grid->addWidget(m_confirm, r++, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("User logon name:*"), composite), r++, 0, 1, 3);
    grid->addWidget(m_logonName, r, 0, 1, 2);
    grid->addWidget(m_suffix, r++, 2, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("User logon name (pre-Windows 2000):"), composite), r++, 0, 1, 3);
    grid->addWidget(m_prefix, r, 0, 1, 2);
    grid->addWidget(m_preWindows, r++, 2, 1, 2);
    const auto box = [&](const char *name, const char *text, bool *flag) {
        auto *b = new QCheckBox(QLatin1String(text), composite);
        b->setObjectName(QLatin1String(name));
        grid->addWidget(b, r++, 0, 1, 3);
        // The flag lives in the screen, not in the box, so a tick survives the deletion of the
        // page and is put back by initializeUserFields().
        QObject::connect(b, &QCheckBox::toggled, composite, [flag](bool on) { *flag = on; });
        return b;
    };
    // In ADAM these two stay null, so code that reads or sets them has to test the pointer first.
    // The two boxes made after them exist in both cases.
    m_mustChange = nullptr;
    m_cannotChange = nullptr;
    if (!adam()) {
        m_mustChange = box("userMustChangePasswordButton", "User must change password at next logon", &m_mustChangeFlag);
        m_cannotChange = box("userCannotChangePasswordButton", "User cannot change password", &m_cannotChangeFlag);
    }
    m_neverExpires = box("passwordNeverExpiresButton", "Password never expires", &m_neverExpiresFlag);
    m_disabled = box("accountIsDisabledButton", "Account is disabled", &m_disabledFlag);
    grid->setRowStretch(r, 1);
    grid->setColumnStretch(1, 1);
    // The first name is left out because userError() does not look at it, so editing it cannot
    // change the status.
    for (QLineEdit *t : {m_initials.data(), m_lastName.data(), m_password.data(), m_confirm.data(), m_logonName.data(),
                         m_preWindows.data()})
        QObject::connect(t, &QLineEdit::textChanged, composite, [this] { userDialogChanged(); });
    QObject::connect(m_suffix, &QComboBox::currentTextChanged, composite, [this] { userDialogChanged(); });
    askForAttributes();
    // Must come before the final userDialogChanged() below, or the first status would be judged by
    // the starting rules. NewEntry::screenForRows() has the policy read under a progress window
    // before it creates this screen, so that a slow read does not happen here.
    if (!adam() && m_newEntry->activeDirectory() && m_newEntry->browser()) {
        m_rules.requiredLength = m_newEntry->browser()->getADPasswordLength();
        m_rules.complex = m_newEntry->browser()->getADPasswordComplex();
    }
    initializeUserFields();
    // Setting the fields has already run the check with the page half filled. This last run judges
    // the complete page, and also covers the case where no field text changed.
    userDialogChanged();
}

// Defaults go in first and saved text second, so what the user typed earlier wins over the first
// suffix and the prefix derived from it.
void CreateADUserScreen::initializeUserFields()
{
    const QStringList contexts = m_newEntry->browser() ? m_newEntry->browser()->getADDomainNameArray() : QStringList();
    m_suffix->addItems(AdScreenRules::logonSuffixes(contexts));
    if (m_suffix->count() > 0) {
        m_suffix->setCurrentIndex(0);
        m_prefix->setText(AdScreenRules::preWindowsPrefix(m_suffix->currentText()));
    }
    // An unset string means nothing was saved and leaves the default alone. A string that is set
    // but empty means the user cleared the field, and it is restored as empty.
    const auto restore = [](QLineEdit *field, const std::optional<QString> &text) {
        if (text)
            field->setText(*text);
    };
    restore(m_firstName, m_firstNameString);
    restore(m_initials, m_initialsString);
    restore(m_lastName, m_lastNameString);
    restore(m_password, m_passwordString);
    restore(m_confirm, m_confirmString);
    restore(m_logonName, m_logonNameString);
    restore(m_prefix, m_prefixString);
    restore(m_preWindows, m_preWindowsString);
    // The combo is editable, so a suffix that was typed by hand and is not in the list comes back
    // as well.
    if (m_suffixString)
        m_suffix->setCurrentText(*m_suffixString);
    if (m_mustChange)
        m_mustChange->setChecked(m_mustChangeFlag);
    if (m_cannotChange)
        m_cannotChange->setChecked(m_cannotChangeFlag);
    m_neverExpires->setChecked(m_neverExpiresFlag);
    m_disabled->setChecked(m_disabledFlag);
    if (adam()) {
        m_suffix->setEnabled(false);
        m_preWindows->setEnabled(false);
    }
}

void CreateADUserScreen::userDialogChanged()
{
    // The last name stands for the whole page: when it is null the fields are not built or are
    // already deleted, and there is nothing to judge.
    if (!m_lastName)
        return;
    const auto error = AdScreenRules::userError({textOf(m_lastName), textOf(m_password), textOf(m_confirm),
                                                 textOf(m_logonName)},
                                                m_rules);
    if (error)
        updateStatus(*error, true, true);
    else
        updateStatus(QStringLiteral("Click Finish to create an entry"), false);
}

// Has to run while the page still exists; NewEntry::attributePageBack() calls it just before the
// page is replaced. The check boxes need no saving here, since their toggled handlers keep the
// flags current.
void CreateADUserScreen::setUserFields()
{
    m_firstNameString = textOf(m_firstName);
    m_initialsString = textOf(m_initials);
    m_lastNameString = textOf(m_lastName);
    m_passwordString = textOf(m_password);
    m_confirmString = textOf(m_confirm);
    m_logonNameString = textOf(m_logonName);
    m_prefixString = textOf(m_prefix);
    m_preWindowsString = textOf(m_preWindows);
    if (m_suffix)
        m_suffixString = m_suffix->currentText();
}

// A box that is null counts as not ticked, which is how ADAM gets a value without "cannot change
// password". "Must change password" is not an input here: it is written as pwdLastSet instead.
int CreateADUserScreen::generateLdapAccountInt() const
{
    AdScreenRules::AccountOptions options;
    options.passwordNeverExpires = m_neverExpires && m_neverExpires->isChecked();
    options.cannotChangePassword = m_cannotChange && m_cannotChange->isChecked();
    options.disabled = m_disabled && m_disabled->isChecked();
    return AdScreenRules::userAccountControl(options, adam());
}

QString CreateADUserScreen::generatePrinicipalName() const
{
    return AdScreenRules::principalName(textOf(m_logonName), m_suffix ? m_suffix->currentText() : QString());
}

// Missing rows are appended before the loop, because appending to the list while iterating over it
// would invalidate the iteration. The loop then fills every row whose name matches.
void CreateADUserScreen::copyUserAttributeToLatestAttribute()
{
    const QString password = textOf(m_password);
    // An empty password never counts as confirmed, even though two empty fields are equal. Without
    // confirmation no unicodePwd row is added, and one that is already there keeps its value.
    const bool confirmed = !password.isEmpty() && password == textOf(m_confirm);
    // What the screen asks for reaches the entry even when the schema's rows lack it.
    if (confirmed && !hasRow(QStringLiteral("unicodePwd")))
        appendRow(QStringLiteral("unicodePwd"));
    if (!hasRow(QStringLiteral("userPrincipalName")))
        appendRow(QStringLiteral("userPrincipalName"));
    if (m_mustChangeFlag && !hasRow(QStringLiteral("pwdLastSet")))
        appendRow(QStringLiteral("pwdLastSet"));
    for (browser::OmbrelAttribute &row : rows()) {
        if (userRowIs(row, "givenName"))
            row.value = textOf(m_firstName);
        else if (userRowIs(row, "sn"))
            row.value = textOf(m_lastName);
        else if (userRowIs(row, "initials"))
            row.value = textOf(m_initials);
        else if (userRowIs(row, "unicodePwd")) {
            if (confirmed)
                row.value = password;
        } else if (userRowIs(row, "pwdLastSet")) {
            // Active Directory reads a pwdLastSet of 0 as "the password must be changed at the
            // next logon".
            if (m_mustChangeFlag)
                row.value = QStringLiteral("0");
        } else if (userRowIs(row, "userPrincipalName"))
            row.value = generatePrinicipalName();
        else if (userRowIs(row, "sAMAccountName"))
            row.value = textOf(m_preWindows);
        else if (userRowIs(row, "userAccountControl"))
            row.value = QString::number(generateLdapAccountInt());
    }
    dropPasswords();
}

// Clears the saved copies, not the fields on the page, so a create run that fails can be tried
// again without typing the password a second time.
void CreateADUserScreen::dropPasswords()
{
    m_passwordString.reset();
    m_confirmString.reset();
}

// Takes the name parts from a template's rows. The logon names and the password are not copied,
// since they belong to the one account; the logon names keep the proposal made from cn.
void CreateADUserScreen::setFieldsForSameEntry()
{
    for (const browser::OmbrelAttribute &row : rows()) {
        if (userRowIs(row, "givenName"))
            m_firstNameString = row.value;
        else if (userRowIs(row, "sn"))
            m_lastNameString = row.value;
        else if (userRowIs(row, "initials"))
            m_initialsString = row.value;
        else if (userRowIs(row, "pwdLastSet") && row.value == QLatin1String("0"))
            m_mustChangeFlag = true;
    }
    // The constructor has already filled the fields, so changing the string alone would not be
    // seen; each value is set in both places.
    if (m_firstNameString && m_firstName)
        m_firstName->setText(*m_firstNameString);
    if (m_initialsString && m_initials)
        m_initials->setText(*m_initialsString);
    if (m_lastNameString && m_lastName)
        m_lastName->setText(*m_lastNameString);
    if (m_mustChange)
        m_mustChange->setChecked(m_mustChangeFlag);
    if (adam() && m_suffix) {
        m_suffix->setEnabled(false);
        m_preWindows->setEnabled(false);
    }
}

} // namespace ombrel::editors::newentry::ui

// test-labels: unit gui
// The property tabs of the Entry Properties window without a server: the account-control
// decoder, and what each tab's Apply would send for the rows it was filled from (only ADD and
// DELETE, only attributes that have rows, only the value a field shows).
#include "browser/OmbrelAttribute.h"
#include "browser/properties/AccountDisabledFlags.h"
#include "browser/properties/ui/DialInComposite.h"
#include "browser/properties/ui/GroupMainComposite.h"
#include "browser/properties/ui/LockOutPolicyComposite.h"
#include "browser/properties/ui/OperatingSystemComposite.h"
#include "browser/properties/ui/PasswordAgeComposite.h"
#include "browser/properties/ui/PropertyTabs.h"
#include "browser/properties/ui/PwdPropertiesComposite.h"
#include "browser/properties/ui/SambaAccountFlagsComposite.h"
#include "browser/properties/ui/UserAccountComposite.h"
#include "browser/properties/ui/UserAccountExpiresComposite.h"
#include "browser/properties/ui/UserAddressComposite.h"
#include "browser/properties/ui/UserGeneralComposite.h"
#include "browser/properties/ui/UserProfileComposite.h"
#include "editors/add/util/CreateAttributeList.h"
#include "progressmonitor/EntryCreationRoutes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

#include <memory>

using namespace ombrel;
using browser::OmbrelAttribute;
using browser::properties::AccountDisabledFlags;
using namespace browser::properties::ui;
using editors::add::util::CreateAttributeList;

namespace {

using Rows = QList<OmbrelAttribute>;

// Stands in for one row of the attribute table. Setting multiple marks an attribute that may have
// several rows; a change then deletes just the value it replaces, as "DELETE otherTelephone 222"
// in the General tab test, where a single-valued attribute is deleted by name alone.
OmbrelAttribute tabRow(const QString &name, const QString &value, bool multiple = false)
{
    OmbrelAttribute r(name, value);
    r.multiple = multiple;
    return r;
}

// "ADD name value" / "DELETE name [value]", in list order; a REPLACE would show as such.
QStringList described(const QList<ldap::LDAPModification> &mods)
{
    QStringList out;
    for (const ldap::LDAPModification &m : mods) {
        // The conditional chain falls through to "REPLACE" for whatever is neither ADD nor DELETE,
        // so an unexpected operation shows up as a readable mismatch in the compared lists.
        const char *op = m.getOp() == ldap::LDAPModification::ADD      ? "ADD"
                         : m.getOp() == ldap::LDAPModification::DELETE ? "DELETE"
                                                                       : "REPLACE";
        QStringList parts{QString::fromLatin1(op), m.getAttribute().getName()};
        // A DELETE without values contributes nothing here, so "DELETE mail" means the whole
        // attribute and "DELETE otherTelephone 222" one value of it. The expected lists depend on
        // this difference.
        parts += m.getAttribute().getStringValueArray();
        out.append(parts.join(QLatin1Char(' ')));
    }
    return out;
}

template<typename Tab>
std::unique_ptr<Tab> tabFor(const Rows &rows)
{
    // Only the DN and the rows are filled in. The pointer stays null, so filling a tab and
    // building its modifications must work from the rows alone.
    return std::make_unique<Tab>(PropertyTabContext{QStringLiteral("cn=x,dc=example,dc=test"), rows, nullptr, {}, {}, {}});
}

// What Apply would send after the edits.
QStringList applied(PropertiesSuper &tab)
{
    // The order matters: setStringValues first takes over what the widgets show, and
    // buildModifications then compares that with the rows. Nothing is sent, so a test can call
    // this again after further edits.
    tab.setStringValues();
    return described(tab.buildModifications());
}

QLineEdit *field(QWidget &tab, const char *name)
{
    // The name is the widget's object name. findChild returns null for a name it does not find and
    // the callers use the result directly, so the object names set in the tabs and those used here
    // must change together.
    return tab.findChild<QLineEdit *>(QString::fromLatin1(name));
}

} // namespace

// Each slot builds its own tabs or flags and shares no state with the others, so they can run
// alone or in any order. A slot ending in _data supplies the rows for the slot of the same name,
// which Qt Test runs once per row. Most tab tests follow one pattern: fill a tab from rows, edit
// its widgets, and compare the described modifications.
class tst_PropertyTabs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // ---- account-control decoding ----

    void accountFlagsOfEachBit_data()
    {
        QTest::addColumn<int>("bit");
        // The bits with a flag of their own. 0x4, 0x400, 0x4000 and 0x8000 are left out because
        // the decoder has no flag for them; the test after this one covers those gaps.
        for (int bit : {0x1, 0x2, 0x8, 0x10, 0x20, 0x40, 0x80, 0x100, 0x200, 0x800, 0x1000, 0x2000, 0x10000, 0x20000,
                        0x40000, 0x80000, 0x100000, 0x200000, 0x400000, 0x800000, 0x1000000})
            QTest::newRow(qPrintable(QString::number(bit, 16))) << bit;
    }
    void accountFlagsOfEachBit()
    {
        QFETCH(int, bit);
        AccountDisabledFlags flags;
        flags.setAccountFlags(bit);
        // flagOf hands back a pointer to the flag belonging to the bit. Checking it together with
        // the recomposed integer catches a bit wired to the wrong flag as well as one that sets a
        // second flag.
        QVERIFY(*flags.flagOf(bit));
        QCOMPARE(flags.generateLdapAccountInt(), bit);  // exactly one flag is set
    }

    void accountFlagsOutsideTheTable()
    {
        AccountDisabledFlags flags;
        // The cast keeps the top bit in a signed int, where it makes the value negative. Decoding
        // such a value must still set no flag.
        flags.setAccountFlags(0x4 | 0x400 | 0x4000 | 0x8000 | 0x2000000 | int(0x80000000));
        QCOMPARE(flags.generateLdapAccountInt(), 0);
        // Composing keeps the stored bits no box shows.
        flags.setAccountFlags(0x200);
        flags.DONT_EXPIRE_PASSWORD_FLAG = true;
        // The stored value here differs from the decoded one on purpose. 0x2000000 and 0x4 have no
        // flag and survive; 0x2 has one, which is not set, so it is dropped; 0x200 comes from the
        // flag decoded above and 0x10000 from the one set by hand, giving 0x10200.
        QCOMPARE(flags.composeWith(0x2000000 | 0x4 | 0x200 | 0x2), 0x2000000 | 0x4 | 0x10200);
        // Reading never clears a flag; initializing does.
        flags.setAccountFlags(0);
        // The 0x200 decoded earlier is still set after decoding 0. An object reused for another
        // account therefore needs initializeFields first, or it carries over the previous
        // account's flags.
        QVERIFY(flags.NORMAL_ACCOUNT_FLAG);
        flags.initializeFields();
        QVERIFY(!flags.NORMAL_ACCOUNT_FLAG && !flags.lockOutTime && flags.userAccountControl == 0);
    }

    void mustChangeAndLockedOut_data()
    {
        QTest::addColumn<QString>("pwdLastSet");  // null: absent
        QTest::addColumn<QString>("lockoutTime");
        QTest::addColumn<bool>("mustChange");
        QTest::addColumn<bool>("locked");
        QTest::newRow("must change") << "0" << "0" << true << false;
        QTest::newRow("set once") << "133000000000000000" << QString() << false << false;
        QTest::newRow("locked") << QString() << "133000000000000000" << false << true;
        // An empty string is not a null one: this row sets lockOutTime to an empty value, while
        // QString() leaves it unset. Neither may count as locked.
        QTest::newRow("empty lockout") << QString() << "" << false << false;
    }
    void mustChangeAndLockedOut()
    {
        QFETCH(QString, pwdLastSet);
        QFETCH(QString, lockoutTime);
        AccountDisabledFlags flags;
        // The fields are assigned only for non-null columns, so that an absent attribute stays
        // unset instead of becoming an empty value.
        if (!pwdLastSet.isNull())
            flags.pwdLastSet = pwdLastSet;
        if (!lockoutTime.isNull())
            flags.lockOutTime = lockoutTime;
        // Despite its name this call works out both results: the must-change flag from pwdLastSet
        // and the locked flag from lockOutTime.
        flags.setUserMustChangePassword();
        QTEST(flags.USER_MUST_CHANGE_PASSWORD, "mustChange");
        QTEST(flags.ACCOUNT_IS_LOCKED, "locked");
    }

    void entryTypeAndAdamFlagsUseTheDecoder()
    {
        // Builds the rows of a user entry. A null lockout leaves the lockoutTime row out
        // altogether, which differs from a row holding "0".
        const auto user = [](const QString &uac, const QString &lockout) {
            Rows rows{tabRow("objectClass", "top"), tabRow("objectClass", "person"), tabRow("objectClass", "user"),
                      tabRow("userAccountControl", uac)};
            if (!lockout.isNull())
                rows.append(tabRow("lockoutTime", lockout));
            return rows;
        };
        // 512 is the normal account bit alone, and a lockoutTime of "0" means not locked. 514 adds
        // the disabled bit 0x2, and any lockoutTime other than zero, such as "1330", makes the
        // user locked out.
        QCOMPARE(CreateAttributeList::getEntryTypeFromAttributeArray(user("512", "0"), true), QStringLiteral("user"));
        QCOMPARE(CreateAttributeList::getEntryTypeFromAttributeArray(user("514", QString()), true),
                 QStringLiteral("userDisabled"));
        QCOMPARE(CreateAttributeList::getEntryTypeFromAttributeArray(user("512", "1330"), true),
                 QStringLiteral("userLockedOut"));
        // Other directories have no account flags.
        QCOMPARE(CreateAttributeList::getEntryTypeFromAttributeArray(user("514", "1330"), false), QStringLiteral("user"));

        using Routes = progressmonitor::EntryCreationRoutes;
        // 514 | 0x10000 holds both the disabled bit and the password-never-expires bit, so both
        // strings are TRUE. 512 | 0x4 holds neither. The results are the strings TRUE and FALSE,
        // the form LDAP gives Boolean values.
        QCOMPARE(Routes::adamAccountFlags(514 | 0x10000), qMakePair(QStringLiteral("TRUE"), QStringLiteral("TRUE")));
        QCOMPARE(Routes::adamAccountFlags(512 | 0x4), qMakePair(QStringLiteral("FALSE"), QStringLiteral("FALSE")));
    }

    // ---- the shape: General and Telephones ----

    void generalTabSendsOnlyChangedShownValues()
    {
        // GIVENNAME is in capitals to show that a field finds its row whatever the letter case,
        // while the modification keeps the spelling of the row. There is no description row, which
        // the edit below relies on.
        const Rows rows{tabRow("GIVENNAME", "Ann"), tabRow("mail", "ann@example.test"),
                        tabRow("otherTelephone", "111", true), tabRow("otherTelephone", "222", true),
                        tabRow("sn", "Smith")};
        auto tab = tabFor<UserGeneralComposite>(rows);
        QCOMPARE(field(*tab, "firstNameText")->text(), QStringLiteral("Ann"));
        QCOMPARE(field(*tab, "otherTelephoneText")->text(), QStringLiteral("222"));  // the last value
        QCOMPARE(applied(*tab), QStringList{});  // nothing changed: nothing to send

        field(*tab, "firstNameText")->setText(QStringLiteral("Anne"));
        field(*tab, "emailText")->clear();
        field(*tab, "otherTelephoneText")->setText(QStringLiteral("333"));
        field(*tab, "descriptionText")->setText(QStringLiteral("no row: never written"));
        // The changes come in the order of the rows, not of the edits. A changed value is a DELETE
        // followed by an ADD, a cleared one is a DELETE only, and of the two otherTelephone values
        // only the shown 222 is replaced; 111 is not touched.
        QCOMPARE(applied(*tab), (QStringList{"DELETE GIVENNAME", "ADD GIVENNAME Anne", "DELETE mail",
                                             "DELETE otherTelephone 222", "ADD otherTelephone 333"}));
        // A change of letter case is a change.
        field(*tab, "firstNameText")->setText(QStringLiteral("ann"));
        QCOMPARE(applied(*tab).first(), QStringLiteral("DELETE GIVENNAME"));
    }

    void telephonesNeverWriteTheNotes()
    {
        // The CRLF and the trailing space matter: a plain text edit gives its line ends back as a
        // bare newline, so comparing the shown text with the stored value would find a change
        // nobody made.
        const QString notes = QStringLiteral("line one\r\nline two ");
        auto tab = std::unique_ptr<PropertiesSuper>(PropertyTabs::createTabItem(
            QStringLiteral("UserTelephoneTabItem"),
            {QStringLiteral("cn=x"), {tabRow("info", notes), tabRow("pager", "")}, nullptr, {}, {}, {}}));
        QVERIFY(tab->findChild<QPlainTextEdit *>(QStringLiteral("notesText"))->isReadOnly());
        field(*tab, "pagerText")->setText(QStringLiteral("555"));
        // The pager row exists but is empty, so there is no old value to delete and the change is
        // an ADD alone.
        QCOMPARE(applied(*tab), QStringList{"ADD pager 555"});
    }

    // ---- Address ----

    void addressCountry_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QStringList>("sent");
        // Choosing a country changes two attributes: co takes the name and c the two-letter code
        // that belongs to it. Each is sent as its own DELETE and ADD pair.
        QTest::newRow("from the list") << "Germany" << QStringList{"DELETE co", "ADD co Germany", "DELETE c", "ADD c DE"};
        QTest::newRow("a withdrawn code") << "Burma (no longer exists)"
                                          << QStringList{"DELETE co", "ADD co Burma (no longer exists)", "DELETE c",
                                                         "ADD c BU"};
        // A name without a code leaves c alone.
        QTest::newRow("typed") << "Atlantis" << QStringList{"DELETE co", "ADD co Atlantis"};
        QTest::newRow("unchanged") << "United States of America" << QStringList{};
    }
    void addressCountry()
    {
        QFETCH(QString, chosen);
        auto tab = tabFor<UserAddressComposite>(
            {tabRow("co", "United States of America"), tabRow("c", "US"), tabRow("streetAddress", "1 Main St")});
        // The text is set in the edit line rather than by index, so that names outside the list,
        // such as "Atlantis", take the same path as listed ones.
        tab->countryCombo()->setEditText(chosen);
        QTEST(applied(*tab), "sent");
    }

    void addressCountryListAndStreet()
    {
        // A stored co that is not a list name, with a c that does not match: nothing sent.
        auto tab = tabFor<UserAddressComposite>({tabRow("co", "USA"), tabRow("c", "US"), tabRow("streetAddress", "")});
        QCOMPARE(tab->countryCombo()->currentText(), QStringLiteral("USA"));
        // The three countries at the top are taken out of the alphabetical part, which therefore
        // starts with Afghanistan at index 3 and ends with Zimbabwe at index 243.
        QCOMPARE(tab->countryCombo()->count(), 244);
        QCOMPARE(tab->countryCombo()->itemText(0), QStringLiteral("United States of America"));
        QCOMPARE(tab->countryCombo()->itemText(1), QStringLiteral("United Kingdom"));
        QCOMPARE(tab->countryCombo()->itemText(2), QStringLiteral("Germany"));
        QCOMPARE(tab->countryCombo()->itemText(3), QStringLiteral("Afghanistan"));
        QCOMPARE(tab->countryCombo()->findText(QStringLiteral("Germany")), 2);  // not repeated
        QCOMPARE(tab->countryCombo()->itemText(243), QStringLiteral("Zimbabwe"));
        QCOMPARE(tab->countryCombo()->findText(QStringLiteral("Cook Iislands")) > 0, true);
        QCOMPARE(applied(*tab), QStringList{});
        // A street of several lines is one value.
        tab->findChild<QPlainTextEdit *>(QStringLiteral("streetText"))->setPlainText(QStringLiteral("1 Main St\nFloor 2"));
        // The newline stays inside the single value, and since the stored street was empty there
        // is no DELETE before the ADD.
        QCOMPARE(applied(*tab), QStringList{"ADD streetAddress 1 Main St\nFloor 2"});
    }

    // ---- Profile ----

    void profileHomeFolder()
    {
        auto tab = tabFor<UserProfileComposite>({tabRow("homeDirectory", "\\\\srv\\ann"), tabRow("homeDrive", "H:"),
                                                 tabRow("profilePath", "")});
        // A stored homeDrive is what selects the connect choice. Both path fields show the same
        // homeDirectory, whichever choice is active.
        QVERIFY(tab->connectButton()->isChecked());
        QCOMPARE(tab->homeDirectoryCombo()->currentText(), QStringLiteral("H:"));
        QCOMPARE(tab->homeDirectoryText()->text(), QStringLiteral("\\\\srv\\ann"));
        QCOMPARE(tab->homeDirectoryText2()->text(), QStringLiteral("\\\\srv\\ann"));
        QCOMPARE(tab->homeDirectoryCombo()->count(), 27);
        QCOMPARE(applied(*tab), QStringList{});

        tab->localPathButton()->setChecked(true);
        tab->homeDirectoryText()->setText(QStringLiteral("C:\\home\\ann"));
        // A local path has no drive, so switching to it also deletes homeDrive, with no ADD after
        // it. The empty profilePath row stays empty and sends nothing.
        QCOMPARE(applied(*tab), (QStringList{"DELETE homeDirectory", "ADD homeDirectory C:\\home\\ann", "DELETE homeDrive"}));
    }

    // ---- Account ----

    void accountTab_data()
    {
        QTest::addColumn<QString>("uac");
        QTest::addColumn<QString>("pwdLastSet");
        QTest::addColumn<QString>("lockoutTime");
        QTest::addColumn<QString>("toggle");  // the caption of the box to click; empty: none
        QTest::addColumn<QStringList>("sent");
        const QString never = QStringLiteral("Password never expires (DONT_EXPIRE_PASSWD)");
        const QString disabled = QStringLiteral("Account is disabled (ACCOUNTDISABLE)");
        // The time stamps are short made-up numbers; for these rows it matters only whether they
        // are zero, non-zero or empty.
        QTest::newRow("untouched") << "512" << "1330" << "0" << "" << QStringList{};
        // 66048 is 512 + 65536: the stored normal account bit is kept and 0x10000 is added.
        QTest::newRow("never expires") << "512" << "1330" << "0" << never
                                       << QStringList{"DELETE userAccountControl", "ADD userAccountControl 66048"};
        // 4096 is the workstation account bit; disabling adds 2 and gives 4098. The tab must not
        // turn the computer into a normal user account by adding 512.
        QTest::newRow("computer disabled") << "4096" << "1330" << "0" << disabled
                                           << QStringList{"DELETE userAccountControl", "ADD userAccountControl 4098"};
        // 33554944 is 0x2000000 + 0x200. The higher bit has no box, so composing the value from
        // the boxes alone would give 512 and send a change without any edit.
        QTest::newRow("bits no box shows kept") << "33554944" << "1330" << "0" << "" << QStringList{};
        // The box stands for pwdLastSet being 0. Unticking sends -1, which a directory server
        // replaces with the current time; ticking sends 0. An untouched box leaves the stored time
        // alone.
        QTest::newRow("must change unticked") << "512" << "0" << "0" << "User must Change password at next logon"
                                              << QStringList{"DELETE pwdLastSet", "ADD pwdLastSet -1"};
        QTest::newRow("must change ticked") << "512" << "1330" << "0" << "User must Change password at next logon"
                                            << QStringList{"DELETE pwdLastSet", "ADD pwdLastSet 0"};
        // Only clearing a lockout is possible from here: unticking writes 0 in place of the stored
        // time.
        QTest::newRow("unlocked") << "512" << "1330" << "1331" << "Account is locked out"
                                  << QStringList{"DELETE lockoutTime", "ADD lockoutTime 0"};
        // The empty row of an account that holds no lockoutTime is not written.
        QTest::newRow("no lockoutTime held") << "4096" << "" << "" << disabled
                                             << QStringList{"DELETE userAccountControl", "ADD userAccountControl 4098"};
    }
    void accountTab()
    {
        QFETCH(QString, uac);
        QFETCH(QString, pwdLastSet);
        QFETCH(QString, lockoutTime);
        QFETCH(QString, toggle);
        auto tab = tabFor<UserAccountComposite>(
            {tabRow("userAccountControl", uac), tabRow("pwdLastSet", pwdLastSet), tabRow("lockoutTime", lockoutTime)});
        if (!toggle.isEmpty()) {
            QCheckBox *box = tab->optionBox(toggle);
            // optionBox covers the userAccountControl flags only and returns null for the two
            // boxes kept in other attributes. Those are told apart by the start of the caption.
            if (!box)
                box = toggle.startsWith(QLatin1String("User must")) ? tab->userMustChangeButton()
                                                                    : tab->accountIsLockedButton();
            // click() does nothing on a disabled box, so without this check a wrongly disabled box
            // would only show up later as a missing modification.
            QVERIFY(box->isEnabled());
            box->click();
        }
        QTEST(applied(*tab), "sent");
    }

    void accountTabShowsTheFlags()
    {
        auto tab = tabFor<UserAccountComposite>({tabRow("userAccountControl", "512"), tabRow("lockoutTime", "0")});
        QStringList ticked;
        for (QCheckBox *box : tab->findChildren<QCheckBox *>()) {
            if (box->isChecked())
                ticked << box->text();
        }
        // 512 must tick exactly one box in the whole tab, so the two boxes outside
        // userAccountControl have to be clear as well.
        QCOMPARE(ticked, QStringList{"Typical User Account (NORMAL_ACCOUNT)"});
        // Not locked out: the box cannot lock; the expired flag is the directory's.
        QVERIFY(!tab->accountIsLockedButton()->isEnabled());
        QVERIFY(!tab->optionBox(QStringLiteral("Password is expired (PASSWORD_EXPIRED)"))->isEnabled());
        // No pwdLastSet row: ticking "must change" writes nothing.
        tab->userMustChangeButton()->click();
        QCOMPARE(applied(*tab), QStringList{});
    }

    // ---- Account Expires ----

    void accountExpires()
    {
        auto tab = tabFor<UserAccountExpiresComposite>({tabRow("accountExpires", "0")});
        QVERIFY(tab->neverButton()->isChecked());
        QCOMPARE(tab->endOfText()->text(), QString());
        // Both 0 and the largest 64-bit number mean that the account never expires. The tab always
        // sends the latter, so a stored 0 is rewritten even though nobody edited anything.
        QCOMPARE(applied(*tab), (QStringList{"DELETE accountExpires", "ADD accountExpires 9223372036854775807"}));

        // A picked instant: (ms since 1970 - AD_BOT) x 10000.
        tab->endOfButton()->setChecked(true);
        tab->pick(QDateTime(QDate(2030, 1, 1), QTime(0, 0), Qt::UTC));
        // The picked midnight is 1893456000000 ms after 1970, and the directory's count starts
        // 11644473600000 ms before it. The sum, 13537929600000, times 10000 gives the value in
        // units of 100 ns.
        QCOMPARE(tab->endOfTextToSend(), QStringLiteral("135379296000000000"));
        QCOMPARE(applied(*tab).last(), QStringLiteral("ADD accountExpires 135379296000000000"));
        QCOMPARE(UserAccountExpiresComposite::getDisplayValue(QStringLiteral("135379296000000000")),
                 std::optional(QDateTime(QDate(2030, 1, 1), QTime(0, 0), Qt::UTC)));
        // The clock is read in milliseconds and multiplied by 10000, so the last four digits are
        // zeros.
        QVERIFY(UserAccountExpiresComposite::getCurrentADTime().endsWith(QLatin1String("0000")));

        // Never stored and kept: nothing.
        auto never = tabFor<UserAccountExpiresComposite>({tabRow("accountExpires", "9223372036854775807")});
        QCOMPARE(applied(*never), QStringList{});
    }

    // ---- Remote Access ----

    void remoteAccess_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("choice");  // allow, deny, policy
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("sent");
        // The stored text is compared with the exact text to be sent, so "true" selects allow yet
        // is still rewritten as TRUE, while a stored TRUE is left alone.
        QTest::newRow("true rewritten") << "true" << "allow" << "allow"
                                        << QStringList{"DELETE msNPAllowDialin", "ADD msNPAllowDialin TRUE"};
        QTest::newRow("TRUE kept") << "TRUE" << "allow" << "allow" << QStringList{};
        QTest::newRow("no denies") << "no" << "deny" << "deny"
                                   << QStringList{"DELETE msNPAllowDialin", "ADD msNPAllowDialin FALSE"};
        // Leaving the decision to the policy is expressed by having no value, hence a DELETE
        // without an ADD. The next row is the reverse: an empty row shows as policy, and choosing
        // allow needs only the ADD.
        QTest::newRow("to policy") << "FALSE" << "policy" << "deny" << QStringList{"DELETE msNPAllowDialin"};
        QTest::newRow("from policy") << "" << "allow" << "policy" << QStringList{"ADD msNPAllowDialin TRUE"};
    }
    void remoteAccess()
    {
        QFETCH(QString, stored);
        QFETCH(QString, choice);
        QFETCH(QString, shown);
        auto tab = tabFor<DialInComposite>({tabRow("msNPAllowDialin", stored)});
        const auto button = [&](const QString &which) {
            return which == QLatin1String("allow") ? tab->allowButton()
                   : which == QLatin1String("deny") ? tab->denyButton()
                                                    : tab->policyButton();
        };
        // The button chosen by the stored value is checked before the test makes its own choice,
        // because setting the choice would hide a wrong initial state.
        QVERIFY(button(shown)->isChecked());
        button(choice)->setChecked(true);
        QTEST(applied(*tab), "sent");
    }

    // ---- Group ----

    void groupTypeDecoding_data()
    {
        using Scope = GroupMainComposite::Scope;
        QTest::addColumn<int>("groupType");
        QTest::addColumn<int>("scope");
        QTest::addColumn<bool>("security");
        // The top bit marks a security group and makes the number negative: -2147483646 is
        // 0x80000000 + 2, with 2 for global. In the same way 4 is domain local and 8 universal.
        QTest::newRow("global security") << -2147483646 << int(Scope::Global) << true;
        QTest::newRow("universal distribution") << 8 << int(Scope::Universal) << false;
        QTest::newRow("domain local security") << -2147483644 << int(Scope::DomainLocal) << true;
        // Decoded by bits: built-in and domain local is still domain local.
        QTest::newRow("builtin local security") << -2147483643 << int(Scope::DomainLocal) << true;
        QTest::newRow("no scope") << 1 << int(Scope::None) << false;
    }
    void groupTypeDecoding()
    {
        QFETCH(int, groupType);
        const auto kind = GroupMainComposite::decodeGroupType(groupType);
        QTEST(int(kind.scope), "scope");
        QTEST(kind.security, "security");
    }

    void groupTabWritesNamesOnly()
    {
        auto tab = tabFor<GroupMainComposite>({tabRow("sAMAccountName", "staff"), tabRow("description", "All staff"),
                                               tabRow("groupType", "-2147483646"), tabRow("mail", "")});
        QVERIFY(tab->globalButton()->isChecked() && tab->globalButton()->isEnabled());
        QVERIFY(tab->securityButton()->isChecked());
        // The scope and kind that do not apply are disabled, so the buttons show the group type
        // without offering a change. The groupType row must accordingly never appear in what is
        // sent.
        QVERIFY(!tab->universalButton()->isEnabled() && !tab->distributionButton()->isEnabled());
        field(*tab, "descriptionText")->clear();
        field(*tab, "emailText")->setText(QStringLiteral("staff@example.test"));
        QCOMPARE(applied(*tab), (QStringList{"DELETE description", "ADD mail staff@example.test"}));
    }

    void operatingSystemSendsNothing()
    {
        auto tab = tabFor<OperatingSystemComposite>(
            {tabRow("operatingSystem", "Windows"), tabRow("operatingSystemVersion", "10.0")});
        // The tab has no Apply button at all. Setting the text from code shows that its
        // modification list stays empty even if a field differs from its row.
        QVERIFY(!tab->applyButton());
        QCOMPARE(field(*tab, "nameText")->text(), QStringLiteral("Windows"));
        QCOMPARE(field(*tab, "servicePackText")->text(), QString());
        field(*tab, "nameText")->setText(QStringLiteral("edited"));
        QCOMPARE(applied(*tab), QStringList{});
    }

    // ---- Samba flags ----

    void sambaFlags_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("clear");  // letters to untick
        QTest::addColumn<QStringList>("sent");
        // The flags are written back in the tab's own fixed order, so a stored "[XU]" becomes
        // "[UX]" without a click. Only text that already has that form sends nothing.
        QTest::newRow("reordered") << "[XU]" << "" << QStringList{"DELETE sambaAcctFlags", "ADD sambaAcctFlags [UX]"};
        QTest::newRow("kept") << "[UX]" << "" << QStringList{};
        QTest::newRow("blanks dropped") << "[U          ]" << "" << QStringList{"DELETE sambaAcctFlags", "ADD sambaAcctFlags [U]"};
        // Clearing the last letter leaves the brackets: the attribute is written as "[]" and not
        // deleted.
        QTest::newRow("all cleared") << "[DUX]" << "DUX" << QStringList{"DELETE sambaAcctFlags", "ADD sambaAcctFlags []"};
        // Lower-case letters are no flags.
        QTest::newRow("lower case") << "[ux]" << "" << QStringList{"DELETE sambaAcctFlags", "ADD sambaAcctFlags []"};
    }
    void sambaFlags()
    {
        QFETCH(QString, stored);
        QFETCH(QString, clear);
        auto tab = tabFor<SambaAccountFlagsComposite>({tabRow("sambaAcctFlags", stored)});
        for (QChar letter : clear)
            tab->box(letter)->click();
        QTEST(applied(*tab), "sent");
    }

    // ---- domain policy ----

    void pwdProperties()
    {
        auto tab = tabFor<PwdPropertiesComposite>({tabRow("pwdProperties", "1")});
        QVERIFY(tab->box(QStringLiteral("DOMAIN_PASSWORD_COMPLEX"))->isChecked());
        QCOMPARE(applied(*tab), QStringList{});
        tab->box(QStringLiteral("DOMAIN_LOCKOUT_ADMINS"))->click();
        // The stored 1 is the complexity bit and the second box adds 8, which makes 9.
        QCOMPARE(applied(*tab), (QStringList{"DELETE pwdProperties", "ADD pwdProperties 9"}));
        // Bits above 63 are kept.
        auto wide = tabFor<PwdPropertiesComposite>({tabRow("pwdProperties", "65")});
        wide->box(QStringLiteral("DOMAIN_PASSWORD_COMPLEX"))->click();
        // 65 is 64 + 1. Unticking the box takes away 1, and the 64 that no box shows must stay in
        // the value.
        QCOMPARE(applied(*wide), (QStringList{"DELETE pwdProperties", "ADD pwdProperties 64"}));
    }

    void intervalsAndCounts()
    {
        // Intervals are stored as negative counts of 100 ns. This maximum age is 42 days, and the
        // -864000000000 taken below is one day.
        auto age = tabFor<PasswordAgeComposite>({tabRow("maxPwdAge", "-36288000000000"), tabRow("minPwdAge", "0")});
        QCOMPARE(applied(*age), QStringList{});
        age->takeInterval(QStringLiteral("maxPwdAge"), -864000000000);
        QCOMPARE(applied(*age), (QStringList{"DELETE maxPwdAge", "ADD maxPwdAge -864000000000"}));

        // No row: the default starts the dialog, nothing is written.
        auto lockout = tabFor<LockOutPolicyComposite>({tabRow("lockoutThreshold", "5"), tabRow("lockOutObservationWindow", "-18000000000")});
        // Asking for the missing lockoutDuration gives a default of six hours. It must not leak
        // into the modifications, which further down hold the threshold alone.
        QCOMPARE(lockout->toSend(QStringLiteral("lockoutDuration")), QStringLiteral("-216000000000"));
        QSpinBox *threshold = lockout->countSpinner(QStringLiteral("lockoutThreshold"));
        QCOMPARE(threshold->value(), 5);
        threshold->setValue(10);
        QCOMPARE(applied(*lockout), (QStringList{"DELETE lockoutThreshold", "ADD lockoutThreshold 10"}));

        // A count outside 0..1000 is shown as stored and not written unless changed.
        auto length = std::unique_ptr<PropertiesSuper>(PropertyTabs::createTabItem(
            QStringLiteral("PasswordLengthTabItem"),
            {QStringLiteral("dc=x"), {tabRow("minPwdLength", "7"), tabRow("pwdHistoryLength", "5000")}, nullptr, {}, {}, {}}));
        auto *history = length->findChild<QSpinBox *>(QStringLiteral("pwdHistoryLengthSpinner"));
        // A spin box clamps a value to its range, so the range has to be widened for a stored
        // 5000. Otherwise a smaller number would be shown, differ from the row and be written on
        // Apply.
        QCOMPARE(history->value(), 5000);
        QCOMPARE(applied(*length), QStringList{});
        length->findChild<QSpinBox *>(QStringLiteral("minPwdLengthSpinner"))->setValue(8);
        QCOMPARE(applied(*length), (QStringList{"DELETE minPwdLength", "ADD minPwdLength 8"}));
    }

    void everyTabByItsName()
    {
        // These strings are the keys createTabItem looks up, and they must match it letter for
        // letter, "PaswordAgeTabItem" included.
        for (const char *name : {"UserGeneralTabItem", "UserAddressTabItem", "UserAccountTabItem",
                                 "UserAccountExpiresTabItem", "UserTelephoneTabItem", "OrganizationsTabItem",
                                 "UserProfileTabItem", "DialInTabItem", "GroupMainTabItem", "OperatingSystemTabItem",
                                 "SambaAccountFlagsTabItem", "PwdPropertiesTabItem", "PaswordAgeTabItem",
                                 "LockOutPolicyTabItem", "PasswordLengthTabItem"}) {
            std::unique_ptr<PropertiesSuper> tab(
                PropertyTabs::createTabItem(QString::fromLatin1(name), {QStringLiteral("dc=x"), {}, nullptr, {}, {}, {}}));
            QVERIFY2(tab, name);
            // Without rows nothing is ever written.
            QCOMPARE(applied(*tab), QStringList{});
        }
        // A name createTabItem does not build a tab for gives a null pointer, so its callers have
        // to check the result.
        QVERIFY(!PropertyTabs::createTabItem(QStringLiteral("UserGroupMemberShipTabItem"), {}));
    }
};

// The tabs are widgets and need a QApplication, which this macro creates before running the slots.
// The moc output is included below because the class is declared in a source file.
QTEST_MAIN(tst_PropertyTabs)
#include "tst_PropertyTabs.moc"

// test-labels: ad gui
// The new-entry wizard's Active Directory screens on a Samba domain controller over LDAPS:
// the user screen (messages under the domain's password policy, suffix and prefix, account
// flags, a user that can bind with the typed password), the group screen (the remembered
// scope and type), the computer, contact, container and shared-folder screens, and the
// Set/Reset Password dialog with the domain's rules. Every result is read back from the DC.
#include "AdTestBed.h"
#include "NewEntryWizards.h"
#include "ReadBack.h"
#include "SettingsHome.h"
#include "../connection/AnsweringInteraction.h"

#include "browser/OmbrelBrowser.h"
#include "editors/newentry/CheckForAdUserAttributes.h"
#include "editors/newentry/NewEntryRules.h"
#include "editors/newentry/ui/ADPasswordDialog.h"
#include "editors/newentry/ui/CreateADComputerScreen.h"
#include "editors/newentry/ui/CreateADContactScreen.h"
#include "editors/newentry/ui/CreateADGroupScreen.h"
#include "editors/newentry/ui/CreateADSharedFolderScreen.h"
#include "editors/newentry/ui/CreateADUserScreen.h"
#include "editors/newentry/ui/NewEntry.h"
#include "editors/newentry/ui/NewEntryCommands.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPException.h"
#include "progressmonitor/DirectoryServices.h"
#include "progressmonitor/EntryOperationTarget.h"
#include "progressmonitor/ui/TreeOperations.h"
#include "shell/OmbrelMainApp.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

using namespace ombrel;
using editors::newentry::NewEntryRules;
using editors::newentry::ui::ADPasswordDialog;
using editors::newentry::ui::CreateADComputerScreen;
using editors::newentry::ui::CreateADContactScreen;
using editors::newentry::ui::CreateADGroupScreen;
using editors::newentry::ui::CreateADSharedFolderScreen;
using editors::newentry::ui::CreateADUserScreen;
using editors::newentry::ui::NewEntry;
using ldap::LDAPConnection;
using ldap::LDAPException;

namespace {

// Opens a session of its own through adSession, so a bind with a new user's DN and password leaves
// the admin session untouched. resetPasswordAsksWithTheDialog catches LDAPException from here and
// takes it as a password not accepted yet.
std::shared_ptr<LDAPConnection> openLdaps(const test::AdFixture &ad, const QString &dn, const QString &password)
{
    return ombrel::test::adSession(ad, dn, password);
}

// Asks the server for just the one attribute and returns its text. When the entry lacks the
// attribute, a marker text comes back instead of a null, so a failed QCOMPARE prints something
// readable.
QString valueOf(LDAPConnection &conn, const QString &dn, const QString &attribute)
{
    const ldap::LDAPEntry e = conn.read(dn, {attribute});
    const ldap::LDAPAttribute *a = e.getAttribute(attribute);
    return a ? a->getStringValue() : QStringLiteral("<none>");
}

} // namespace

// Drives the new-entry wizard against a live domain controller and checks the stored result. Most
// tests take the same path: openOnAttributePage clears a leftover entry and walks the wizard to
// its attribute page, the test fills the screen found through adScreen(), finishAndWait presses
// Finish, and valueOf or ldapsearch reads the entry back. The admin session and the browser made
// in initTestCase are shared by all tests. Order matters: Qt Test runs the slots as declared,
// resetPasswordAsksWithTheDialog uses the user made by userScreen, and groupScreen expects that no
// group was created earlier in the process.
class tst_NewEntryAd : public QObject
{
    Q_OBJECT

    test::AdFixture ad;
    test::SettingsHome home;
    std::shared_ptr<test::AnsweringInteraction> interaction;
    std::shared_ptr<browser::OmbrelBrowser> browser;
    // One session with two uses: the browser works on it, and valueOf and removeEntry use it
    // directly for reading back and clearing up.
    std::shared_ptr<LDAPConnection> admin;

    // Clears what an earlier run may have left, so that the add at Finish does not meet an
    // existing entry. The usual case is that nothing is there, and the LDAPException for that must
    // not end the test.
    void removeEntry(const QString &dn)
    {
        try {
            admin->deleteEntry(dn);
        } catch (const LDAPException &) {
        }
    }
    // A wizard started on the populated OU, on its attribute page for the RDN value.
    NewEntry *openOnAttributePage(const QString &screen, const QString &rdnValue)
    {
        // The DN is built just as the wizard will build it: for "PC01" it is cn=PC01 followed by
        // the OU's DN. Tests that read back by DN depend on this same form.
        removeEntry(QStringLiteral("cn=") + rdnValue + QLatin1Char(',') + ad.ouDn());
        auto *w = new NewEntry(nullptr, browser, std::nullopt, ad.ouDn(), QString(), screen);
        // A wizard that did not start on the DN page is handed back as it is. The callers test the
        // screen they get from it, so the failure is reported in the test itself.
        if (w->page() != NewEntry::Page::DistinguishedName)
            return w;
        // The type is set by hand here, so these tests say nothing about which RDN type the wizard
        // proposes; containerProposesCn checks that and therefore does not use this helper.
        w->rdnTypeCombo(0)->setCurrentText(QStringLiteral("cn"));
        w->rdnValueText(0)->setText(rdnValue);
        w->nextButton()->click();
        // Next may leave the wizard busy for a while, so both conditions are polled: the page has
        // changed and no work is running. QVERIFY cannot be used in a function that returns a
        // value, hence the warning.
        if (!QTest::qWaitFor([&] { return !w->busy() && w->page() == NewEntry::Page::Attributes; }, 15000))
            qWarning("the attribute page did not come");
        return w;
    }
    // Presses Finish and returns true once the wizard is hidden or destroyed, false after 20
    // seconds. Callers wrap it in QVERIFY and must not use the wizard or its screen afterwards.
    static bool finishAndWait(NewEntry *w)
    {
        // A closed wizard may be deleted while the events are processed. QPointer turns null in
        // that case, and the null test stands first so that isVisible() is not called on a dead
        // object.
        QPointer<NewEntry> guard(w);
        w->finishButton()->click();
        return QTest::qWaitFor([&] { return guard.isNull() || !guard->isVisible(); }, 20000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A QSKIP in initTestCase skips every test of the class, so without a domain controller
        // nothing below runs and the reason is printed once.
        if (!ad.available())
            QSKIP(qPrintable(ad.skipReason()));
        QVERIFY(home.isValid());
        home.enter();
        interaction = test::AnsweringInteraction::install();
        admin = openLdaps(ad, ad.adminDn(), ad.adminPassword());
        browser = browser::OmbrelBrowser::create(ad.adminOverLdaps(QStringLiteral("AD")), admin, false, false);
        // The AD screens make sense just for a server recognised as Active Directory; a failure
        // here stops the whole run instead of failing each screen in turn.
        QVERIFY(browser->checkIfActiveDirectory());
    }
    // Runs before each test and each data row, so messages recorded by one do not reach the next.
    void init() { interaction->clearAll(); }
    // Runs after failed tests too. It also closes the wizards that tests leave open on purpose,
    // such as the second one in groupScreen and the paste in copiedUserKeepsItsListedAttributes.
    void cleanup() { test::closeNewEntryWizards(); }
    void cleanupTestCase()
    {
        browser.reset();
        test::endNewEntryTests();
    }

    // Messages in order under the DC's policy (7 characters, complex), the suffix and prefix
    // from the naming context, and a new user that binds with the typed password.
    void userScreen()
    {
        NewEntry *w = openOnAttributePage(NewEntryRules::user_screen, QStringLiteral("Wiz User"));
        auto *screen = dynamic_cast<CreateADUserScreen *>(w->adScreen());
        QVERIFY(screen);
        // The number comes from the domain's policy, so the test needs a domain whose minimum is
        // 7; the message for "abc" below carries the same number.
        QCOMPARE(screen->passwordRules().requiredLength, 7);
        QVERIFY(screen->userMustChangePasswordButton()->isChecked());
        QVERIFY(!screen->userCannotChangePasswordButton()->isChecked());
        // Both names start as the RDN value. The logon name is left so, while the pre-Windows name
        // is changed further down, which lets the read-back tell the two attributes apart.
        QCOMPARE(screen->logonNameText()->text(), QStringLiteral("Wiz User"));
        QCOMPARE(screen->preWindowsNameText()->text(), QStringLiteral("Wiz User"));
        QCOMPARE(screen->logonDomainCombo()->currentText(), QLatin1Char('@') + ad.dnsDomain().toLower());
        QCOMPARE(screen->preWindowsPrefixText()->text(), ad.domain().toUpper() + QLatin1Char('\\'));
        // One missing field is reported at a time: last name first, then the password, then its
        // confirmation. The steps below fill them in that order, and a changed order of checks
        // would break the comparisons.
        QCOMPARE(w->messageLabel()->text(), QStringLiteral("Please provide Last name"));
        QVERIFY(!w->finishButton()->isEnabled());

        screen->lastNameText()->setText(QStringLiteral("User"));
        screen->passwordText()->setText(QStringLiteral("abc"));
        // "abc" breaks both rules at once: 3 characters against 7, and lowercase only. The two
        // sentences come in one message, joined by a line break, and the comparison covers the
        // whole text with its trailing space.
        QCOMPARE(w->messageLabel()->text(),
                 QStringLiteral("Password must be atleat 7 character long\nPasswords must have a mix of character types "
                                "from uppercase, lowercase and digit "));
        const QString password = QStringLiteral("Wizard-Pass1");
        screen->passwordText()->setText(password);
        QCOMPARE(w->messageLabel()->text(), QStringLiteral("Please confirm password"));
        screen->confirmPasswordText()->setText(password);
        // Differs from the RDN value on purpose: finding "wizuser" in sAMAccountName later proves
        // that the edited text was stored and not the proposed "Wiz User".
        screen->preWindowsNameText()->setText(QStringLiteral("wizuser"));
        QCOMPARE(w->messageLabel()->text(), QStringLiteral("Click Finish to create an entry"));
        QVERIFY(w->finishButton()->isEnabled());

        // Back and Next keep the texts and boxes.
        screen->userMustChangePasswordButton()->setChecked(false);
        w->backButton()->click();
        w->nextButton()->click();
        QVERIFY(QTest::qWaitFor([&] { return !w->busy() && w->page() == NewEntry::Page::Attributes; }, 15000));
        // The screen is asked for again after the page change, and the earlier pointer is not used
        // any more. The old must-change state was on, so finding it off shows that the choice was
        // carried over.
        screen = dynamic_cast<CreateADUserScreen *>(w->adScreen());
        QCOMPARE(screen->preWindowsNameText()->text(), QStringLiteral("wizuser"));
        QVERIFY(!screen->userMustChangePasswordButton()->isChecked());
        // 512 is the plain normal account with no extra flag. The must-change box adds nothing to
        // this number; it goes to pwdLastSet, as userFlagsAndMustChange shows.
        QCOMPARE(screen->generateLdapAccountInt(), 512);

        const QString dn = QStringLiteral("cn=Wiz User,") + ad.ouDn();
        QVERIFY(finishAndWait(w));
        QCOMPARE(valueOf(*admin, dn, QStringLiteral("sAMAccountName")), QStringLiteral("wizuser"));
        QCOMPARE(valueOf(*admin, dn, QStringLiteral("userAccountControl")), QStringLiteral("512"));
        // The logon name and the suffix were both left as proposed, so the stored value is their
        // plain concatenation: "Wiz User" followed by "@" and the domain in lower case.
        QCOMPARE(valueOf(*admin, dn, QStringLiteral("userPrincipalName")),
                 QStringLiteral("Wiz User@") + ad.dnsDomain().toLower());
        // The typed password works.
        auto bound = openLdaps(ad, dn, password);
        QVERIFY(bound->isConnected());
    }

    // "Password never expires" and "Account is disabled" give 66050; the must-change box
    // writes pwdLastSet 0.
    void userFlagsAndMustChange()
    {
        NewEntry *w = openOnAttributePage(NewEntryRules::user_screen, QStringLiteral("Wiz Flags"));
        auto *screen = dynamic_cast<CreateADUserScreen *>(w->adScreen());
        QVERIFY(screen);
        screen->lastNameText()->setText(QStringLiteral("Flags"));
        screen->passwordText()->setText(QStringLiteral("Wizard-Pass2"));
        screen->confirmPasswordText()->setText(QStringLiteral("Wizard-Pass2"));
        screen->preWindowsNameText()->setText(QStringLiteral("wizflags"));
        screen->passwordNeverExpiresButton()->setChecked(true);
        screen->accountIsDisabledButton()->setChecked(true);
        // The flags add up: 512 for a normal account, 2 for disabled and 65536 for a password that
        // never expires make 66050. The must-change box is still on from the start and is not part
        // of the sum.
        QCOMPARE(screen->generateLdapAccountInt(), 66050);
        const QString dn = QStringLiteral("cn=Wiz Flags,") + ad.ouDn();
        QVERIFY(finishAndWait(w));
        QCOMPARE(valueOf(*admin, dn, QStringLiteral("userAccountControl")), QStringLiteral("66050"));
        QCOMPARE(valueOf(*admin, dn, QStringLiteral("pwdLastSet")), QStringLiteral("0"));
    }

    // First group Global Security; Universal Distribution writes 8 and stays chosen for the
    // next group of the process.
    void groupScreen()
    {
        NewEntry *w = openOnAttributePage(NewEntryRules::group_screen, QStringLiteral("Wiz Group"));
        auto *screen = dynamic_cast<CreateADGroupScreen *>(w->adScreen());
        QVERIFY(screen);
        // These defaults hold only while no other group has been created in this process, so a
        // test that finishes a group with another scope or type must not be placed before this
        // one.
        QVERIFY(screen->globalButton()->isChecked());
        QVERIFY(screen->securityButton()->isChecked());
        // The security bit is the top bit of a signed 32-bit number, which makes the value
        // negative: -2147483648 plus 2 for global gives -2147483646. Universal distribution has no
        // security bit, so 8 stands alone further down.
        QCOMPARE(screen->generateLdapAccountInt(), -2147483646);
        QCOMPARE(screen->groupNamePreWindowsText()->maxLength(), 19);
        screen->universalButton()->click();
        screen->distributionButton()->click();
        QCOMPARE(screen->generateLdapAccountInt(), 8);
        QVERIFY(finishAndWait(w));
        QCOMPARE(valueOf(*admin, QStringLiteral("cn=Wiz Group,") + ad.ouDn(), QStringLiteral("groupType")),
                 QStringLiteral("8"));

        // The choice is remembered from the finished group, so this wizard must be opened after
        // finishAndWait. It is not finished itself; cleanup closes it.
        NewEntry *again = openOnAttributePage(NewEntryRules::group_screen, QStringLiteral("Wiz Group2"));
        auto *second = dynamic_cast<CreateADGroupScreen *>(again->adScreen());
        QVERIFY(second);
        QVERIFY(second->universalButton()->isChecked());
        QVERIFY(second->distributionButton()->isChecked());
    }

    void computerScreen()
    {
        NewEntry *w = openOnAttributePage(NewEntryRules::computer_screen, QStringLiteral("PC01"));
        auto *screen = dynamic_cast<CreateADComputerScreen *>(w->adScreen());
        QVERIFY(screen);
        // Both fields are filled from the RDN value and nothing is typed on this screen, so the
        // entry read back holds exactly what the wizard proposed.
        QCOMPARE(screen->computerNameText()->text(), QStringLiteral("PC01"));
        QCOMPARE(screen->computerNamePreWindowsText()->text(), QStringLiteral("PC01"));
        QCOMPARE(screen->computerNamePreWindowsText()->maxLength(), 19);
        QVERIFY(finishAndWait(w));
        const QString dn = QStringLiteral("cn=PC01,") + ad.ouDn();
        QCOMPARE(valueOf(*admin, dn, QStringLiteral("sAMAccountName")), QStringLiteral("PC01"));
        // 4096 marks a workstation account, where the user screen starts from 512.
        QCOMPARE(valueOf(*admin, dn, QStringLiteral("userAccountControl")), QStringLiteral("4096"));
    }

    void nameTypedAgain_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("cn");
        QTest::addColumn<QString>("message");
        // Each row gives the screen, the RDN value and the message expected when the pre-Windows
        // name is empty. The same steps then run on both screens.
        QTest::newRow("computer") << NewEntryRules::computer_screen << QStringLiteral("PC02")
                                  << QStringLiteral("Please provide Computer name (pre-Windows 2000)");
        QTest::newRow("group") << NewEntryRules::group_screen << QStringLiteral("Wiz Retyped")
                               << QStringLiteral("Please provide Group name (pre-Windows 2000)");
    }

    // Emptying the pre-Windows 2000 name turns Finish off; typing it again on the same page
    // turns it back on, and Finish stores what was typed.
    void nameTypedAgain()
    {
        QFETCH(QString, screen);
        QFETCH(QString, cn);
        QFETCH(QString, message);
        NewEntry *w = openOnAttributePage(screen, cn);
        // The two screens name their field differently, so the cast that succeeds picks the
        // getter. If neither fits, name stays null and the check below ends the test before the
        // field is used.
        QLineEdit *name = nullptr;
        if (auto *computer = dynamic_cast<CreateADComputerScreen *>(w->adScreen()))
            name = computer->computerNamePreWindowsText();
        else if (auto *group = dynamic_cast<CreateADGroupScreen *>(w->adScreen()))
            name = group->groupNamePreWindowsText();
        QVERIFY(name);
        QVERIFY(w->finishButton()->isEnabled());
        // The name is emptied by mouse and keyboard as a user would do it. Simulated keys make
        // QLineEdit emit textEdited as well as textChanged, while setText emits only textChanged.
        QTest::mouseClick(name, Qt::LeftButton);
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(name, Qt::Key_Backspace);
        QVERIFY(!w->finishButton()->isEnabled());
        QCOMPARE(w->messageLabel()->text(), message);
        // The typed name differs from the proposed one, PC02X against PC02. If the proposed name
        // were stored in place of the typed one, the read-back would show it.
        const QString typed = screen == NewEntryRules::computer_screen ? QStringLiteral("PC02X")
                                                                            : QStringLiteral("WizRetypedX");
        QTest::keyClicks(name, typed);
        QVERIFY(w->finishButton()->isEnabled());
        QCOMPARE(w->messageLabel()->text(), QStringLiteral("Click Finish to create an entry"));
        QVERIFY(finishAndWait(w));
        // Read with the ldapsearch tool instead of the program's own LDAP classes. The base scope
        // limits the answer to the new entry itself.
        const test::ProcessResult stored = ad.runLdapTool(
            QStringLiteral("ldapsearch"),
            ad.adminBindArgs() + QStringList{"-LLL", "-b", "cn=" + cn + "," + ad.ouDn(), "-s", "base", "sAMAccountName"});
        // Comparing with a list of one also fails when the attribute is missing or holds more than
        // one value.
        QCOMPARE(test::ldifValues(stored.out, "sAMAccountName"), QList<QByteArray>{typed.toUtf8()});
    }

    // New Container proposes the RDN type the DC takes for top/container: only a name typed,
    // Next and Finish, and the container is there.
    void containerProposesCn()
    {
        const QString dn = QStringLiteral("CN=Wiz Crate,") + ad.ouDn();
        // openOnAttributePage is not used here, so the leftover entry has to be removed by hand
        // before the wizard starts.
        removeEntry(dn);
        auto *w = new NewEntry(nullptr, browser, std::nullopt, ad.ouDn(), QString(), NewEntryRules::container_screen);
        w->show();
        QCOMPARE(w->page(), NewEntry::Page::DistinguishedName);
        // Checked before anything is typed, and the type is not touched afterwards, so the entry
        // is added under the type the wizard itself proposed.
        QCOMPARE(w->rdnTypeCombo(0)->currentText(), QStringLiteral("CN"));
        QTest::keyClicks(w->rdnValueText(0), QStringLiteral("Wiz Crate"));
        QTest::mouseClick(w->nextButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!w->busy() && w->page() == NewEntry::Page::Attributes, 15000);
        QVERIFY(finishAndWait(w));
        const test::ProcessResult stored = ad.runLdapTool(
            QStringLiteral("ldapsearch"), ad.adminBindArgs() + QStringList{"-LLL", "-b", dn, "-s", "base", "objectClass", "cn"});
        QCOMPARE(test::ldifValues(stored.out, "cn"), QList<QByteArray>{"Wiz Crate"});
        // objectClass has several values, since the parent class top is stored too. The test
        // therefore looks for container among them and does not compare the whole list.
        QVERIFY(test::ldifValues(stored.out, "objectClass").contains("container"));
    }

    void contactContainerAndSharedFolder()
    {
        NewEntry *contact = openOnAttributePage(NewEntryRules::contact_screen, QStringLiteral("Wiz Contact"));
        auto *contactScreen = dynamic_cast<CreateADContactScreen *>(contact->adScreen());
        QVERIFY(contactScreen);
        // The whole RDN value is proposed as first name. It is replaced below so that givenName,
        // sn and displayName each get a different text and a mix-up between them would show.
        QCOMPARE(contactScreen->firstNameText()->text(), QStringLiteral("Wiz Contact"));
        contactScreen->firstNameText()->setText(QStringLiteral("Wiz"));
        contactScreen->initialText()->setText(QStringLiteral("W"));
        contactScreen->lastNameText()->setText(QStringLiteral("Contact"));
        contactScreen->displayNameText()->setText(QStringLiteral("Wiz W. Contact"));
        QVERIFY(finishAndWait(contact));
        const QString contactDn = QStringLiteral("cn=Wiz Contact,") + ad.ouDn();
        QCOMPARE(valueOf(*admin, contactDn, QStringLiteral("givenName")), QStringLiteral("Wiz"));
        QCOMPARE(valueOf(*admin, contactDn, QStringLiteral("sn")), QStringLiteral("Contact"));
        QCOMPARE(valueOf(*admin, contactDn, QStringLiteral("initials")), QStringLiteral("W"));
        QCOMPARE(valueOf(*admin, contactDn, QStringLiteral("displayName")), QStringLiteral("Wiz W. Contact"));

        NewEntry *container = openOnAttributePage(NewEntryRules::container_screen, QStringLiteral("Wiz Box"));
        // No screen class is cast to here: the container needs nothing beyond its name, and Finish
        // is pressed without filling anything in.
        QVERIFY(container->adScreen());
        QCOMPARE(container->messageLabel()->text(), QStringLiteral("Please provide value for the attributes. Enter at "
                                                                   "least the required fields marked with *"));
        QVERIFY(finishAndWait(container));
        QCOMPARE(valueOf(*admin, QStringLiteral("cn=Wiz Box,") + ad.ouDn(), QStringLiteral("cn")), QStringLiteral("Wiz Box"));

        NewEntry *folder = openOnAttributePage(NewEntryRules::sharedFolder_screen, QStringLiteral("Wiz Share"));
        auto *folderScreen = dynamic_cast<CreateADSharedFolderScreen *>(folder->adScreen());
        QVERIFY(folderScreen);
        // In the source each backslash is doubled, so the user reads two backslashes, server, one
        // backslash, share.
        QCOMPARE(folder->messageLabel()->text(), QStringLiteral("Please provide network path in \\\\server\\share format"));
        QVERIFY(!folder->finishButton()->isEnabled());
        // Longer than a pre-Windows name: no 19-character cap.
        const QString path = QStringLiteral("\\\\fileserver01\\departments\\engineering");
        // The path has 38 characters. With a 19-character limit QLineEdit would cut it without an
        // error, and the comparison of uNCName at the end would fail.
        folderScreen->networkPathText()->setText(path);
        QVERIFY(folder->finishButton()->isEnabled());
        QVERIFY(finishAndWait(folder));
        QCOMPARE(valueOf(*admin, QStringLiteral("cn=Wiz Share,") + ad.ouDn(), QStringLiteral("uNCName")), path);
    }

    // "New Entry like this" on a user, and the paste of a copied user (copy mode): the user
    // screen filled from the template, its rows narrowed to the user list, the account flags
    // of the copy back to a normal account until the screen writes them.
    void copiedUserKeepsItsListedAttributes()
    {
        // No rows are passed, only the DN of the user that serves as template, so the wizard has
        // to load it first. That is why the next line waits even for the first page.
        auto *like = new NewEntry(nullptr, browser, std::nullopt, ad.userDn(), QString(), NewEntryRules::existing_screen);
        QVERIFY(QTest::qWaitFor([&] { return !like->busy() && like->page() == NewEntry::Page::DistinguishedName; }, 15000));
        // The parent is taken from the template's own DN. The case of a DN has no meaning here and
        // may differ from the fixture's, so both sides are lowered.
        QCOMPARE(like->parentCombo()->currentText().toLower(), ad.ouDn().toLower());
        QVERIFY(like->rdnValueText(0)->text().startsWith(QStringLiteral("copy of ")));
        like->nextButton()->click();
        QVERIFY(QTest::qWaitFor([&] { return !like->busy() && like->page() == NewEntry::Page::Attributes; }, 15000));
        auto *screen = dynamic_cast<CreateADUserScreen *>(like->adScreen());
        QVERIFY(screen);
        for (const browser::OmbrelAttribute &row : like->latestAttributeArray()) {
            QVERIFY2(editors::newentry::CheckForAdUserAttributes::userAttributes.contains(row.attribute, Qt::CaseInsensitive),
                     qPrintable(row.attribute));
            if (row.attribute.compare(QLatin1String("userAccountControl"), Qt::CaseInsensitive) == 0)
                QCOMPARE(row.value, std::optional<QString>(QStringLiteral("512")));
        }

        // Paste: the copied entry's rows and DN, the paste target as parent.
        QList<browser::OmbrelAttribute> rows = like->latestAttributeArray();
        like->closeWizard();
        // This time the rows are given, so the page is checked at once without a wait. The second
        // DN, the base, must win over the copied user's own OU as parent.
        auto *paste = new NewEntry(nullptr, browser, rows, ad.userDn(), ad.baseDn(), NewEntryRules::existing_screen, true);
        QCOMPARE(paste->page(), NewEntry::Page::DistinguishedName);
        QCOMPARE(paste->parentCombo()->currentText(), ad.baseDn());
    }

    // The password reset asks with the Set/Reset Password dialog and sets what it gives:
    // the user then binds with the new password.
    void resetPasswordAsksWithTheDialog()
    {
        const QString dn = QStringLiteral("cn=Wiz User,") + ad.ouDn();
        if (valueOf(*admin, dn, QStringLiteral("cn")) != QLatin1String("Wiz User"))
            QSKIP("needs the user made by userScreen");
        progressmonitor::TreeOperations::TreeTab tab;
        // The tab is put together by hand with just what the reset needs: the browser as target,
        // services on the admin session, the user's DN and the function that asks for the
        // password.
        tab.target = progressmonitor::EntryOperationTarget::forBrowser(browser, nullptr);
        tab.services = progressmonitor::DirectoryServices::forSession(admin);
        tab.currentDn = dn;
        tab.askPassword = editors::newentry::ui::NewEntryCommands::passwordAsker(nullptr, browser);
        const QString password = QStringLiteral("Reset-Pass9");
        // Queued before the reset starts, because the reset waits for the dialog's answer. The
        // timer fires in the dialog's own event loop, finds the visible dialog among the top-level
        // windows, fills it and presses OK.
        QTimer::singleShot(0, [password] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (auto *d = qobject_cast<ADPasswordDialog *>(w); d && d->isVisible()) {
                    d->passwordText()->setText(password);
                    d->confirmPasswordText()->setText(password);
                    d->okButton()->click();
                }
            }
        });
        QVERIFY(progressmonitor::TreeOperations::activeDirectoryResetPassword(tab));
        // The lambda runs anew at each poll, with a fresh bind each time. A refused bind throws,
        // which would end the test, so it is turned into false and tried again for up to 15
        // seconds.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                try {
                    return openLdaps(ad, dn, password)->isConnected();
                } catch (const LDAPException &) {
                    return false;
                }
            }(),
            15000);
    }

    // The dialog takes the domain's 7 characters with complexity.
    void passwordDialogWithTheDomainsRules()
    {
        ADPasswordDialog d(nullptr, ad.userDn(), browser);
        QCOMPARE(d.informationMessage(), QStringLiteral("Password must be atleast 7 characters long\nPasswords must have "
                                                        "a mix of character types from uppercase, lowercase or digit "));
        QVERIFY(!d.okButton()->isEnabled());
        // Eight characters satisfy the length rule, so only the complexity sentence is left: all
        // of them are lowercase.
        d.passwordText()->setText(QStringLiteral("abcdefgh"));
        QCOMPARE(d.errorMessage(),
                 QStringLiteral("Passwords must have a mix of character types from uppercase, lowercase and digit"));
        d.passwordText()->setText(QStringLiteral("Abcdefg1"));
        d.confirmPasswordText()->setText(QStringLiteral("Abcdefg1"));
        QVERIFY(d.okButton()->isEnabled());
        d.okButton()->click();
        // The password can be taken once. The first call hands it over, and the second finds
        // nothing, so the dialog does not keep it after use.
        QCOMPARE(d.takePassword(), std::optional<QString>(QStringLiteral("Abcdefg1")));
        QCOMPARE(d.takePassword(), std::optional<QString>());
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc file is included below it
// because the Q_OBJECT class is declared in this .cpp and not in a header.
QTEST_MAIN(tst_NewEntryAd)
#include "tst_NewEntryAd.moc"

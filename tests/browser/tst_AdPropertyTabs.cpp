// test-labels: ad gui
// The property tabs of the Entry Properties window on a Samba domain controller: which tabs
// each kind of entry gets, and Apply through the entry operations' window: one modify
// request, the tab filled again from the directory, and after a refusal the error report
// and the stored values again.
#include "AdFixture.h"
#include "DialogDriver.h"
#include "KeyStoreHome.h"
#include "ScriptedInteraction.h"

#include "browser/EntryReader.h"
#include "browser/OmbrelBrowser.h"
#include "browser/properties/ui/EntryPropertiesDialog.h"
#include "browser/properties/ui/IntervalPolicyComposite.h"
#include "browser/properties/ui/OrganizationComposite.h"
#include "browser/properties/ui/PwdPropertiesComposite.h"
#include "browser/properties/ui/UserAccountComposite.h"
#include "browser/properties/ui/UserAccountExpiresComposite.h"
#include "browser/properties/ui/DialInComposite.h"
#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "editors/add/util/CreateAttributeList.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPEntry.h"
#include "shell/OmbrelMainApp.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "singletons/ValueEditorLookup.h"
#include "search/ui/BrowseSearchBase.h"
#include "valueeditor/ui/Nano100NumberDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

using namespace ombrel;
using browser::OmbrelBrowser;
using browser::properties::ui::EntryPropertiesDialog;
using namespace browser::properties::ui;
using singletons::ReadWriteFileSingleton;
using test::AdFixture;

// Drives the properties dialog as a user would and checks the outcome in the directory itself. A
// typical test reads an entry through the shared browser, builds a dialog from those rows, sets
// widgets, clicks Apply and reads the attribute again over the browser's connection. The entries
// belong to one live domain and are not put back afterwards, so a test that needs a certain start
// value writes it first. Qt Test runs the slots in the order they stand, and that order counts:
// domainPolicy() sets the lockout threshold to 10, so the lockout test has to run before it.
class tst_AdPropertyTabs : public QObject
{
    Q_OBJECT

    AdFixture ad;
    test::KeyStoreHome home;
    // Shared by the dialogs and by stored() and replace(), so what a test prepares and reads back
    // goes to the same server the dialog works on.
    std::shared_ptr<OmbrelBrowser> browser;
    std::shared_ptr<test::ScriptedInteraction> interaction;
    QString contactDn;

    // The dialog gets the rows as they are at this moment. Changes made with replace() must
    // therefore come before this call, or the fields show the older values.
    std::unique_ptr<EntryPropertiesDialog> dialogFor(const QString &dn)
    {
        const auto result = browser::EntryReader::read(
            browser, dn, ReadWriteFileSingleton::getAllUserAttr(browser->connectionName()), std::nullopt, 0);
        EntryPropertiesDialog::Entry entry;
        entry.dn = dn;
        entry.attributeArray = result.rows;
        // The kind of entry is worked out from the rows just read, not from the DN.
        entry.entryType = editors::add::util::CreateAttributeList::getEntryTypeFromAttributeArray(result.rows, true);
        return std::make_unique<EntryPropertiesDialog>(nullptr, entry, browser);
    }

    // The captions of the tabs behind "General"; the membership tabs are left out (they are
    // made by the membership views).
    static QStringList propertyCaptions(const EntryPropertiesDialog &dialog)
    {
        QStringList captions;
        // Starts at 1 because tab 0 is "General", which is left out of the lists that tabLists()
        // expects.
        for (int i = 1; i < dialog.tabFolder()->count(); ++i) {
            const QString caption = dialog.tabFolder()->tabText(i);
            if (caption != QLatin1String("Member of") && caption != QLatin1String("View/Edit Members"))
                captions << caption;
        }
        return captions;
    }

    // Finds the tab by its C++ type and gives nullptr when the dialog has none. With several tabs
    // of one type it would return just the first, so those are looked up by object name instead.
    template<typename Tab>
    static Tab *tabOf(const EntryPropertiesDialog &dialog)
    {
        return dialog.findChild<Tab *>();
    }

    // Clicks Apply and waits until the tab has been filled again; the outcome.
    static bool applyAndWait(PropertiesSuper *tab)
    {
        // The spy has to exist before the click. wait() reacts only to a signal that arrives while
        // it waits, so this relies on Apply finishing later, from the event loop. A false result
        // means either a timeout or a failed Apply, which is why the refusal tests go on to check
        // the report and the stored values.
        QSignalSpy finished(tab, &PropertiesSuper::applyFinished);
        tab->applyButton()->click();
        if (!finished.wait(30000))
            return false;
        return finished.first().first().toBool();
    }

    // Asks the server again instead of trusting the widgets. An absent attribute gives an empty
    // list, so comparing with QStringList{} is the check that an attribute was removed.
    QStringList stored(const QString &dn, const QString &attribute)
    {
        const auto entry = browser->getConn()->read(dn, {attribute});
        const auto a = entry.getAttribute(attribute);
        return a ? a->getStringValueArray() : QStringList{};
    }

    // Goes straight to the connection, past the dialog. REPLACE works whether or not the attribute
    // has a value yet, so the start state does not depend on what an earlier test left.
    void replace(const QString &dn, const QString &attribute, const QString &value)
    {
        browser->getConn()->modify(dn, {ldap::LDAPModification(ldap::LDAPModification::REPLACE,
                                                               ldap::LDAPAttribute(attribute, value))});
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!ad.available())
            QSKIP(qPrintable(ad.skipReason()));
        QString error;
        QVERIFY2(home.create(&error), qPrintable(error));
        // The certificate is pinned before the connection is made below, at a time when no
        // scripted interaction is installed that could answer a question.
        home.pinPemFile(ad.certFile(), ad.host(), ad.ldapsPort());
        ReadWriteFileSingleton::resetForTesting();
        shell::OmbrelMainApp::updateMaximumText(QStringLiteral("1000"));
        const auto definition = ad.adminOverLdaps(QStringLiteral("AD"));
        connection::OmbrelConnection connection;
        browser = OmbrelBrowser::create(definition, connection.CreateLdapConnection(definition, {}), true, false);
        shell::OmbrelMainApp::setCurrentOmbrelBrowser(browser);
        // Value editors by attribute, as the program looks them up (the intervals' text).
        singletons::ValueEditorLookup::install(singletons::ValueEditorLookup::currentBrowserSchema);
        interaction = test::ScriptedInteraction::install();

        // The other kinds of entry come from the fixture; the contact is made here, and tabLists()
        // is the test that opens it.
        contactDn = QStringLiteral("CN=Cathy Contact,") + ad.ouDn();
        ldap::LDAPEntry contact(contactDn);
        contact.addAttribute(ldap::LDAPAttribute(QStringLiteral("objectClass"), QStringLiteral("contact")));
        contact.addAttribute(ldap::LDAPAttribute(QStringLiteral("cn"), QStringLiteral("Cathy Contact")));
        browser->getConn()->add(contact);
    }
    // Runs after each test function and each data row, so a check for exactly one note counts only
    // the reports of its own test.
    void cleanup() { interaction->clear(); }
    void cleanupTestCase()
    {
        test::ScriptedInteraction::uninstall();
        singletons::ValueEditorLookup::install({});
        browser.reset();
        shell::OmbrelMainApp::reset();
    }

    void tabLists_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QStringList>("captions");
        // The lists are compared in order and character by character: the blank in front of "User"
        // and "Contact" belongs to the caption.
        QTest::newRow("user") << "user"
                              << QStringList{" User", "Address", "Account", "Account Expires", "Telephones",
                                             "Organization", "Profile", "Remote Access"};
        QTest::newRow("contact") << "contact" << QStringList{" Contact", "Address", "Telephones", "Organization"};
        QTest::newRow("group") << "group" << QStringList{"Group"};
        QTest::newRow("computer") << "computer" << QStringList{"Operating System", "Account", "Account Expires"};
        QTest::newRow("domain") << "domain"
                                << QStringList{"Domain Password Properties", "Password Age", "Lockout Policies",
                                               "Password Length"};
        // An empty list means that a container shows nothing besides "General" and the membership
        // tabs that propertyCaptions() filters out.
        QTest::newRow("container") << "ou" << QStringList{};
    }
    void tabLists()
    {
        QFETCH(QString, which);
        // The keys are the values of the "which" column, not the row names: the row "container"
        // looks up "ou". A key missing here would give an empty DN, so a new row needs its entry
        // in this hash.
        const QHash<QString, QString> dns{{"user", ad.userDns().at(1)}, {"contact", contactDn},
                                          {"group", ad.innerGroupDn()}, {"computer", ad.computerDn()},
                                          {"domain", ad.baseDn()}, {"ou", ad.ouDn()}};
        const auto dialog = dialogFor(dns.value(which));
        QTEST(propertyCaptions(*dialog), "captions");
        // propertyCaptions() hides the membership tabs, so their presence is checked here by
        // object name, for every row.
        QVERIFY(dialog->propertyTabs().contains(QStringLiteral("UserGroupMemberShipTabItem")));
    }

    void generalTabAppliesAndRefuses()
    {
        const QString bob = ad.userDns().at(1);
        // Both values are written before the dialog is built: the first name gives a known text to
        // compare with, the mail address gives Apply something to remove.
        replace(bob, QStringLiteral("givenName"), QStringLiteral("Ann"));
        replace(bob, QStringLiteral("mail"), QStringLiteral("bob@example.test"));
        auto dialog = dialogFor(bob);
        auto *general = dialog->findChild<PropertiesSuper *>(QStringLiteral("UserGeneralTabItem"));
        QVERIFY(general);
        auto *first = general->findChild<QLineEdit *>(QStringLiteral("firstNameText"));
        auto *mail = general->findChild<QLineEdit *>(QStringLiteral("emailText"));
        QCOMPARE(first->text(), QStringLiteral("Ann"));

        // Nothing changed: no request, no window.
        general->applyButton()->click();
        QCOMPARE(general->buildModifications().size(), 0);

        first->setText(QStringLiteral("Anne"));
        // An emptied field has to delete the attribute. The check below expects no value at all,
        // not one empty string. Both edits go out with a single Apply.
        mail->clear();
        QVERIFY(applyAndWait(general));
        QCOMPARE(stored(bob, QStringLiteral("givenName")), QStringList{"Anne"});
        QCOMPARE(stored(bob, QStringLiteral("mail")), QStringList{});
        // Read after applyFinished, so these are the texts the tab was filled with again.
        QCOMPARE(first->text(), QStringLiteral("Anne"));
        QCOMPARE(mail->text(), QString());

        // Refused (a pre-Windows 2000 name the domain holds already): the report, then the
        // stored values again.
        const auto group = dialogFor(ad.innerGroupDn());
        // The name lookup starts at this group's own dialog, since the user's dialog from the
        // first half is still alive.
        auto *groupTab = group->findChild<PropertiesSuper *>(QStringLiteral("GroupMainTabItem"));
        auto *name = groupTab->findChild<QLineEdit *>(QStringLiteral("groupNameText"));
        QCOMPARE(name->text(), QStringLiteral("team-red"));
        name->setText(QStringLiteral("all-staff"));
        QVERIFY(!applyAndWait(groupTab));
        // Retried, because the report may appear a little after the tab has signalled the end of
        // Apply.
        QTRY_COMPARE(interaction->notes().size(), 1);
        QCOMPARE(interaction->notes().first().title, QStringLiteral("Error occured while modifying attribute(s)"));
        // The field held "all-staff" when Apply was clicked; after the refusal it must show the
        // directory's value again.
        QCOMPARE(name->text(), QStringLiteral("team-red"));
        QCOMPARE(stored(ad.innerGroupDn(), QStringLiteral("sAMAccountName")), QStringList{"team-red"});
    }

    void accountTab()
    {
        const QString carol = ad.userDns().at(2);
        // A missing attribute turns into 0 here, so the check for 0x200 (NORMAL_ACCOUNT) fails in
        // that case too.
        const int before = stored(carol, QStringLiteral("userAccountControl")).value(0).toInt();
        QVERIFY(before & 0x200);
        auto dialog = dialogFor(carol);
        auto *account = tabOf<UserAccountComposite>(*dialog);
        QVERIFY(account);
        QVERIFY(!account->optionBox(QStringLiteral("Password is expired (PASSWORD_EXPIRED)"))->isEnabled());
        // click() toggles the box, so this relies on the option being off at the start. If it were
        // already on, the click would clear the bit and the comparison below would fail.
        account->optionBox(QStringLiteral("Password never expires (DONT_EXPIRE_PASSWD)"))->click();
        QVERIFY(applyAndWait(account));
        // Only the one bit may change. With 512 (0x200) before, the stored value must be 512 +
        // 65536 = 66048.
        QCOMPARE(stored(carol, QStringLiteral("userAccountControl")), QStringList{QString::number(before | 0x10000)});
        QVERIFY(account->optionBox(QStringLiteral("Password never expires (DONT_EXPIRE_PASSWD)"))->isChecked());

        // A computer's workstation-trust bit stays although no box shows it.
        auto computer = dialogFor(ad.computerDn());
        auto *computerAccount = tabOf<UserAccountComposite>(*computer);
        computerAccount->optionBox(QStringLiteral("Account is disabled (ACCOUNTDISABLE)"))->click();
        QVERIFY(applyAndWait(computerAccount));
        // 4098 is 4096 for the workstation trust plus 2 for the disabled account. Had Apply built
        // the number from the visible boxes alone, the 4096 would be lost.
        QCOMPARE(stored(ad.computerDn(), QStringLiteral("userAccountControl")), QStringList{"4098"});

        // Two account types at once are refused: the report, then the directory's state,
        // read again, on the boxes.
        computerAccount->optionBox(QStringLiteral("Typical User Account (NORMAL_ACCOUNT)"))->click();
        // Must stand before the Apply that causes the message, and the text must match it letter
        // for letter. Qt Test also fails the test when the announced message does not come.
        QTest::ignoreMessage(QtDebugMsg, "Ressetting Values after Exception");
        QVERIFY(!applyAndWait(computerAccount));
        QTRY_COMPARE(interaction->notes().size(), 1);
        QCOMPARE(interaction->notes().first().title, QStringLiteral("Error occured while modifying attribute(s)"));
        QVERIFY(!computerAccount->optionBox(QStringLiteral("Typical User Account (NORMAL_ACCOUNT)"))->isChecked());
        QVERIFY(computerAccount->optionBox(QStringLiteral("Account is disabled (ACCOUNTDISABLE)"))->isChecked());
        QCOMPARE(stored(ad.computerDn(), QStringLiteral("userAccountControl")), QStringList{"4098"});
    }

    // The loop runs to the threshold inclusive, so a threshold of 5 gives six bad binds. Their
    // exit codes are not looked at, since these binds are meant to fail; the lockoutTime read
    // afterwards tells whether they had their effect.
    void lockedOutAccountIsUnlocked()
    {
        // Bad binds beyond the domain's threshold lock the account out.
        for (int i = 0; i <= ad.lockoutThreshold(); ++i)
            ad.runLdapTool(QStringLiteral("ldapwhoami"), {QStringLiteral("-x"), QStringLiteral("-H"), ad.ldapsUrl(),
                                                          QStringLiteral("-D"), ad.userDn(), QStringLiteral("-w"),
                                                          QStringLiteral("wrong password")});
        // An account that is not locked may have no lockoutTime or the value 0, so both are ruled
        // out.
        const QStringList lockout = stored(ad.userDn(), QStringLiteral("lockoutTime"));
        QVERIFY2(!lockout.isEmpty() && lockout.first() != QLatin1String("0"), qPrintable(lockout.join(',')));
        auto dialog = dialogFor(ad.userDn());
        auto *account = tabOf<UserAccountComposite>(*dialog);
        QVERIFY(account->accountIsLockedButton()->isChecked());
        QVERIFY(account->accountIsLockedButton()->isEnabled());
        account->accountIsLockedButton()->click();
        QVERIFY(applyAndWait(account));
        // Unlocking writes 0 and keeps the attribute, unlike the cleared fields of other tabs,
        // which remove it.
        QCOMPARE(stored(ad.userDn(), QStringLiteral("lockoutTime")), QStringList{"0"});
        QVERIFY(!account->accountIsLockedButton()->isChecked());
    }

    void accountExpiresAndRemoteAccess()
    {
        const QString zoe = ad.userDns().at(3);
        auto dialog = dialogFor(zoe);
        auto *expires = tabOf<UserAccountExpiresComposite>(*dialog);
        expires->endOfButton()->setChecked(true);
        // A time in the zone of the machine running the test; the comparison below turns it into
        // UTC, so the result does not depend on that zone.
        const QDateTime end(QDate(2031, 6, 30), QTime(18, 0));
        expires->pick(end);
        QVERIFY(applyAndWait(expires));
        const QString written = stored(zoe, QStringLiteral("accountExpires")).value(0);
        // accountExpires counts units of 100 nanoseconds. 10,000 of them make a millisecond, so a
        // time without a smaller fraction ends in at least four zeros.
        QVERIFY(written.endsWith(QLatin1String("0000")));
        // Decodes the stored number again: it must give the very moment that was picked.
        QCOMPARE(UserAccountExpiresComposite::getDisplayValue(written), std::optional(end.toUTC()));
        expires->neverButton()->setChecked(true);
        QVERIFY(applyAndWait(expires));
        // The largest signed 64-bit number, 2^63 - 1, which Active Directory reads as an account
        // that does not expire.
        QCOMPARE(stored(zoe, QStringLiteral("accountExpires")), QStringList{"9223372036854775807"});

        auto *dialIn = tabOf<DialInComposite>(*dialog);
        // "By policy" is the state without a stored value. That is why choosing it again further
        // down must remove msNPAllowDialin, not write another value.
        QVERIFY(dialIn->policyButton()->isChecked());
        dialIn->allowButton()->setChecked(true);
        QVERIFY(applyAndWait(dialIn));
        QCOMPARE(stored(zoe, QStringLiteral("msNPAllowDialin")), QStringList{"TRUE"});
        dialIn->policyButton()->setChecked(true);
        QVERIFY(applyAndWait(dialIn));
        QCOMPARE(stored(zoe, QStringLiteral("msNPAllowDialin")), QStringList{});
    }

    void managerClearedAndOpened()
    {
        const QString bob = ad.userDns().at(1);
        // The manager must be stored before the dialog reads the entry, or the combo box would
        // have nothing to show or open.
        replace(bob, QStringLiteral("manager"), ad.userDn());
        auto dialog = dialogFor(bob);
        auto *organization = tabOf<OrganizationComposite>(*dialog);
        QCOMPARE(organization->managerCombo()->currentText(), ad.userDn());
        bool opened = false;
        // Registered before the click that opens the window. The title is compared with the
        // manager's DN, so a properties window of another entry leaves the flag false and the wait
        // below runs out.
        test::whenShown<EntryPropertiesDialog>([&](EntryPropertiesDialog *manager) {
            opened = manager->windowTitle() == QStringLiteral("Entry Properties - ") + ad.userDn();
            manager->reject();
        }, 20000);
        organization->findChild<QPushButton *>(QStringLiteral("propertiesButton"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(opened, 20000);

        // "Change.." takes the entry picked in the tree; Apply replaces the manager with it.
        QString picked;
        // The lambda fills "picked" while the click on "changeButton" is still being handled. The
        // checks right after that click do not wait, so they rely on the click returning only once
        // the picker is closed.
        test::whenShown<search::ui::BrowseSearchBase>([&](search::ui::BrowseSearchBase *picker) {
            // The tree may still be empty when the picker appears, so its first row is awaited.
            // The result is dropped on purpose.
            static_cast<void>(QTest::qWaitFor([picker] { return picker->tree()->topLevelItemCount() > 0; }, 15000));
            QTreeWidgetItem *top = picker->tree()->topLevelItem(0);
            picker->tree()->setCurrentItem(top);
            // Taken before OK closes the picker. This text is what the combo box and later the
            // directory must hold.
            picked = picker->textData().value_or(QString());
            picker->okButton()->click();
        }, 20000);
        organization->findChild<QPushButton *>(QStringLiteral("changeButton"))->click();
        QVERIFY(!picked.isEmpty());
        QCOMPARE(organization->managerCombo()->currentText(), picked);
        QVERIFY(applyAndWait(organization));
        QCOMPARE(stored(bob, QStringLiteral("manager")), QStringList{picked});

        // Clearing has to remove the attribute, so stored() must come back empty after Apply.
        organization->findChild<QPushButton *>(QStringLiteral("clearButton"))->click();
        QVERIFY(applyAndWait(organization));
        QCOMPARE(stored(bob, QStringLiteral("manager")), QStringList{});
    }

    void domainPolicy()
    {
        // Known start values for every field changed below, written before the dialog reads them.
        // Each differs from the value set later, as 7 does from the 8 for minPwdLength; otherwise
        // Apply would have nothing to send.
        replace(ad.baseDn(), QStringLiteral("pwdProperties"), QStringLiteral("1"));
        replace(ad.baseDn(), QStringLiteral("minPwdLength"), QStringLiteral("7"));
        // Intervals are stored as negative counts of 100 nanoseconds. A day is 864,000,000,000 of
        // them, and 42 days make 36,288,000,000,000.
        replace(ad.baseDn(), QStringLiteral("maxPwdAge"), QStringLiteral("-36288000000000"));
        replace(ad.baseDn(), QStringLiteral("minPwdAge"), QStringLiteral("0"));
        auto dialog = dialogFor(ad.baseDn());
        auto *properties = tabOf<PwdPropertiesComposite>(*dialog);
        properties->box(QStringLiteral("DOMAIN_LOCKOUT_ADMINS"))->click();
        QVERIFY(applyAndWait(properties));
        // The start value 1 must survive: 1 plus 8 for DOMAIN_LOCKOUT_ADMINS gives 9.
        QCOMPARE(stored(ad.baseDn(), QStringLiteral("pwdProperties")), QStringList{"9"});

        // Looked up by object name, because this dialog holds three tabs of the type
        // IntervalPolicyComposite and tabOf() could not tell them apart.
        auto *age = dialog->findChild<IntervalPolicyComposite *>(QStringLiteral("PaswordAgeTabItem"));
        const QString maxAge = stored(ad.baseDn(), QStringLiteral("maxPwdAge")).value(0);
        QCOMPARE(maxAge, QStringLiteral("-36288000000000"));
        QCOMPARE(age->intervalField(QStringLiteral("maxPwdAge"))->text(), QStringLiteral("-36288000000000 (42 days)"));
        // Changing the days is enough: the old value was 42 whole days, so no hours or minutes
        // remain and the result is exactly one day.
        test::whenShown<valueeditor::ui::Nano100NumberDialog>([](valueeditor::ui::Nano100NumberDialog *d) {
            d->daysSpinner()->setValue(1);
            d->getButton(valueeditor::ui::Nano100NumberDialog::OK)->click();
        });
        age->findChild<QPushButton *>(QStringLiteral("maxPwdAgeTextButton"))->click();
        // The field shows the number with a readable length behind it, while toSend() must give
        // the bare number: one day, negative.
        QCOMPARE(age->toSend(QStringLiteral("maxPwdAge")), QStringLiteral("-864000000000"));
        QVERIFY(applyAndWait(age));
        QCOMPARE(stored(ad.baseDn(), QStringLiteral("maxPwdAge")), QStringList{"-864000000000"});

        auto *lockout = dialog->findChild<IntervalPolicyComposite *>(QStringLiteral("LockOutPolicyTabItem"));
        // Also shows that the threshold is still the fixture's, so setting 10 next is expected to
        // be a real change.
        QCOMPARE(lockout->countSpinner(QStringLiteral("lockoutThreshold"))->value(), ad.lockoutThreshold());
        lockout->countSpinner(QStringLiteral("lockoutThreshold"))->setValue(10);
        // buildModifications() is called here without Apply, so the spinner values have to be
        // taken over by hand first. The count of 2 then shows that the untouched fields of this
        // tab add nothing.
        lockout->setStringValues();
        QCOMPARE(lockout->buildModifications().size(), 2);  // one DELETE/ADD pair
        QVERIFY(applyAndWait(lockout));
        QCOMPARE(stored(ad.baseDn(), QStringLiteral("lockoutThreshold")), QStringList{"10"});

        auto *length = dialog->findChild<IntervalPolicyComposite *>(QStringLiteral("PasswordLengthTabItem"));
        length->countSpinner(QStringLiteral("minPwdLength"))->setValue(8);
        QVERIFY(applyAndWait(length));
        QCOMPARE(stored(ad.baseDn(), QStringLiteral("minPwdLength")), QStringList{"8"});
    }
};

// Supplies main() with the application object the widgets need. The moc output is included after
// it because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(tst_AdPropertyTabs)
#include "tst_AdPropertyTabs.moc"

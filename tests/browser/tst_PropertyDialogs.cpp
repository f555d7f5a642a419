// test-labels: gui ldap
// The entry and attribute properties windows and the operational attributes chooser against a
// real slapd: what the General tabs show, the tab choice by directory kind and entry type,
// the chooser's lists, filters, free entry and what OK, Cancel and the check box store; and a
// property tab whose Apply answers late (through a relay) while the user types on.
#include "DialogDriver.h"
#include "KeyStoreHome.h"
#include "LdapRelay.h"
#include "ReadBack.h"
#include "ScriptedInteraction.h"
#include "DirectoryTestBed.h"

#include "browser/EntryReader.h"
#include "browser/OmbrelAttribute.h"
#include "browser/OmbrelBrowser.h"
#include "browser/operationalattributes/OperationalAttributesList.h"
#include "browser/operationalattributes/ui/OperationalAttributesDialog.h"
#include "browser/properties/util/EntryPropertiesFacts.h"
#include "browser/properties/ui/AttributePropertiesDialog.h"
#include "browser/properties/ui/EntryPropertiesDialog.h"
#include "browser/properties/ui/PropertyDialogCommands.h"
#include "browser/properties/ui/UserGeneralComposite.h"
#include "browser/ui/AttributeTable.h"
#include "browser/ui/BrowserCommandHooks.h"
#include "browser/ui/EntryTreeModel.h"
#include "browser/ui/OmbrelBrowserView.h"
#include "connection/ConnectionDO.h"
#include "ldap/LDAPConnection.h"
#include "shell/OmbrelMainApp.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "singletons/SchemaSingleton.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeView>
#include <QtTest>

using namespace ombrel;
using browser::OmbrelAttribute;
using browser::OmbrelBrowser;
using browser::operationalattributes::OperationalAttributesList;
using browser::operationalattributes::ui::OperationalAttributesDialog;
using browser::properties::ui::AttributePropertiesDialog;
using browser::properties::ui::EntryPropertiesDialog;
using browser::properties::ui::PropertiesSuper;
using browser::properties::ui::UserGeneralComposite;
using browser::ui::OmbrelBrowserView;
using Facts = browser::properties::util::EntryPropertiesFacts;
using singletons::ReadWriteFileSingleton;
using test::SlapdFixture;

namespace {

// Names an entry whose DN has no character that the URL must escape, so the expected URL can take
// it as it stands.
const QString userDn = QStringLiteral("uid=user01,ou=People,dc=example,dc=com");
// The C++ literal holds one backslash before the comma, which is the DN escape that keeps "Smith,
// John" a single value.
const QString smithDn = QStringLiteral("cn=Smith\\, John,ou=People,dc=example,dc=com");

// Replaces the field's text as a user does: a click into it, Ctrl+A, the new text typed.
void retype(QLineEdit *field, const QString &text)
{
    // The events go through the widget as real input. setText() would not do here: it clears the
    // field's modified flag and emits no textEdited, so the field would not look like one the user
    // has changed.
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
}

// The size is given by hand and need not match the length of the value, so a test can tell a sum
// of stored sizes from a sum of text lengths.
OmbrelAttribute row(const QString &name, const QString &value, int size)
{
    OmbrelAttribute r(name, value);
    r.setSize(size);
    return r;
}

} // namespace

// All tests share one slapd and one key store home, and each browser test opens its own
// connection. Changes written to the directory therefore outlast the test that made them, while
// cleanup() resets only the state inside the application.
class tst_PropertyDialogs : public QObject
{
    Q_OBJECT

    test::DirectoryTestBed bed;
    // This refers into bed, so it must stay declared after it: members are initialised in the
    // order of their declaration.
    test::SlapdFixture &slapd = bed.slapd();
    // Empty until initTestCase() has started the bed. The error test reads the recorded notes from
    // it, and cleanup() empties it so that no note carries over into the next test.
    std::shared_ptr<test::ScriptedInteraction> interaction;

    // Returns a browser for a definition that binds as the administrator. The name is also the key
    // under which ReadWriteFileSingleton keeps the attribute lists, so a test that reads or sets
    // those lists must use the same name.
    std::shared_ptr<OmbrelBrowser> open(const QString &name, bool ssl = false)
    {
        auto definition = bed.administratorDefinition(name, QStringLiteral("1000"));
        if (ssl) {
            // Port and flag must change together: the fixture has a separate port for ldaps.
            definition->setPort(QString::number(slapd.ldapsPort()));
            definition->setSsl(true);
        }
        return OmbrelBrowser::create(definition, bed.administratorSession(), false, false);
    }

    // Opens the entry's properties through the tab's hook and hands the window to check.
    static void withEntryProperties(OmbrelBrowserView &view, const QString &dn,
                                    const std::function<void(EntryPropertiesDialog *)> &check)
    {
        // Records that the check really ran. Without it a window that never opens would leave
        // every comparison unexecuted and the test would pass.
        bool seen = false;
        // The watcher has to be armed before the command runs, so that it is already waiting when
        // the window appears.
        test::whenShown<EntryPropertiesDialog>([&](EntryPropertiesDialog *dialog) {
            seen = true;
            check(dialog);
            // A failed QCOMPARE inside check returns from that lambda only, so control still comes
            // back here and the window is closed.
            dialog->reject();
        }, 15000);
        browser::ui::runEntryProperties(view, dn);
        // Polls while the event loop runs, so the window may open after the command has returned.
        QTRY_VERIFY_WITH_TIMEOUT(seen, 20000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        // When this fails, Qt Test runs none of the test functions, so they can rely on a started
        // bed.
        QVERIFY2(bed.startInKeyStoreHome(&error), qPrintable(error));
        interaction = bed.sharedInteraction();
        browser::properties::ui::registerPropertyDialogs();
    }
    // Runs after each test function and also after each data row, which lets rows reuse a
    // connection name such as "Props".
    void cleanup()
    {
        shell::OmbrelMainApp::reset();
        OmbrelBrowserView::resetToolBarMemory();
        interaction->clear();
    }
    void cleanupTestCase()
    {
        // The command hooks are global, so they are emptied before the bed goes away and nothing
        // can be called through them afterwards.
        browser::ui::browserCommandHooks() = {};
        bed.finish();
    }

    // ---- the General tab's record ----

    void subEntriesText_data()
    {
        // Zero stands for "not looked yet", so a real count of zero needs a code of its own, -1.
        // Positive codes are the count itself.
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("not checked") << 0 << "Not Checked";
        QTest::newRow("none") << -1 << "0";
        QTest::newRow("unknown") << -2 << "unknown";
        QTest::newRow("count") << 17 << "17";
    }
    void subEntriesText()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        QCOMPARE(Facts::subEntriesText(code), text);
    }

    // The arguments are: may have children, children were read, number of children. The result is
    // a code for subEntriesText(): 3 becomes "3", -1 becomes "0" and 0 becomes "Not Checked".
    void subEntriesOfTreeItem()
    {
        QCOMPARE(Facts::subEntriesOfTreeItem(true, false, 0), 0);   // may have children, not read
        QCOMPARE(Facts::subEntriesOfTreeItem(false, false, 0), -1); // known to have none
        QCOMPARE(Facts::subEntriesOfTreeItem(true, true, 3), 3);
        // Read and found empty: "0", never "Not Checked".
        QCOMPARE(Facts::subEntriesOfTreeItem(true, true, 0), -1);
    }

    void ldapUrl_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("port");
        QTest::addColumn<bool>("ldaps");
        QTest::addColumn<QString>("dn");
        QTest::addColumn<QString>("url");
        // Commas and equals signs stay readable in the DN part; only characters that would disturb
        // the URL are encoded.
        QTest::newRow("plain") << "dc1.example.com" << "389" << false << "cn=a,dc=example,dc=com"
                               << "ldap://dc1.example.com:389/cn=a,dc=example,dc=com";
        QTest::newRow("ldaps") << "dc1" << "636" << true << "dc=x" << "ldaps://dc1:636/dc=x";
        // A blank, an escaped comma, "?", "#", "%" and "/" cannot end the DN part of the URL.
        QTest::newRow("escaped") << "h" << "389" << false << "cn=Smith\\, John?#%/x,dc=x"
                                 << "ldap://h:389/cn=Smith%5C,%20John%3F%23%25%2Fx,dc=x";
        // Encoding works on the UTF-8 bytes, not on the character: the single "ü" is the two bytes
        // C3 BC and gives %C3%BC.
        QTest::newRow("utf-8") << "h" << "389" << false << QString::fromUtf8("cn=Jürgen") << "ldap://h:389/cn=J%C3%BCrgen";
        // The brackets keep the colons of the address apart from the colon before the port.
        QTest::newRow("ipv6") << "::1" << "389" << false << "dc=x" << "ldap://[::1]:389/dc=x";
        // A port that is no number is left out together with its colon, so the URL stays valid and
        // falls back to the default port of the scheme.
        QTest::newRow("port not a number") << "h" << "x" << false << "dc=x" << "ldap://h/dc=x";
    }
    void ldapUrl()
    {
        QFETCH(QString, host);
        QFETCH(QString, port);
        QFETCH(bool, ldaps);
        QFETCH(QString, dn);
        QFETCH(QString, url);
        QCOMPARE(Facts::ldapUrl({host, port, ldaps}, dn), url);
        // Checks the expected text of the row as well, so a row cannot demand a URL that QUrl
        // would refuse.
        QCOMPARE(QUrl(url).isValid(), true);
    }

    // Builds the record from hand-made rows, without a server. The names are matched regardless of
    // letter case, which the first row and the two spellings of creatorsName exercise.
    void entryRecord()
    {
        const QList<OmbrelAttribute> rows{row("CREATETIMESTAMP", "20240101000000Z", 15), row("cn", "a", 1),
                                          row("creatorsName", "cn=first", 8), row("creatorsname", "cn=second", 9),
                                          row("modifiersName", "cn=m", 4)};
        // The three strings are the required, optional and total counts in that order. The total
        // is taken as given: here it is 5, not 2 + 7, since the first two describe what the schema
        // allows and not what the entry holds.
        const auto record = Facts::createEntryPropertiesDO(rows, -2, {"2", "7", "5"}, {"h", "389", false}, "cn=a");
        QCOMPARE(record.getCreateTimestamp(), std::optional<QString>("20240101000000Z"));
        QCOMPARE(record.getCreatorsName(), std::optional<QString>("cn=second"));  // the last row wins
        // An attribute without a row leaves the optional unset, which differs from an empty text.
        QVERIFY(!record.getModifyTimestamp());
        QCOMPARE(record.getModifiersName(), std::optional<QString>("cn=m"));
        // The sum runs over all rows: 15 + 1 + 8 + 9 + 4 = 37. Both creatorsName rows count
        // although only the last one supplies the name, and so does cn, which has no field in the
        // record.
        QCOMPARE(record.getEntrySize(), std::optional<QString>("37"));
        QCOMPARE(record.getSubentries(), std::optional<QString>("unknown"));
        QCOMPARE(record.getNoOfRequiredAttributes(), std::optional<QString>("2"));
        QCOMPARE(record.getNoOfOptionalAttributes(), std::optional<QString>("7"));
        QCOMPARE(record.getTotalNoofAttributes(), std::optional<QString>("5"));
        QVERIFY(!record.getNumberOfValues());
        // Without rows the size is the text "0" and not an unset value.
        QCOMPARE(Facts::createEntryPropertiesDO({}, 0, {}, {"h", "1", false}, "x").getEntrySize(),
                 std::optional<QString>("0"));
    }

    void propertyTabs_data()
    {
        // The five inputs are handed to propertyTabs() in the order of these columns, and the
        // expected lists fix the order of the tabs as well as their choice.
        QTest::addColumn<bool>("ad");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("domainHead");
        QTest::addColumn<bool>("samba");
        QTest::addColumn<bool>("sambaFlags");
        QTest::addColumn<QStringList>("tabs");
        // This tab belongs to every row, but its place varies: in the middle for an AD user, last
        // for a contact, first for a domain head.
        const QString m = QStringLiteral("UserGroupMemberShipTabItem");
        // A locked-out user still gets the full set of user tabs; the state in the type name does
        // not reduce it.
        QTest::newRow("AD user") << true << "userLockedOut" << false << false << false
                                 << QStringList{"UserGeneralTabItem", "UserAddressTabItem", "UserAccountTabItem",
                                                "UserAccountExpiresTabItem", m, "UserTelephoneTabItem",
                                                "OrganizationsTabItem", "UserProfileTabItem", "DialInTabItem"};
        // A contact has no account, so the account, expiry, profile and dial-in tabs of a user are
        // missing.
        QTest::newRow("AD contact") << true << "contactDisabled" << false << false << false
                                    << QStringList{"UserGeneralTabItem", "UserAddressTabItem", "UserTelephoneTabItem",
                                                   "OrganizationsTabItem", m};
        QTest::newRow("AD group") << true << "groupDisabled" << false << false << false
                                  << QStringList{"GroupMainTabItem", "GroupMemberShipTabItem", m};
        QTest::newRow("AD computer") << true << "computer" << false << false << false
                                     << QStringList{"OperatingSystemTabItem", "UserAccountTabItem",
                                                    "UserAccountExpiresTabItem", m};
        QTest::newRow("LDAP group") << false << "group" << false << false << false
                                    << QStringList{"GroupMemberShipTabItem", m};
        // Outside AD the type "groupDisabled" does not count as a group, unlike "group" in the row
        // above, and only the common tab is left.
        QTest::newRow("LDAP disabled group") << false << "groupDisabled" << false << false << false << QStringList{m};
        // The policy tabs come from the domain head flag and follow the common tab. The names are
        // identifiers compared letter by letter, so their spelling must match the code that
        // returns them.
        QTest::newRow("AD domain head") << true << "container" << true << false << false
                                        << QStringList{m, "PwdPropertiesTabItem", "PaswordAgeTabItem",
                                                       "LockOutPolicyTabItem", "PasswordLengthTabItem"};
        QTest::newRow("LDAP user") << false << "user" << false << false << false << QStringList{m};
        QTest::newRow("Samba account") << false << "user" << false << true << true
                                       << QStringList{"SambaAccountFlagsTabItem", m};
        // Being on a Samba directory is not enough: the account flags tab depends on the last
        // flag, as the two Samba rows show.
        QTest::newRow("Samba other") << false << "user" << false << true << false << QStringList{m};
        // "User" is not "user": an unmatched spelling is no error but falls through to the common
        // tab, just as an empty type does.
        QTest::newRow("type case counts") << true << "User" << false << false << false << QStringList{m};
        QTest::newRow("no type") << true << "" << false << false << false << QStringList{m};
    }
    void propertyTabs()
    {
        QFETCH(bool, ad);
        QFETCH(QString, type);
        QFETCH(bool, domainHead);
        QFETCH(bool, samba);
        QFETCH(bool, sambaFlags);
        QFETCH(QStringList, tabs);
        QCOMPARE(Facts::propertyTabs({ad, type, domainHead, samba, sambaFlags}), tabs);
        // One tab item serves two entry types, so its caption depends on the type. The leading
        // blank is part of the caption.
        QCOMPARE(Facts::tabCaption("UserGeneralTabItem", "contact"), QStringLiteral(" Contact"));
        QCOMPARE(Facts::tabCaption("UserGeneralTabItem", "user"), QStringLiteral(" User"));
    }

    // ---- Apply while the user types on ----

    // The answer of an Apply comes late; the user has typed into another field in the meantime.
    // That field keeps its text when the tab is filled again, and the next Apply writes it.
    void applyKeepsWhatIsTypedWhileItsWriteIsOnItsWay()
    {
        // Only the browser under test talks through the relay. The checks below ask slapd through
        // the fixture, so they see what is stored without passing through the delay.
        test::LdapRelay relay(slapd.host(), slapd.port());
        QString error;
        QVERIFY2(relay.start(&error), qPrintable(error));
        auto fields = bed.fields(QStringLiteral("LateApply"), test::DirectoryTestBed::Bind::Administrator);
        fields.hostName = relay.host();
        fields.port = QString::number(relay.port());
        const auto browser = bed.connectedBrowser(bed.definition(fields));
        QVERIFY(browser);
        // The test changes givenName and sn of this entry and does not put them back, so another
        // test should not rely on their seeded values.
        const QString dn = QStringLiteral("uid=user05,ou=People,dc=example,dc=com");
        const auto read = browser::EntryReader::read(
            browser, dn, ReadWriteFileSingleton::getAllUserAttr(browser->connectionName()), std::nullopt, 0);
        QVERIFY(!read.error);
        // Reads the value from the server itself. The text in the tab would not show whether a
        // write has happened.
        const auto stored = [&](const char *attribute) {
            const auto found = slapd.ldapsearch({QStringLiteral("-b"), dn, QStringLiteral("-s"), QStringLiteral("base"),
                                                 QString::fromLatin1(attribute)});
            return test::ldifValues(found.out, attribute);
        };

        // The tab starts from the rows just read, which are its record of the stored values.
        UserGeneralComposite tab({dn, read.rows, browser, {}, {}, {}});
        tab.show();
        // Mouse and key events need a window that is really on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(&tab));
        auto *firstName = tab.findChild<QLineEdit *>(QStringLiteral("firstNameText"));
        auto *lastName = tab.findChild<QLineEdit *>(QStringLiteral("lastNameText"));
        QVERIFY(firstName && lastName);
        // Pins the starting value, since the check after the first Apply relies on "Stone" still
        // being stored.
        QCOMPARE(lastName->text(), QStringLiteral("Stone"));

        // The delay begins only now, so connecting and reading the entry above are not slowed
        // down.
        relay.delayAnswers(350, 600);
        // The spy must exist before the click, or a quick answer could be missed.
        QSignalSpy finished(&tab, &PropertiesSuper::applyFinished);
        retype(firstName, QStringLiteral("Emmeline"));
        QTest::mouseClick(tab.applyButton(), Qt::LeftButton);
        // This typing falls between the click on Apply and its answer, which is the moment when
        // refilling the tab could overwrite it.
        retype(lastName, QStringLiteral("Stone-Hill"));
        // Guards the test itself: if the answer had already arrived, the checks below would pass
        // without the overlap they are meant to prove.
        QVERIFY2(finished.isEmpty(), "the answer came before the second field was typed: no race was run");
        QVERIFY(finished.wait(20000));
        QCOMPARE(finished.first().first().toBool(), true);
        // The refill after the answer must skip this field, because its text is newer than the
        // write that was answered.
        QCOMPARE(lastName->text(), QStringLiteral("Stone-Hill"));
        QCOMPARE(firstName->text(), QStringLiteral("Emmeline"));
        QCOMPARE(stored("givenName"), QList<QByteArray>{"Emmeline"});
        // The first Apply wrote what the fields held at the click, so the later surname is not on
        // the server yet.
        QCOMPARE(stored("sn"), QList<QByteArray>{"Stone"});

        // Emptied so that first() below is the signal of the second Apply and not the old one.
        finished.clear();
        QTest::mouseClick(tab.applyButton(), Qt::LeftButton);
        QVERIFY(finished.wait(20000));
        QCOMPARE(finished.first().first().toBool(), true);
        QCOMPARE(stored("givenName"), QList<QByteArray>{"Emmeline"});
        // Shows that the tab still regarded the surname as changed after the refill. Had it taken
        // the typed text for the stored value, this Apply would have had nothing to write.
        QCOMPARE(stored("sn"), QList<QByteArray>{"Stone-Hill"});
        QCOMPARE(lastName->text(), QStringLiteral("Stone-Hill"));
        relay.delayAnswers(0, 0);
    }

    // ---- the window, opened through the tab ----

    void entryPropertiesWindow_data()
    {
        QTest::addColumn<QString>("dn");
        QTest::addColumn<QString>("subentries");
        // The three rows cover the sources of the count: a tree item whose children were read, one
        // not yet opened, and a DN without a tree item, for which the window must not claim zero.
        QTest::newRow("expanded base") << SlapdFixture::baseDn() << "3";
        QTest::newRow("never expanded") << "ou=People,dc=example,dc=com" << "Not Checked";
        QTest::newRow("not in the tree") << userDn << "Not Checked";
    }
    void entryPropertiesWindow()
    {
        QFETCH(QString, dn);
        QFETCH(QString, subentries);
        const auto browser = open(QStringLiteral("Props"));
        OmbrelBrowserView view(browser);
        // The children of the base arrive later. Opening the window before they are there would
        // show "Not Checked" instead of 3 in the first row.
        QTRY_VERIFY_WITH_TIMEOUT(view.entryModel()->rowCount(view.entryModel()->index(0, 0)) == 3, 10000);

        // The expected values come from a separate read with the attribute list of the same
        // connection, because sizes and operational values depend on which attributes are
        // requested.
        const auto read = browser::EntryReader::read(
            browser, dn, ReadWriteFileSingleton::getAllUserAttr(QStringLiteral("Props")), std::nullopt, 0);
        QVERIFY(!read.error);
        int size = 0;
        QString creator;
        for (const OmbrelAttribute &r : read.rows) {
            size += r.getSize();
            if (r.getAttribute().compare(QLatin1String("creatorsName"), Qt::CaseInsensitive) == 0)
                creator = r.getValue().value_or(QString());
        }
        // Keeps the comparisons below meaningful: an empty creator or a size of zero could match a
        // window that shows nothing.
        QVERIFY(!creator.isEmpty());
        QVERIFY(size > 0);

        withEntryProperties(view, dn, [&](EntryPropertiesDialog *dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Entry Properties - ") + dn);
            QCOMPARE(dialog->tabFolder()->tabText(0), QStringLiteral("General"));
            QCOMPARE(dialog->fieldText(QStringLiteral("Entry Size:")), QString::number(size) + QStringLiteral(" bytes"));
            QCOMPARE(dialog->fieldText(QStringLiteral("Subentries:")), subentries);
            QCOMPARE(dialog->fieldText(QStringLiteral("No. of Req. Attributes:")), QString::number(read.requiredCount));
            QCOMPARE(dialog->fieldText(QStringLiteral("No. of Opt. Attributes:")), QString::number(read.optionalCount));
            QCOMPARE(dialog->fieldText(QStringLiteral("Total No. of Attributes:")), QString::number(read.rows.size()));
            // The field's text repeats its label, followed by two blanks. The DN is added after
            // arg() and so is never searched for place markers.
            QCOMPARE(dialog->fieldText(QStringLiteral("URL:")),
                     QStringLiteral("URL:  ldap://127.0.0.1:%1/").arg(slapd.port()) + dn);
            QCOMPARE(dialog->fieldText(QStringLiteral("Creator's Name:")), creator);
            QVERIFY(!dialog->fieldText(QStringLiteral("Modifier's Name")).isEmpty());
            QCOMPARE(dialog->propertyTabs(), QStringList{"UserGroupMemberShipTabItem"});
            // The window must not block the browser behind it, which is also why the helper waits
            // for it instead of relying on the call to return after closing.
            QVERIFY(!dialog->isModal());
        });
    }

    // The title reads the DN's values as a user writes them; the DN field keeps the server's
    // form, which a user copies.
    void entryPropertiesTitleReadsTheDn()
    {
        // The seed has the entry already (68) when another test added it first.
        const int added = slapd.ldapadd("dn: cn=Smith\\, John,ou=People,dc=example,dc=com\nobjectClass: person\n"
                                        "cn: Smith, John\nsn: Smith\n\n").exitCode;
        // Accepting both codes makes the test independent of which tests ran before it.
        QVERIFY2(added == 0 || added == 68, qPrintable(QString::number(added)));
        // The hex pair \2C is another way to write the escaped comma, so this DN names the same
        // entry as the one added above with a backslash and a comma.
        const QString dn = QStringLiteral("cn=Smith\\2C John,ou=People,dc=example,dc=com");
        const auto browser = open(QStringLiteral("Props"));
        OmbrelBrowserView view(browser);
        withEntryProperties(view, dn, [&](EntryPropertiesDialog *dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Entry Properties - cn=Smith, John,ou=People,dc=example,dc=com"));
            auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("dnText"));
            QVERIFY(field);
            // The unescaped title can no longer be parsed as a DN, as its first comma looks like a
            // separator. The field has to keep the escaped form.
            QCOMPARE(field->text(), dn);
        });
    }

    // An ldaps connection's URL, with the DN percent-encoded; a read that fails is reported.
    void entryPropertiesUrlAndErrors()
    {
        const auto browser = open(QStringLiteral("Secure"), true);
        OmbrelBrowserView view(browser);
        withEntryProperties(view, smithDn, [&](EntryPropertiesDialog *dialog) {
            // The text contains %5C and %20, which arg() could also read as place markers 5 and
            // 20. A single arg() replaces only the lowest one, %1, so the escapes survive; a
            // second arg() call here would damage the URL.
            QCOMPARE(dialog->fieldText(QStringLiteral("URL:")),
                     QStringLiteral("URL:  ldaps://127.0.0.1:%1/cn=Smith%5C,%20John,ou=People,dc=example,dc=com")
                         .arg(slapd.ldapsPort()));
        });

        browser::ui::runEntryProperties(view, QStringLiteral("cn=missing,dc=example,dc=com"));
        // The failure is reported after the call returns, so the test waits for the note before it
        // reads the text.
        QTRY_VERIFY_WITH_TIMEOUT(!interaction->notes().isEmpty(), 10000);
        QVERIFY(interaction->told().join('\n').contains(QStringLiteral("cn=missing,dc=example,dc=com")));
        // topLevelWidgets() lists hidden windows too, so this also requires that the window closed
        // above has been deleted.
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<EntryPropertiesDialog *>(w));
    }

    // ---- attribute properties ----

    void attributeProperties()
    {
        const auto browser = open(QStringLiteral("Attrs"));
        const auto schema = browser->getSchemaSingleton();
        QVERIFY(schema);
        // cn names no syntax of its own: it has the syntax of its superior, name.
        const auto cn = AttributePropertiesDialog::propertiesOf(*schema, QStringLiteral("cn"));
        QCOMPARE(cn.syntax, std::optional<QString>("1.3.6.1.4.1.1466.115.121.1.15"));
        QCOMPARE(cn.syntaxDesc, std::optional<QString>("Directory String"));
        // An unknown type gives a record without a syntax and not a failure.
        QVERIFY(!AttributePropertiesDialog::propertiesOf(*schema, QStringLiteral("noSuchType")).syntax);

        OmbrelBrowserView view(browser);
        // The row is made by hand and no such value is read from the server, so the window can
        // only have it from the selected table row. The size 12 is the length of "Ada Lovelace", 3
        // + 1 + 8.
        OmbrelAttribute shown(QStringLiteral("cn"), QStringLiteral("Ada Lovelace"));
        shown.setAttributeType(QStringLiteral("String"));
        shown.setSize(12);
        view.attributeTable()->setRows({shown});
        view.attributeTable()->selectRow(0);
        bool seen = false;
        test::whenShown<AttributePropertiesDialog>([&](AttributePropertiesDialog *dialog) {
            seen = true;
            // Closes the window on every way out of the lambda, including the early return of a
            // failed comparison. The command below would otherwise not return.
            const auto close = qScopeGuard([dialog] { dialog->reject(); });
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Attribute Properties"));
            QCOMPARE(dialog->fieldText(QStringLiteral("Name:")), QStringLiteral("cn"));
            QCOMPARE(dialog->fieldText(QStringLiteral("Value:")), QStringLiteral("Ada Lovelace"));
            QCOMPARE(dialog->fieldText(QStringLiteral("Type:")), QStringLiteral("String"));
            QCOMPARE(dialog->fieldText(QStringLiteral("Size:")), QStringLiteral("12 bytes"));
            QCOMPARE(dialog->fieldText(QStringLiteral("Syntax OID:")), QStringLiteral("1.3.6.1.4.1.1466.115.121.1.15"));
            QCOMPARE(dialog->fieldText(QStringLiteral("Usage:")), QStringLiteral("USER_APPLICATIONS"));
            QTableWidget *flags = dialog->flagsTable();
            // Checked before the loop, since item() returns null for a row that does not exist.
            QCOMPARE(flags->rowCount(), 3);
            QStringList names;
            QList<bool> marks;
            for (int r = 0; r < 3; ++r) {
                names << flags->item(r, 0)->text();
                // The mark is kept as data under Qt::UserRole and not as the text of the cell.
                marks << flags->item(r, 1)->data(Qt::UserRole).toBool();
            }
            QCOMPARE(names, (QStringList{"Modifiable", "Collective", "Single Valued"}));
            QCOMPARE(marks, (QList<bool>{true, false, false}));
        });
        // The blanks around the name must not reach the lookup: the window still shows "cn" and
        // finds its syntax.
        browser::ui::runAttributeProperties(view, QStringLiteral(" cn "));
        // No waiting here, unlike for the entry window: the call returns only after the window has
        // been shown and closed.
        QVERIFY(seen);

        QVERIFY(AttributePropertiesDialog::isChecked(QStringLiteral("YES")));
        QVERIFY(!AttributePropertiesDialog::isChecked(QStringLiteral("no")));
        QVERIFY(!AttributePropertiesDialog::isChecked(QString()));
        // An empty value shows an empty field.
        AttributePropertiesDialog empty(nullptr, OmbrelAttribute(QStringLiteral("mail"), QStringLiteral("")), userDn,
                                        {}, browser);
        QCOMPARE(empty.fieldText(QStringLiteral("Value:")), QString());
        // The dialog shows the properties it was handed. The record is empty, so the field stays
        // empty even though a browser with a schema is available.
        QCOMPARE(empty.fieldText(QStringLiteral("Syntax OID:")), QString());
    }

    // ---- operational attributes ----

    void operationalLists()
    {
        QCOMPARE(OperationalAttributesList::operationalListArray.size(), 93);
        QCOMPARE(OperationalAttributesList::operationalListArray.first(), QStringLiteral("ibm-entryuuid"));
        // The built-in list does contain a repeated name, so code that uses it must remove
        // duplicates itself, as createListForFiltered() is checked to do below.
        QCOMPARE(OperationalAttributesList::operationalListArray.count(QStringLiteral("localEntryID")), 2);
        QCOMPARE(OperationalAttributesList::selectedOperationalListArray.size(), 45);
        QCOMPARE(OperationalAttributesList::selectedOperationalListArray, OmbrelBrowser::selectedOperationalListArray);

        // Splits at commas, trims each part and drops the empty ones, so neither a trailing nor a
        // doubled comma yields a nameless attribute.
        QCOMPARE(OperationalAttributesList::splitFreeEntry(QStringLiteral(" a ,  b,")), (QStringList{"a", "b"}));
        QCOMPARE(OperationalAttributesList::splitFreeEntry(QStringLiteral("a,,b")), (QStringList{"a", "b"}));
        // In an LDAP search "*" asks for all user attributes; the operational ones have to be
        // named one by one after it. Repeats are removed and the first occurrence keeps its place.
        QCOMPARE(OperationalAttributesList::requestList({"a", "b", "a"}), (QStringList{"*", "a", "b"}));
        // Whatever the name suggests, the result is the first list without the names in the second
        // one, each once: "c" goes and the second "a" is dropped.
        QCOMPARE(OperationalAttributesList::compareListAndRemoveFromSecond({"a", "b", "a", "c"}, {"c"}),
                 (QStringList{"a", "b"}));
        // With false, each name takes out just its first occurrence, so the later "a" stays behind
        // "b". With true the names are appended without looking for repeats.
        QCOMPARE(OperationalAttributesList::updateList(false, {"a", "b", "a"}, {"a"}), (QStringList{"b", "a"}));
        QCOMPARE(OperationalAttributesList::updateList(true, {"a"}, {"a"}), (QStringList{"a", "a"}));

        // Limited to what the schema knows, in its spelling, each once.
        const auto browser = open(QStringLiteral("Lists"));
        const QStringList known = OperationalAttributesList::createListForFiltered(*browser->getSchemaSingleton());
        QVERIFY(known.contains(QStringLiteral("createTimestamp")));  // as slapd spells it
        QVERIFY(!known.contains(QStringLiteral("createTimeStamp")));
        QVERIFY(known.contains(QStringLiteral("entryUUID")));
        QVERIFY(known.contains(QStringLiteral("pwdChangedTime")));
        QVERIFY(!known.contains(QStringLiteral("ibm-entryuuid")));
        QVERIFY(!known.contains(QStringLiteral("nsRoleDN")));
        QCOMPARE(known.count(QStringLiteral("pwdPolicySubentry")), 1);
        // removeDuplicates() returns how many entries it took out, so 0 proves that there were
        // none. It works on a copy because known is const.
        QCOMPARE(QStringList(known).removeDuplicates(), 0);
    }

    void operationalChooser()
    {
        const QString name = QStringLiteral("Chooser");
        const auto browser = open(name);
        // The first list is what is requested from the server, the second what the chooser shows
        // on the right. They differ in passwordPolicySubentry, so the check of rightArray() tells
        // which one the window reads.
        ReadWriteFileSingleton::setAllUserAttr(name, QStringList{"*", "pwdChangedTime", "pwdReset"},
                                               QStringList{"pwdChangedTime", "pwdReset", "passwordPolicySubentry"});
        // Sets a known start for the check box, which the second window expects to find unchecked.
        ReadWriteFileSingleton::saveOperationalAttributesRegardlessOfValue(name, false);
        OmbrelBrowserView view(browser);
        QStringList before = ReadWriteFileSingleton::getAllUserAttr(name);

        bool seen = false;
        test::whenShown<OperationalAttributesDialog>([&](OperationalAttributesDialog *dialog) {
            seen = true;
            // A failed check leaves the window by Cancel, so the opener returns.
            auto close = qScopeGuard([dialog] { dialog->reject(); });
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Select Operational Attributes to Display"));
            QCOMPARE(dialog->rightArray(), (QStringList{"pwdChangedTime", "pwdReset", "passwordPolicySubentry"}));
            // A name on the right is never offered on the left, in either source.
            QVERIFY(dialog->leftArray().contains(QStringLiteral("createTimestamp")));
            QVERIFY(!dialog->leftArray().contains(QStringLiteral("pwdReset")));
            // Switches the source of the left list to the whole schema, where a user attribute
            // such as cn appears. Switching back must remove it again.
            dialog->allAvailableButton()->setChecked(true);
            QVERIFY(dialog->leftArray().contains(QStringLiteral("cn")));
            QVERIFY(!dialog->leftArray().contains(QStringLiteral("pwdChangedTime")));
            dialog->filteredButton()->setChecked(true);
            QVERIFY(!dialog->leftArray().contains(QStringLiteral("cn")));

            // The filters ignore letter case; the hint text filters nothing.
            QCOMPARE(dialog->leftFilter()->text(), OperationalAttributesDialog::filterHint);
            // The click is what empties the hint. Without it the typed text would be added to the
            // hint.
            QTest::mouseClick(dialog->rightFilter(), Qt::LeftButton);
            QCOMPARE(dialog->rightFilter()->text(), QString());
            QTest::keyClicks(dialog->rightFilter(), QStringLiteral("PWD"));
            // "PWD" finds two of the three names; passwordPolicySubentry does not contain these
            // letters in a row. The filter changes only what is shown, and clearing it brings all
            // three back.
            QCOMPARE(dialog->shownRight(), (QStringList{"pwdChangedTime", "pwdReset"}));
            dialog->rightFilter()->clear();
            QCOMPARE(dialog->shownRight().size(), 3);

            // ">>" appends the selected names; the free entry adds names as typed.
            const auto found = dialog->leftList()->findItems(QStringLiteral("createTimestamp"), Qt::MatchExactly);
            QCOMPARE(found.size(), 1);
            found.first()->setSelected(true);
            dialog->moveRight();
            QCOMPARE(dialog->rightArray().last(), QStringLiteral("createTimestamp"));
            QVERIFY(!dialog->leftArray().contains(QStringLiteral("createTimestamp")));
            QTest::keyClicks(dialog->freeEntryField(), QStringLiteral(" a ,  b,pwdReset"));
            dialog->addFreeEntry();
            QCOMPARE(dialog->freeEntryField()->toPlainText(), QString());
            // The first four places hold the three stored names and createTimestamp. The free
            // entry does not look for repeats, so pwdReset is now in the list twice.
            QCOMPARE(dialog->rightArray().mid(4), (QStringList{"a", "b", "pwdReset"}));
            dialog->rightList()->findItems(QStringLiteral("a"), Qt::MatchExactly).first()->setSelected(true);
            dialog->moveLeft();
            // A name moved back goes to the end of the left list, even one like "a" that came from
            // the free entry and not from a source list.
            QCOMPARE(dialog->leftArray().last(), QStringLiteral("a"));

            QVERIFY(dialog->plusSignHint());  // slapd is no AD, AD LDS or Red Hat directory
            // Must come before accept(): the guard would otherwise call reject() on the window
            // just accepted when the lambda ends.
            close.dismiss();
            dialog->accept();
        });
        // The command is found by its position in the View menu, so inserting or moving an entry
        // before it means changing this number.
        view.viewMenu()->actions().at(11)->trigger();
        QVERIFY(seen);
        // The stored choice is the right list exactly as it stood, including the second pwdReset.
        QCOMPARE(ReadWriteFileSingleton::getAllOperationalAttr(name),
                 (QStringList{"pwdChangedTime", "pwdReset", "passwordPolicySubentry", "createTimestamp", "b",
                              "pwdReset"}));
        // The request list is derived from the choice: "*" in front and each name once, so the
        // second pwdReset is gone.
        QCOMPARE(ReadWriteFileSingleton::getAllUserAttr(name),
                 (QStringList{"*", "pwdChangedTime", "pwdReset", "passwordPolicySubentry", "createTimestamp", "b"}));
        // Taken after OK, as the state that Cancel must leave unchanged.
        before = ReadWriteFileSingleton::getAllUserAttr(name);

        // Cancel stores no list, but the check box was stored when it changed.
        seen = false;
        test::whenShown<OperationalAttributesDialog>([&](OperationalAttributesDialog *dialog) {
            seen = true;
            const auto close = qScopeGuard([dialog] { dialog->reject(); });
            QVERIFY(!dialog->regardlessOfValueBox()->isChecked());
            // The caption ends in a carriage return and a line feed, and the comparison includes
            // them.
            QCOMPARE(dialog->regardlessOfValueBox()->text(),
                     QStringLiteral("Display all Operational Attributes regardless of value\r\n"));
            dialog->regardlessOfValueBox()->click();
            // Puts a name on the right that would reach the stored list if Cancel saved anything.
            QTest::keyClicks(dialog->freeEntryField(), QStringLiteral("zzz"));
            dialog->addFreeEntry();
        });
        browser::ui::runSelectOperationalAttributes(view);
        QVERIFY(seen);
        // "zzz" was dropped with the window, while the next check finds the box's new state stored
        // although the same window was cancelled.
        QCOMPARE(ReadWriteFileSingleton::getAllUserAttr(name), before);
        QVERIFY(ReadWriteFileSingleton::getOperationalAttributesRegardlessOfValue(name));
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so the generated moc
// code has to be included after it.
QTEST_MAIN(tst_PropertyDialogs)
#include "tst_PropertyDialogs.moc"

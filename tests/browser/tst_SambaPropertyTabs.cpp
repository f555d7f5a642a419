// test-labels: ldap gui
// The Samba account tab on a slapd that knows the Samba schema: which entries get it, and
// what its Apply writes into sambaAcctFlags, also when its answer comes late (through a relay)
// while the user ticks on.
#include "KeyStoreHome.h"
#include "LdapRelay.h"
#include "ScriptedInteraction.h"
#include "DirectoryTestBed.h"

#include "browser/EntryReader.h"
#include "browser/OmbrelBrowser.h"
#include "browser/properties/ui/EntryPropertiesDialog.h"
#include "browser/properties/ui/SambaAccountFlagsComposite.h"
#include "connection/ConnectionDO.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPEntry.h"
#include "shell/OmbrelMainApp.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QtTest>

using namespace ombrel;
using browser::OmbrelBrowser;
using browser::properties::ui::EntryPropertiesDialog;
using browser::properties::ui::PropertiesSuper;
using browser::properties::ui::SambaAccountFlagsComposite;
using singletons::ReadWriteFileSingleton;
using test::SlapdFixture;

namespace {

// The Samba account definitions the tab needs (from the Samba LDAP schema).
const QByteArray sambaSchema = R"(
attributetype ( 1.3.6.1.4.1.7165.2.1.20 NAME 'sambaSID'
	DESC 'Security ID'
	EQUALITY caseIgnoreIA5Match
	SUBSTR caseExactIA5SubstringsMatch
	SYNTAX 1.3.6.1.4.1.1466.115.121.1.26{64} SINGLE-VALUE )
attributetype ( 1.3.6.1.4.1.7165.2.1.26 NAME 'sambaAcctFlags'
	DESC 'Account Flags'
	EQUALITY caseIgnoreIA5Match
	SYNTAX 1.3.6.1.4.1.1466.115.121.1.26{16} SINGLE-VALUE )
objectclass ( 1.3.6.1.4.1.7165.2.2.6 NAME 'sambaSamAccount' SUP top AUXILIARY
	DESC 'Samba 3.0 Auxilary SAM Account'
	MUST ( uid $ sambaSID )
	MAY ( cn $ sambaAcctFlags $ displayName $ description ) )
)";

const QString sambaUser = QStringLiteral("uid=user01,ou=People,dc=example,dc=com");

} // namespace

// One slapd, one browser and one Samba entry serve all the tests, and what a test writes stays
// stored for the next. A test that depends on the flags therefore calls storeFlags() first; the
// object class and the SID come from initTestCase() and must stay in place.
class tst_SambaPropertyTabs : public QObject
{
    Q_OBJECT

    SlapdFixture slapd;
    test::KeyStoreHome home;
    std::shared_ptr<OmbrelBrowser> browser;

    // Reads the entry's user attributes from the server at the time of the call, so flags have to
    // be stored before it. The entry type is "user" for every DN, even for an ou, so a difference
    // in tabs between two entries doesn't come from the type.
    std::unique_ptr<EntryPropertiesDialog> dialogFor(const QString &dn)
    {
        const auto result = browser::EntryReader::read(
            browser, dn, ReadWriteFileSingleton::getAllUserAttr(browser->connectionName()), std::nullopt, 0);
        EntryPropertiesDialog::Entry entry;
        entry.dn = dn;
        entry.attributeArray = result.rows;
        entry.entryType = QStringLiteral("user");
        return std::make_unique<EntryPropertiesDialog>(nullptr, entry, browser);
    }

    // The stored flags as an independent reader (ldapsearch) sees them.
    QString storedFlags()
    {
        // The base scope limits the search to the user's own entry.
        const auto result = slapd.ldapsearch({QStringLiteral("-b"), sambaUser, QStringLiteral("-s"),
                                              QStringLiteral("base"), QStringLiteral("sambaAcctFlags")});
        for (const QByteArray &line : result.out.split('\n')) {
            // 16 is the length of "sambaAcctFlags: ", so "sambaAcctFlags: [UX]" gives "[UX]".
            if (line.startsWith("sambaAcctFlags: "))
                return QString::fromUtf8(line.mid(16));
        }
        // No such line means the attribute is absent, which stays distinct from stored flags
        // without a letter, "[]".
        return QString();
    }

    // REPLACE drops whatever an earlier test left, so the call works from any state of this
    // single-valued attribute. It uses the browser's direct session and is not slowed by the relay
    // of the last test.
    void storeFlags(const QString &flags)
    {
        browser->getConn()->modify(sambaUser, {ldap::LDAPModification(ldap::LDAPModification::REPLACE,
                                                                      ldap::LDAPAttribute(QStringLiteral("sambaAcctFlags"), flags))});
    }

    // Clicks Apply and returns true only if applyFinished arrives within 20 seconds and its first
    // argument is true. The spy has to exist before the click. As wait() counts only signals that
    // come after it has begun, this relies on the answer arriving through the event loop, not
    // during click().
    static bool applyAndWait(PropertiesSuper *tab)
    {
        QSignalSpy finished(tab, &PropertiesSuper::applyFinished);
        tab->applyButton()->click();
        return finished.wait(20000) && finished.first().first().toBool();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(home.create(&error), qPrintable(error));
        SlapdFixture::Options options;
        // The schema has to be in the options before the start: without it the server would not
        // know the class and attributes added below.
        options.extraSchema = sambaSchema;
        QVERIFY2(slapd.start(options, &error), qPrintable(error));
        ReadWriteFileSingleton::resetForTesting();
        auto conn = ombrel::test::administratorSession(slapd);
        auto definition = std::make_shared<connection::ConnectionDO>();
        definition->setConnectionName(QStringLiteral("samba"));
        definition->setHostName(slapd.host());
        definition->setPort(QString::number(slapd.port()));
        definition->setBaseDn(SlapdFixture::baseDn());
        definition->setEntryCountLimit(QStringLiteral("1000"));
        definition->setTimeout(QStringLiteral("30"));
        definition->setFilter(QStringLiteral("(objectClass=*)"));
        definition->setBindDN(SlapdFixture::rootDn());
        browser = OmbrelBrowser::create(definition, conn, false, false);
        shell::OmbrelMainApp::setCurrentOmbrelBrowser(browser);
        // The three additions go in one request because the schema ties them together:
        // sambaSamAccount requires a sambaSID, and neither sambaSID nor sambaAcctFlags is allowed
        // on the entry without the class. The flags are stored as [XU], not in the order in which
        // the tab writes them.
        conn->modify(sambaUser,
                     {ldap::LDAPModification(ldap::LDAPModification::ADD,
                                             ldap::LDAPAttribute(QStringLiteral("objectClass"), QStringLiteral("sambaSamAccount"))),
                      ldap::LDAPModification(ldap::LDAPModification::ADD,
                                             ldap::LDAPAttribute(QStringLiteral("sambaSID"), QStringLiteral("S-1-5-21-1-2-3-1001"))),
                      ldap::LDAPModification(ldap::LDAPModification::ADD,
                                             ldap::LDAPAttribute(QStringLiteral("sambaAcctFlags"), QStringLiteral("[XU]")))});
    }
    void cleanupTestCase()
    {
        browser.reset();
        shell::OmbrelMainApp::reset();
    }

    // A Samba directory alone is not enough for the tab: the directory check holds for both
    // entries below, but only the one with the Samba attributes gets it.
    void tabChoice()
    {
        QVERIFY(browser->checkIfSambaDirectory());
        const auto dialog = dialogFor(sambaUser);
        QCOMPARE(dialog->propertyTabs(),
                 (QStringList{"SambaAccountFlagsTabItem", "UserGroupMemberShipTabItem"}));
        QCOMPARE(dialog->tabFolder()->tabText(1), QStringLiteral("Account"));
        // Another entry of the same directory has no such row: no Samba tab.
        QVERIFY(!dialogFor(QStringLiteral("ou=People,dc=example,dc=com"))
                     ->propertyTabs()
                     .contains(QStringLiteral("SambaAccountFlagsTabItem")));
    }

    void flagsWritten()
    {
        storeFlags(QStringLiteral("[XU]"));
        auto dialog = dialogFor(sambaUser);
        // The tab belongs to the dialog, so the pointer is good only while the dialog lives.
        auto *tab = dialog->findChild<SambaAccountFlagsComposite *>();
        QVERIFY(tab->box(QLatin1Char('U'))->isChecked() && tab->box(QLatin1Char('X'))->isChecked());
        // Unchanged, but the letters go back in their fixed order.
        QVERIFY(applyAndWait(tab));
        QCOMPARE(storedFlags(), QStringLiteral("[UX]"));
        // The tab is filled again from the entry as read after the change.
        QVERIFY(tab->box(QLatin1Char('U'))->isChecked() && tab->box(QLatin1Char('X'))->isChecked());
        // With both boxes cleared the tab writes an empty pair of brackets; it does not delete the
        // attribute.
        tab->box(QLatin1Char('U'))->click();
        tab->box(QLatin1Char('X'))->click();
        QVERIFY(applyAndWait(tab));
        QCOMPARE(storedFlags(), QStringLiteral("[]"));
        QVERIFY(!tab->box(QLatin1Char('U'))->isChecked());
    }

    // A box ticked while the Apply of another one is on its way stays ticked when the answer
    // comes, and the next Apply writes it.
    void boxTickedWhileTheWriteIsOnItsWay()
    {
        // Starts with U alone, so D and X are both free to be ticked, and U has to survive both
        // writes.
        storeFlags(QStringLiteral("[U]"));
        // Only the session made below passes through the relay. The relay must be started before
        // its host and port are used, and as it is declared first it is destroyed after the tab,
        // the browser and the session that depend on it.
        test::LdapRelay relay(slapd.host(), slapd.port());
        QString error;
        QVERIFY2(relay.start(&error), qPrintable(error));
        auto session = std::make_shared<ldap::LDAPConnection>();
        session->connect(relay.host(), relay.port());
        session->bind(3, SlapdFixture::rootDn(), SlapdFixture::rootPassword().toUtf8());
        auto definition = std::make_shared<connection::ConnectionDO>();
        definition->setConnectionName(QStringLiteral("samba-late"));
        definition->setHostName(relay.host());
        definition->setPort(QString::number(relay.port()));
        definition->setBaseDn(SlapdFixture::baseDn());
        definition->setEntryCountLimit(QStringLiteral("1000"));
        definition->setTimeout(QStringLiteral("30"));
        definition->setFilter(QStringLiteral("(objectClass=*)"));
        definition->setBindDN(SlapdFixture::rootDn());
        const auto late = OmbrelBrowser::create(definition, session, false, false);
        const auto read = browser::EntryReader::read(
            late, sambaUser, ReadWriteFileSingleton::getAllUserAttr(late->connectionName()), std::nullopt, 0);
        QVERIFY(!read.error);

        // The tab is used without its dialog, and is shown because the test sends real mouse
        // clicks to it.
        SambaAccountFlagsComposite tab({sambaUser, read.rows, late, {}, {}, {}});
        tab.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tab));
        // A click on the box's indicator, as a user ticks it.
        const auto tick = [](QCheckBox *box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2)); };
        QCheckBox *disabled = tab.box(QLatin1Char('D'));
        QCheckBox *noExpiry = tab.box(QLatin1Char('X'));
        QVERIFY(disabled && noExpiry && !disabled->isChecked() && !noExpiry->isChecked());

        // Set only now, so that the connect, the bind and the first read are not held back. The
        // delay leaves time to tick the second box before the answer to the Apply.
        relay.delayAnswers(350, 600);
        QSignalSpy finished(&tab, &PropertiesSuper::applyFinished);
        tick(disabled);
        QVERIFY(disabled->isChecked());
        // The write takes the boxes as they stand at this click, U and D; X is ticked just after
        // it.
        QTest::mouseClick(tab.applyButton(), Qt::LeftButton);
        tick(noExpiry);
        // Had the answer already come, the rest would pass without testing the overlap, so the
        // test fails here instead.
        QVERIFY2(finished.isEmpty(), "the answer came before the second box was ticked: no race was run");
        QVERIFY(finished.wait(20000));
        QCOMPARE(finished.first().first().toBool(), true);
        QCOMPARE(storedFlags(), QStringLiteral("[DU]"));
        QVERIFY(disabled->isChecked());
        // The server holds [DU] at this point, so a tab simply filled again from the entry would
        // have cleared X.
        QVERIFY(noExpiry->isChecked());

        // Emptied so that first() below is the result of the second Apply. No box is touched in
        // between: the X in [DUX] comes from the tick made during the first write.
        finished.clear();
        QTest::mouseClick(tab.applyButton(), Qt::LeftButton);
        QVERIFY(finished.wait(20000));
        QCOMPARE(finished.first().first().toBool(), true);
        QCOMPARE(storedFlags(), QStringLiteral("[DUX]"));
        relay.delayAnswers(0, 0);
    }
};

// Qt Test runs the functions in the order of their declaration, so tabChoice() sees the entry as
// initTestCase() left it. The macro also creates the application object that the widgets need.
QTEST_MAIN(tst_SambaPropertyTabs)
#include "tst_SambaPropertyTabs.moc"

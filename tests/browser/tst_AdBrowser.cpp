// test-labels: ad
// A browser on a Samba domain controller: its server kind (and the switch that turns the
// detection off), the domain's naming contexts and password policy, the domain controllers,
// the deleted users, the attributes the directory forbids changing and the types of its
// entries.
#include "AdFixture.h"
#include "KeyStoreHome.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPEntry.h"
#include "ldap/LDAPSearchResults.h"
#include "shell/OmbrelMainApp.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "singletons/SchemaSingleton.h"

#include <QtTest>

using ombrel::browser::OmbrelBrowser;
using ombrel::connection::ConnectionDO;
using ombrel::connection::OmbrelConnection;
using ombrel::ldap::LDAPConnection;
using ombrel::shell::OmbrelMainApp;
using ombrel::singletons::ReadWriteFileSingleton;
using ombrel::test::AdFixture;

// Runs the browser against the live directory that AdFixture provides. The slots share one
// browser, opened in initTestCase(), and compare its answers with names known to the fixture or
// with values read straight over its LDAP connection.
class tst_AdBrowser : public QObject
{
    Q_OBJECT

    AdFixture ad;
    ombrel::test::KeyStoreHome home;
    // Opened once and used by the slots below; stays null when the directory is unavailable and
    // the tests are skipped.
    std::shared_ptr<OmbrelBrowser> browser;

    // The name steers the detection: with the suffix -IGNOREAUTODETECTION the last argument of
    // create() is true and the server isn't treated as Active Directory.
    std::shared_ptr<OmbrelBrowser> open(const QString &name)
    {
        const auto d = ad.adminOverLdaps(name);
        OmbrelConnection connection;
        return OmbrelBrowser::create(d, connection.CreateLdapConnection(d, {}), true,
                                     name.endsWith(QLatin1String("-IGNOREAUTODETECTION")));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A skip in initTestCase() skips the whole class, so the slots can use the browser without
        // testing it for null.
        if (!ad.available())
            QSKIP(qPrintable(ad.skipReason()));
        QString error;
        QVERIFY2(home.create(&error), qPrintable(error));
        // The server's certificate has to be pinned before open() below connects over LDAPS, and
        // the key store home has to exist before that.
        home.pinPemFile(ad.certFile(), ad.host(), ad.ldapsPort());
        ReadWriteFileSingleton::resetForTesting();
        // A known starting value, so serverKind() can tell that detection changed the maximum to
        // 0.
        OmbrelMainApp::updateMaximumText(QStringLiteral("1000"));
        browser = open(QStringLiteral("AD"));
    }
    void cleanupTestCase()
    {
        // The browser goes before the application state is reset. When the tests were skipped it
        // is null, and reset() does nothing.
        browser.reset();
        OmbrelMainApp::reset();
    }

    void serverKind()
    {
        QVERIFY(browser->checkIfActiveDirectory());
        QVERIFY(!browser->checkIfEDirectory());
        QVERIFY(!browser->checkIfRedHat());
        // Active Directory answers in full: the maximum results become "no limit".
        QCOMPARE(OmbrelMainApp::maxResultsText(), QStringLiteral("0"));

        // The browser opened first has left the maximum at 0. Setting it back to 1000 lets the
        // check below show that the ignoring browser doesn't touch it.
        OmbrelMainApp::updateMaximumText(QStringLiteral("1000"));
        const auto ignoring = open(QStringLiteral("AD-IGNOREAUTODETECTION"));
        QVERIFY(!ignoring->checkIfActiveDirectory());
        QVERIFY(!ignoring->checkIfADAMDirectory());
        QCOMPARE(OmbrelMainApp::maxResultsText(), QStringLiteral("1000"));
        // The other kinds are still looked for in the schema.
        QVERIFY(!ignoring->checkIfEDirectory());
        QVERIFY(!ignoring->checkIfSambaDirectory());
        QVERIFY(ignoring->getSchemaSingleton()->checkAttributeExist(QStringLiteral("sAMAccountName")));
    }

    void domainFacts()
    {
        QCOMPARE(browser->getADDomainNameArray(), QStringList{ad.baseDn()});
        QCOMPARE(browser->getADSchemaContainerName(), ad.schemaDn());
        QVERIFY(browser->checkADDomain(ad.baseDn()));
        // The comparison is case-sensitive: the lower-case spelling of the same DN isn't accepted.
        QVERIFY(!browser->checkADDomain(ad.baseDn().toLower()));

        // The policy as the domain object holds it.
        const auto domain = browser->getConn()->read(ad.baseDn(), {QStringLiteral("pwdProperties"),
                                                                   QStringLiteral("minPwdLength")});
        const int properties = domain.getAttribute(QStringLiteral("pwdProperties"))->getStringValue().toInt();
        const int length = domain.getAttribute(QStringLiteral("minPwdLength"))->getStringValue().toInt();
        QCOMPARE(browser->getADPasswordLength(), length);
        // The lowest bit of pwdProperties is the complexity flag; the other bits don't matter
        // here.
        QCOMPARE(browser->getADPasswordComplex(), (properties & 1) != 0);

        // The server object's name (as the directory spells it) and the forest's suffix.
        const QStringList controllers = browser->ChildListForADDC();
        QCOMPARE(controllers.size(), 2);
        // The list starts with a heading, so the single controller makes two entries.
        QCOMPARE(controllers.first(), QStringLiteral("--Domain Controllers--"));
        QCOMPARE(controllers.last().toLower(), ad.dcHostName().toLower());
        QVERIFY(controllers.last().endsWith(QLatin1String(".example.test")));
        // A second call must give the same list, not one with the entries added again.
        QCOMPARE(browser->ChildListForADDC(), controllers);
    }

    void deletedUsers()
    {
        // Deletion changes the rest of the name and moves the entry under the deleted objects
        // container, so a match needs this first part at the start and the container at the end.
        const QString cn = ad.deletedUserDn().section(QLatin1Char(','), 0, 0);  // CN=<name>
        const QStringList deleted = browser->ADDeletedObjects();
        QCOMPARE(std::count_if(deleted.cbegin(), deleted.cend(),
                               [&](const QString &dn) {
                                   return dn.startsWith(cn) &&
                                          dn.endsWith(QLatin1Char(',') + ad.deletedObjectsDn(), Qt::CaseInsensitive);
                               }),
                 1);
        // Without the show-deleted control the directory lists none.
        auto plain = browser->getConn()->search(ad.baseDn(), LDAPConnection::SCOPE_SUB,
                                                QStringLiteral("(&(objectClass=user)(isDeleted=TRUE))"),
                                                {QStringLiteral("distinguishedName")}, false);
        int entries = 0;
        while (plain->hasMore()) {
            // next() throws for a reference. Catching it inside the loop lets the search go on,
            // and the count covers real entries alone.
            try {
                plain->next();
                ++entries;
            } catch (const std::exception &) {
                // references to the application partitions
            }
        }
        QCOMPARE(entries, 0);
    }

    void systemAttributes()
    {
        QVERIFY(browser->checkIfAttributeIsSystem(QStringLiteral("userAccountControl")));
        // Attribute names are matched case-sensitively here.
        QVERIFY(!browser->checkIfAttributeIsSystem(QStringLiteral("useraccountcontrol")));
        QVERIFY(!browser->checkIfAttributeIsSystem(QStringLiteral("name")));
        QVERIFY(!browser->checkIfAttributeIsSystem(QStringLiteral("objectClass")));
        QVERIFY(!browser->checkIfAttributeIsSystem(QStringLiteral("description")));
    }

    void entryTypes()
    {
        const auto typeOf = [this](const QString &dn) {
            // Reads the entry with the attribute list subAttr and lets getEntryType() decide from
            // the result.
            return browser->getEntryType(browser->getConn()->read(dn, OmbrelBrowser::subAttr));
        };
        QCOMPARE(typeOf(ad.userDn()), QStringLiteral("user"));
        // In Active Directory a computer also carries the object class user, so the more specific
        // class has to win.
        QCOMPARE(typeOf(ad.computerDn()), QStringLiteral("computer"));
        QCOMPARE(typeOf(ad.innerGroupDn()), QStringLiteral("group"));
        QCOMPARE(typeOf(ad.ouDn()), QStringLiteral("container"));
    }
};

QTEST_GUILESS_MAIN(tst_AdBrowser)
#include "tst_AdBrowser.moc"

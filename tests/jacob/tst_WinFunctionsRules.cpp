// The directory-integration layer without a domain: the platform test, the controller names
// made from the controller list, the principal's parts, and what the readers and writers do
// when there is no Kerberos ticket and no open connection.
#include "jacob/KerberosCache.h"
#include "jacob/WinFunctions.h"
#include "ldap/LDAPException.h"

#include <QTemporaryDir>
#include <QtTest>

using ombrel::jacob::KerberosCache;
using ombrel::jacob::WinFunctions;

class tst_WinFunctionsRules : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private Q_SLOTS:
    void initTestCase()
    {
        // An empty credential cache: nobody is logged on to a domain.
        qputenv("KRB5CCNAME", ("FILE:" + dir.filePath("empty-cache")).toUtf8());
        qputenv("KRB5_CONFIG", dir.filePath("no-krb5.conf").toUtf8());
    }

    void testPlatformTest_data()
    {
        QTest::addColumn<QString>("osName");
        QTest::addColumn<bool>("windows");
        QTest::newRow("Windows XP") << "Windows XP" << true;
        QTest::newRow("WINDOWS 7") << "WINDOWS 7" << true;
        QTest::newRow("Linux") << "Linux" << false;
        QTest::newRow("Mac OS X") << "Mac OS X" << false;
        QTest::newRow("Darwin") << "Darwin" << false;
    }
    void testPlatformTest()
    {
        QFETCH(QString, osName);
        QFETCH(bool, windows);
        QCOMPARE(WinFunctions::windowsOperatingSystem(osName), windows);
    }

    void testControllerName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("name");
        QTest::newRow("server object") << "LDAP://CN=NTDS Settings,CN=DC1,CN=Servers,CN=Site,CN=Sites,"
                                          "CN=Configuration,DC=example,DC=test"
                                       << ".example.test" << "dc1.example.test";
        QTest::newRow("escaped comma stays") << "LDAP://CN=NTDS Settings,CN=DC\\,2,CN=Servers,DC=x" << ".x.test"
                                             << "dc,2.x.test";
        QTest::newRow("no suffix") << "LDAP://CN=NTDS Settings,CN=Dc3,CN=Servers" << "" << "dc3";
    }
    void testControllerName()
    {
        QFETCH(QString, path);
        QFETCH(QString, suffix);
        QFETCH(QString, name);
        QCOMPARE(WinFunctions::controllerNameFromPath(path, suffix), name);
    }

    void testPrincipalParts()
    {
        QCOMPARE(KerberosCache::realmOf("alice@EXAMPLE.TEST"), "EXAMPLE.TEST");
        QCOMPARE(KerberosCache::userOf("alice@EXAMPLE.TEST"), "alice");
        QCOMPARE(KerberosCache::realmOf("alice"), "");
    }

    // Without a ticket the readers answer absent; the writers and the controller list need a
    // bound connection of the caller and say so.
    void testWithoutTicket()
    {
        QVERIFY(!WinFunctions::loggedOnPrincipal());
        QVERIFY(!WinFunctions::getDomainName());
        QVERIFY(!WinFunctions::getUserFullDNOfLoggedInUser());
        QVERIFY(!WinFunctions::getLoggedOnDomainController());
        const auto message = [](auto call) {
            try {
                call();
            } catch (const ombrel::ldap::LDAPException &e) {
                return e.message();
            }
            return QStringLiteral("no failure");
        };
        QCOMPARE(message([] { WinFunctions::createPassword("cn=u", "secret"); }),
                 "Setting a password needs a Kerberos ticket of the domain (kinit) or a bound connection");
        QCOMPARE(message([] { WinFunctions::moveEntry("ou=a", "cn=u,ou=b", "cn=u"); }),
                 "Moving an entry needs a Kerberos ticket of the domain (kinit) or a bound connection");
        QCOMPARE(message([] { WinFunctions::getLDAPDC(QString()); }),
                 "Listing the domain controllers needs a Kerberos ticket of the domain (kinit) or a bound connection");
    }
};

QTEST_GUILESS_MAIN(tst_WinFunctionsRules)
#include "tst_WinFunctionsRules.moc"

// test-labels: ad
// The automation experiments on the Samba domain controller with the logged-on user's Kerberos
// ticket: the controller list, a move of a test entry, and the query program refused by the
// directory layer for a database connection string.
#include "AdFixture.h"
#include "KeyStoreHome.h"

#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPEntry.h"
#include "samples/TestWinFunctions.h"
#include "samples/ado/test.h"
#include "samples/jacob/TestCom.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

using namespace ombrel;
using test::AdFixture;

// Calls the main functions of three samples inside the test process, with string streams in place
// of the console, and checks their exit codes and output. initTestCase first prepares a key store
// home and a Kerberos ticket for the administrator, which the later slots build on. The move slot
// also uses the LDAP command line tools, to create its entries beforehand and to look for the
// result in the directory itself.
class tst_SampleDirectoryIntegration : public QObject
{
    Q_OBJECT

    AdFixture ad;
    test::KeyStoreHome home;
    // Holds the ticket file and is removed together with the test object.
    QTemporaryDir caches;

private Q_SLOTS:
    void initTestCase()
    {
        // A skip in initTestCase skips the slots too, so none of them runs without a controller.
        if (!ad.available())
            QSKIP(qPrintable(ad.skipReason()));
        QString error;
        QVERIFY2(home.create(&error), qPrintable(error));
        home.trustPemFile(ad.caFile());
        singletons::ReadWriteFileSingleton::resetForTesting();
        const auto result = ad.kinit("Administrator@" + ad.realm(), ad.adminPassword(), caches.filePath("ticket"));
        // The exit code means something only if the process finished, so that is checked first.
        QVERIFY2(result.finished && result.exitCode == 0, qPrintable(result.describe("kinit")));
    }

    void controllerNames()
    {
        QString text;
        QString errors;
        QTextStream out(&text);
        QTextStream err(&errors);
        QCOMPARE(samples::TestWinFunctions::main(out, err), 0);
        // Keeps the leading dot: "dc1.example.test" gives ".example.test".
        const QString suffix = ad.dcHostName().mid(ad.dcHostName().indexOf('.'));
        // Both sides are lower-cased because host names ignore case.
        QCOMPARE(text.toLower(), QStringLiteral("domain controller: dc1%1\n").arg(suffix.toLower()));
        // A value whose RDN ends in "=" gives "null"; a host name without a dot, no suffix.
        QCOMPARE(samples::TestWinFunctions::names({{QStringLiteral("CN=NTDS Settings,CN=,CN=Servers")}, {QString()}}, "dc1"),
                 QStringList({"null", "null"}));
    }

    void moveThroughTheIntegrationLayer()
    {
        const QString base = samples::jacob::TestCom::domainDn(ad.dnsDomain());
        QCOMPARE(base.toLower(), ad.baseDn().toLower());
        // The container comes before the contact because a parent must exist before its child is
        // added; the blank line ends each record.
        const QByteArray ldif = "dn: CN=alabama," + ad.baseDn().toUtf8() + "\nobjectClass: container\n\n"
                                "dn: CN=test21,CN=alabama," + ad.baseDn().toUtf8() + "\nobjectClass: contact\n\n";
        const auto add = ad.runLdapTool(QStringLiteral("ldapadd"), ad.adminBindArgs(), ldif);
        QVERIFY2(add.finished && add.exitCode == 0, qPrintable(add.describe("ldapadd")));
        QString text;
        QString errors;
        QTextStream out(&text);
        QTextStream err(&errors);
        QCOMPARE(samples::jacob::TestCom::main(out, err), 0);
        // A successful move writes nothing to the output stream.
        QCOMPARE(text, QString());
        // The moved entry is looked up as user12 below CN=Users, by a separate tool and not
        // through the sample's own code.
        const auto search = ad.runLdapTool(QStringLiteral("ldapsearch"),
                                           ad.adminBindArgs() + QStringList{"-LLL", "-b", ad.baseDn(), "(cn=user12)", "dn"});
        QVERIFY2(search.out.toLower().contains(("dn: CN=user12,CN=Users," + ad.baseDn()).toLower().toUtf8()), search.out.constData());
    }

    void queryProgramRefusesADatabase()
    {
        QString text;
        QString errors;
        QTextStream out(&text);
        QTextStream err(&errors);
        // A value inherited from the environment would lead past the first case, where the
        // variable is absent.
        qunsetenv("OMBREL_SAMPLE_ADO_CONNECTION_STRING");
        QCOMPARE(samples::ado::test::main(out, err), 1);
        QVERIFY(errors.contains("OMBREL_SAMPLE_ADO_CONNECTION_STRING"));
        qputenv("OMBREL_SAMPLE_ADO_CONNECTION_STRING", "DRIVER={SQL Server};SERVER=db.example.test;DATABASE=pubs");
        // The stream appends to this string, so clearing it leaves only the second run's message
        // for the next check.
        errors.clear();
        QCOMPARE(samples::ado::test::main(out, err), 1);
        QVERIFY2(errors.contains("not supported"), qPrintable(errors));
        qunsetenv("OMBREL_SAMPLE_ADO_CONNECTION_STRING");
    }
};

// No widgets are used here, so a QCoreApplication is enough and no display is needed.
QTEST_GUILESS_MAIN(tst_SampleDirectoryIntegration)
#include "tst_SampleDirectoryIntegration.moc"

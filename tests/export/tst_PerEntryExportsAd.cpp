// test-labels: ad
// On one Samba AD domain controller: the saved-task form names the controller as a tab does, and a nested member-of export names the primary group and the inherited groups.
#include "AdTestBed.h"
#include "SettingsHome.h"
#include "browser/OmbrelBrowser.h"
#include "export/ControllerDiscovery.h"
#include "export/ExportSource.h"
#include "export/PerEntryExport.h"
#include "ldap/LDAPConnection.h"
#include "progressmonitor/JobMonitor.h"

#include <QtTest>

using namespace ombrel;
using export_::PerEntryExport;

class tst_PerEntryExportsAd : public QObject
{
    Q_OBJECT
    test::AdFixture ad;
    test::AdSessionBed bed{ad};
    QTemporaryDir out;

private Q_SLOTS:
    void initTestCase()
    {
        if (const QString why = bed.start(); !why.isEmpty())
            QSKIP(qPrintable(why));
        QVERIFY(out.isValid());
    }

    // A saved task names the controller as a tab's controller list does: after its server
    // object, in the domain of the configuration partition.
    void controllerNamedAsTheTabNamesIt()
    {
        const QStringList named{QStringLiteral("--Domain Controllers--"), QStringLiteral("DC1.") + ad.dnsDomain()};
        QCOMPARE(export_::ControllerDiscovery::controllersOf(*bed.session()), named);
        const auto tab = browser::OmbrelBrowser::create(ad.adminOverLdaps(QStringLiteral("AD")), bed.session(), false, false);
        QCOMPARE(tab->ChildListForADDC(), named);
    }

    void nestedMemberOfNamesThePrimaryGroup()
    {
        PerEntryExport::Policy policy;
        policy.format = PerEntryExport::Format::Csv;
        policy.flags.showUserMemberOf = true;
        policy.exportDN = false;
        policy.valueSeparator = QStringLiteral("|");
        policy.requestedAttributes = {QStringLiteral("sAMAccountName"), QStringLiteral("memberOf"),
                                      QStringLiteral("primaryGroupID")};
        export_::ExportSearch search;
        search.base = ad.ouDn();
        search.filter = QStringLiteral("(sAMAccountName=%1)").arg(ad.userSam());
        search.attributes = policy.requestedAttributes;
        export_::ExportSource source;
        source.session = bed.session();
        source.connectionName = QStringLiteral("AD");
        PerEntryExport job(out.filePath(QStringLiteral("memberof.csv")), search, source, policy);
        progressmonitor::JobMonitor monitor;
        job.run(monitor);
        QVERIFY(job.fileCreated());
        QCOMPARE(job.exported(), 1);
        QFile f(out.filePath(QStringLiteral("memberof.csv")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString csv = QString::fromUtf8(f.readAll());
        QVERIFY2(csv.contains(ad.outerGroupDn() + QStringLiteral("  (Inherited From: CN=Team Red)|") + ad.innerGroupDn()
                              + QStringLiteral("|CN=Domain Users")),
                 qPrintable(csv));
    }
};

QTEST_GUILESS_MAIN(tst_PerEntryExportsAd)
#include "tst_PerEntryExportsAd.moc"

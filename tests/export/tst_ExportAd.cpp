// test-labels: ad
// Against the Samba AD DC: a saved statement task whose filter holds "isDeleted=" sends the
// show-deleted control and finds the deleted user; an LDIF import on Active Directory leaves
// out the attributes the directory maintains itself.
#include "AdTestBed.h"
#include "SettingsHome.h"
#include "export/ExportProgressDirect.h"
#include "export/LdifExportProgress.h"
#include "export/LdifImport.h"
#include "ldap/LDAPConnection.h"
#include "singletons/LoadSchemaForUnattended.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "sql/PageObject.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace ombrel;

class tst_ExportAd : public QObject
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
        singletons::LoadSchemaForUnattended::resetForTesting();
    }

    void deletedObjectsOfASavedTask()
    {
        const sql::PageObject page(ad.baseDn(), 2, QStringLiteral("(&(isDeleted=TRUE)(sAMAccountName=%1))").arg(ad.deletedUserSam()),
                                   {QStringLiteral("cn")}, std::nullopt);
        auto task = std::make_shared<export_::LdifExportProgress>(
            out.filePath(QStringLiteral("deleted.ldif")), export_::ExportSearch::fromPageObject(page, QStringLiteral("0"), {}, true),
            export_::ExportSource::forSession(bed.session(), QStringLiteral("AD")));
        QVERIFY(task->search().showDeleted);
        const auto result = export_::ExportProgressDirect::run(*task);
        QVERIFY2(result.succeeded, qPrintable(result.error));
        QCOMPARE(task->count(), 1);

        // The same search from a window sends no show-deleted control: nothing is found.
        auto interactive = std::make_shared<export_::LdifExportProgress>(
            out.filePath(QStringLiteral("none.ldif")), export_::ExportSearch::fromPageObject(page, QStringLiteral("0"), {}, false),
            export_::ExportSource::forSession(bed.session(), QStringLiteral("AD")));
        QVERIFY(export_::ExportProgressDirect::run(*interactive).succeeded);
        QCOMPARE(interactive->count(), 0);
    }

    void ldifImportLeavesOutDirectoryManagedAttributes()
    {
        QVERIFY(export_::LdifImport::isDirectoryManaged(QStringLiteral("whenCreated"), nullptr));
        QVERIFY(!export_::LdifImport::isDirectoryManaged(QStringLiteral("objectClass"), nullptr));
        QVERIFY(!export_::LdifImport::isDirectoryManaged(QStringLiteral("name"), nullptr));
        singletons::LoadSchemaForUnattended::instance().loadSchema(*bed.session());
        const auto schema = singletons::LoadSchemaForUnattended::instance().loaded();
        const QString dn = QStringLiteral("CN=Ina Import,") + ad.ouDn();
        QFile file(out.filePath(QStringLiteral("ad.ldif")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("dn: " + dn.toUtf8() + "\nobjectClass: top\nobjectClass: person\nobjectClass: organizationalPerson\n"
                   "objectClass: user\ncn: Ina Import\nsAMAccountName: ina\nwhenCreated: 20200101000000.0Z\n"
                   "uSNCreated: 1\nuserAccountControl: 514\npwdLastSet: 0\nobjectSid:: AQUAAAAAAAUVAAAA\n\n");
        file.close();
        export_::LdifImport import(bed.session(), true, schema);
        QList<export_::LdifImport::Status> seen;
        QCOMPARE(import.run(file.fileName(), false, {}, [&](const export_::LdifImport::Status &s) { seen << s; }),
                 export_::LdifImport::Stop::EndOfFile);
        QCOMPARE(seen.size(), 1);
        QVERIFY2(!seen.first().failed, qPrintable(seen.first().error));
        const auto r = ad.runLdapTool(QStringLiteral("ldapsearch"), ad.adminBindArgs() + QStringList{
                                          QStringLiteral("-LLL"), QStringLiteral("-b"), dn, QStringLiteral("-s"),
                                          QStringLiteral("base"), QStringLiteral("sAMAccountName")});
        QVERIFY2(r.out.contains("sAMAccountName: ina"), r.err.constData());
    }
};

QTEST_GUILESS_MAIN(tst_ExportAd)
#include "tst_ExportAd.moc"

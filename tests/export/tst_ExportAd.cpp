// test-labels: ad
// Against the Samba AD DC: a saved statement task whose filter holds "isDeleted=" sends the
// show-deleted control and finds the deleted user; an LDIF import on Active Directory leaves
// out the attributes the directory maintains itself; time words in a tab's statements reach
// the controller as times it reads, in the form the statement's own tab decides.
#include "AdTestBed.h"
#include "SettingsHome.h"
#include "export/ExportProgressDirect.h"
#include "export/LdifExportProgress.h"
#include "export/LdifImport.h"
#include "export/WritableAttributes.h"
#include "browser/OmbrelBrowser.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPEntry.h"
#include "search/SearchRun.h"
#include "shell/OmbrelMainApp.h"
#include "sql/SqlStatementRunner.h"
#include "singletons/LoadSchemaForUnattended.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "sql/PageObject.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

using namespace ombrel;

// Runs exports, statements and an import against a live directory and checks what the server
// itself returns. One fixture and one session serve all the tests: the first slot starts them, and
// the tests then take the session from the bed and write their files to a shared temporary folder.
// The deleted-object test compares two exports that differ in one flag. The date test turns
// statements into filters through a tab's runner, then searches with those filters. The import
// test writes a record to disk, imports it and looks the entry up with a separate tool.
class tst_ExportAd : public QObject
{
    Q_OBJECT
    test::AdFixture ad;
    // Takes a reference to the fixture, so it has to be declared after it: members are built in
    // declaration order and destroyed in reverse.
    test::AdSessionBed bed{ad};
    QTemporaryDir out;

private Q_SLOTS:
    void initTestCase()
    {
        // An empty string means the bed started; any other text is the reason it could not. A skip
        // in this slot skips every test of the class.
        if (const QString why = bed.start(); !why.isEmpty())
            QSKIP(qPrintable(why));
        singletons::LoadSchemaForUnattended::resetForTesting();
    }

    void deletedObjectsOfASavedTask()
    {
        // The account name in the filter pins the search to a single user, which is why the count
        // below can be compared with exactly 1.
        const sql::PageObject page(ad.baseDn(), 2, QStringLiteral("(&(isDeleted=TRUE)(sAMAccountName=%1))").arg(ad.deletedUserSam()),
                                   {QStringLiteral("cn")}, std::nullopt);
        // The last argument of fromPageObject is the only thing that sets this search apart from
        // the interactive one below, so the differing counts come from that flag.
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
        // Finding nothing still counts as a successful run, so success and count are checked
        // separately.
        QVERIFY(export_::ExportProgressDirect::run(*interactive).succeeded);
        QCOMPARE(interactive->count(), 0);
    }

    // "whenCreated >= CurrentTimestamp +2 days" finds nothing and "-1 days" the entries made
    // just now: the controller reads the "YYYYMMDDHHMMSS.0Z" form. The form is decided by the tab the
    // statement runs for, not by the tab in front.
    void dateWordsReachTheControllerAsTimes()
    {
        const QString ou = QStringLiteral("OU=Fresh Dates,") + ad.baseDn();
        const auto session = bed.session();
        // The unit goes in before the contacts, because a directory refuses an entry whose parent
        // does not exist.
        session->add(ldap::LDAPEntry(ou, {ldap::LDAPAttribute(QStringLiteral("objectClass"), QStringLiteral("organizationalUnit"))}));
        // Lower case and already in sorted order, to match the list that the run lambda returns.
        const QStringList fresh = {(QStringLiteral("CN=Fresh One,") + ou).toLower(),
                                   (QStringLiteral("CN=Fresh Two,") + ou).toLower()};
        for (const QString &dn : fresh)
            session->add(ldap::LDAPEntry(dn, {ldap::LDAPAttribute(QStringLiteral("objectClass"), QStringLiteral("contact"))}));
        const auto definitionOf = [this](const QString &name) {
            auto d = ad.adminOverLdaps(name);
            d->setBaseDn(ad.baseDn());
            return d;
        };
        auto adTab = browser::OmbrelBrowser::create(definitionOf(QStringLiteral("AD")), session, false, false);
        adTab->loadSchema();
        // A second tab over the same controller that does not count it as Active Directory.
        auto plainTab = browser::OmbrelBrowser::create(definitionOf(QStringLiteral("Plain")), session, false, true);
        plainTab->loadSchema();
        // The cases below prove something only while the two tabs disagree here, so this is
        // checked before any statement runs.
        QVERIFY(adTab->checkIfActiveDirectory());
        QVERIFY(!plainTab->checkIfActiveDirectory());
        shell::OmbrelMainApp::addBrowser(adTab);
        shell::OmbrelMainApp::addBrowser(plainTab);
        // Runs on every way out, including the early return of a failed check. Being declared
        // after the tabs, it runs while they still exist, and it clears the current tab before
        // removing either.
        const auto forget = qScopeGuard([&] {
            shell::OmbrelMainApp::setCurrentOmbrelBrowser(nullptr);
            shell::OmbrelMainApp::removeBrowser(adTab);
            shell::OmbrelMainApp::removeBrowser(plainTab);
        });

        // The filter a tab's runner makes of a statement, and the entries it finds.
        const auto run = [&](const std::shared_ptr<browser::OmbrelBrowser> &tab, const QString &where,
                             QString *filter) -> QStringList {
            // Filled by the openSearchResults callback; still empty after runSql when the
            // statement produced no search.
            std::optional<sql::SqlStatementRunner::SelectRequest> select;
            QString error;
            sql::SqlStatementRunner::Ports ports;
            ports.openSearchResults = [&select](const sql::SqlStatementRunner::SelectRequest &r) { select = r; };
            ports.error = [&error](const std::exception &e, const QString &) { error = QString::fromUtf8(e.what()); };
            sql::SqlStatementRunner runner(tab, ports);
            runner.runSql(QStringLiteral("select cn from ") + ou + QStringLiteral(" where objectClass=contact and ") + where
                              + QStringLiteral(" subtreescope"),
                          QStringLiteral("Dates"), false, false);
            // Returns a one-item list instead of an empty one, since the "+2 days" case expects an
            // empty list and would otherwise pass on a failed statement.
            if (!select) {
                qWarning("%s", qPrintable(error));
                return {QStringLiteral("error")};
            }
            *filter = select->filter;
            search::SearchRun::Request request;
            request.base = select->base;
            request.scope = select->scope;
            request.filter = select->filter;
            // "1.1" is the LDAP way to ask for no attributes; only the DNs are compared.
            request.attributes = {QStringLiteral("1.1")};
            const search::SearchRun::Outcome outcome = search::SearchRun::run(session, request);
            QStringList dns;
            for (const ldap::LDAPEntry &entry : outcome.entries)
                dns << entry.getDN().toLower();
            // A server may return entries in any order, so they are sorted before the comparison.
            dns.sort();
            return outcome.error.isEmpty() ? dns : QStringList{outcome.error};
        };

        shell::OmbrelMainApp::setCurrentOmbrelBrowser(plainTab);
        QString filter;
        QCOMPARE(run(adTab, QStringLiteral("whenCreated >= CurrentTimestamp +2 days"), &filter), QStringList());
        // An empty result alone could also come from a time the controller cannot read, so the
        // form is checked too: fourteen digits, then ".0Z", then the closing parenthesis of the
        // condition.
        QVERIFY2(QRegularExpression(QStringLiteral("whenCreated>=\\d{14}\\.0Z\\)")).match(filter).hasMatch(), qPrintable(filter));
        QCOMPARE(run(adTab, QStringLiteral("whenCreated >= CurrentTimestamp -1 days"), &filter), fresh);

        // The other way round: the plain tab's statement takes no ".0" from the tab in front.
        shell::OmbrelMainApp::setCurrentOmbrelBrowser(adTab);
        QCOMPARE(run(plainTab, QStringLiteral("whenCreated >= CurrentTimestamp -1 days"), &filter), fresh);
        // The Z must follow the fourteenth digit directly, so a filter with ".0" does not match.
        QVERIFY2(QRegularExpression(QStringLiteral("whenCreated>=\\d{14}Z\\)")).match(filter).hasMatch(), qPrintable(filter));
    }

    void ldifImportLeavesOutDirectoryManagedAttributes()
    {
        // With a null schema, the answers below have to come without any help from schema data.
        export_::WritableAttributes withoutSchema(nullptr);
        QVERIFY(export_::LdifImport::isDirectoryManaged(QStringLiteral("whenCreated"), withoutSchema));
        QVERIFY(!export_::LdifImport::isDirectoryManaged(QStringLiteral("objectClass"), withoutSchema));
        QVERIFY(!export_::LdifImport::isDirectoryManaged(QStringLiteral("name"), withoutSchema));
        singletons::LoadSchemaForUnattended::instance().loadSchema(*bed.session());
        const auto schema = singletons::LoadSchemaForUnattended::instance().loaded();
        const QString dn = QStringLiteral("CN=Ina Import,") + ad.ouDn();
        QFile file(out.filePath(QStringLiteral("ad.ldif")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("dn: " + dn.toUtf8() + "\nobjectClass: top\nobjectClass: person\nobjectClass: organizationalPerson\n"
                   "objectClass: user\ncn: Ina Import\nsAMAccountName: ina\nwhenCreated: 20200101000000.0Z\n"
                   "uSNCreated: 1\nuserAccountControl: 514\npwdLastSet: 0\nobjectSid:: AQUAAAAAAAUVAAAA\n\n");
        // Closing flushes the buffered text to disk before the import opens the file by its name.
        file.close();
        export_::LdifImport import(bed.session(), true, schema);
        QList<export_::LdifImport::Status> seen;
        // Reaching the end of the file does not say that the record was accepted, so the collected
        // statuses are checked as well, their number first because first() needs a non-empty list.
        QCOMPARE(import.run(file.fileName(), false, {}, [&](const export_::LdifImport::Status &s) { seen << s; }),
                 export_::LdifImport::Stop::EndOfFile);
        QCOMPARE(seen.size(), 1);
        QVERIFY2(!seen.first().failed, qPrintable(seen.first().error));
        // A base-scope lookup of the DN by an outside tool, so the proof that the entry exists
        // does not rest on the import's own status.
        const auto r = ad.runLdapTool(QStringLiteral("ldapsearch"), ad.adminBindArgs() + QStringList{
                                          QStringLiteral("-LLL"), QStringLiteral("-b"), dn, QStringLiteral("-s"),
                                          QStringLiteral("base"), QStringLiteral("sAMAccountName")});
        QVERIFY2(r.out.contains("sAMAccountName: ina"), r.err.constData());
    }
};

QTEST_GUILESS_MAIN(tst_ExportAd)
#include "tst_ExportAd.moc"

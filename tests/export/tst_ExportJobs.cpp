// test-labels: ldap gui
// The CSV, LDIF and statement exports against a real slapd, their files read back by
// independent readers (python's csv module, ldapadd, ldapmodify, ldapsearch), the unattended
// outcome lines, the statement import executor, and the export window's texts.
#include "ReadBack.h"
#include "DialogDriver.h"
#include "SettingsHome.h"
#include "DirectoryTestBed.h"
#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "export/CsvExportProgress.h"
#include "export/ExportProgressDirect.h"
#include "export/LDIFReaderExtend.h"
#include "export/LdifExportProgress.h"
#include "export/LdifImport.h"
#include "export/SQLStatementExportProgress.h"
#include "export/SqlImportExecutor.h"
#include "export/ui/ExportProgressWindow.h"
#include "export/wizards/ExportParameters.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPException.h"
#include "log/SchedulerLogListener.h"
#include "progressmonitor/JobRunner.h"
#include "singletons/LoadSchemaForUnattended.h"
#include "shell/OmbrelMainApp.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "export/SqlFileReader.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace ombrel;
using export_::ExportSearch;
using export_::ExportSource;
using ombrel::test::SlapdFixture;
using Store = singletons::ReadWriteFileSingleton;

// The slots share one slapd, one administrator session and one output folder, and they run in the
// order they are declared. Later slots depend on what earlier ones leave: ou=Csv with its five
// users comes from the first CSV slot and serves the limit, log and window slots, and ou=Sql comes
// from the statement slot and serves the executor slots. Most slots build a job from a search and
// a source, run it to its end, and compare the file with what the server or another program says.
// A slot moved or run alone may lack its tree.
class tst_ExportJobs : public QObject
{
    Q_OBJECT
    SlapdFixture slapd;
    // Held for the whole run and made in initTestCase() before the preferences are first touched.
    std::unique_ptr<test::SettingsHome> home;
    // Bound as the administrator. The browser below holds the same session, and the import slots
    // use it directly.
    std::shared_ptr<ldap::LDAPConnection> session;
    std::shared_ptr<browser::OmbrelBrowser> browser;
    // Files of all slots gather here, so each slot uses names of its own. The searches for
    // leftover temporary files look at the whole folder and so cover earlier slots as well.
    QTemporaryDir out;

    QString path(const QString &name) const { return out.filePath(name); }

    ExportSearch searchOf(const QString &base, const QString &filter, const QStringList &attributes = {}) const
    {
        ExportSearch s;
        s.base = base;
        // Scope 2 is the whole subtree in the LDAP protocol: the base entry and everything below
        // it. The filter then decides whether the base itself is exported.
        s.scope = 2;
        s.filter = filter;
        s.attributes = attributes;
        return s;
    }

    // The reference that exports and imports are measured against. Lines are not wrapped, so a
    // value stays on one line for contains() and for the sorting in normalised(). Asking for "*"
    // leaves out operational attributes, whose time stamps and identifiers change when an entry is
    // deleted and added again.
    QByteArray ldapsearchLdif(const QString &base) const
    {
        return slapd
            .ldapsearch({QStringLiteral("-LLL"), QStringLiteral("-o"), QStringLiteral("ldif-wrap=no"),
                         QStringLiteral("-b"), base, QStringLiteral("-s"), QStringLiteral("sub"),
                         QStringLiteral("(objectClass=*)"), QStringLiteral("*")})
            .out;
    }
    // Entries as sorted blocks of sorted lines (so the order of attributes does not matter).
    static QStringList normalised(const QByteArray &ldif)
    {
        QStringList blocks;
        for (const QByteArray &block : ldif.split('\n').join('\n').split('\n').join('\n').split('\x01')) {
            Q_UNUSED(block);
        }
        // An empty line parts two entries. The input must be unwrapped, because sorting would tear
        // a continuation line away from the line it belongs to.
        for (const QString &block : QString::fromUtf8(ldif).split(QStringLiteral("\n\n"), Qt::SkipEmptyParts)) {
            QStringList lines = block.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            lines.sort();
            blocks << lines.join(QLatin1Char('\n'));
        }
        // Sorting the blocks too makes the order of the entries irrelevant: a deleted and re-added
        // tree may come back in another order.
        blocks.sort();
        return blocks;
    }

    // Adds an organizational unit and the users t0 to t(n-1) below it, with the surnames s0 and so
    // on. The extra text goes into every user as it stands, so it must be whole LDIF lines, each
    // ended by a line feed. The unit must not exist yet, or ldapadd fails.
    void addTree(const QString &ou, int users, const QByteArray &extra = {})
    {
        QByteArray ldif = "dn: ou=" + ou.toUtf8() + ",dc=example,dc=com\nobjectClass: organizationalUnit\nou: " + ou.toUtf8() + "\n\n";
        for (int i = 0; i < users; ++i) {
            const QByteArray n = QByteArray::number(i);
            ldif += "dn: cn=t" + n + ",ou=" + ou.toUtf8() + ",dc=example,dc=com\nobjectClass: inetOrgPerson\ncn: t" + n + "\nsn: s" + n + "\n" + extra + "\n";
        }
        const auto r = slapd.ldapadd(ldif);
        // A failed check here leaves this helper, not the slot that called it. The slot is marked
        // as failed and runs on without its tree.
        QVERIFY2(r.exitCode == 0, r.err.constData());
    }

    // The slots compare the outcome as soon as this returns, so the run has to be finished by
    // then. The monitor matters just to the slot that cancels a job.
    std::shared_ptr<progressmonitor::JobRun> runHere(const std::shared_ptr<export_::ExportJob> &job,
                                                     std::shared_ptr<progressmonitor::JobMonitor> monitor = {})
    {
        return progressmonitor::JobRunner::runHere(job, std::move(monitor));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(out.isValid());
        home = std::make_unique<test::SettingsHome>();
        SlapdFixture::Options options;
        // A second naming context without a single entry. rootDseExportsEveryNamingContext() needs
        // it to show that an empty one raises no error.
        options.extraSuffixes = {QStringLiteral("o=empty")};
        QString error;
        QVERIFY2(slapd.start(options, &error), qPrintable(error));
        session = ombrel::test::administratorSession(slapd);
        auto definition = std::make_shared<connection::ConnectionDO>();
        definition->setConnectionName(QStringLiteral("slapd"));
        definition->setBaseDn(SlapdFixture::baseDn());
        definition->setBindDN(SlapdFixture::rootDn());
        browser = std::make_shared<browser::OmbrelBrowser>(definition, session, false, true);
        Store::preferences().variable_5 = true;  // paged results
        // The page size is kept as text. Two is small enough that the five users of ou=Csv need
        // three pages, so ordinary slots cover paging as well.
        Store::preferences().string_variable_4 = QStringLiteral("2");
    }

    void csvValuesComeBackThroughPythonsReader()
    {
        // One value with quotes and a comma, one with a line feed, and a title that holds the "|"
        // which also joins several values. The last two are sent as Base64: a line feed cannot
        // stand in a plain LDIF line, nor can bytes beyond ASCII.
        const QByteArray odd = "description: he said \"hi\", twice\n"
                               "description:: " + QByteArray("line one\nline two").toBase64() + "\n"
                               "title:: " + QByteArray("Jos\xc3\xa9 | caf\xc3\xa9").toBase64() + "\n";
        addTree(QStringLiteral("Csv"), 5, odd);
        // The options start with the delimiter, then quoting, then the dn column, and end with the
        // requested columns. CN is given in capitals here and must come out as cn in the header.
        auto job = std::make_shared<export_::CsvExportProgress>(
            path(QStringLiteral("people.csv")),
            searchOf(QStringLiteral("ou=Csv,dc=example,dc=com"), QStringLiteral("(cn=t*)"),
                     {QStringLiteral("CN"), QStringLiteral("description"), QStringLiteral("title")}),
            ExportSource::forBrowser(browser),
            export_::CsvExportProgress::Options{QStringLiteral(","), true, true, false,
                                                {QStringLiteral("CN"), QStringLiteral("description"), QStringLiteral("title")}});
        const auto run = runHere(job);
        QCOMPARE(run->outcome(), progressmonitor::JobRun::Outcome::Succeeded);
        QCOMPARE(job->count(), 5);  // page size 2: three pages
        QVERIFY(job->directoryError().isEmpty());
        const QByteArray bytes = ombrel::test::fileBytes(path(QStringLiteral("people.csv")));
        QVERIFY(bytes.startsWith("dn,cn,description,title\r\n"));
        const QList<QStringList> rows = test::pythonCsvRows(path(QStringLiteral("people.csv")));
        // Five users and the header. Counting lines would give more, since each description holds
        // a line feed inside its quotes.
        QCOMPARE(rows.size(), 6);
        QCOMPARE(rows.first(), QStringList({"dn", "cn", "description", "title"}));
        QStringList dns;
        for (const QStringList &row : rows.mid(1)) {
            QCOMPARE(row.size(), 4);
            dns << row.at(0);
            // Both descriptions share one cell, joined by "|", and the line feed of the second is
            // kept.
            QCOMPARE(row.at(2), QStringLiteral("he said \"hi\", twice|line one\nline two"));
            QCOMPARE(row.at(3), QString::fromUtf8("Jos\xc3\xa9 | caf\xc3\xa9"));
        }
        // t4 was added last, so finding it shows that the export went on past its first pages.
        QVERIFY(dns.contains(QStringLiteral("cn=t4,ou=Csv,dc=example,dc=com")));
        // A finished export must have given its temporary file the target's name or removed it.
        const QStringList temporaries = QDir(out.path()).entryList({QStringLiteral("*.part")}, QDir::Files);
        QVERIFY2(temporaries.isEmpty(), qPrintable(temporaries.join(QLatin1Char(' '))));
    }

    void csvColumnsAndEdges()
    {
        // Nothing found: the header alone. Unquoted values stay bare when quoting is off.
        auto none = std::make_shared<export_::CsvExportProgress>(
            path(QStringLiteral("none.csv")),
            searchOf(QStringLiteral("ou=Csv,dc=example,dc=com"), QStringLiteral("(cn=nobody)")), ExportSource::forBrowser(browser),
            export_::CsvExportProgress::Options{QStringLiteral(","), true, true, false, {QStringLiteral("cn")}});
        // A search that finds nothing is a success and still makes a file.
        QCOMPARE(runHere(none)->outcome(), progressmonitor::JobRun::Outcome::Succeeded);
        QCOMPARE(ombrel::test::fileBytes(path(QStringLiteral("none.csv"))), QByteArray("dn,cn\r\n"));

        // Attributes the entries bring follow the requested ones, lower-cased, in order of
        // first appearance; short rows are padded.
        auto all = std::make_shared<export_::CsvExportProgress>(
            path(QStringLiteral("all.csv")),
            searchOf(QStringLiteral("cn=t0,ou=Csv,dc=example,dc=com"), QStringLiteral("(objectClass=*)"),
                     {QStringLiteral("sn"), QStringLiteral("objectClass")}),
            ExportSource::forBrowser(browser),
            export_::CsvExportProgress::Options{QStringLiteral(";"), false, false, false, {QStringLiteral("SN")}});
        // The column was asked for as SN and gives sn. objectclass is not among the columns in the
        // options, so it is added when the entry brings it.
        QCOMPARE(runHere(all)->outcome(), progressmonitor::JobRun::Outcome::Succeeded);
        QCOMPARE(ombrel::test::fileBytes(path(QStringLiteral("all.csv"))), QByteArray("sn;objectclass\r\ns0;inetOrgPerson\r\n"));
    }

    // A cell is the value's text: bytes that are no UTF-8 become replacement characters and a
    // leading byte order mark is dropped, alone or among several values.
    void csvCellsAreTheTextOfTheValues()
    {
        // The byte order mark and the text after it are separate literals because a hexadecimal
        // escape takes every hex digit that follows: written together, the b of "bom" would become
        // part of the last escape. The second carLicense has its mark at the end, where it must be
        // kept.
        addTree(QStringLiteral("Bytes"), 1,
                "title:: " + QByteArray("\xef\xbb\xbf" "bom").toBase64() + "\n"
                "carLicense:: " + QByteArray("\xef\xbb\xbf" "a").toBase64() + "\ncarLicense: b\xef\xbb\xbf\n"
                "audio:: " + QByteArray("x\xff\xc0\xafy").toBase64() + "\n");
        auto job = std::make_shared<export_::CsvExportProgress>(
            path(QStringLiteral("bytes.csv")),
            searchOf(QStringLiteral("cn=t0,ou=Bytes,dc=example,dc=com"), QStringLiteral("(objectClass=*)"),
                     {QStringLiteral("title"), QStringLiteral("carLicense"), QStringLiteral("audio")}),
            ExportSource::forBrowser(browser),
            export_::CsvExportProgress::Options{QStringLiteral(","), true, false, false,
                                                {QStringLiteral("title"), QStringLiteral("carLicense"), QStringLiteral("audio")}});
        QCOMPARE(runHere(job)->outcome(), progressmonitor::JobRun::Outcome::Succeeded);
        // FF, C0 and AF are each invalid on their own, so x and y have three replacement
        // characters (EF BF BD) between them. The mark after b survives because it does not lead
        // its value.
        QCOMPARE(ombrel::test::fileBytes(path(QStringLiteral("bytes.csv"))),
                 QByteArray("title,carlicense,audio\r\nbom,a|b\xef\xbb\xbf,x\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbdy\r\n"));
    }

    void progressTextsEvery300Entries()
    {
        // 301 is the smallest number of users that brings a second text: the first comes at entry
        // 1 and the next at 1 + 300.
        addTree(QStringLiteral("Many"), 301);
        auto job = std::make_shared<export_::SQLStatementExportProgress>(
            export_::SQLStatementExportProgress::Kind::Delete, path(QStringLiteral("many.sql")),
            searchOf(QStringLiteral("ou=Many,dc=example,dc=com"), QStringLiteral("(cn=t*)")), ExportSource::forBrowser(browser));
        QStringList texts;
        int finalizing = 0;
        export_::ExportJob::Listener listener;
        // The listeners write to locals of this slot, which works because the run is over before
        // the slot returns.
        listener.progress = [&](const QString &text) { texts << text; };
        listener.finalizing = [&] { ++finalizing; };
        job->setListener(listener);
        QCOMPARE(runHere(job)->outcome(), progressmonitor::JobRun::Outcome::Succeeded);
        QCOMPARE(texts.size(), 2);
        QVERIFY(texts.at(0).startsWith(QStringLiteral("Processing Entry #1 : cn=t")));
        QVERIFY(texts.at(1).startsWith(QStringLiteral("Processing Entry #301 : cn=t")));
        // The finalizing call comes once per job, not once per page or per text.
        QCOMPARE(finalizing, 1);
        // The file is complete although just two of its entries were announced.
        QCOMPARE(ombrel::test::fileBytes(path(QStringLiteral("many.sql"))).count("Delete from cn=t"), 301);
    }

    void rootDseExportsEveryNamingContext()
    {
        // "RootDSE" as the base is no DN. It stands for the server's naming contexts, each of
        // which is searched in turn.
        auto job = std::make_shared<export_::LdifExportProgress>(path(QStringLiteral("all.ldif")),
                                                                 searchOf(QStringLiteral("RootDSE"), QStringLiteral("(objectClass=*)")),
                                                                 ExportSource::forBrowser(browser));
        QCOMPARE(runHere(job)->outcome(), progressmonitor::JobRun::Outcome::Succeeded);
        QVERIFY(job->directoryError().isEmpty());  // the empty o=empty gives nothing, quietly
        // The first "dn: " has no line feed before it, hence the one added. Only the main suffix
        // is counted, so the totals agree just when the empty one adds nothing.
        const int expected = int(ldapsearchLdif(SlapdFixture::baseDn()).count("\ndn: ") + 1);
        QCOMPARE(job->count(), expected);
    }

    // The export's own entry count limit is what was asked: no error is kept.
    void ownEntryLimitEndsTheExportWhole()
    {
        ExportSearch s = searchOf(QStringLiteral("ou=Csv,dc=example,dc=com"), QStringLiteral("(cn=t*)"));
        // With two entries to a page the limit of three falls inside the second page, so the
        // export has to stop between page ends.
        s.entryCountLimit = QStringLiteral("3");
        auto job = std::make_shared<export_::LdifExportProgress>(path(QStringLiteral("limited.ldif")), s,
                                                                 ExportSource::forBrowser(browser));
        QCOMPARE(runHere(job)->outcome(), progressmonitor::JobRun::Outcome::Succeeded);
        QCOMPARE(job->count(), 3);
        QCOMPARE(job->directoryError(), QString());
        // This flag, and not an error text, tells a limited export from one that ran out of
        // entries.
        QVERIFY(job->stoppedAtEntryCountLimit());
        QCOMPARE(ombrel::test::fileBytes(path(QStringLiteral("limited.ldif"))).count("dn: "), 3);
    }

    void ldifRoundTripThroughLdapadd()
    {
        // Values that need care in LDIF: blanks at both ends, binary data, and a line longer than
        // the usual width. The photo's length is given as 3 because its first byte is zero and
        // would otherwise end the literal.
        addTree(QStringLiteral("Trip"), 4, "description:: " + QByteArray(" lead and trail ").toBase64() + "\n"
                                               "jpegPhoto:: " + QByteArray("\x00\x01\xff", 3).toBase64() + "\n"
                                               "description: " + QByteArray(100, 'x') + "\n");
        const QString base = QStringLiteral("ou=Trip,dc=example,dc=com");
        const QByteArray before = ldapsearchLdif(base);
        auto job = std::make_shared<export_::LdifExportProgress>(path(QStringLiteral("trip.ldif")),
                                                                 searchOf(base, QStringLiteral("(objectClass=*)")),
                                                                 ExportSource::forBrowser(browser));
        QCOMPARE(runHere(job)->outcome(), progressmonitor::JobRun::Outcome::Succeeded);
        const QByteArray file = ombrel::test::fileBytes(path(QStringLiteral("trip.ldif")));
        // The file begins with the unit itself, without a version line. The parent has to come
        // before its users, or ldapadd would refuse them.
        QVERIFY(file.startsWith("dn: ou=Trip,dc=example,dc=com\n"));
        QVERIFY(!file.contains('\r'));

        // Delete the tree, add the file back with ldapadd: the same tree.
        QCOMPARE(slapd.ldapmodify("dn: " + base.toUtf8() + "\nchangetype: delete\n\n").exitCode == 0, false);
        // LDAP deletes leaf entries only. The attempt on the unit above must fail, the four users
        // go first, and after them the unit can go.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(slapd.ldapmodify("dn: cn=t" + QByteArray::number(i) + "," + base.toUtf8() + "\nchangetype: delete\n\n").exitCode, 0);
        QCOMPARE(slapd.ldapmodify("dn: " + base.toUtf8() + "\nchangetype: delete\n\n").exitCode, 0);
        const auto added = slapd.ldapadd(file);
        QVERIFY2(added.exitCode == 0, added.err.constData());
        // ldapadd gives the entries new identifiers and time stamps. They do not disturb the
        // comparison, as the search asks for user attributes alone.
        QCOMPARE(normalised(ldapsearchLdif(base)), normalised(before));

        // Our reader reads ldapsearch's own output.
        QBuffer buffer;
        buffer.setData(before);
        buffer.open(QIODevice::ReadOnly);
        export_::LDIFReaderExtend reader(&buffer);
        int entries = 0;
        while (const auto m = reader.readMessage()) {
            QCOMPARE(m->type, export_::LDAPMessage::SEARCH_RESULT);
            ++entries;
        }
        // The unit and its four users.
        QCOMPARE(entries, 5);

        // And slapcat's, operational attributes and all (slapcat reads the database while the
        // server runs; mdb allows it).
        QProcess slapcat;
        // The filter "(ou:dn:=Trip)" matches against the parts of the DN as well. The users have
        // no ou attribute of their own and are found through the ou=Trip in their names.
        slapcat.start(QStringLiteral("/usr/sbin/slapcat"), {QStringLiteral("-f"), slapd.dir() + QStringLiteral("/slapd.conf"),
                                                             QStringLiteral("-b"), SlapdFixture::baseDn(), QStringLiteral("-a"),
                                                             QStringLiteral("(ou:dn:=Trip)")});
        QVERIFY(slapcat.waitForFinished(30000));
        QBuffer catBuffer;
        catBuffer.setData(slapcat.readAllStandardOutput());
        catBuffer.open(QIODevice::ReadOnly);
        export_::LDIFReaderExtend catReader(&catBuffer);
        int catEntries = 0;
        while (const auto m = catReader.readMessage()) {
            // entryUUID is an operational attribute, so finding it shows that the reader took
            // slapcat's extra lines as part of the entry.
            QVERIFY(m->entry.getAttribute(QStringLiteral("entryUUID")));
            ++catEntries;
        }
        QCOMPARE(catEntries, 5);
    }

    void changeFileAppliedByUsAndByLdapmodifyGivesEqualTrees()
    {
        addTree(QStringLiteral("TwinA"), 3);
        addTree(QStringLiteral("TwinB"), 3);
        // Four records, one for each kind of change. "@" stands for the unit's name and must
        // appear nowhere else, since replace() changes each one it finds.
        const QByteArray changes =
            "dn: cn=t0,ou=@,dc=example,dc=com\nchangetype: modify\nreplace: sn\nsn: new\n-\nadd: description\ndescription: one\n"
            "description: two\n-\n\n"
            "dn: cn=t1,ou=@,dc=example,dc=com\nchangetype: delete\n\n"
            "dn: cn=t2,ou=@,dc=example,dc=com\nchangetype: moddn\nnewrdn: cn=t9\ndeleteoldrdn: 1\n\n"
            "dn: cn=n1,ou=@,dc=example,dc=com\nchangetype: add\nobjectClass: person\ncn: n1\nsn:: " + QByteArray("S\xc3\xa9").toBase64() + "\n\n";
        QByteArray forA = changes;
        forA.replace('@', "TwinA");
        QByteArray forB = changes;
        forB.replace('@', "TwinB");
        // The first tree is changed by ldapmodify and gives the reference. The import further down
        // has to turn the second tree into the same thing.
        QCOMPARE(slapd.ldapmodify(forA).exitCode, 0);

        QFile file(path(QStringLiteral("changes.ldif")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(forB);
        file.close();
        export_::LdifImport import(session, false, nullptr);
        QStringList actions;
        const auto stop = import.run(path(QStringLiteral("changes.ldif")), false, {}, [&](const export_::LdifImport::Status &s) {
            QVERIFY2(!s.failed, qPrintable(s.error));
            actions << s.row->getModificationType() + QLatin1Char(' ') + s.row->getStatus();
        });
        QCOMPARE(stop, export_::LdifImport::Stop::EndOfFile);
        // One report per record, in the order of the file. A moddn record is named "Modify RDN",
        // and "Working" is the status of a record that went through.
        QCOMPARE(actions, QStringList({"Modify Entry Working", "Delete Entry Working", "Modify RDN Working", "ADD Entry Working"}));
        // Renaming TwinA in the search output leaves just real differences between the trees. The
        // renamed entry t9 and the removed t1 are compared with the rest.
        QByteArray a = ldapsearchLdif(QStringLiteral("ou=TwinA,dc=example,dc=com"));
        a.replace("TwinA", "TwinB");
        QCOMPARE(normalised(ldapsearchLdif(QStringLiteral("ou=TwinB,dc=example,dc=com"))), normalised(a));
    }

    // A record that the reader refuses is never sent (nothing of it is added); the error names
    // the file and the line at fault, and no class name.
    void importReaderErrorNamesFileAndLine_data()
    {
        QTest::addColumn<QByteArray>("ldif");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("refusedDn");
        QTest::newRow("bad Base64")
            << QByteArray("version: 1\n\ndn: cn=r1,ou=People,dc=example,dc=com\nobjectClass: person\ncn: r1\nsn: a\n\n"
                          "dn: cn=r2,ou=People,dc=example,dc=com\nobjectClass: person\ncn: r2\nsn:: ***\n\n")
            << "Invalid LDIF: invalid Base64 value" << 8 << "cn=r2,ou=People,dc=example,dc=com";
        QTest::newRow("line without a colon")
            << QByteArray("dn: cn=c1,ou=People,dc=example,dc=com\nobjectClass: person\nthis line has no colon\n"
                          "cn: c1\nsn: a\n\n")
            << "Invalid LDIF: invalid format (line 3): a line without a colon" << 3
            << "cn=c1,ou=People,dc=example,dc=com";
        QTest::newRow("line without a colon in an add record")
            << QByteArray("dn: cn=c2,ou=People,dc=example,dc=com\nchangetype: add\nobjectClass: person\ncn: c2\n"
                          "sn: a\nno colon here\n\n")
            << "Invalid LDIF: invalid format (line 6): a line without a colon" << 6
            << "cn=c2,ou=People,dc=example,dc=com";
    }
    void importReaderErrorNamesFileAndLine()
    {
        QFETCH(QByteArray, ldif);
        QFETCH(QString, text);
        QFETCH(int, line);
        QFETCH(QString, refusedDn);
        // The data tag becomes part of the file name, with hyphens for blanks, so each row writes
        // and reads a file of its own.
        QFile file(path(QStringLiteral("refused-%1.ldif").arg(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'))));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(ldif);
        file.close();
        export_::LdifImport import(session, false, nullptr);
        QList<export_::LdifImport::Status> seen;
        QCOMPARE(import.run(file.fileName(), false, {}, [&](const export_::LdifImport::Status &s) { seen << s; }),
                 export_::LdifImport::Stop::Failure);
        QVERIFY(!seen.isEmpty());
        const QString error = seen.last().error;
        // A record that could not be read has no row, so a listener must test the pointer before
        // using it.
        QVERIFY2(!seen.last().row, qPrintable(error));
        QVERIFY2(error.startsWith(text), qPrintable(error));
        QVERIFY2(!error.contains(QStringLiteral("Exception")), qPrintable(error));
        // A fault of the file carries no result code of the directory.
        QVERIFY2(!error.contains(QStringLiteral("Local Error")), qPrintable(error));
        QVERIFY2(error.endsWith(QStringLiteral(" - file %1, line %2").arg(QDir::toNativeSeparators(file.fileName())).arg(line)),
                 qPrintable(error));
        // Exit code 32 is LDAP's "no such object": the refused entry was not added. In the first
        // row of the table the good record r1 before it may well be there.
        QCOMPARE(slapd.ldapsearch({QStringLiteral("-LLL"), QStringLiteral("-b"), refusedDn}).exitCode, 32);
    }

    void importStopsAtARefusedRecordAndGoesOnWhenAsked()
    {
        QFile file(path(QStringLiteral("three.ldif")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The second record repeats the first one's DN, so the server refuses it. The third is
        // valid and shows whether the import went on.
        file.write("dn: cn=i1,ou=People,dc=example,dc=com\nobjectClass: person\ncn: i1\nsn: a\n\n"
                   "dn: cn=i1,ou=People,dc=example,dc=com\nobjectClass: person\ncn: i1\nsn: a\n\n"
                   "dn: cn=i3,ou=People,dc=example,dc=com\nobjectClass: person\ncn: i3\nsn: c\n\n");
        file.close();
        export_::LdifImport import(session, false, nullptr);
        QList<export_::LdifImport::Status> seen;
        auto report = [&](const export_::LdifImport::Status &s) { seen << s; };
        // The false asks the import to stop at an error. There are two reports, one for the record
        // that was added and one for the one refused.
        QCOMPARE(import.run(file.fileName(), false, {}, report), export_::LdifImport::Stop::Failure);
        QCOMPARE(seen.size(), 2);
        QCOMPARE(seen.at(1).row->getStatus(), QStringLiteral("Error"));
        QCOMPARE(seen.at(1).row->getErrorMessage(), QStringLiteral("Entry Already Exists"));
        // 68 is LDAP's result code for an entry that already exists.
        QVERIFY(seen.at(1).error.contains(QLatin1String("68")));
        // The third record was not sent yet; going on sends it.
        QCOMPARE(slapd.ldapsearch({QStringLiteral("-LLL"), QStringLiteral("-b"), QStringLiteral("cn=i3,ou=People,dc=example,dc=com")}).exitCode, 32);
        // The same object goes on behind the refused record. Had it started at the top again, i1
        // would have been refused a second time and the outcome would be a failure.
        QCOMPARE(import.run(file.fileName(), false, {}, report), export_::LdifImport::Stop::EndOfFile);
        QCOMPARE(seen.size(), 3);
        QCOMPARE(seen.at(2).row->getStatus(), QStringLiteral("Working"));

        export_::LdifImport missing(session, false, nullptr);
        seen.clear();
        QCOMPARE(missing.run(path(QStringLiteral("no-such.ldif")), true, {}, report), export_::LdifImport::Stop::IoFailure);
        // One report without a row, since no record was read.
        QCOMPARE(seen.size(), 1);
        QVERIFY(!seen.first().row);
        // A local file's failure is worded as such, without an LDAP result code.
        QVERIFY2(seen.first().error.startsWith(QStringLiteral("Cannot read the file ") + path(QStringLiteral("no-such.ldif"))),
                 qPrintable(seen.first().error));
        QVERIFY(!seen.first().error.contains(QLatin1String("(80)")));
    }

    // A relative name is read from where an export of that name is written (the home
    // folder), never from the working folder, and a failure names the full path it tried.
    void importReadsARelativeNameWhereExportsWriteIt()
    {
        QTemporaryDir work;
        QVERIFY(work.isValid());
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(work.path()));
        // Declared after the temporary folder and so destroyed before it: the process leaves the
        // folder before it is removed, also when a check ends the slot early.
        const auto back = qScopeGuard([&] { QDir::setCurrent(before); });
        const QString name = QStringLiteral("relative-import.ldif");
        const QString underHome = QDir::home().filePath(name);
        QCOMPARE(export_::wizards::ExportParameters::absoluteFileName(name), underHome);
        const QByteArray record = "dn: cn=rel1,ou=People,dc=example,dc=com\nobjectClass: person\ncn: rel1\nsn: a\n\n";
        // The file is closed, and so written out, when this lambda ends, before the import opens
        // it.
        const auto write = [&](const QString &file) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(record);
        };
        QList<export_::LdifImport::Status> seen;
        const auto report = [&](const export_::LdifImport::Status &s) { seen << s; };

        // A readable file of that name lies in the working folder. The import still has to fail,
        // which shows that it does not look there.
        write(work.filePath(name));
        export_::LdifImport inWorkingFolder(session, false, nullptr);
        QCOMPARE(inWorkingFolder.run(name, false, {}, report), export_::LdifImport::Stop::IoFailure);
        QCOMPARE(seen.size(), 1);
        // The error gives the full path under the home folder, not the bare name that was passed
        // in.
        QCOMPARE(seen.first().error, QStringLiteral("Cannot read the file ") + underHome + QStringLiteral(": No such file or directory"));

        write(underHome);
        // The file lies outside the temporary folders of this slot, so it is removed by a guard,
        // whichever check ends the slot.
        const auto removeAgain = qScopeGuard([&] { QFile::remove(underHome); });
        seen.clear();
        export_::LdifImport inHome(session, false, nullptr);
        QCOMPARE(inHome.run(name, false, {}, report), export_::LdifImport::Stop::EndOfFile);
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen.first().row->getStatus(), QStringLiteral("Working"));
        QCOMPARE(slapd.ldapsearch({QStringLiteral("-LLL"), QStringLiteral("-b"), QStringLiteral("cn=rel1,ou=People,dc=example,dc=com")}).exitCode, 0);
    }

    void statementFilesExportedAndImportedBack()
    {
        // O'Neil has to go out as Base64 and 512 in plain quotes. The two descriptions show that
        // an attribute with several values survives the way out and back.
        addTree(QStringLiteral("Sql"), 3, "description: O'Neil\ndescription: plain\ntelephoneNumber: 512\n");
        const QString base = QStringLiteral("ou=Sql,dc=example,dc=com");
        const QByteArray before = ldapsearchLdif(base);
        // The filter matches the users but not the unit. The unit is therefore absent from all
        // three files and stays when delete.sql runs, so insert.sql finds its parent.
        const ExportSearch search = searchOf(base, QStringLiteral("(cn=t*)"));
        using Kind = export_::SQLStatementExportProgress::Kind;
        // Each job's window is titled after the statements it writes.
        for (const auto &[kind, name, title] :
             {std::tuple{Kind::Insert, "insert.sql", "SQL Export as Insert Statements"},
              std::tuple{Kind::Update, "update.sql", "SQL Export as Update Statements"},
              std::tuple{Kind::Delete, "delete.sql", "SQL Export as Delete Statements"}}) {
            auto job = std::make_shared<export_::SQLStatementExportProgress>(kind, path(QString::fromLatin1(name)), search,
                                                                             ExportSource::forBrowser(browser));
            QCOMPARE(job->name(), QString::fromLatin1(title));
            QCOMPARE(runHere(job)->outcome(), progressmonitor::JobRun::Outcome::Succeeded);
            QCOMPARE(job->count(), 3);
        }
        const QByteArray insert = ombrel::test::fileBytes(path(QStringLiteral("insert.sql")));
        QVERIFY(insert.contains("Base64Encoded('" + QByteArray("O'Neil").toBase64() + "')"));
        QVERIFY(insert.contains("'512'"));
        // Operational names stay out of the file; a server would refuse an attempt to set them.
        QVERIFY(!insert.contains("modifytimestamp"));
        QVERIFY(!insert.contains('\r'));

        // Reads a statement file and runs it row by row; getAttributeName() returns the text of
        // the statement. Three rows mean that the header lines were not taken for statements.
        auto runFile = [&](const QString &name) {
            QString error;
            const auto rows = export_::SqlFileReader::readLines(path(name), &error);
            QVERIFY2(error.isEmpty(), qPrintable(error));
            QCOMPARE(rows.size(), 3);
            for (const auto &row : rows)
                export_::SqlImportExecutor::runSqlFromFile(browser, row.getAttributeName());
        };
        // The order matters: delete.sql empties the unit, insert.sql can then add the same DNs
        // again, and update.sql needs entries that exist.
        runFile(QStringLiteral("delete.sql"));
        QVERIFY(ldapsearchLdif(base).count("dn: ") == 1);  // only the ou is left
        runFile(QStringLiteral("insert.sql"));
        QCOMPARE(normalised(ldapsearchLdif(base)), normalised(before));

        // UPDATE puts changed values back.
        QCOMPARE(slapd.ldapmodify("dn: cn=t1,ou=Sql,dc=example,dc=com\nchangetype: modify\nreplace: description\ndescription: changed\n-\n\n").exitCode, 0);
        // The UPDATE names both descriptions of t1 and replaces the changed one with them, so the
        // tree equals the first one again.
        runFile(QStringLiteral("update.sql"));
        QCOMPARE(normalised(ldapsearchLdif(base)), normalised(before));
    }

    void executorRefusals_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("message");
        // Each row gives a statement and the exact refusal. They name entries of the tree that
        // statementFilesExportedAndImportedBack() left, so a statement that slipped through would
        // change something the slot can see.
        QTest::newRow("subtree") << "delete from ou=Sql,dc=example,dc=com subtreescope;" << "Only basescope is allowed";
        // A scope that reaches below the entry is refused wherever it is written, and a leading
        // blank changes nothing.
        QTest::newRow("subtree before from") << "delete subTreeScope from ou=Sql,dc=example,dc=com"
                                             << "Only basescope is allowed";
        QTest::newRow("one level before from") << "DELETE oneLevelScope FROM ou=Sql,dc=example,dc=com;"
                                               << "Only basescope is allowed";
        QTest::newRow("before from, any case") << "delete SUBTREESCOPE from ou=Sql,dc=example,dc=com"
                                               << "Only basescope is allowed";
        QTest::newRow("before from with where") << "delete subTreeScope from ou=Sql,dc=example,dc=com where cn=*"
                                                << "Only basescope is allowed";
        QTest::newRow("leading blank delete") << "  delete from ou=Sql,dc=example,dc=com subtreescope;"
                                              << "Only basescope is allowed";
        // The blank in front is a tab here, not a space.
        QTest::newRow("leading blank update") << "\tupdate ou=Sql,dc=example,dc=com set description='x' onelevelscope;"
                                              << "Only basescope is allowed";
        QTest::newRow("updateadd") << "UpdateAdd ou=Sql,dc=example,dc=com set description='x' subtreescope;"
                                   << "Only basescope is allowed";
        // The scope word stands before the DN and is parted from it by a semicolon, a place where
        // it could be taken for part of the base.
        QTest::newRow("before the base") << "update subTreeScope;ou=Sql,dc=example,dc=com set description='x'"
                                         << "Only basescope is allowed";
        QTest::newRow("before a controls clause")
            << "delete from ou=Sql,dc=example,dc=com where cn=* onelevelscope add ldapcontrols('1.2.3')"
            << "Only basescope is allowed";
        // Two different scope words are refused naming both, whichever stands last.
        QTest::newRow("before a controls clause, base at the end")
            << "delete from ou=Sql,dc=example,dc=com where cn=* subtreescope add ldapcontrols('1.2.3') basescope;"
            << "The statement names two different scopes, subtreescope and basescope; write one scope word. The "
               "statement was not run.";
        // The value x has no quotes, so "group by" is seen as a clause. With quotes, as in the row
        // below, the same words are refused as text after the value.
        QTest::newRow("group-by") << "update cn=t0,ou=Sql,dc=example,dc=com set sn=x group by sn basescope;" << "Group by Not allowed";
        QTest::newRow("group-by after a quoted value")
            << "update cn=t0,ou=Sql,dc=example,dc=com set sn='x' group by sn basescope;"
            << "Text after the quoted value 'x' is no part of the statement; the statement was not run. Written after "
               "it: group by sn";
        // The clause word outside quotes; in a quoted value it is text.
        QTest::newRow("having") << "update cn=t0,ou=Sql,dc=example,dc=com set sn=having basescope;" << "Having Not allowed";
        // The small-letter form has a message of its own, while capitals in the row below fall
        // through to the general refusal. Both are kept as they are.
        QTest::newRow("select") << "select cn from ou=Sql,dc=example,dc=com" << "Select statements not allowed";
        QTest::newRow("SELECT") << "SELECT cn from ou=Sql,dc=example,dc=com" << "Only Update, Delete, Insert Statements allowed";
        QTest::newRow("blanks") << "   " << "Only Update, Delete, Insert Statements allowed";
        // A well-formed statement whose entry does not exist. It is refused after a search and not
        // by its wording, which is why executorRefusals() treats its full text differently.
        QTest::newRow("no-record") << "delete from cn=nobody,ou=Sql,dc=example,dc=com basescope;"
                                   << "No record found please check sql statement";
        QTest::newRow("update no-record") << "update cn=nobody,ou=Sql,dc=example,dc=com set description='x' basescope;"
                                          << "No record found please check sql statement";
        QTest::newRow("delete where no-record")
            << "delete from cn=nobody,ou=Sql,dc=example,dc=com where cn=* basescope;"
            << "No record found please check sql statement";
    }
    void executorRefusals()
    {
        QFETCH(QString, statement);
        QFETCH(QString, message);
        // Compared again at the end, so a statement that changed the tree before it was refused
        // fails too.
        const QByteArray before = ldapsearchLdif(QStringLiteral("ou=Sql,dc=example,dc=com"));
        try {
            export_::SqlImportExecutor::runSqlFromFile(browser, statement);
            QFAIL("not refused");
        } catch (const ldap::LDAPException &e) {
            // The result code is 1 for each of these refusals, so the message is what tells them
            // apart.
            QCOMPARE(e.getResultCode(), 1);
            QCOMPARE(e.message(), message);
            // What the program refused before sending anything says so, worded as no reply of
            // a server; only a search that found nothing keeps the server's form.
            if (!message.startsWith(QLatin1String("No record found")))
                QCOMPARE(e.fullText(), message + QLatin1Char('\n') + ldap::LDAPException::refusedByProgramText);
        }
        QCOMPARE(ldapsearchLdif(QStringLiteral("ou=Sql,dc=example,dc=com")), before);
    }

    void statementWithoutScopeRunsOnTheBaseOnly()
    {
        // Without a scope word an UPDATE changes the named entry, never the entries below it.
        export_::SqlImportExecutor::runSqlFromFile(browser, QStringLiteral("update ou=Sql,dc=example,dc=com set description='top'"));
        // The unit alone may carry the new text. Three users lie below it, so an UPDATE that
        // reached them would raise the count to four.
        QVERIFY(ldapsearchLdif(QStringLiteral("ou=Sql,dc=example,dc=com")).count("description: top") == 1);
    }

    void scopeWordInsideAValueIsText()
    {
        // Only the last word is the scope: "onelevelscope" inside the value is text.
        export_::SqlImportExecutor::runSqlFromFile(
            browser, QStringLiteral("update ou=Sql,dc=example,dc=com set description='moved from onelevelscope' basescope;"));
        // The line feed at the end of the expected text matters: it shows that the closing
        // basescope was taken off and did not end up in the value.
        QVERIFY(ldapsearchLdif(QStringLiteral("ou=Sql,dc=example,dc=com"))
                    .contains("description: moved from onelevelscope\n"));
    }

    void unattendedOutcomeLines()
    {
        QVERIFY(QDir().mkpath(out.filePath(QStringLiteral("install"))));
        // The log file is looked up through the preferences, so the folder is set and logging
        // turned on before the listener is reset and the first job runs.
        Store::preferences().variable_2_list = QStringList{out.filePath(QStringLiteral("install"))};
        Store::preferences().logToFile = true;
        log::SchedulerLogListener::resetForTesting();
        // forSession() gives a source without a browser, as a task run without a window has it.
        // Paging and columns work as in the other slots.
        auto job = std::make_shared<export_::CsvExportProgress>(
            path(QStringLiteral("task.csv")), searchOf(QStringLiteral("ou=Csv,dc=example,dc=com"), QStringLiteral("(cn=t*)")),
            ExportSource::forSession(session, QStringLiteral("slapd")),
            export_::CsvExportProgress::Options{QStringLiteral(","), true, true, false, {QStringLiteral("cn")}});
        const auto result = export_::ExportProgressDirect::run(*job);
        QVERIFY(result.succeeded);
        // A base the server cannot parse: the search is refused and no file is made.
        auto failing = std::make_shared<export_::LdifExportProgress>(
            path(QStringLiteral("task.ldif")), searchOf(QStringLiteral("notadn"), QStringLiteral("(cn=t*)")),
            ExportSource::forSession(session, QStringLiteral("slapd")));
        const auto failed = export_::ExportProgressDirect::run(*failing);
        QVERIFY(!failed.succeeded);
        // Closes the log before it is read, so that the lines of both runs are in the file.
        log::SchedulerLogListener::instance().closeLogFile();
        const QString log = QString::fromUtf8(ombrel::test::fileBytes(log::SchedulerLogListener::schedulerFile()));
        QVERIFY2(log.contains(QStringLiteral("|  File Created : ") + path(QStringLiteral("task.csv"))), qPrintable(log));
        QVERIFY(log.contains(QStringLiteral("|  Number of Records Exported : 5")));
        // The failed export must not report a file, so the line of the first job is the only one
        // of its kind.
        QCOMPARE(log.count(QStringLiteral("File Created : ")), 1);
        QVERIFY2(log.contains(QStringLiteral("|  Error: Invalid DN Syntax: invalid DN")), qPrintable(log));
        log::SchedulerLogListener::resetForTesting();
    }

    void noPagingAgainstAnEDirectorySchema()
    {
        // A server that lets users read three entries per plain search, but any number when
        // they page: an export pages unless the schema is eDirectory's.
        SlapdFixture edir;
        SlapdFixture::Options options;
        // A single attribute type marks the schema as eDirectory's. The server is still an
        // ordinary slapd, so the two exports below differ in the flag and in nothing else.
        options.extraSchema = "attributetype ( 1.3.6.1.4.1.99999.1.1 NAME 'ndapLoginMgmt' "
                              "SYNTAX 1.3.6.1.4.1.1466.115.121.1.15 )\n";
        // Three entries for a plain search and no limit for a paged one. The way the export
        // searches then decides how many entries arrive.
        options.extraDatabaseConfig = "limits users size.soft=3 size.hard=3 size.pr=unlimited size.prtotal=unlimited\n";
        QString error;
        QVERIFY2(edir.start(options, &error), qPrintable(error));
        auto user = std::make_shared<ldap::LDAPConnection>();
        user->connect(edir.host(), edir.port());
        // Binds as an ordinary user, because slapd does not apply such limits to its
        // administrator.
        user->bind(3, SlapdFixture::userDn(), SlapdFixture::userPassword().toUtf8());
        // The schema is kept between calls, so it is dropped before this server is asked and again
        // afterwards. Otherwise the answer for one server could be used for the other.
        singletons::LoadSchemaForUnattended::resetForTesting();
        const ExportSource source = ExportSource::forSession(user, QStringLiteral("edir"));
        singletons::LoadSchemaForUnattended::resetForTesting();
        QVERIFY(source.eDirectory);
        const ExportSearch people = searchOf(QStringLiteral("ou=People,dc=example,dc=com"), QStringLiteral("(uid=*)"));
        auto plain = std::make_shared<export_::LdifExportProgress>(path(QStringLiteral("edir.ldif")), people, source);
        QVERIFY(!export_::ExportProgressDirect::run(*plain).succeeded);
        // The three entries that arrived before the server stopped are counted, and the run still
        // counts as failed. A limit set by the server is an error, unlike the export's own limit.
        QCOMPARE(plain->count(), 3);
        QCOMPARE(plain->directoryError(), QStringLiteral("Sizelimit Exceeded"));

        // The same session and search with the flag turned off, so the export pages and gets past
        // the three entries.
        ExportSource paging = source;
        paging.eDirectory = false;
        auto paged = std::make_shared<export_::LdifExportProgress>(path(QStringLiteral("paged.ldif")), people, paging);
        QVERIFY(export_::ExportProgressDirect::run(*paged).succeeded);
        QVERIFY(paged->count() > 3);
    }

    void cancelOrFailureLeavesTheTargetUntouched()
    {
        const QString target = path(QStringLiteral("kept.ldif"));
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old content\n");
        f.close();
        auto monitor = std::make_shared<progressmonitor::JobMonitor>();
        // Cancelled before the job starts, so the run must notice it without help from another
        // thread.
        monitor->cancel();
        auto job = std::make_shared<export_::LdifExportProgress>(target, searchOf(QStringLiteral("ou=Csv,dc=example,dc=com"), QStringLiteral("(objectClass=*)")),
                                                                 ExportSource::forBrowser(browser));
        QCOMPARE(runHere(job, monitor)->outcome(), progressmonitor::JobRun::Outcome::Cancelled);
        QCOMPARE(ombrel::test::fileBytes(target), QByteArray("old content\n"));

        // A folder that cannot be made (a file holds its name).
        QFile blocker(path(QStringLiteral("notafolder")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        auto nowhere = std::make_shared<export_::CsvExportProgress>(path(QStringLiteral("notafolder/x.csv")),
                                                                    searchOf(QStringLiteral("ou=Csv,dc=example,dc=com"), QStringLiteral("(objectClass=*)")),
                                                                    ExportSource::forBrowser(browser), export_::CsvExportProgress::Options{});
        // The parent of the target is a file, so no folder can be made there. The job has to end
        // as failed instead of throwing at its caller.
        QCOMPARE(runHere(nowhere)->outcome(), progressmonitor::JobRun::Outcome::Failed);
        // Neither the cancelled nor the failed run may leave a temporary file. The patterns also
        // catch one named after its target with something added.
        QCOMPARE(QDir(out.path()).entryList({QStringLiteral("*.part"), QStringLiteral("*.ldif.*")}, QDir::Files), QStringList());
    }

    // At the export's own entry count limit the window says "File Created", not in red.
    void windowAtTheOwnEntryLimitSaysFileCreated()
    {
        ExportSearch s = searchOf(QStringLiteral("ou=Csv,dc=example,dc=com"), QStringLiteral("(cn=t*)"));
        s.entryCountLimit = QStringLiteral("2");
        auto job = std::make_shared<export_::LdifExportProgress>(path(QStringLiteral("red.ldif")), s, ExportSource::forBrowser(browser));
        // A QPointer, because the window deletes itself after closing and the pointer then turns
        // null. The last check of the slot waits for that.
        QPointer<export_::ui::ExportProgressWindow> window = new export_::ui::ExportProgressWindow(nullptr, job, QSize(505, 192));
        QCOMPARE(window->windowTitle(), QStringLiteral("Ldif Export"));
        // The spy is connected before start(), so the end of even a very short export is seen.
        QSignalSpy ended(window.data(), &export_::ui::ExportProgressWindow::exportEnded);
        window->start();
        QVERIFY(ended.wait(20000));
        QCOMPARE(window->messageLabel()->text(), QStringLiteral("File Created"));
        // Red is the colour of an export that ended with an error. Reaching the limit that the
        // user set must not look like one.
        QVERIFY(window->messageLabel()->palette().color(QPalette::WindowText) != QColor(Qt::red));
        QCOMPARE(window->progressText()->text(), QStringLiteral("Done... No of records exported : 2"));
        QCOMPARE(ombrel::test::fileBytes(path(QStringLiteral("red.ldif"))).count("dn: "), 2);
        window->close();
        QTRY_VERIFY(!window);
    }

    void windowShowsTheOutcome()
    {
        auto job = std::make_shared<export_::CsvExportProgress>(
            path(QStringLiteral("window.csv")), searchOf(QStringLiteral("ou=Csv,dc=example,dc=com"), QStringLiteral("(cn=t*)")),
            ExportSource::forBrowser(browser),
            export_::CsvExportProgress::Options{QStringLiteral(","), true, true, false, {QStringLiteral("cn")}});
        QPointer<export_::ui::ExportProgressWindow> window = new export_::ui::ExportProgressWindow(nullptr, job);
        QCOMPARE(window->windowTitle(), QStringLiteral("CSV Export"));
        QCOMPARE(window->messageLabel()->text(), QStringLiteral("Exporting, Please wait .................."));
        QCOMPARE(window->cancelButton()->text(), QStringLiteral("   Cancel   "));
        // There is nothing to open until the export has ended. The same button is checked again
        // below, where it has to be enabled.
        QVERIFY(!window->openFileButton()->isEnabled());
        QSignalSpy ended(window.data(), &export_::ui::ExportProgressWindow::exportEnded);
        window->start();
        QVERIFY(ended.wait(20000));
        QCOMPARE(window->messageLabel()->text(), QStringLiteral("File Created"));
        QCOMPARE(window->progressText()->text(), QStringLiteral("Done... No of records exported : 5"));
        // One button serves both purposes: it cancels while the export runs, and its text changes
        // to Close afterwards. The click below relies on the second meaning.
        QCOMPARE(window->cancelButton()->text(), QStringLiteral("Close"));
        QVERIFY(window->openFileButton()->isEnabled());
        QVERIFY(window->openFolderButton()->isEnabled());
        window->cancelButton()->click();
        QTRY_VERIFY(!window);
    }

    // Without a desktop opener (no xdg-open on the search path) Open File and Open Folder say why,
    // name the full path and are titled for what was asked.
    void openWithoutOpenerSaysWhy_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QString>("title");
        QTest::newRow("file") << false << "File Open Error";
        QTest::newRow("folder") << true << "Folder Open Error";
    }

    void openWithoutOpenerSaysWhy()
    {
        QFETCH(bool, folder);
        QFETCH(QString, title);
        // Each row exports to a file of its own, so a file left by the first cannot stand in for
        // the second.
        const QString file = path(folder ? QStringLiteral("opened-folder.csv") : QStringLiteral("opened-file.csv"));
        auto job = std::make_shared<export_::CsvExportProgress>(
            file, searchOf(QStringLiteral("ou=Csv,dc=example,dc=com"), QStringLiteral("(cn=t*)")),
            ExportSource::forBrowser(browser),
            export_::CsvExportProgress::Options{QStringLiteral(","), true, true, false, {QStringLiteral("cn")}});
        QPointer<export_::ui::ExportProgressWindow> window = new export_::ui::ExportProgressWindow(nullptr, job);
        QSignalSpy ended(window.data(), &export_::ui::ExportProgressWindow::exportEnded);
        window->start();
        QVERIFY(ended.wait(20000));
        const QByteArray searchPath = qgetenv("PATH");
        QTemporaryDir emptyBin;
        // The search path is changed after the export has ended and just for the click. It points
        // to an empty folder, where no program can be found.
        qputenv("PATH", emptyBin.path().toLocal8Bit());
        QString shownTitle;
        QString text;
        // Must be set up before the click: the message box is shown and answered while click() is
        // still running, and its texts are compared right after that.
        test::whenShown<QMessageBox>([&](QMessageBox *box) {
            shownTitle = box->windowTitle();
            text = box->text();
            box->accept();
        });
        (folder ? window->openFolderButton() : window->openFileButton())->click();
        // Restored before the checks, since a failing check leaves the slot at once and later
        // programs would not be found.
        qputenv("PATH", searchPath);
        QCOMPARE(shownTitle, title);
        // Open Folder names the folder that holds the file and Open File the file itself, each
        // with its full path.
        const QString target = folder ? QFileInfo(file).absolutePath() : QFileInfo(file).absoluteFilePath();
        QVERIFY2(text.contains(QLatin1Char('"') + target + QLatin1Char('"')), qPrintable(text));
        QVERIFY2(text.contains(QLatin1String("xdg-utils")), qPrintable(text));
        // The window goes away after the message too, although nothing could be opened.
        QTRY_VERIFY(!window);
    }
};

// Runs with a QApplication, which the export windows and the message boxes need.
QTEST_MAIN(tst_ExportJobs)
#include "tst_ExportJobs.moc"

// test-labels: ldap gui
// The per-entry exports against a real slapd: nested membership in CSV, PDF and Excel (the
// files read back with xlrd and poppler), the Excel row of a membership too long for a cell,
// the merged export on its own session and with a controller that cannot be reached, cancel,
// the saved-task form, the progress window's finish, and the controllers of a tab that never
// read them read as a job before a merged export starts.
#include "ReadBack.h"
#include "ScriptedInteraction.h"
#include "SettingsHome.h"
#include "DialogDriver.h"
#include "StoppedProcess.h"
#include "DirectoryTestBed.h"
#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "export/AuditExportRun.h"
#include "export/ControllerDiscovery.h"
#include "export/ExportJob.h"
#include "export/ExportSource.h"
#include "export/PerEntryExport.h"
#include "export/PerEntryExportAudit.h"
#include "export/PerEntryExportDirect.h"
#include "export/ui/PerEntryExportWindow.h"
#include "ldap/LDAPConnection.h"
#include "progressmonitor/JobMonitor.h"
#include "progressmonitor/ui/ProgressOperation.h"
#include "sql/PageObject.h"

#include <QtTest>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>

using namespace ombrel;
using export_::ExportSearch;
using export_::ExportSource;
using export_::PerEntryExport;
using test::SlapdFixture;

namespace {

const QString groupsOu = QStringLiteral("ou=Groups,dc=example,dc=com");
const QString peopleOu = QStringLiteral("ou=People,dc=example,dc=com");
// The length is what makes the wide group too long for a cell: this DN has 75 characters and each
// member's "cn=m000," adds 8, so 500 members take 41,500 characters before any separator.
const QString longOu = QStringLiteral("ou=A rather long organizational unit name for wide groups,dc=example,dc=com");
// First item of a controller list and no host. A merged export has to pass over it: it must not
// show up among the controllers that could not be reached.
const QString caption = QStringLiteral("--Domain Controllers--");
// Nothing listens there: the connect is refused (91).
const QString downHost = QStringLiteral("127.0.0.3");

// A file that cannot be opened reads as empty text. A check that something is absent from the text
// therefore needs fileCreated() or a row count beside it.
QString readText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Looks for a line of pdfinfo's output that begins with the field name and a colon, and returns
// the rest trimmed. A field that is not there gives an empty string, so comparing it with a title
// fails as it should.
QString pdfInfo(const QString &path, const QString &field)
{
    for (const QString &line : test::programOutput(QStringLiteral("pdfinfo"), {path}).split(QLatin1Char('\n')))
        if (line.startsWith(field + QLatin1Char(':')))
            return line.mid(field.size() + 1).trimmed();
    return QString();
}

// Sets the flag directly instead of going through a marker. The title and subject of the PDF
// follow from this one flag.
export_::reports::ReportFlags nestedMembers()
{
    export_::reports::ReportFlags f;
    f.showGroupNestedMembers = true;
    return f;
}

// The members of cn=everyone, direct and inherited, as the walk lists them.
QStringList everyoneMembers()
{
    const QString people = QStringLiteral(",ou=People,dc=example,dc=com");
    // The order counts, because the tests compare the joined text: sorted by DN without regard to
    // letter case, so Smith stands between admins and staff. Direct members such as cn=staff and
    // uid=user12 carry no note; for the others the note gives the path from the outer group to the
    // inner one.
    return {QStringLiteral("cn=admins,") + groupsOu + QStringLiteral("  (Inherited From: cn=staff)"),
            QStringLiteral("cn=Smith\\2C John") + people + QStringLiteral("  (Inherited From: cn=staff --> cn=users)"),
            QStringLiteral("cn=staff,") + groupsOu,
            QStringLiteral("cn=users,") + groupsOu + QStringLiteral("  (Inherited From: cn=staff)"),
            QStringLiteral("uid=user01") + people + QStringLiteral("  (Inherited From: cn=staff --> cn=admins)"),
            QStringLiteral("uid=user02") + people + QStringLiteral("  (Inherited From: cn=staff --> cn=admins)"),
            QStringLiteral("uid=user03") + people + QStringLiteral("  (Inherited From: cn=staff --> cn=users)"),
            QStringLiteral("uid=user04") + people + QStringLiteral("  (Inherited From: cn=staff --> cn=users)"),
            QStringLiteral("uid=user12") + people};
}

} // namespace

// The slots share one server, one administrator session and one output directory, and reach the
// exports through the job itself, the saved-task form, the audit run or the window. The server is
// declared first and so destroyed last, after the session and the browser that use it. Tests write
// to file names of their own, so a check that a file is absent is not upset by an earlier test.
class tst_PerEntryExportsOverLdap : public QObject
{
    Q_OBJECT
    SlapdFixture slapd;
    std::unique_ptr<test::SettingsHome> home;
    // The export's own session, used by nearly all the tests. A job may read on it but must leave
    // it connected, or the tests that follow would fail.
    std::shared_ptr<ldap::LDAPConnection> session;
    std::shared_ptr<browser::OmbrelBrowser> browser;
    // Describes how to reach the fixture's server. The merged exports take it as the pattern for
    // their controller sessions and must not change it.
    std::shared_ptr<connection::ConnectionDO> definition;
    std::shared_ptr<test::ScriptedInteraction> interaction;
    QTemporaryDir out;

    QString path(const QString &name) const { return out.filePath(name); }

    ExportSource source() const
    {
        ExportSource s;
        s.session = session;
        s.connectionName = QStringLiteral("slapd");
        return s;
    }

    // The limit of 1000 is far above what the searches here find, so a result is cut short just
    // where a test lowers the limit or the second server applies its own.
    static ExportSearch searchOf(const QString &base, const QString &filter, const QStringList &attributes)
    {
        ExportSearch s;
        s.base = base;
        s.filter = filter;
        s.attributes = attributes;
        s.entryCountLimit = QStringLiteral("1000");
        return s;
    }

    // Builds the list as a tab has it, with the caption in front of the hosts. The open callback
    // stays unset, so the job makes its sessions from the definition; twoControllers sets it.
    PerEntryExport::Controllers controllers(const QStringList &hosts) const
    {
        PerEntryExport::Controllers c;
        c.list = QStringList{caption} + hosts;
        c.definition = definition;
        return c;
    }

    // The job runs to its end on the calling thread, so its counts, notes and files can be checked
    // as soon as this returns. A test that needs to cancel makes its own monitor.
    static void run(PerEntryExport &job)
    {
        progressmonitor::JobMonitor monitor;
        job.run(monitor);
    }

    // A second server whose search fails after the bind: one that refuses searches (53), and
    // one that stops a user's search at its own size limit of 3 (below the export's 1000).
    // Its entries carry a value the first server's lack, so rows of it show in the file.
    struct FailingController
    {
        // Owned through a pointer so that the struct can be returned by value. The caller has to
        // keep it until the last export that uses this server has ended.
        std::unique_ptr<SlapdFixture> server;
        // slapd does not apply size limits to its root DN, so the limited server shows its limit
        // just to a session bound as an ordinary user.
        bool asUser = false;
    };
    FailingController failingController(const QString &kind)
    {
        FailingController f;
        f.server = std::make_unique<SlapdFixture>();
        SlapdFixture::Options options;
        // "refuses" picks the server that turns searches down. Any other kind gives the one with
        // the size limit.
        if (kind == QLatin1String("refuses"))
            options.extraDatabaseConfig = "restrict search\n";
        else
            options.extraDatabaseConfig = "limits users size.soft=3 size.hard=3 size.pr=3 size.prtotal=3\n";
        f.asUser = kind != QLatin1String("refuses");
        QString error;
        // QVERIFY2 leaves the enclosing function with a plain return, which a function that
        // returns a value does not allow, hence the lambda. A failure is recorded, but the helper
        // itself carries on.
        [&] { QVERIFY2(f.server->start(options, &error), qPrintable(error)); }();
        QByteArray ldif;
        // Changes user01 to user09, the same nine entries that the filter (uid=user0*) finds. Each
        // gets the text once, so counting it in a file counts the rows that carry the second
        // server's value.
        for (int i = 1; i <= 9; ++i)
            ldif += "dn: uid=user0" + QByteArray::number(i) + ",ou=People,dc=example,dc=com\nchangetype: modify\n"
                    "add: description\ndescription: stale from dc2\n\n";
        const auto modified = f.server->ldapmodify(ldif);
        [&] { QVERIFY2(modified.exitCode == 0, modified.err.constData()); }();
        return f;
    }
    // dc1 is the fixture's server, dc2 the failing one.
    PerEntryExport::Controllers twoControllers(const FailingController &dc2) const
    {
        // The names need not resolve: the open callback turns them into ports on the fixture's
        // host. They are what the steps, the notes and the list of unreachable controllers show.
        PerEntryExport::Controllers c = controllers({QStringLiteral("dc1"), QStringLiteral("dc2")});
        // The ports and the bind choice are copied into the callback, so it holds no reference to
        // the fixtures. The servers must still be running when the job calls it.
        const quint16 port1 = slapd.port();
        const quint16 port2 = dc2.server->port();
        const bool asUser = dc2.asUser;
        // Makes a new connection on each call, so the job can close a controller's session without
        // touching the one the tests share. Any name but dc2 leads to the first server.
        c.open = [port1, port2, asUser](const QString &controller) {
            auto s = std::make_shared<ldap::LDAPConnection>();
            const bool second = controller == QLatin1String("dc2");
            s->connect(SlapdFixture::host(), second ? port2 : port1);
            if (second && asUser)
                s->bind(3, SlapdFixture::userDn(), SlapdFixture::userPassword().toUtf8());
            else
                s->bind(3, SlapdFixture::rootDn(), SlapdFixture::rootPassword().toUtf8());
            return s;
        };
        return c;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(out.isValid());
        // The settings home comes before the server and the session, so that whatever is created
        // after it finds the test's own settings.
        home = std::make_unique<test::SettingsHome>();
        QString error;
        QVERIFY2(slapd.start(&error), qPrintable(error));
        // A group of 500 members whose DNs together pass the 32,767 characters of a cell.
        QByteArray ldif = "dn: " + longOu.toUtf8() + "\nobjectClass: organizationalUnit\nou: A rather long "
                          "organizational unit name for wide groups\n\n";
        QByteArray group = "dn: cn=wide," + groupsOu.toUtf8() + "\nobjectClass: groupOfNames\ncn: wide\n";
        for (int i = 0; i < 500; ++i) {
            // Three digits with leading zeros make the order by name the same as the order by
            // number. The test of the wide row relies on it, expecting m000 first and m499 last.
            const QByteArray n = QByteArray::number(i).rightJustified(3, '0');
            ldif += "dn: cn=m" + n + "," + longOu.toUtf8() + "\nobjectClass: person\ncn: m" + n + "\nsn: s\n\n";
            group += "member: cn=m" + n + "," + longOu.toUtf8() + "\n";
        }
        // The unit and the members come before the group in the LDIF, so the entries exist by the
        // time the group names them. The added line break ends the group's record.
        const auto added = slapd.ldapadd(ldif + group + "\n");
        QVERIFY2(added.exitCode == 0, added.err.constData());
        session = ombrel::test::administratorSession(slapd);
        definition = test::administratorDefinitionOf(slapd);
        browser = std::make_shared<browser::OmbrelBrowser>(definition, session, false, true);
        // Installed once for all the tests and taken out again in cleanupTestCase.
        interaction = test::ScriptedInteraction::install();
    }

    void cleanupTestCase() { test::ScriptedInteraction::uninstall(); }

    void nestedMembersInEachFormat_data()
    {
        QTest::addColumn<PerEntryExport::Format>("format");
        QTest::addColumn<QString>("file");
        QTest::newRow("csv") << PerEntryExport::Format::Csv << "nested.csv";
        QTest::newRow("pdf") << PerEntryExport::Format::Pdf << "nested.pdf";
        QTest::newRow("excel") << PerEntryExport::Format::Excel << "nested.xls";
    }
    void nestedMembersInEachFormat()
    {
        QFETCH(PerEntryExport::Format, format);
        QFETCH(QString, file);
        PerEntryExport::Policy policy;
        policy.format = format;
        policy.flags = nestedMembers();
        policy.requestedAttributes = {QStringLiteral("member")};
        // In the PDF and the Excel file each member stands on a line of its own within the cell.
        // In the CSV a line break would split the row for a plain text check, so a bar is used.
        policy.valueSeparator = format == PerEntryExport::Format::Csv ? QStringLiteral("|") : QStringLiteral("\n");
        PerEntryExport job(path(file), searchOf(groupsOu, QStringLiteral("(cn=everyone)"), {QStringLiteral("member")}),
                           source(), policy);
        QStringList steps;
        PerEntryExport::Steps s;
        // The callbacks have to be in place before run(), which does not return until the steps
        // have been reported.
        s.step = [&steps](const QString &text) { steps << text; };
        job.setSteps(s);
        run(job);
        QVERIFY(job.fileCreated());
        QCOMPARE(job.exported(), 1);
        QVERIFY2(steps.contains(QStringLiteral("Searching for Nested Members of : cn=everyone,") + groupsOu),
                 qPrintable(steps.join(QLatin1Char('\n'))));
        switch (format) {
        case PerEntryExport::Format::Csv:
            // The nine members have to appear as one unbroken piece of text, which checks their
            // number, order and notes together.
            QVERIFY2(readText(path(file)).contains(everyoneMembers().join(QLatin1Char('|'))), qPrintable(readText(path(file))));
            break;
        case PerEntryExport::Format::Pdf:
            QCOMPARE(pdfInfo(path(file), QStringLiteral("Title")),
                     QStringLiteral("All Groups & Their Direct And Indirect Members (Nested)"));
            QCOMPARE(pdfInfo(path(file), QStringLiteral("Subject")), QStringLiteral("Nested Members"));
            // Looks for just the start of a note, as longer text may be broken over several lines
            // in a PDF column.
            QVERIFY(test::programOutput(QStringLiteral("pdftotext"), {path(file), QStringLiteral("-")})
                        .contains(QStringLiteral("(Inherited From: cn=staff")));
            break;
        case PerEntryExport::Format::Excel: {
            const auto rows = test::xlrdRows(path(file), test::XlrdRows::Padded);
            // The header and the one group: nine members fill one cell and add no rows.
            QCOMPARE(rows.size(), 2);
            QCOMPARE(rows.at(0), (QStringList{QStringLiteral("dn"), QStringLiteral("member")}));
            QCOMPARE(rows.at(1).at(1), everyoneMembers().join(QLatin1Char('\n')));
            // Nine members: nine default rows (255 twips each) high.
            QCOMPARE(test::programOutput(QStringLiteral("/usr/bin/python3"),
                                {QStringLiteral("-c"),
                                 QStringLiteral("import sys,xlrd\ns=xlrd.open_workbook(sys.argv[1],formatting_info=True)"
                                                ".sheet_by_index(0)\nprint(s.rowinfo_map[1].height)"),
                                 path(file)})
                         .trimmed(),
                     QStringLiteral("2295"));
            break;
        }
        }
    }

    void excelRowTooLongForACellShowsNames()
    {
        PerEntryExport::Policy policy;
        policy.format = PerEntryExport::Format::Excel;
        policy.flags = nestedMembers();
        policy.requestedAttributes = {QStringLiteral("member")};
        // cn=staff is found along with the wide group and fits in a cell. It shows that the
        // shortening applies to one row and leaves the others in the file alone.
        PerEntryExport job(path(QStringLiteral("wide.xls")),
                           searchOf(groupsOu, QStringLiteral("(|(cn=wide)(cn=staff))"), {QStringLiteral("member")}),
                           source(), policy);
        run(job);
        QVERIFY(job.fileCreated());
        // The shortened row still counts as exported. What it lost is told in the note, which
        // names the group's DN.
        QCOMPARE(job.exported(), 2);
        QVERIFY2(job.leftOutNote().contains(QStringLiteral("Error DN: cn=wide,") + groupsOu), qPrintable(job.leftOutNote()));
        const auto rows = test::xlrdRows(path(QStringLiteral("wide.xls")), test::XlrdRows::Padded);
        QCOMPARE(rows.size(), 3);
        // This text and a line break stand in front of both the dn cell and the member cell of a
        // shortened row, and must be absent from a row that fits.
        const QString cap = QString::fromLatin1(PerEntryExport::NAMES_ONLY_TEXT) + QLatin1Char('\n');
        // The order of the two groups is not assumed. The loop tells the wide row by its DN and
        // expects the leading text there and not in the other.
        for (const QStringList &row : rows.mid(1)) {
            const bool wide = row.at(0).contains(QStringLiteral("cn=wide"));
            QCOMPARE(row.at(0).startsWith(cap), wide);
            if (wide) {
                // As with names only in the CSV cells, the first member keeps its whole DN and the
                // rest shrink to their first part. That is 83 characters and then 499 times 8 with
                // the line break, about 4,075 instead of some 42,000.
                QVERIFY(row.at(1).startsWith(cap + QStringLiteral("cn=m000,") + longOu
                                             + QStringLiteral("\ncn=m001\ncn=m002\n")));
                QVERIFY(row.at(1).endsWith(QStringLiteral("\ncn=m499")));
            }
        }
    }

    // Without a controller list the report is read once on the export's own session; a
    // never-logged-on filter drops every row that has no lastLogon.
    void mergeOnItsOwnSession_data()
    {
        QTest::addColumn<QString>("marker");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("title");
        QTest::newRow("newest") << "1.2.940.113558" << 9 << "True Last Logon";
        // These entries have no lastLogon at all, which the filter does not take for "never logged
        // on". With no rows left the file is still created, under its title.
        QTest::newRow("never logged on") << "1.2.840.113649" << 0 << "Never Logged On";
    }
    void mergeOnItsOwnSession()
    {
        QFETCH(QString, marker);
        QFETCH(int, rows);
        QFETCH(QString, title);
        PerEntryExport::Policy policy;
        policy.format = PerEntryExport::Format::Pdf;
        policy.flags = export_::reports::ReportMarkers::removeSortControls(QStringList{marker}).flags;
        policy.requestedAttributes = {QStringLiteral("uid")};
        // The controller argument is left out, so there is no controller that could fail and the
        // list of unreachable ones must stay empty.
        PerEntryExport job(path(QStringLiteral("own.pdf")),
                           searchOf(peopleOu, QStringLiteral("(uid=user0*)"), {QStringLiteral("uid")}), source(), policy);
        run(job);
        QVERIFY(job.fileCreated());
        QCOMPARE(job.exported(), rows);
        QVERIFY(job.unreachable().isEmpty());
        QCOMPARE(pdfInfo(path(QStringLiteral("own.pdf")), QStringLiteral("Title")), title);
    }

    // Each controller on a session of its own; one that cannot be reached is named, the
    // others' rows are written with one value per cell; the export's session stays open.
    void mergeNamesTheControllerThatGaveNoRows()
    {
        PerEntryExport::Policy policy;
        policy.format = PerEntryExport::Format::Csv;
        policy.flags.showHighest = true;
        policy.requestedAttributes = {QStringLiteral("uid"), QStringLiteral("objectClass")};
        // The working server comes first and the one that refuses the connection second. The nine
        // rows of the first have to survive the failure of the second.
        PerEntryExport job(path(QStringLiteral("merged.csv")),
                           searchOf(peopleOu, QStringLiteral("(uid=user0*)"), policy.requestedAttributes), source(),
                           policy, controllers({SlapdFixture::host(), downHost}));
        QStringList steps;
        PerEntryExport::Steps s;
        s.step = [&steps](const QString &text) { steps << text; };
        job.setSteps(s);
        run(job);
        QVERIFY(job.fileCreated());
        QCOMPARE(job.exported(), 9);
        QCOMPARE(job.unreachable(), QStringList{downHost});
        // The sentence ends in a space after the controller's name. The window and the saved task
        // show it unchanged, so the expected texts elsewhere in this file end in that space too.
        QCOMPARE(job.unreachableText(), QStringLiteral("Results may be incorrect, unable to connect to: 127.0.0.3 "));
        QVERIFY(steps.contains(QStringLiteral("Connecting to: 127.0.0.3....")));
        QVERIFY(steps.contains(QStringLiteral("Disconnecting From: 127.0.0.1....")));
        const QString csv = readText(path(QStringLiteral("merged.csv")));
        // The header and nine rows. A cell holding several values on separate lines would raise
        // this number.
        QCOMPARE(csv.trimmed().split(QLatin1Char('\n')).size(), 10);
        QVERIFY2(!csv.contains(QLatin1Char('|')), qPrintable(csv));
        // The job may close the sessions it opened for the controllers, but not the one it was
        // given. The definition's host must be unchanged too, since other tabs and later exports
        // connect through the same object.
        QVERIFY(session->isConnected());
        QCOMPARE(definition->getHostName(), SlapdFixture::host());
    }

    // A controller that binds and then fails its search is named like one that cannot be
    // reached, and none of the rows it sent is used; "Finalizing" is said once every
    // controller was read; a saved task with such a controller does not succeed.
    void controllerFailingTheSearchIsNamedAndItsRowsLeftOut_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("refuses the search") << "refuses";
    }
    void controllerFailingTheSearchIsNamedAndItsRowsLeftOut()
    {
        QFETCH(QString, kind);
        // Held until the end of the test, because the job and the saved task below both connect to
        // it.
        const FailingController dc2 = failingController(kind);
        PerEntryExport::Policy policy;
        policy.format = PerEntryExport::Format::Csv;
        policy.flags.showHighest = true;
        policy.requestedAttributes = {QStringLiteral("uid"), QStringLiteral("description")};
        const QString file = path(QStringLiteral("failing-") + kind + QStringLiteral(".csv"));
        PerEntryExport job(file, searchOf(peopleOu, QStringLiteral("(uid=user0*)"), policy.requestedAttributes), source(),
                           policy, twoControllers(dc2));
        // Steps and the finalizing signal go into one list, so that their order relative to each
        // other can be checked.
        QStringList order;
        PerEntryExport::Steps s;
        s.step = [&order](const QString &text) { order << text; };
        job.setSteps(s);
        export_::ExportJob::Listener listener;
        listener.finalizing = [&order] { order << QStringLiteral("<finalizing>"); };
        job.setListener(listener);
        run(job);
        QVERIFY(job.fileCreated());
        // The server is named as in the controller list, not by the host and port that the session
        // really used.
        QCOMPARE(job.unreachable(), QStringList{QStringLiteral("dc2")});
        // All nine rows come from dc1. The second server holds the same nine people, and the
        // missing text below shows that none of its values were merged in.
        QCOMPARE(job.exported(), 9);
        const QString csv = readText(file);
        QVERIFY2(!csv.contains(QStringLiteral("stale from dc2")), qPrintable(csv));
        // A failed search leaves a note with the controller's name and then the reason. This comes
        // on top of the sentence about controllers that could not be reached.
        QVERIFY2(job.leftOutNote().startsWith(QStringLiteral("dc2: ")), qPrintable(job.leftOutNote()));
        // Said once, after both controllers were read.
        QCOMPARE(order.count(QStringLiteral("<finalizing>")), 1);
        QVERIFY2(order.indexOf(QStringLiteral("<finalizing>")) > order.indexOf(QStringLiteral("Disconnecting From: dc2....")),
                 qPrintable(order.join(QLatin1Char('|'))));

        // The saved-task form: the file is written, the run says it may be incomplete.
        sql::PageObject page(peopleOu, 2, QStringLiteral("(uid=user0*)"), policy.requestedAttributes, std::nullopt);
        // The saved-task form takes the file name and the export options from a connection object.
        // This one carries just those; the session and the definition are passed separately.
        connection::ConnectionDO exportDO;
        exportDO.setExportFileName(path(QStringLiteral("failing-task-") + kind + QStringLiteral(".csv")));
        exportDO.setExportDN(true);
        export_::PerEntryExportDirect::Task task;
        task.page = &page;
        task.exportDO = &exportDO;
        task.session = session;
        task.connectionDO = definition;
        task.format = PerEntryExport::Format::Csv;
        task.flags.showHighest = true;
        // The task makes its own job, so it gets a fresh controller list. Both servers are
        // connected to a second time.
        task.controllers = twoControllers(dc2);
        const auto result = export_::PerEntryExportDirect::run(task);
        QVERIFY(!result.succeeded);
        QVERIFY2(result.error.contains(QStringLiteral("Results may be incorrect, unable to connect to: dc2 ")),
                 qPrintable(result.error));
        const qsizetype sentence = result.error.indexOf(QStringLiteral("Results may be incorrect"));
        // Whatever error text comes first must be closed with a full stop and a space. The test
        // for 0 comes first, so that the two characters before the sentence are read just when
        // there are any.
        QVERIFY2(sentence == 0 || result.error.mid(sentence - 2, 2) == QStringLiteral(". "), qPrintable(result.error));
        QVERIFY(QFile::exists(exportDO.getExportFileName()));
    }

    // A controller that stops at the server's own size limit (3, below the export's 1000)
    // is no failure: the rows it read are merged, it is not named, and the main window's
    // status field is told "Displaying first 3 Items - Size Limit Exceeded". While each
    // controller is read the step line names the entries read ("Reading Entry #: <n> DN:"
    // for the first and then for n % 50 == 1), in the form and the saved-task form alike.
    void controllerAtItsOwnSizeLimitKeepsItsRows()
    {
        const FailingController dc2 = failingController(QStringLiteral("limited"));
        PerEntryExport::Policy policy;
        policy.format = PerEntryExport::Format::Csv;
        policy.flags.showHighest = true;
        policy.requestedAttributes = {QStringLiteral("uid"), QStringLiteral("description")};
        const QString file = path(QStringLiteral("limited-dc2.csv"));
        PerEntryExport job(file, searchOf(peopleOu, QStringLiteral("(uid=user0*)"), policy.requestedAttributes), source(),
                           policy, twoControllers(dc2));
        QStringList steps;
        QStringList status;
        PerEntryExport::Steps s;
        s.step = [&steps](const QString &text) { steps << text; };
        // The status text has its own callback, apart from the step lines, so that the notice
        // about the limit is not lost among the steps.
        s.status = [&status](const QString &text) { status << text; };
        job.setSteps(s);
        run(job);
        QVERIFY(job.fileCreated());
        QCOMPARE(job.unreachable(), QStringList());
        QCOMPARE(job.unreachableText(), QString());
        QCOMPARE(job.leftOutNote(), QString());
        // Exactly one notice: dc1 sends its nine entries without reaching a limit and must not add
        // one.
        QCOMPARE(status, QStringList{QStringLiteral("Displaying first 3 Items - Size Limit Exceeded")});
        // The three entries from dc2 have the same DNs as three from dc1 and are merged with them,
        // so the count stays at 9 and does not become 12.
        QCOMPARE(job.exported(), 9);
        const QString csv = readText(file);
        QCOMPARE(csv.count(QStringLiteral("stale from dc2")), 3);
        const QString first = QStringLiteral("uid=user01,") + peopleOu;
        const QString second = QStringLiteral("uid=user02,") + peopleOu;
        // Counting starts at 0, so the first two entries give a line each, 0 as the first and 1
        // because 1 % 50 is 1. The next would be number 51, which neither server reaches. The
        // entry lines follow the disconnect, so they are reported once the session is closed.
        const QStringList expected{
            QStringLiteral("Connecting to: dc1...."),
            QStringLiteral("Disconnecting From: dc1...."),
            QStringLiteral("Reading Entry #: 0 DN:") + first,
            QStringLiteral("Reading Entry #: 1 DN:") + second,
            QStringLiteral("Connecting to: dc2...."),
            QStringLiteral("Disconnecting From: dc2...."),
            QStringLiteral("Reading Entry #: 0 DN:") + first,
            QStringLiteral("Reading Entry #: 1 DN:") + second,
        };
        // Compares one unbroken stretch that starts at the first connect. Steps before it do not
        // matter, but an extra line between the eight would fail the test.
        QCOMPARE(steps.mid(steps.indexOf(expected.first()), expected.size()), expected);

        sql::PageObject page(peopleOu, 2, QStringLiteral("(uid=user0*)"), policy.requestedAttributes, std::nullopt);
        connection::ConnectionDO exportDO;
        exportDO.setExportFileName(path(QStringLiteral("limited-task.csv")));
        exportDO.setExportDN(true);
        exportDO.setEntryCountLimit(QStringLiteral("1000"));  // the task's own limit, as the form's
        export_::PerEntryExportDirect::Task task;
        task.page = &page;
        task.exportDO = &exportDO;
        task.session = session;
        task.connectionDO = definition;
        task.format = PerEntryExport::Format::Csv;
        task.flags.showHighest = true;
        task.controllers = twoControllers(dc2);
        const auto result = export_::PerEntryExportDirect::run(task);
        QVERIFY2(!result.error.contains(QStringLiteral("unable to connect")), qPrintable(result.error));
        // The task must merge the rows of the limited controller just as the job above did.
        QCOMPARE(readText(exportDO.getExportFileName()).count(QStringLiteral("stale from dc2")), 3);
    }

    // The window adds the controllers that gave no rows after what it said already.
    void windowAppendsTheControllersToItsRedText()
    {
        const FailingController dc2 = failingController(QStringLiteral("refuses"));
        PerEntryExport::Policy policy;
        policy.format = PerEntryExport::Format::Excel;
        policy.flags.showHighest = true;
        policy.requestedAttributes = {QStringLiteral("uid")};
        // The window shares ownership of the job, which has to live as long as the export is
        // running.
        auto job = std::make_shared<PerEntryExport>(
            path(QStringLiteral("appended.xls")), searchOf(peopleOu, QStringLiteral("(uid=user0*)"), {QStringLiteral("uid")}),
            ExportSource::forBrowser(browser), policy, twoControllers(dc2));
        // The pointer turns null once the window is deleted, which is how the test sees that
        // closing it also frees it. The 1010 is what barMaximumOf gives for a limit of 1000 and no
        // addition.
        QPointer<export_::ui::PerEntryExportWindow> window = new export_::ui::PerEntryExportWindow(nullptr, job, 1010);
        // The spy is connected before start(), so the end cannot be missed. Its wait() keeps the
        // event loop running for up to 20 seconds.
        QSignalSpy ended(window.data(), &export_::ui::ExportProgressWindow::exportEnded);
        window->start();
        QVERIFY(ended.wait(20000));
        const QString text = window->messageLabel()->text();
        QVERIFY2(text.startsWith(QStringLiteral("File Created\ndc2: ")), qPrintable(text));
        // Below "File Created", on a line of its own: two sentences, the first ended before the
        // second starts.
        QVERIFY2(text.endsWith(QStringLiteral(". Results may be incorrect, unable to connect to: dc2 ")), qPrintable(text));
        // A reason that already ends with a full stop must not get a second one when the next
        // sentence is added.
        QVERIFY2(!text.contains(QStringLiteral(".. ")), qPrintable(text));
        QCOMPARE(window->messageLabel()->palette().color(QPalette::WindowText), QColor(Qt::red));
        QCOMPARE(window->progressText()->text(), QStringLiteral("Done... No of records exported : 9"));
        window->close();
        // The window is not deleted inside close(), so the check is repeated while the event loop
        // runs.
        QTRY_VERIFY(!window);
    }

    // A statement over the whole directory on a definition that fixes a base DN gives no
    // rows, on the export's own session and over the controllers.
    void wholeDirectoryOnADefinitionWithABase_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("definitionBase");
        QTest::addColumn<bool>("overControllers");
        QTest::addColumn<int>("rows");
        // "RootDSE" and an empty base both stand for the whole directory, so they must behave
        // alike once the definition has a base of its own.
        QTest::newRow("RootDSE, base DN set") << "RootDSE" << SlapdFixture::baseDn() << false << 0;
        QTest::newRow("empty base, base DN set") << "" << SlapdFixture::baseDn() << false << 0;
        QTest::newRow("RootDSE, base DN set, controllers") << "RootDSE" << SlapdFixture::baseDn() << true << 0;
        QTest::newRow("RootDSE, no base DN") << "RootDSE" << "" << false << 9;
        // Both controllers are the same server, which sends its nine entries twice. Rows with the
        // same DN are merged, so 9 is expected and not 18.
        QTest::newRow("RootDSE, no base DN, controllers") << "RootDSE" << "" << true << 9;
    }
    void wholeDirectoryOnADefinitionWithABase()
    {
        QFETCH(QString, base);
        QFETCH(QString, definitionBase);
        QFETCH(bool, overControllers);
        QFETCH(int, rows);
        PerEntryExport::Policy policy;
        policy.format = PerEntryExport::Format::Csv;
        policy.flags.showHighest = true;
        policy.requestedAttributes = {QStringLiteral("uid")};
        // The base of the definition reaches the job through the policy. The session and the
        // server are the same in all the rows, so this value alone turns nine rows into none.
        policy.definitionBaseDn = definitionBase;
        PerEntryExport job(path(QStringLiteral("whole.csv")), searchOf(base, QStringLiteral("(uid=user0*)"), {QStringLiteral("uid")}),
                           source(), policy,
                           overControllers ? controllers({SlapdFixture::host(), SlapdFixture::host()})
                                           : PerEntryExport::Controllers{});
        run(job);
        // A statement that gives no rows is no failure: the file is created and no controller is
        // named.
        QVERIFY(job.fileCreated());
        QCOMPARE(job.exported(), rows);
        QVERIFY(job.unreachable().isEmpty());
    }

    // A controller that stops at the size limit: its rows are used and the main window's
    // status field is told "Displaying first <n> Items - Size Limit Exceeded".
    void sizeLimitOfAControllerIsTold()
    {
        PerEntryExport::Policy policy;
        policy.format = PerEntryExport::Format::Csv;
        policy.flags.showHighest = true;
        policy.requestedAttributes = {QStringLiteral("uid")};
        ExportSearch search = searchOf(peopleOu, QStringLiteral("(uid=user0*)"), policy.requestedAttributes);
        // Here the export's own limit stops the search, where the earlier test used a limit of the
        // server. The text for the status field is the same.
        search.entryCountLimit = QStringLiteral("3");
        PerEntryExport job(path(QStringLiteral("limited.csv")), search, source(), policy,
                           controllers({SlapdFixture::host(), downHost}));
        QStringList status;
        PerEntryExport::Steps s;
        s.status = [&status](const QString &text) { status << text; };
        job.setSteps(s);
        run(job);
        QVERIFY(job.fileCreated());
        QVERIFY2(status.contains(QStringLiteral("Displaying first 3 Items - Size Limit Exceeded")),
                 qPrintable(status.join(QLatin1Char('|'))));
    }

    void cancelledBeforeItRunsLeavesNoFile()
    {
        PerEntryExport::Policy policy;
        policy.format = PerEntryExport::Format::Excel;
        policy.flags = nestedMembers();
        PerEntryExport job(path(QStringLiteral("cancelled.xls")),
                           searchOf(groupsOu, QStringLiteral("(cn=*)"), {QStringLiteral("member")}), source(), policy);
        progressmonitor::JobMonitor monitor;
        // Cancelled before run() is called, so the job has to look at the monitor before it
        // creates the file. The run helper cannot be used here, as it makes a monitor of its own.
        monitor.cancel();
        job.run(monitor);
        QVERIFY(!job.fileCreated());
        QVERIFY(!QFile::exists(path(QStringLiteral("cancelled.xls"))));
    }

    void savedTaskOnADirectoryWithoutControllers()
    {
        // This directory has no controller objects, so the list is just the caption. The task
        // below is given no controllers and reads on the session it was handed.
        QCOMPARE(export_::ControllerDiscovery::controllersOf(*session), QStringList{caption});
        sql::PageObject page(peopleOu, 2, QStringLiteral("(uid=user0*)"), {QStringLiteral("uid"), QStringLiteral("lastLogon")}, std::nullopt);
        connection::ConnectionDO exportDO;
        exportDO.setExportFileName(path(QStringLiteral("task.xls")));
        exportDO.setExportDN(true);
        export_::PerEntryExportDirect::Task task;
        task.page = &page;
        task.exportDO = &exportDO;
        task.session = session;
        task.connectionDO = definition;
        task.format = PerEntryExport::Format::Excel;
        task.flags.showHighest = true;
        const auto result = export_::PerEntryExportDirect::run(task);
        QVERIFY2(result.succeeded, qPrintable(result.error));
        const auto rows = test::xlrdRows(path(QStringLiteral("task.xls")), test::XlrdRows::Padded);
        // The header and nine rows. Of the header just the first two columns are compared, which
        // leaves open what follows them.
        QCOMPARE(rows.size(), 10);
        QCOMPARE(rows.first().mid(0, 2), (QStringList{QStringLiteral("dn"), QStringLiteral("uid")}));
    }

    // An audit run's nested export: its steps in the run's label, then the result line.
    void auditRunWritesTheNestedPdf()
    {
        auto run = std::make_shared<export_::AuditExportRun>(1);
        export_::AuditExportJob::Arguments arguments;
        arguments.pageObject = sql::PageObject(groupsOu, 2, QStringLiteral("(cn=everyone)"), {QStringLiteral("member")},
                                               std::nullopt);
        arguments.connectionDO.setExportFileName(path(QStringLiteral("audit.pdf")));
        arguments.connectionDO.setExportDN(true);
        arguments.connectionDO.setEntryCountLimit(QStringLiteral("1000"));
        arguments.ombrelBrowser = browser;
        // The statement's text ends up as the keywords of the PDF, which is checked at the end.
        arguments.originalSqlString = QStringLiteral("select member from 'ou=Groups' where cn=everyone");
        arguments.lastElement = true;
        arguments.processName = QStringLiteral("Nested Members Of Everyone");
        QStringList labels;
        export_::AuditExportRun::Listener listener;
        // The view may change without a new label, so a label equal to the last one is skipped.
        // The list then holds the sequence of texts as a user would see it.
        listener.changed = [&labels](const export_::AuditExportRun::View &view) {
            if (labels.isEmpty() || labels.last() != view.label)
                labels << view.label;
        };
        run->setListener(listener);
        // The pointer to the job is dropped at the end of this statement, so from here the test
        // follows the export through the run alone. The listener was set before, or the first
        // labels would be lost.
        std::make_shared<export_::PerEntryExportAudit>(arguments, run, PerEntryExport::Format::Pdf, nestedMembers())->start();
        QVERIFY(run->waitForJobs(1, std::chrono::seconds(30)));
        QVERIFY2(labels.contains(QStringLiteral("Searching for Nested Members of : cn=everyone,") + groupsOu),
                 qPrintable(labels.join(QLatin1Char('\n'))));
        QCOMPARE(run->view().label, QStringLiteral("File Created ") + path(QStringLiteral("audit.pdf"))
                                        + QStringLiteral(" ... No of records exported : 1"));
        QCOMPARE(pdfInfo(path(QStringLiteral("audit.pdf")), QStringLiteral("Keywords")), arguments.originalSqlString);
        // Formats a line for the run's error text without needing a failed run. The message keeps
        // its trailing space and a line break is added.
        QCOMPARE(export_::PerEntryExportAudit::errorLine(QStringLiteral("True Last Logon"),
                                                        QStringLiteral("Results may be incorrect, unable to connect to: dc2 ")),
                 QStringLiteral("Error Occured while processing: True Last Logon -  Results may be incorrect, unable to "
                                "connect to: dc2 \n"));
    }

    void windowFinishes()
    {
        // A nested export from the statement page: "File Created" and the count.
        sql::PageObject page(groupsOu, 2, QStringLiteral("(cn=everyone)"), {QStringLiteral("member")}, std::nullopt);
        connection::ConnectionDO settings;
        settings.setExportFileName(path(QStringLiteral("window.pdf")));
        settings.setExportDN(true);
        settings.setEntryCountLimit(QStringLiteral("1000"));
        // This function creates the window and starts the export as well, so there is no start()
        // call. The window built by hand further down needs one.
        QPointer<export_::ui::PerEntryExportWindow> window = export_::ui::startPerEntryExport(
            page, settings, PerEntryExport::Format::Pdf, nestedMembers(), {}, browser);
        QCOMPARE(window->windowTitle(), QStringLiteral("Pdf Export"));
        QSignalSpy ended(window.data(), &export_::ui::ExportProgressWindow::exportEnded);
        QVERIFY(ended.wait(20000));
        QCOMPARE(window->messageLabel()->text(), QStringLiteral("File Created"));
        QCOMPARE(window->progressText()->text(), QStringLiteral("Done... No of records exported : 1"));
        // The walk sets the bar's range to its groups; the finish fills it.
        QCOMPARE(window->progressBar()->value(), window->progressBar()->maximum());
        // After the end the cancel button stays in use as the close button, and clicking it
        // deletes the window instead of cancelling anything.
        QVERIFY(window->cancelButton()->isEnabled());
        QCOMPARE(window->cancelButton()->text(), QStringLiteral("Close"));
        window->cancelButton()->click();
        QTRY_VERIFY(!window);

        // A merge with a controller that gave no rows: named in red in place of "File Created".
        PerEntryExport::Policy policy;
        policy.format = PerEntryExport::Format::Excel;
        policy.flags.showHighest = true;
        policy.requestedAttributes = {QStringLiteral("uid")};
        // The unreachable host comes first this time, so the job must go on to the next controller
        // after a failed connect.
        auto job = std::make_shared<PerEntryExport>(
            path(QStringLiteral("window.xls")), searchOf(peopleOu, QStringLiteral("(uid=user0*)"), {QStringLiteral("uid")}),
            ExportSource::forBrowser(browser), policy, controllers({downHost, SlapdFixture::host()}));
        window = new export_::ui::PerEntryExportWindow(nullptr, job, 1010);
        // A spy of its own is needed, since the first one was connected to the window that is now
        // gone.
        QSignalSpy ended2(window.data(), &export_::ui::ExportProgressWindow::exportEnded);
        window->start();
        QVERIFY(ended2.wait(20000));
        // A refused connection gives no note of its own, unlike a failed search. The sentence
        // therefore stands alone, without "File Created" in front.
        QCOMPARE(window->messageLabel()->text(),
                 QStringLiteral("Results may be incorrect, unable to connect to: 127.0.0.3 "));
        QCOMPARE(window->messageLabel()->palette().color(QPalette::WindowText), QColor(Qt::red));
        QCOMPARE(window->progressText()->text(), QStringLiteral("Done... No of records exported : 9"));
        // A merge keeps the maximum the window was created with, and the finish moves the bar up
        // to it, although just nine records were written.
        QCOMPARE(window->progressBar()->maximum(), 1010);
        QCOMPARE(window->progressBar()->value(), 1010);
        window->close();
        QTRY_VERIFY(!window);
    }

    // A merged export from a tab whose controllers were never read reads them first, as a job:
    // with the server frozen the window "Domain Controllers" waits while the event loop runs,
    // and its Cancel starts no export. Once the server answers the list is read and kept, and
    // the export starts.
    void aMergeReadsTheControllersAsAJob()
    {
        // A new tab is used because its controllers must not have been read yet. The shared
        // browser may have read its list in an earlier test.
        const auto tab = std::make_shared<browser::OmbrelBrowser>(definition, session, false, true);
        QVERIFY(!tab->knownDCListForAD());
        export_::reports::ReportFlags merged;
        merged.showHighest = true;
        sql::PageObject page(peopleOu, 2, QStringLiteral("(uid=user0*)"), {QStringLiteral("uid")}, std::nullopt);
        connection::ConnectionDO settings;
        settings.setExportFileName(path(QStringLiteral("merged.xls")));
        settings.setEntryCountLimit(QStringLiteral("1000"));
        QString title;
        QString message;
        int ticks = 0;
        // Stays at -1 if the Cancel button is never reached, so the check on the number of ticks
        // also fails when the progress window did not appear.
        int ticksWhenCancelled = -1;
        // Shows whether the event loop is running. With a tick every 10 ms, the 500 ms before
        // Cancel leave room for about 50; 20 are asked for, so that a slow machine still passes.
        QTimer ticker;
        ticker.setInterval(10);
        connect(&ticker, &QTimer::timeout, this, [&ticks] { ++ticks; });
        ticker.start();
        QPointer<export_::ui::PerEntryExportWindow> window;
        {
            const pid_t pid = test::StoppedProcess::fromPidFile(slapd.dir() + QStringLiteral("/slapd.pid"));
            // The server stays frozen until this object leaves the block, or for 20 seconds at
            // most. That ceiling keeps the test from hanging if the read blocks the thread that
            // should press Cancel.
            test::StoppedProcess stopped(pid, std::chrono::seconds(20));
            QVERIFY(stopped.stopped());
            // Registered before the export is started, because that call does not return until the
            // progress window is gone.
            test::whenShown<progressmonitor::ProgressOperation>([&](progressmonitor::ProgressOperation *progress) {
                title = progress->windowTitle();
                message = progress->messageLabel()->text();
                QTimer::singleShot(500, progress, [&, progress] {
                    ticksWhenCancelled = ticks;
                    QTest::mouseClick(progress->cancelButton(), Qt::LeftButton);
                });
            });
            window = export_::ui::startPerEntryExport(page, settings, PerEntryExport::Format::Excel, merged, {}, tab);
            // Has to be asked inside the block, while the object exists. If the ceiling had to
            // wake the server, nothing cancelled the wait in time.
            QVERIFY2(!stopped.resumedByCeiling(), "the controllers were read on the UI thread");
        }
        QVERIFY(!window);
        QCOMPARE(title, QStringLiteral("Domain Controllers"));
        QCOMPARE(message, QStringLiteral("Reading the domain controllers..."));
        QVERIFY2(ticksWhenCancelled >= 20, qPrintable(QString::number(ticksWhenCancelled)));
        QVERIFY(!QFile::exists(path(QStringLiteral("merged.xls"))));
        // A cancelled read leaves nothing behind in the tab, so the next export tries again
        // instead of working with an empty list.
        QVERIFY(!tab->knownDCListForAD());

        // The same call as before, now with the server answering. It returns a window this time,
        // and by then the tab holds the list.
        window = export_::ui::startPerEntryExport(page, settings, PerEntryExport::Format::Excel, merged, {}, tab);
        QVERIFY(window);
        QVERIFY(tab->knownDCListForAD());
        QSignalSpy ended(window.data(), &export_::ui::ExportProgressWindow::exportEnded);
        QVERIFY(ended.wait(20000));
        window->close();
        QTRY_VERIFY(!window);
        QVERIFY(QFile::exists(path(QStringLiteral("merged.xls"))));
    }
};

// Needs the full application with widgets, because several tests show real windows and click their
// buttons.
QTEST_MAIN(tst_PerEntryExportsOverLdap)
#include "tst_PerEntryExportsOverLdap.moc"

// test-labels: ldap
// The PDF and Excel exports of saved tasks, run without a window against a real slapd: the
// .xls read back with python's xlrd, the PDF with pdftotext and pdfinfo, the outcome lines from
// the scheduler log.
#include "ReadBack.h"
#include "SettingsHome.h"
#include "DirectoryTestBed.h"
#include "connection/ConnectionDO.h"
#include "export/ExcelExportProgress.h"
#include "export/ExcelExportProgressDirect.h"
#include "export/PdfExportProgressDirect.h"
#include "ldap/LDAPConnection.h"
#include "log/SchedulerLogListener.h"
#include "progressmonitor/JobRunner.h"
#include "singletons/LoadSchemaForUnattended.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "sql/PageObject.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace ombrel;
using export_::ExcelExportProgressDirect;
using export_::PdfExportProgressDirect;
using ombrel::test::SlapdFixture;
using Store = singletons::ReadWriteFileSingleton;

// One slapd with ten people and one administrator session serve all slots. A slot describes its
// export with task() or a PageObject, constructs the Direct job and reads result() and count()
// straight away, with no separate call to run it. It then checks the log text from takeLog() and
// the written file through an outside program. Since takeLog() also empties the log, each slot
// that runs a Direct job has to call it, even when it ignores the text, or its lines would show up
// in the next slot's checks.
class tst_UnattendedPdfExcel : public QObject
{
    Q_OBJECT
    SlapdFixture slapd;
    // Created in initTestCase() and kept until the test object goes, so the preferences and the
    // scheduler log have their home during all slots.
    std::unique_ptr<test::SettingsHome> home;
    // Declared after slapd and so released before it, as members are destroyed in reverse order.
    std::shared_ptr<ldap::LDAPConnection> session;
    QTemporaryDir out;

    QString path(const QString &name) const { return out.filePath(name); }

    // Describes a search task without an entry limit; callers that need one set it on the returned
    // object. The connection name "nightly" is the one under which excelTask() sets its separator
    // option and which the PDF shows.
    connection::ConnectionDO task(const QString &file, const QString &base, const QString &filter,
                                  const QStringList &attributes) const
    {
        connection::ConnectionDO d;
        d.setConnectionName(QStringLiteral("nightly"));
        d.setExportFileName(path(file));
        d.setBaseDn(base);
        d.setFilter(filter);
        d.setSearchAttributes(attributes);
        return d;
    }

    // What the scheduler log holds so far; the log starts afresh.
    QString takeLog()
    {
        // The log is closed before it is read, so that what was written is in the file, and the
        // listener is reset only after the file is removed, so that the next job starts with a new
        // one.
        log::SchedulerLogListener::instance().closeLogFile();
        QFile f(log::SchedulerLogListener::schedulerFile());
        // Without a log file the text is empty, and the callers' checks for expected lines then
        // fail.
        const QString text = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
        f.close();
        f.remove();
        log::SchedulerLogListener::resetForTesting();
        return text;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(out.isValid());
        home = std::make_unique<test::SettingsHome>();
        QString error;
        QVERIFY2(slapd.start({}, &error), qPrintable(error));
        session = ombrel::test::administratorSession(slapd);
        // With ten people, a search takes three pages of 4, 4 and 2 entries, so an export that
        // stopped after the first page would count 4 and not 10.
        Store::preferences().variable_5 = true;  // paged results, 4 entries a page
        Store::preferences().string_variable_4 = QStringLiteral("4");
        QVERIFY(QDir().mkpath(path(QStringLiteral("install"))));
        Store::preferences().variable_2_list = QStringList{path(QStringLiteral("install"))};
        Store::preferences().logToFile = true;
        // Both singletons live as long as the process. They are reset after the preferences are
        // set, so nothing they held before carries over into the slots.
        log::SchedulerLogListener::resetForTesting();
        singletons::LoadSchemaForUnattended::resetForTesting();
        // Ten people; the tenth alone has a two-valued description.
        QByteArray ldif = "dn: ou=Task,dc=example,dc=com\nobjectClass: organizationalUnit\nou: Task\n\n";
        // The last line break of each record makes the empty line that LDIF needs between entries:
        // t0 ends with "sn: s0" and an empty line, t9 has its two descriptions before it.
        for (int i = 0; i < 10; ++i) {
            const QByteArray n = QByteArray::number(i);
            ldif += "dn: cn=t" + n + ",ou=Task,dc=example,dc=com\nobjectClass: inetOrgPerson\ncn: t" + n + "\nsn: s" + n
                    + "\n" + (i == 9 ? "description: first\ndescription: second\n" : "") + "\n";
        }
        // The entries are added once and no slot changes them, so the counts of 10 hold whichever
        // slot runs.
        const auto r = slapd.ldapadd(ldif);
        QVERIFY2(r.exitCode == 0, r.err.constData());
    }

    void cleanupTestCase()
    {
        // Done here, while home still exists, and not left to the end of the process, when the
        // folder behind the singletons would be gone.
        log::SchedulerLogListener::resetForTesting();
        singletons::LoadSchemaForUnattended::resetForTesting();
    }

    void excelTask_data()
    {
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("joined");
        // The separator goes to the job as it is; a null string stands for a task that has none
        // and gives a line feed in the cell.
        QTest::newRow("task without separator: line feed") << QString() << QStringLiteral("first\nsecond");
        QTest::newRow("task's separator, not the connection's option") << QStringLiteral(" ; ")
                                                                      << QStringLiteral("first ; second");
    }
    void excelTask()
    {
        QFETCH(QString, separator);
        QFETCH(QString, joined);
        // With this option off, the connection's own separator would be "|", which matches neither
        // expected text. A job that used the option in place of the task's separator would
        // therefore fail in both rows.
        Store::setExcelSeperateByNewLine(QStringLiteral("nightly"), false);  // "|" in the interactive export
        // "DN" among the attributes asks for the DN column although the task's switch is off.
        ExcelExportProgressDirect job(task(QStringLiteral("task.xls"), QStringLiteral("ou=Task,dc=example,dc=com"),
                                           QStringLiteral("(cn=t*)"),
                                           {QStringLiteral("DN"), QStringLiteral("sn"), QStringLiteral("description")}),
                                      session, separator, true, false);
        job.closeAll();
        // Set back before the first check, because a failed QVERIFY leaves the slot at once and
        // would otherwise leave the option off for the slots after it.
        Store::setExcelSeperateByNewLine(QStringLiteral("nightly"), true);
        QVERIFY(job.result().succeeded);
        QCOMPARE(job.count(), 10);
        const QString log = takeLog();
        QVERIFY2(log.contains(QStringLiteral("|  File Created : ") + path(QStringLiteral("task.xls"))), qPrintable(log));
        QVERIFY(log.contains(QStringLiteral("|  Number of Records Exported : 10")));
        QVERIFY(!log.contains(QStringLiteral("Error:")));

        const QList<QStringList> rows = test::xlrdRows(path(QStringLiteral("task.xls")));
        // The header and ten people.
        QCOMPARE(rows.size(), 11);
        QCOMPARE(rows.at(0), QStringList({"dn", "sn", "description"}));
        // Row 0 is the header, so row 10 is the tenth person, the only one whose cell shows how
        // two values are joined. That entry comes on the third page, so the row also shows that
        // the paging ran to the end.
        QCOMPARE(rows.at(10), QStringList({"cn=t9,ou=Task,dc=example,dc=com", "s9", joined}));
    }

    void pdfSearchTask()
    {
        // The task has a third separator of its own, " + ", so the joined text found below can
        // only come from this argument.
        PdfExportProgressDirect job(task(QStringLiteral("task.pdf"), QStringLiteral("ou=Task,dc=example,dc=com"),
                                         QStringLiteral("(cn=t*)"), {QStringLiteral("dn"), QStringLiteral("description")}),
                                    session, QStringLiteral(" + "), true, false);
        QVERIFY(job.result().succeeded);
        QCOMPARE(job.count(), 10);
        const QString log = takeLog();
        QVERIFY2(log.contains(QStringLiteral("|  File Created : ") + path(QStringLiteral("task.pdf"))), qPrintable(log));
        QVERIFY(log.contains(QStringLiteral("|  Number of Records Exported : 10")));

        // The final "-" makes pdftotext write to standard output, and -layout keeps the text in
        // its place on the page, so that a table row stays on one line.
        const QString text = test::programOutput(QStringLiteral("pdftotext"),
                                 {QStringLiteral("-layout"), path(QStringLiteral("task.pdf")), QStringLiteral("-")});
        QVERIFY2(text.contains(QStringLiteral("nightly")), qPrintable(text));  // the task's connection
        QVERIFY(text.contains(QStringLiteral("Velmiron ")));
        QVERIFY(text.contains(QStringLiteral("cn=t9,ou=Task,dc=example,dc=com")));
        QVERIFY(text.contains(QStringLiteral("first + second")));
        // No statement: no title.
        const QString info = test::programOutput(QStringLiteral("pdfinfo"), {path(QStringLiteral("task.pdf"))});
        // With the multiline option, ^ and $ match at each line of pdfinfo's output, so the
        // pattern demands a Title line with nothing but spaces after it.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("^Title: *$"), QRegularExpression::MultilineOption)),
                 qPrintable(info));
    }

    void pdfStatementTaskHeading()
    {
        sql::PageObject page;
        page.setSearchBase(QStringLiteral("ou=Task,dc=example,dc=com"));
        page.setSearchScope(2);
        // The search uses the page's filter. The statement is passed separately as text for the
        // heading and the title, which is why its extra condition on sn does not appear here.
        page.setFilter(QStringLiteral("(cn=t1)"));
        page.setSearchAttribs({QStringLiteral("cn")});
        // The line break is there on purpose: the checks below expect it as a space, both in the
        // heading and in the title.
        const QString statement = QStringLiteral("select cn from ou=Task,dc=example,dc=com\nwhere cn='t1' and sn='s1'");
        connection::ConnectionDO d;
        d.setExportFileName(path(QStringLiteral("statement.pdf")));
        PdfExportProgressDirect job(page, d, session, QString(), true, statement, false);
        QVERIFY(job.result().succeeded);
        QCOMPARE(job.count(), 1);
        // The text is not needed here; the call empties the log for the next slot.
        takeLog();
        QString flat = statement;
        flat.replace(QLatin1Char('\n'), QLatin1Char(' '));
        const QString text = test::programOutput(QStringLiteral("pdftotext"),
                                 {QStringLiteral("-layout"), path(QStringLiteral("statement.pdf")), QStringLiteral("-")});
        // The statement has 66 characters. The page shows the first 50, which end in "where cn=",
        // followed by three dots.
        QVERIFY2(text.contains(flat.left(50) + QStringLiteral("...")), qPrintable(text));
        QVERIFY(!text.contains(flat));
        const QString info = test::programOutput(QStringLiteral("pdfinfo"), {path(QStringLiteral("statement.pdf"))});
        // The document's title, unlike the heading, keeps the whole statement.
        QVERIFY2(info.contains(flat), qPrintable(info));
        // Without a window too, the author is the main window's title.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("^Author: *Velmiron Ombrel Admin & Reports$"),
                                                  QRegularExpression::MultilineOption)), qPrintable(info));
    }

    // slapd does not know the show-deleted control: sent critical, it ends the search with
    // nothing found and no error, where the same statement without it finds the people.
    void statementWithIsDeletedSendsTheShowDeletedControl()
    {
        sql::PageObject page;
        page.setSearchBase(QStringLiteral("ou=Task,dc=example,dc=com"));
        page.setSearchScope(2);
        // slapd does not match isDeleted on these people, but the cn half of the OR is enough to
        // find all ten.
        page.setFilter(QStringLiteral("(|(cn=t*)(isDeleted=TRUE))"));
        page.setSearchAttribs({QStringLiteral("cn")});
        connection::ConnectionDO d;
        d.setExportFileName(path(QStringLiteral("interactive.xls")));
        auto interactive = std::make_shared<export_::ExcelExportProgress>(
            export_::ExcelExportProgress::Settings::forStatement(page, d, false),
            export_::ExportSource::forSession(session, QString()));
        progressmonitor::JobRunner::runHere(interactive);
        // This run is the yardstick: it shows that the page and its filter find ten people, so the
        // zero counts below come from the control and not from the search itself.
        QCOMPARE(interactive->exported(), 10);

        // The same d serves all three exports. Only the file name changes, so that no export
        // overwrites another's file.
        d.setExportFileName(path(QStringLiteral("deleted.xls")));
        ExcelExportProgressDirect excel(page, d, session, QString(), true, false);
        QVERIFY(excel.result().succeeded);
        // Nothing found is still a success, and the file is written all the same.
        QCOMPARE(excel.count(), 0);
        QCOMPARE(test::xlrdRows(path(QStringLiteral("deleted.xls"))).size(), 1);  // the header row only
        d.setExportFileName(path(QStringLiteral("deleted.pdf")));
        PdfExportProgressDirect pdf(page, d, session, QString(), true, QStringLiteral("select"), false);
        QVERIFY(pdf.result().succeeded);
        QCOMPARE(pdf.count(), 0);
        QVERIFY(takeLog().contains(QStringLiteral("|  Number of Records Exported : 0")));
    }

    // A task that stops at its own entry count limit did what it was asked: the file with
    // those entries, both result lines, no error, and the run succeeds.
    void ownEntryLimitEndsNormally_data()
    {
        QTest::addColumn<bool>("pdf");
        QTest::newRow("excel") << false;
        QTest::newRow("pdf") << true;
    }
    void ownEntryLimitEndsNormally()
    {
        QFETCH(bool, pdf);
        const QString file = pdf ? QStringLiteral("limit.pdf") : QStringLiteral("limit.xls");
        auto d = task(file, QStringLiteral("ou=Task,dc=example,dc=com"), QStringLiteral("(cn=t*)"), {QStringLiteral("cn")});
        // Three is below the ten people and also below the page size of 4, so the limit takes
        // effect within the first page.
        d.setEntryCountLimit(QStringLiteral("3"));
        export_::ExportProgressDirect::Result result;
        if (pdf)
            result = PdfExportProgressDirect(d, session, QString(), true, false).result();
        else
            result = ExcelExportProgressDirect(d, session, QString(), true, false).result();
        QVERIFY2(result.succeeded, qPrintable(result.error));
        const QString log = takeLog();
        QVERIFY2(log.contains(QStringLiteral("|  File Created : ") + path(file)), qPrintable(log));
        QVERIFY(log.contains(QStringLiteral("|  Number of Records Exported : 3")));
        // Looks for "Error" without a colon, so any mention of an error in the log fails the
        // check.
        QVERIFY2(!log.contains(QStringLiteral("Error")), qPrintable(log));
    }

    void failures_data()
    {
        QTest::addColumn<bool>("pdf");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("limit");
        // Whether a "File Created" line is expected in the log, which is not the case in either
        // row.
        QTest::addColumn<bool>("created");
        QTest::addColumn<QString>("error");
        // A folder that cannot be made: a file holds its name.
        QTest::newRow("excel, folder cannot be made") << false << QStringLiteral("blocked/x.xls") << QStringLiteral("0")
                                                      << false << QStringLiteral("Error: ");
        QTest::newRow("pdf, folder cannot be made") << true << QStringLiteral("blocked/x.pdf") << QStringLiteral("0")
                                                    << false << QStringLiteral("Error: ");
    }
    void failures()
    {
        QFETCH(bool, pdf);
        QFETCH(QString, file);
        QFETCH(QString, limit);
        QFETCH(bool, created);
        QFETCH(QString, error);
        QFile blocker(path(QStringLiteral("blocked")));
        // Opening for writing creates an empty file with the name the task needs for its folder,
        // so blocked/x.xls cannot be made. For the second row the file is already there and is
        // simply opened again.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        auto d = task(file, QStringLiteral("ou=Task,dc=example,dc=com"), QStringLiteral("(cn=t*)"), {QStringLiteral("cn")});
        d.setEntryCountLimit(limit);
        export_::ExportProgressDirect::Result result;
        if (pdf)
            result = PdfExportProgressDirect(d, session, QString(), true, false).result();
        else
            result = ExcelExportProgressDirect(d, session, QString(), true, false).result();
        // The failure has to be visible in two places: in the result, with an error text for the
        // caller, and in the log, where a saved task leaves its trace.
        QVERIFY(!result.succeeded);
        QVERIFY(!result.error.isEmpty());
        const QString log = takeLog();
        QVERIFY2(log.contains(QStringLiteral("|  ") + error), qPrintable(log));
        // Compares the presence of the line with the column, so a failed task that still claimed a
        // created file would be caught.
        QCOMPARE(log.contains(QStringLiteral("File Created : ")), created);
    }
};

// Creates a GUI application object, where the guiless variant would create a QCoreApplication
// only.
QTEST_MAIN(tst_UnattendedPdfExcel)
#include "tst_UnattendedPdfExcel.moc"

// test-labels: ad
// test-fixture: two-dcs
// Two domain controllers of one domain, each keeping its own lastLogon: user A logged on at
// DC1 and later at DC2, user B at DC1 only, user C never. The true-last-logon export reads
// both controllers on sessions of its own and keeps the newest (or oldest) value; the saved
// task finds the controllers itself; a stopped DC2 is named and DC1's rows are written.
#include "AdTestBed.h"
#include "KeyStoreHome.h"
#include "TwoDcs.h"
#include "connection/ConnectionDO.h"
#include "browser/OmbrelBrowser.h"
#include "connection/OmbrelConnection.h"
#include "export/reports/InitializeTreeEntryReportsProgress.h"
#include "export/ControllerDiscovery.h"
#include "export/ExportSource.h"
#include "export/PerEntryExport.h"
#include "export/PerEntryExportDirect.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPException.h"
#include "ldap/LDAPSearchResults.h"
#include "progressmonitor/JobMonitor.h"
#include "schedulerjobs/scheduler/OmbrelAdminReportsScheduler.h"
#include "schedulerjobs/scheduler/UnAttendedExportDO.h"
#include "singletons/UnattendedExportSingleton.h"
#include "shell/OmbrelMainApp.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "sql/PageObject.h"
#include "util/DateConverter.h"

#include <QProcess>
#include <QtTest>

#include <csignal>

using namespace ombrel;
using export_::PerEntryExport;

namespace {

// An unset variable comes back as an empty string, which toLongLong() turns into 0. The pid check
// in stoppedControllerIsNamed() relies on that.
QString envOf(const char *name)
{
    return qEnvironmentVariable(name);
}

// This caption heads a controller list and is not itself a server, so the list for two controllers
// has three entries.
const QString caption = QStringLiteral("--Domain Controllers--");

} // namespace

// initTestCase() makes the logons and records what each controller holds. The later slots run an
// export and compare its CSV cells, read by cellsOf(), with those recorded values passed through
// exported(). Expected values therefore come from the directory and not from constants. Qt Test
// runs the slots in the order they are declared, and this matters here: stoppedControllerIsNamed()
// ends DC2, which is never started again, so a slot that needs both controllers has to stand
// before it, and the last slot depends on DC2 being down.
class tst_TrueLastLogonTwoDcs : public QObject
{
    Q_OBJECT
    test::AdFixture ad;
    test::KeyStoreHome home;
    QTemporaryDir out;
    // Members are initialised in the order they are declared: dcs takes ad, dc1 and dc2 ask dcs,
    // and server1 and server2 ask ad. Moving one of them above what it uses would read an object
    // that is not built yet.
    test::TwoDcs dcs{ad};
    const QString dc1 = dcs.dc1();
    const QString dc2 = dcs.dc2();
    // The controllers as a tab names them after their server objects.
    const QString server1 = QStringLiteral("DC1.") + ad.dnsDomain();
    const QString server2 = QStringLiteral("DC2.") + ad.dnsDomain();
    // The DNs, filled in by initTestCase(), are the keys of both hashes below, while the cells of
    // an export are keyed by sAMAccountName.
    QString aliceDn, bobDn, carolDn;
    // Each controller's own lastLogon of A and B.
    QHash<QString, QString> atDc1, atDc2;

    // The lastLogon cell of each account in an export of the OU to CSV, by sAMAccountName.
    QHash<QString, QString> cellsOf(const QString &file)
    {
        QFile f(file);
        // A file that cannot be opened gives an empty hash, so the caller's comparison of sizes or
        // values reports it.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QHash<QString, QString> cells;
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // mid(1) skips the header line. A file with a header only gives an empty hash.
        for (const QString &line : lines.mid(1)) {
            QStringList cols = line.split(QLatin1Char(','));
            // The cell is trimmed before its quotes are removed, so "alice" in quotes and a bare
            // alice give the same key, and a carriage return at the end of the line does not stay
            // in the last cell.
            for (QString &c : cols)
                c = c.trimmed().remove(QLatin1Char('"'));
            // Column 0 is the account and column 1 its lastLogon because the jobs here request the
            // attributes in that order and, with exportDN off, put no DN column before them.
            if (cols.size() >= 2)
                cells.insert(cols.at(0), cols.value(1));
        }
        return cells;
    }

    // The export text of a lastLogon value as the job writes it.
    static QString exported(const QString &value)
    {
        // A controller may hold no value at all. Empty stays empty and does not reach the
        // converter.
        if (value.isEmpty())
            return value;
        // When the converter returns nothing, the raw text is the expected cell.
        return util::DateConverter::convertDates(QStringLiteral("lastLogon"), value, true, false, nullptr,
                                                 QStringLiteral("AD"))
            .value_or(value);
    }

    // Builds, but does not run, a merged export of the three accounts. The session given is the
    // one to DC1, while the list in controllers tells the job which servers to read. Callers may
    // still set Steps before they call run().
    std::unique_ptr<PerEntryExport> exportJob(const QString &file, const QString &marker,
                                              std::shared_ptr<ldap::LDAPConnection> session)
    {
        PerEntryExport::Policy policy;
        policy.format = PerEntryExport::Format::Csv;
        policy.exportDN = false;
        // The marker is not set as a flag by hand: removeSortControls() takes it from the list of
        // controls and returns the flags that choose the newest or the oldest value.
        policy.flags = export_::reports::ReportMarkers::removeSortControls(QStringList{marker}).flags;
        policy.requestedAttributes = {QStringLiteral("sAMAccountName"), QStringLiteral("lastLogon")};
        export_::ExportSearch search;
        search.base = ad.ouDn();
        search.filter = QStringLiteral("(|(sAMAccountName=alice)(sAMAccountName=bob)(sAMAccountName=carol))");
        // The search and the policy get the same list, so what is fetched and what is written as
        // columns cannot drift apart.
        search.attributes = policy.requestedAttributes;
        export_::ExportSource source;
        source.session = std::move(session);
        source.connectionName = QStringLiteral("AD");
        PerEntryExport::Controllers controllers;
        // The list has the shape a tab gives it, with the caption first, so the job also has to
        // cope with an entry that is no server.
        controllers.list = QStringList{caption, dc1, dc2};
        controllers.definition = dcs.definitionAt(dc1);
        return std::make_unique<PerEntryExport>(out.filePath(file), search, source, policy, controllers);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A skip in initTestCase() skips the whole test class, so no later slot runs without the
        // two controllers.
        if (const QString why = dcs.skipReason(); !why.isEmpty())
            QSKIP(qPrintable(why));
        QVERIFY(out.isValid());
        QString error;
        QVERIFY2(home.create(&error), qPrintable(error));
        // A tab names the controllers after their server objects ("DC2" + the domain).
        dcs.pinIn(home, test::TwoDcs::ServerNames::AlsoPinned);
        aliceDn = ad.userDns().value(0);
        bobDn = ad.userDns().value(1);
        carolDn = ad.userDns().value(2);

        // Alice logs on at DC1 first and at DC2 second. The check below that DC2's value is the
        // greater one, and every "newest" expectation after it, rest on this order.
        QVERIFY(dcs.logOn(dc1, aliceDn, ad.userPassword()));
        QVERIFY(dcs.logOn(dc2, aliceDn, ad.userPassword()));
        QVERIFY(dcs.logOn(dc1, bobDn, envOf("OMBREL_AD2_USER_B_PASSWORD")));
        // The values are read after all three logons. The later slots do not log these accounts on
        // again, so the recorded values stay good as expectations.
        for (const QString &dn : {aliceDn, bobDn, carolDn}) {
            atDc1.insert(dn, dcs.lastLogonAt(dc1, dn));
            atDc2.insert(dn, dcs.lastLogonAt(dc2, dn));
        }
        // lastLogon is not replicated: each controller has its own.
        QVERIFY2(atDc1.value(aliceDn).toLongLong() > 0, qPrintable(atDc1.value(aliceDn)));
        QVERIFY2(atDc2.value(aliceDn).toLongLong() > atDc1.value(aliceDn).toLongLong(),
                 qPrintable(atDc1.value(aliceDn) + QLatin1Char(' ') + atDc2.value(aliceDn)));
        QVERIFY(atDc1.value(bobDn).toLongLong() > 0);
        // toLongLong() gives 0 for an empty value as well as for "0", so both ways of saying
        // "never logged on here" pass. newestAndOldestPerAccount() tells the two apart again.
        QVERIFY(atDc2.value(bobDn).toLongLong() == 0);
    }

    // A saved task names the controllers as a tab does: after their server objects.
    void controllersNamedAsTheTabNamesThem()
    {
        const auto session = dcs.sessionAt(dc1);
        // The order counts too: the caption, then DC1, then DC2, each by its server object's name
        // and not by the names in dc1 and dc2.
        QCOMPARE(export_::ControllerDiscovery::controllersOf(*session), (QStringList{caption, server1, server2}));
    }

    void newestAndOldestPerAccount_data()
    {
        // The marker goes to exportJob(); the flag only selects the expected values and the file
        // name.
        QTest::addColumn<QString>("marker");
        QTest::addColumn<bool>("newest");
        QTest::newRow("newest") << "1.2.940.113558" << true;
        QTest::newRow("oldest") << "1.2.940.113559" << false;
    }
    void newestAndOldestPerAccount()
    {
        QFETCH(QString, marker);
        QFETCH(bool, newest);
        const QString file = QStringLiteral("true-%1.csv").arg(newest ? QStringLiteral("newest") : QStringLiteral("oldest"));
        // The session leads to DC1 alone, so DC2's value can only get into the file if the job
        // connects to DC2 itself.
        auto job = exportJob(file, marker, dcs.sessionAt(dc1));
        QStringList steps;
        PerEntryExport::Steps s;
        s.step = [&steps](const QString &text) { steps << text; };
        // The steps have to be set before run(), since they collect the texts the job reports
        // while it works.
        job->setSteps(s);
        progressmonitor::JobMonitor monitor;
        job->run(monitor);
        QVERIFY(job->fileCreated());
        QVERIFY2(job->unreachable().isEmpty(), qPrintable(job->unreachableText()));
        QVERIFY(steps.contains(QStringLiteral("Connecting to: ") + dc2 + QStringLiteral("....")));
        const auto cells = cellsOf(out.filePath(file));
        // Carol has a row too: an account that never logged on is exported and not dropped by the
        // merge.
        QCOMPARE(cells.size(), 3);
        QCOMPARE(cells.value(QStringLiteral("alice")),
                 exported(newest ? atDc2.value(aliceDn) : atDc1.value(aliceDn)));
        // B logged on at DC1 only: the newest is DC1's logon; the oldest is what DC2 holds when
        // it holds a number ("0" included), DC1's logon when DC2 holds nothing.
        const QString bobAtDc2 = atDc2.value(bobDn);
        // The condition reads as (newest or empty) ? DC1 : DC2. For the oldest value with "0" at
        // DC2, the expected cell is exported("0"); with nothing at DC2, it is DC1's logon, because
        // a missing value does not take part in the comparison.
        QCOMPARE(cells.value(QStringLiteral("bob")),
                 exported(newest || bobAtDc2.isEmpty() ? atDc1.value(bobDn) : bobAtDc2));
        QCOMPARE(cells.value(QStringLiteral("carol")), exported(atDc1.value(carolDn)));
    }

    // A tab on DC1 with its controller list: the report's merge and the export's give A the
    // same newest lastLogon, DC2's.
    void reportAndExportAgreeOnATab()
    {
        const auto d = dcs.definitionAt(dc1);
        const auto browser = browser::OmbrelBrowser::create(d, dcs.sessionAt(dc1), true, false);
        const QStringList controllers = browser->ChildListForADDC();
        // The caption and two controllers. The same list goes to the report and to the export, so
        // a difference between them cannot come from their input.
        QCOMPARE(controllers.size(), 3);

        using Report = export_::reports::InitializeTreeEntryReportsProgress;
        Report::Request request;
        request.searchBase = ad.ouDn();
        request.searchFilter = QStringLiteral("(sAMAccountName=alice)");
        request.attributes = {QStringLiteral("sAMAccountName"), QStringLiteral("lastLogon")};
        request.additionalControls = QStringList{QStringLiteral("1.2.940.113558")};
        request.dcListForAD = controllers;
        Report report(browser, request);
        progressmonitor::JobMonitor monitor;
        report.run(monitor);
        const auto result = report.result();
        QVERIFY2(!result.failed(), qPrintable(result.otherError));
        QCOMPARE(result.rows.size(), 1);
        QString reported;
        // An attribute without a value, or one that is not in the row, leaves an empty string,
        // which the comparison below then shows.
        for (const auto &cell : result.rows.first().ombrelAttributeArray)
            if (cell.attribute == QLatin1String("lastLogon"))
                reported = cell.value.value_or(QString());
        // The report hands out the raw lastLogon, so it is compared without exported(); the CSV
        // cell further down needs the conversion.
        QCOMPARE(reported, atDc2.value(aliceDn));

        PerEntryExport::Policy policy;
        policy.format = PerEntryExport::Format::Csv;
        policy.exportDN = false;
        // The flag is set directly here, where the report above gets the control's OID; both ask
        // for the newest value.
        policy.flags.showHighest = true;
        policy.requestedAttributes = request.attributes;
        export_::ExportSearch search;
        search.base = request.searchBase;
        search.filter = request.searchFilter;
        search.attributes = request.attributes;
        PerEntryExport::Controllers fromTab;
        fromTab.list = controllers;
        fromTab.definition = browser->getConnectionDO();
        PerEntryExport job(out.filePath(QStringLiteral("tab.csv")), search, export_::ExportSource::forBrowser(browser),
                           policy, fromTab);
        job.run(monitor);
        QVERIFY(job.fileCreated());
        QVERIFY2(job.unreachable().isEmpty(), qPrintable(job.unreachableText()));
        QCOMPARE(cellsOf(out.filePath(QStringLiteral("tab.csv"))).value(QStringLiteral("alice")),
                 exported(atDc2.value(aliceDn)));
        shell::OmbrelMainApp::reset();
    }

    void savedTaskFindsBothControllers()
    {
        sql::PageObject page(ad.ouDn(), 2, QStringLiteral("(sAMAccountName=alice)"),
                             {QStringLiteral("sAMAccountName"), QStringLiteral("lastLogon")}, std::nullopt);
        connection::ConnectionDO exportDO;
        exportDO.setExportFileName(out.filePath(QStringLiteral("task.csv")));
        export_::PerEntryExportDirect::Task task;
        // The task takes plain pointers to page and exportDO. Both are locals of this slot
        // declared before the job, so they outlive it.
        task.page = &page;
        task.exportDO = &exportDO;
        task.session = dcs.sessionAt(dc1);
        // Only DC1 is named, and no controller list is given. The console lines checked below show
        // that DC2 was found from there.
        task.connectionDO = dcs.definitionAt(dc1);
        task.format = PerEntryExport::Format::Csv;
        task.flags.showHighest = true;
        const auto job = export_::PerEntryExportDirect::create(task);
        QStringList lines;
        PerEntryExport::Steps s;
        s.console = [&lines](const QString &line) { lines << line; };
        job->setSteps(s);
        const auto result = export_::ExportProgressDirect::run(*job);
        QVERIFY2(result.succeeded, qPrintable(result.error));
        // The whole list is compared, so the order is part of the check: the job leaves DC1 before
        // it connects to DC2, and it visits each controller once.
        QCOMPARE(lines, (QStringList{QStringLiteral("Connecting to : ") + server1,
                                     QStringLiteral("Disconnecting From : ") + server1,
                                     QStringLiteral("Connecting to : ") + server2,
                                     QStringLiteral("Disconnecting From : ") + server2}));
        QCOMPARE(cellsOf(out.filePath(QStringLiteral("task.csv"))).value(QStringLiteral("alice")),
                 exported(atDc2.value(aliceDn)));
    }

    // Last: DC2 stops for good.
    void stoppedControllerIsNamed()
    {
        const qint64 pid = envOf("OMBREL_AD2_DC2_PID").toLongLong();
        // kill() with 0 or a negative pid signals a whole process group, which could include this
        // test. An unset or unreadable variable gives 0 and stops here.
        QVERIFY(pid > 0);
        QCOMPARE(::kill(pid_t(pid), SIGTERM), 0);
        // Stopped once its port refuses connections.
        QTRY_VERIFY_WITH_TIMEOUT(!ombrel::test::answersOverLdaps(ad, dc2), 20000);
        auto job = exportJob(QStringLiteral("stopped.csv"), QStringLiteral("1.2.940.113558"), dcs.sessionAt(dc1));
        progressmonitor::JobMonitor monitor;
        job->run(monitor);
        QVERIFY(job->fileCreated());
        // An unreachable controller does not make the job give up: the file exists, and the list
        // names exactly the one that failed.
        QCOMPARE(job->unreachable(), QStringList{dc2});
        // The text ends with a space after the name.
        QCOMPARE(job->unreachableText(), QStringLiteral("Results may be incorrect, unable to connect to: ") + dc2 + QLatin1Char(' '));
        const auto cells = cellsOf(out.filePath(QStringLiteral("stopped.csv")));
        // With DC2 gone, the newest value that can be read for alice is the older one from DC1,
        // which is why the text says the results may be incorrect.
        QCOMPARE(cells.value(QStringLiteral("alice")), exported(atDc1.value(aliceDn)));
    }

    // With DC2 stopped, a saved merged task (a process of its own, as cron runs it) says on
    // its standard output, which cron mails, what its log says, naming DC2 as a tab names it.
    void stoppedControllerIsNamedOnStandardOutput()
    {
        auto definition = dcs.definitionAt(dc1);
        definition->setSimpleAuthentication(true);
        definition->setSavePassword(true);
        // The export runs in another process that shares no session with this one, so the
        // credentials have to be saved with the task.
        definition->setPassword(ad.adminPassword());
        definition->setNever(true);
        auto t = std::make_shared<schedulerjobs::scheduler::UnAttendedExportDO>();
        // The job name is what the command line below passes after EXPORT to pick this task.
        t->setStage3_jobName(QStringLiteral("merged"));
        t->exportType = QStringLiteral("SQL Export in CSV Format");
        t->connectionName = QStringLiteral("AD");
        t->setConnectionDO(definition);
        auto e = std::make_shared<connection::ConnectionDO>();
        e->setFilter(QStringLiteral("select sAMAccountName, lastLogon from %1 where sAMAccountName=alice "
                                    "add ldapcontrols('1.2.940.113558') subtreescope")
                         .arg(ad.ouDn()));
        e->setEntryCountLimit(QStringLiteral("0"));
        e->setTimeout(QStringLiteral("0"));
        t->setExportDO(e);
        t->stage1_writeToFile = true;
        t->stage1_directoryName = out.path();
        t->stage1_fileName = QStringLiteral("merged.csv");
        t->stage1_replaceFile = true;
        // The singleton is reset before it is fetched, and its list is then replaced, so the saved
        // store holds this one task.
        singletons::UnattendedExportSingleton::resetForTesting();
        auto &store = singletons::UnattendedExportSingleton::instance();
        store.scheduleJobsDO()->unattendedExportDOList = {t};
        QString error;
        QVERIFY2(store.serializeExportDO(&error), qPrintable(error));

        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The child gets the same home as this test, where the task was just saved and where its
        // log is read afterwards. The environment is a copy, so this process keeps its own
        // variables.
        env.insert(QStringLiteral("HOME"), home.home());
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        run.setProcessEnvironment(env);
        run.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../src/ombrel"),
                  {QStringLiteral("EXPORT"), QStringLiteral("merged")});
        // False when the program did not start as well as when it ran longer than two minutes.
        QVERIFY(run.waitForFinished(120000));
        const QString said = QString::fromLocal8Bit(run.readAllStandardOutput());
        // Both streams together serve only as the message of a failed check. The checks themselves
        // look at standard output alone.
        const QString told = said + QString::fromLocal8Bit(run.readAllStandardError());
        // The run counts as failed although a file with one record is written, so a caller that
        // looks at the exit code learns that the merge was incomplete.
        QCOMPARE(run.exitCode(), int(schedulerjobs::scheduler::OmbrelAdminReportsScheduler::ExportFailed));
        const QString line = QStringLiteral("Error: Results may be incorrect, unable to connect to: ") + server2;
        // The line breaks on both sides require the error to be a line of its own, without the
        // trailing space that unreachableText() has.
        QVERIFY2(said.contains(QLatin1Char('\n') + line + QLatin1Char('\n')), qPrintable(told));
        QFile log(home.home() + QStringLiteral("/ombrelreportslogs/scheduler.txt"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY2(QString::fromUtf8(log.readAll()).contains(QStringLiteral("|  ") + line), qPrintable(told));
        QVERIFY2(said.contains(QStringLiteral("Number of Records Exported : 1\n")), qPrintable(told));
    }
};

// Creates a QCoreApplication only, so the exports run in this process need no display.
QTEST_GUILESS_MAIN(tst_TrueLastLogonTwoDcs)
#include "tst_TrueLastLogonTwoDcs.moc"

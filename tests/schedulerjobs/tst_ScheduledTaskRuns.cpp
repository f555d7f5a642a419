// test-labels: ldap
// "ombrel EXPORT <task>" as a child process without any display, against a real slapd and a
// local SMTP sink: the run's lines on standard output and in the scheduler log, the file each
// task code writes, the result mail, the temporary file of a mail-only task, refused files and
// patterns, count statements, an untrusted server certificate, and the exit status.
#include "FullDisk.h"
#include "KeyStoreHome.h"
#include "LdapRelay.h"
#include "SilentListener.h"
#include "SlapdFixture.h"
#include "SmtpSink.h"
#include "StoppedProcess.h"
#include "TestProcess.h"

#include "ReadBack.h"

#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "ldap/LDAPAttribute.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPEntry.h"
#include "ldap/LDAPSearchResults.h"
#include "schedulerjobs/scheduler/OmbrelAdminReportsScheduler.h"
#include "schedulerjobs/scheduler/UnAttendedExportDO.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "singletons/UnattendedExportSingleton.h"
#include "util/GTTimestamp.h"
#include "util/JavaDateFormat.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <optional>
#include <utility>

using namespace ombrel;
using schedulerjobs::scheduler::OmbrelAdminReportsScheduler;
using schedulerjobs::scheduler::UnAttendedExportDO;
using test::SlapdFixture;
using test::SmtpSink;

namespace {

// The mail's text part with its line ends as the program wrote them.
QString textOf(const QJsonObject &mail)
{
    return mail.value("texts").toArray().first().toString().replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// A user attribute of generalized-time syntax, known only from the server's schema.
const QByteArray kHireSchema =
    "attributetype ( 2.25.2104.1 NAME 'hireDate' EQUALITY generalizedTimeMatch ORDERING generalizedTimeOrderingMatch "
    "SYNTAX 1.3.6.1.4.1.1466.115.121.1.24 SINGLE-VALUE )\n"
    "objectclass ( 2.25.2104.2 NAME 'ombrelHired' AUXILIARY MAY hireDate )\n";

// ou=Staff: "recent" hired yesterday, "veteran" in 2001.
QByteArray staffTree()
{
    const QByteArray yesterday =
        QDateTime::currentDateTimeUtc().addDays(-1).toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + 'Z';
    QByteArray ldif = "dn: ou=Staff,dc=example,dc=com\nobjectClass: organizationalUnit\nou: Staff\n\n";
    for (const auto &[uid, hired] : {std::pair<QByteArray, QByteArray>{"recent", yesterday}, {"veteran", "20010203040506Z"}}) {
        ldif += "dn: uid=" + uid + ",ou=Staff,dc=example,dc=com\nobjectClass: inetOrgPerson\nobjectClass: ombrelHired\n"
                "uid: " + uid + "\ncn: " + uid + "\nsn: " + uid + "\nhireDate: " + hired + "\n\n";
    }
    return ldif;
}

// ou=Counted: five persons with a referral object between the third and the fourth, which
// slapd answers with a continuation reference (no ManageDsaIT control is sent).
QByteArray countedTree()
{
    QByteArray ldif = "dn: ou=Counted,dc=example,dc=com\nobjectClass: organizationalUnit\nou: Counted\n\n";
    for (int i = 1; i <= 5; ++i) {
        const QByteArray uid = "counted" + QByteArray::number(i);
        ldif += "dn: uid=" + uid + ",ou=Counted,dc=example,dc=com\nobjectClass: inetOrgPerson\nuid: " + uid
                + "\ncn: " + uid + "\nsn: " + uid + "\n\n";
        if (i == 3)
            ldif += "dn: ou=Elsewhere,ou=Counted,dc=example,dc=com\nobjectClass: referral\n"
                    "objectClass: extensibleObject\nou: Elsewhere\nref: ldap://127.0.0.1:9/ou=Elsewhere,dc=example,dc=com\n\n";
    }
    return ldif;
}

// A bind user that may read the directory but not its subschema entry.
const QString kNoSchemaDn = QStringLiteral("uid=noschema,dc=example,dc=com");
const QString kNoSchemaPassword = QStringLiteral("noschema-secret");

QByteArray noSchemaUser()
{
    return "dn: " + kNoSchemaDn.toUtf8() + "\nobjectClass: account\nobjectClass: simpleSecurityObject\nuid: noschema\n"
           "userPassword: " + kNoSchemaPassword.toUtf8() + "\n\n";
}

struct TaskRun
{
    int exitCode = -1;
    QString out;
    QString err;
    QString log;
    bool logInWorkingFolder = false;
};

} // namespace

class tst_ScheduledTaskRuns : public QObject
{
    Q_OBJECT

    test::KeyStoreHome home;
    SlapdFixture slapd;
    SmtpSink sink;
    QTemporaryDir work;    // the working folder of the runs (their log folder)
    QTemporaryDir output;  // where the tasks write

    static QString program() { return QCoreApplication::applicationDirPath() + QStringLiteral("/../src/ombrel"); }

    std::shared_ptr<connection::ConnectionDO> connection(bool tls = false) const
    {
        auto c = std::make_shared<connection::ConnectionDO>();
        c->setConnectionName(QStringLiteral("Corp"));
        c->setHostName(SlapdFixture::host());
        c->setPort(QString::number(tls ? slapd.ldapsPort() : slapd.port()));
        c->setSsl(tls);
        c->setProtocol(QStringLiteral("LDAP v3"));
        c->setBaseDn(SlapdFixture::baseDn());
        c->setBindDN(SlapdFixture::rootDn());
        c->setSimpleAuthentication(true);
        c->setSavePassword(true);
        c->setPassword(SlapdFixture::rootPassword());
        c->setNever(true);
        c->setEntryCountLimit(QStringLiteral("0"));
        c->setTimeout(QStringLiteral("0"));
        return c;
    }

    // A task writing <output>/<file> with the People search (plain codes) or the statement
    // (SQL codes); `adjust` changes what the case needs.
    std::shared_ptr<UnAttendedExportDO> task(const QString &name, const QString &code, const QString &file,
                                             const QString &filterOrStatement = QStringLiteral("(uid=user0*)")) const
    {
        auto t = std::make_shared<UnAttendedExportDO>();
        t->setStage3_jobName(name);
        t->exportType = code;
        t->connectionName = QStringLiteral("Corp");
        t->setConnectionDO(connection());
        auto e = std::make_shared<connection::ConnectionDO>();
        e->setBaseDn(QStringLiteral("ou=People,dc=example,dc=com"));
        e->setFilter(filterOrStatement);
        e->setSubTreeSearch(true);
        e->setProtocol(QStringLiteral("uid,cn"));
        e->setEntryCountLimit(QStringLiteral("0"));
        e->setTimeout(QStringLiteral("0"));
        e->setExportDN(true);
        t->setExportDO(e);
        t->stage1_writeToFile = true;
        t->stage1_directoryName = output.path();
        t->stage1_fileName = file;
        t->stage1_replaceFile = true;
        t->stage2_subject = QStringLiteral("Nightly");
        t->stage2_message = QStringLiteral("Scheduled LDAP Export from Ombrel Admin And Reports");
        t->stage2_serverName = SlapdFixture::host();
        t->smtpPortNumberString = QString::number(sink.port());
        t->stage2_fromEmail = QStringLiteral("ombrel@example.com");
        t->stage2_toEmail = QStringLiteral("admin@example.com");
        return t;
    }

    static void save(const std::shared_ptr<UnAttendedExportDO> &t)
    {
        auto &store = singletons::UnattendedExportSingleton::instance();
        auto &list = store.scheduleJobsDO()->unattendedExportDOList;
        list.removeIf([&](const auto &other) { return other->equals(*t); });
        list.append(t);
        QString error;
        QVERIFY2(store.serializeExportDO(&error), qPrintable(error));
    }

    TaskRun runExport(const QStringList &arguments, const QProcessEnvironment &extra = {},
                      const QStringList &unset = {}) const
    {
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString &key : unset)
            env.remove(key);
        env.insert(QStringLiteral("HOME"), home.home());
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.insert(QStringLiteral("LDAPNOINIT"), QStringLiteral("1"));
        for (const QString &key : extra.keys())
            env.insert(key, extra.value(key));
        run.setProcessEnvironment(env);
        run.setWorkingDirectory(work.path());
        run.start(program(), arguments);
        TaskRun r;
        if (!run.waitForFinished(60000)) {
            run.kill();
            run.waitForFinished();
        }
        r.exitCode = run.exitStatus() == QProcess::NormalExit ? run.exitCode() : -1;
        r.out = QString::fromLocal8Bit(run.readAllStandardOutput());
        r.err = QString::fromLocal8Bit(run.readAllStandardError());
        // The log lies under the home folder, never in the working folder of the run.
        r.logInWorkingFolder = QFileInfo::exists(work.filePath(QStringLiteral("ombrelreportslogs")));
        QFile log(home.home() + QStringLiteral("/ombrelreportslogs/scheduler.txt"));
        if (log.open(QIODevice::ReadOnly)) {
            r.log = QString::fromUtf8(log.readAll());
            log.close();
            log.remove();
        }
        return r;
    }
    TaskRun runExport(const QString &name, const QProcessEnvironment &extra = {}, const QStringList &unset = {}) const
    {
        return runExport({QStringLiteral("EXPORT"), name}, extra, unset);
    }

    static QString describe(const TaskRun &r)
    {
        return QStringLiteral("exit %1\n--- out\n%2\n--- err\n%3\n--- log\n%4").arg(r.exitCode).arg(r.out, r.err, r.log);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(home.create(&error), qPrintable(error));
        SlapdFixture::Options options;
        options.extraSchema = kHireSchema;
        options.data = SlapdFixture::smallTree() + staffTree() + countedTree() + noSchemaUser();
        // The subschema entry is hidden from that user: it reads as no such object.
        options.extraGlobalConfig = "access to dn.base=\"cn=Subschema\" by dn.exact=\"" + kNoSchemaDn.toUtf8()
                                    + "\" none by * read\naccess to * by * read\n";
        QVERIFY2(slapd.start(options, &error), qPrintable(error));
        QVERIFY2(sink.start(SmtpSink::Mode::Plain, &error), qPrintable(error));
        QVERIFY(QFile::exists(program()));
        singletons::UnattendedExportSingleton::resetForTesting();
    }

    void init() { sink.clear(); }

    void everyTaskCodeWritesItsFile_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QByteArray>("expected");
        const QString search = QStringLiteral("(uid=user0*)");
        const QString select = QStringLiteral("select uid, cn from ou=People where uid=user0*");
        QTest::newRow("CSV") << "CSVEXPORT" << search << QByteArray("user01");
        QTest::newRow("Excel") << "EXCELEXPORT" << search << QByteArray("\xD0\xCF\x11\xE0");
        QTest::newRow("PDF") << "PDFEXPORT" << search << QByteArray("%PDF");
        QTest::newRow("LDIF") << "LDIFEXPORT" << search << QByteArray("dn: uid=user01,ou=People,dc=example,dc=com");
        QTest::newRow("insert") << "SQLINSERTEXPORT" << search << QByteArray("user01");
        QTest::newRow("update") << "SQLUPDATEEXPORT" << search << QByteArray("user01");
        QTest::newRow("delete") << "SQLDELETEEXPORT" << search << QByteArray("user01");
        QTest::newRow("SQL CSV") << "SQL Export in CSV Format" << select << QByteArray("user01");
        QTest::newRow("SQL Excel") << "SQL Export in Excel Format" << select << QByteArray("\xD0\xCF\x11\xE0");
        QTest::newRow("SQL PDF") << "SQL Export in PDF Format" << select << QByteArray("%PDF");
        QTest::newRow("SQL LDIF") << "SQL Export in LDIF Format" << select
                                  << QByteArray("dn: uid=user01,ou=People,dc=example,dc=com");
        QTest::newRow("SQL insert") << "SQL Export as Insert Statements" << select << QByteArray("user01");
        QTest::newRow("SQL update") << "SQL Export as Update Statements" << select << QByteArray("user01");
        QTest::newRow("SQL delete") << "SQL Export as Delete Statements" << select << QByteArray("user01");
    }
    void everyTaskCodeWritesItsFile()
    {
        QFETCH(QString, code);
        QFETCH(QString, statement);
        QFETCH(QByteArray, expected);
        // Each into a folder that does not exist yet, named relative to the task's folder.
        const QString file =
            QStringLiteral("new-%1/every.out").arg(QTest::currentDataTag()).replace(QLatin1Char(' '), '-');
        QVERIFY(!QFileInfo::exists(QFileInfo(output.filePath(file)).absolutePath()));
        save(task(QStringLiteral("every"), code, file, statement));
        const TaskRun r = runExport(QStringLiteral("every"));
        QVERIFY2(r.exitCode == OmbrelAdminReportsScheduler::TaskCompleted, qPrintable(describe(r)));
        QFile written(output.filePath(file));
        QVERIFY2(written.open(QIODevice::ReadOnly), qPrintable(describe(r)));
        QVERIFY2(written.readAll().contains(expected), qPrintable(describe(r)));
        QVERIFY2(r.log.contains(QStringLiteral("RUNNING TASK: every")), qPrintable(r.log));
    }

    // The task is found ignoring case and named as typed; the log holds the start rule, the
    // run and the end rule.
    void taskFoundIgnoringCaseAndNamedAsTyped()
    {
        save(task(QStringLiteral("Weekly Users"), QStringLiteral("CSVEXPORT"), QStringLiteral("weekly.csv")));
        const TaskRun r = runExport(QStringLiteral("WEEKLY users"));
        QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
        QVERIFY2(r.out.contains(QStringLiteral("RUNNING TASK: WEEKLY users\n")), qPrintable(describe(r)));
        QVERIFY(r.log.contains(QString(20, QLatin1Char('-'))));
        QVERIFY2(r.log.contains(QString(57, QLatin1Char('-'))), qPrintable(r.log));
    }

    // As cron starts it (no display, no runtime folder, no logging rules): standard error stays
    // empty on success, standard output carries only the run's own lines, and the log goes to
    // the home folder, not to the folder the run was started in. Every log entry names the run.
    void successfulRunIsQuietAndLogsUnderHome()
    {
        save(task(QStringLiteral("quiet"), QStringLiteral("PDFEXPORT"), QStringLiteral("quiet.pdf")));
        const TaskRun r = runExport(QStringLiteral("quiet"), {},
                                    {QStringLiteral("XDG_RUNTIME_DIR"), QStringLiteral("QT_LOGGING_RULES"),
                                     QStringLiteral("WAYLAND_DISPLAY")});
        QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
        QVERIFY2(r.err.isEmpty(), qPrintable(describe(r)));
        for (const QString &line : r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            QVERIFY2(r.log.contains(QStringLiteral("|  ") + line), qPrintable(describe(r)));
        QVERIFY(!r.logInWorkingFolder);
        const QString pid = QRegularExpression(QStringLiteral("-{20} process (\\d+)")).match(r.log).captured(1);
        QVERIFY2(!pid.isEmpty(), qPrintable(r.log));
        QVERIFY2(r.log.contains(QStringLiteral("|") + pid + QStringLiteral("|  RUNNING TASK: quiet")), qPrintable(r.log));
        QVERIFY2(r.log.contains(QString(57, QLatin1Char('-')) + QStringLiteral(" process ") + pid), qPrintable(r.log));
    }

    // The run needs no window and loads none of the windows' libraries (the widget toolkit, its
    // print support, the program's windows, a platform plugin of the GUI toolkit): while it
    // waits for a server that never answers, the files it has mapped hold none of them.
    void runLoadsNoWindowLibraries()
    {
        test::SilentListener silent;
        QVERIFY(silent.port() > 0);
        auto t = task(QStringLiteral("mapped"), QStringLiteral("PDFEXPORT"), QStringLiteral("mapped.pdf"));
        t->getConnectionDO()->setPort(QString::number(silent.port()));
        save(t);
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.home());
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.insert(QStringLiteral("LDAPNOINIT"), QStringLiteral("1"));
        env.insert(QString::fromLatin1(OmbrelAdminReportsScheduler::replySilenceVariable), QStringLiteral("5"));
        run.setProcessEnvironment(env);
        run.setWorkingDirectory(work.path());
        run.start(program(), {QStringLiteral("EXPORT"), QStringLiteral("mapped")});
        const auto ended = qScopeGuard([&run] {
            run.kill();
            run.waitForFinished();
        });
        QByteArray out;
        QElapsedTimer clock;
        clock.start();
        while (!out.contains("RUNNING TASK: mapped") && run.state() != QProcess::NotRunning && clock.elapsed() < 30000) {
            run.waitForReadyRead(200);
            out += run.readAllStandardOutput();
        }
        QVERIFY2(out.contains("RUNNING TASK: mapped"), out.constData());
        QFile maps(QStringLiteral("/proc/%1/maps").arg(run.processId()));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        const QByteArray mapped = maps.readAll();
        QVERIFY2(mapped.contains("/libombrel_core.so"), mapped.constData());
        for (const char *library : {"/libQt6Widgets.so", "/libQt6PrintSupport.so", "/libombrel_ui.so",
                                    "/libombrel_windows.so", "/platforms/"})
            QVERIFY2(!mapped.contains(library), library);
    }

    // Without the GUI toolkit's platform the PDF keeps what it draws itself: the logo in the
    // heading and text beyond WinAnsi in the embedded TrueType font, every character intact.
    void pdfKeepsLogoAndTextBeyondWinAnsi()
    {
        const QByteArray name = "\xC4\x8C" "apek \xD0\x96\xD1\x83\xD0\xBA \xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1";
        const test::ProcessResult added = slapd.ldapadd(
            "dn: ou=Glyphs,dc=example,dc=com\nobjectClass: organizationalUnit\nou: Glyphs\n\n"
            "dn: uid=glyph,ou=Glyphs,dc=example,dc=com\nobjectClass: inetOrgPerson\nuid: glyph\ncn: " + name
            + "\nsn: glyph\n\n");
        QVERIFY2(added.exitCode == 0, qPrintable(added.describe(QStringLiteral("ldapadd"))));
        auto t = task(QStringLiteral("glyphs"), QStringLiteral("PDFEXPORT"), QStringLiteral("glyphs.pdf"),
                      QStringLiteral("(uid=glyph)"));
        t->getExportDO()->setBaseDn(QStringLiteral("ou=Glyphs,dc=example,dc=com"));
        save(t);
        const TaskRun r = runExport(QStringLiteral("glyphs"));
        QVERIFY2(r.exitCode == OmbrelAdminReportsScheduler::TaskCompleted, qPrintable(describe(r)));
        const QString file = output.filePath(QStringLiteral("glyphs.pdf"));
        const test::ProcessResult text = test::runProcess(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
        QVERIFY2(text.out.contains(name), text.out.constData());
        const test::ProcessResult fonts = test::runProcess(QStringLiteral("pdffonts"), {file});
        QVERIFY2(QRegularExpression(QStringLiteral("DejaVuSansMono\\S*\\s+(CID )?TrueType\\s+\\S+\\s+yes\\b"))
                     .match(QString::fromUtf8(fonts.out))
                     .hasMatch(),
                 fonts.out.constData());
        const test::ProcessResult images = test::runProcess(QStringLiteral("pdfimages"), {QStringLiteral("-list"), file});
        QVERIFY2(QRegularExpression(QStringLiteral("\\n\\s*1\\s+0\\s+image\\s+24\\s+24\\s+rgb"))
                     .match(QString::fromUtf8(images.out))
                     .hasMatch(),
                 images.out.constData());
    }

    // Nothing runs for a name no task has: the log's own line on one stream, no end rule, the
    // start-up's code. In a home that never ran the window the run leaves its log and nothing
    // else: no settings folder, no key stores.
    void missingTaskEndsWithoutEndRule()
    {
        QTemporaryDir fresh;
        QProcessEnvironment freshHome;
        freshHome.insert(QStringLiteral("HOME"), fresh.path());
        const TaskRun r = runExport(QStringLiteral("no such task"), freshHome);
        QCOMPARE(r.exitCode, int(OmbrelAdminReportsScheduler::NoSuchTask));
        QCOMPARE(r.out, QStringLiteral("NO TASK EXIST WITH THE NAME: no such task\n"));
        QCOMPARE(r.err, QString());

        QFile logFile(fresh.filePath(QStringLiteral("ombrelreportslogs/scheduler.txt")));
        QVERIFY(logFile.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(logFile.readAll()).split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.at(0), QString());
        QVERIFY2(QRegularExpression(QStringLiteral("^-{20}\\d\\d-\\d\\d-\\d\\d-\\d\\d:\\d\\d:\\d\\d-{20} process \\d+$"))
                     .match(lines.at(1))
                     .hasMatch(),
                 qPrintable(lines.at(1)));
        QVERIFY2(QRegularExpression(QStringLiteral("^\\|[^|]+\\|\\d+\\|  NO TASK EXIST WITH THE NAME: no such task$"))
                     .match(lines.at(2))
                     .hasMatch(),
                 qPrintable(lines.at(2)));

        QStringList left;
        QDirIterator it(fresh.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            left.append(QDir(fresh.path()).relativeFilePath(it.next()));
        left.sort();
        QCOMPARE(left, (QStringList{QStringLiteral("ombrelreportslogs"), QStringLiteral("ombrelreportslogs/scheduler.txt")}));
    }

    // A settings file of a newer version of the program is whole: the run leaves it in place,
    // says why in its log and on its output, and runs the task with what it can read.
    void newerSettingsFileIsLeftInPlace()
    {
        const QString settings = home.home() + QStringLiteral("/.ombrelAdminRep/connections.dat");
        QVERIFY(!QFileInfo::exists(settings));
        const QByteArray newer("{\"recordType\": \"Preferences\", \"formatVersion\": 99}");
        {
            QFile f(settings);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(newer);
        }
        const auto removeIt = qScopeGuard([&] { QFile::remove(settings); });
        save(task(QStringLiteral("newer settings"), QStringLiteral("CSVEXPORT"), QStringLiteral("newer.csv")));
        const TaskRun r = runExport(QStringLiteral("newer settings"));
        QVERIFY2(r.exitCode == OmbrelAdminReportsScheduler::TaskCompleted, qPrintable(describe(r)));
        QVERIFY(QFileInfo::exists(output.filePath(QStringLiteral("newer.csv"))));
        QFile f(settings);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), newer);
        QCOMPARE(QDir(QFileInfo(settings).absolutePath()).entryList({QStringLiteral("connections.dat*")}, QDir::Files),
                 QStringList{QStringLiteral("connections.dat")});
        const QString why = QStringLiteral("Warning: The settings file \"%1\" could not be read: connections.dat was "
                                           "written by a newer version of the program (format version 99). It was "
                                           "left in place for the newer version of the program that wrote it. The "
                                           "program starts with the default settings.")
                                .arg(settings);
        QVERIFY2(r.log.contains(QStringLiteral("|  ") + why + QLatin1Char('\n')), qPrintable(describe(r)));
        QVERIFY2(r.out.startsWith(why + QLatin1Char('\n')), qPrintable(describe(r)));
        QVERIFY2(!r.err.contains(QStringLiteral("newer version")), qPrintable(describe(r)));
    }

    // A code that names no export, a file that may not be replaced, a pattern that is no
    // pattern, a stored password whose key file is gone: the export fails with its own text in
    // the log and the mail, and the mail still goes out. A refused file step tells its sentence
    // once, in the "Error Occured: " line of the log and standard output, once on the error
    // output and once in the mail, with no short form beside it.
    void refusedRunsReportAndStillMail_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("existingFile");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("bindPassword");
        QTest::addColumn<QString>("once");  // said exactly once in the log, the output and the mail
        QTest::addColumn<QString>("mailed");
        QTest::newRow("unknown code") << "CSVEXPORT " << false << QString()
                                      << "NO PROCESS FOUND FOR THE TASK NAME: refused" << QString() << QString()
                                      << "NO PROCESS FOUND FOR THE TASK NAME: refused";
        const QString file = output.filePath(QStringLiteral("refused.csv"));
        QTest::newRow("file exists")
            << "CSVEXPORT" << true << QString()
            << QStringLiteral("Error Occured: Task Failed: File: %1 already exists - to give overwrite permission; edit "
                              "the scheduled task and on 'Write to a File?' page check the Replace File if Exists\n")
                   .arg(file)
            << QString() << "already exists"
            << QStringLiteral("Task Failed: File: %1 already exists - to give overwrite permission \n edit the "
                              "scheduled task and on 'Write to a File?' page check the Replace File if Exists")
                   .arg(file);
        QTest::newRow("bad pattern") << "CSVEXPORT" << false << "MMddyyQ"
                                     << "Error Occured: Task Failed: Date Format Not Supported\n" << QString()
                                     << "Date Format Not Supported" << "Task Failed: Date Format Not Supported";
        // The result file was decided, then the bind failed: nothing to attach.
        QTest::newRow("bind refused") << "CSVEXPORT" << false << QString() << "Invalid Credentials"
                                      << "wrong-secret" << QString() << "Invalid Credentials";
        // The stored password's key file is gone: the password cannot be read.
        QTest::newRow("key file missing") << "CSVEXPORT" << false << QString() << "is missing"
                                          << "no-key" << "is missing" << "is missing";
    }
    void refusedRunsReportAndStillMail()
    {
        QFETCH(QString, code);
        QFETCH(bool, existingFile);
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QFETCH(QString, bindPassword);
        QFETCH(QString, once);
        QFETCH(QString, mailed);
        auto t = task(QStringLiteral("refused"), code, QStringLiteral("refused.csv"));
        t->stage1_replaceFile = !existingFile;
        t->stage1_appendDate = !pattern.isEmpty();
        t->stage1_dateFormat = pattern;
        t->stage2_sendEmail = true;
        t->stage2_appendSystemAndError = true;
        t->stage2_attachFileToEmail = true;
        if (!bindPassword.isEmpty() && bindPassword != QLatin1String("no-key"))
            t->getConnectionDO()->setPassword(bindPassword);
        save(t);
        if (bindPassword == QLatin1String("no-key")) {
            const QString key = home.home() + QStringLiteral("/.ombrelAdminRep/storedpasswords.key");
            QVERIFY2(QFile::rename(key, key + QStringLiteral(".away")), qPrintable(key));
        }
        const auto keyBack = qScopeGuard([this] {
            const QString key = home.home() + QStringLiteral("/.ombrelAdminRep/storedpasswords.key");
            if (QFile::exists(key + QStringLiteral(".away")))
                QFile::rename(key + QStringLiteral(".away"), key);
        });
        QFile existing(output.filePath(QStringLiteral("refused.csv")));
        if (existingFile) {
            QVERIFY(existing.open(QIODevice::WriteOnly));
            existing.write("kept\n");
            existing.close();
        }
        const TaskRun r = runExport(QStringLiteral("refused"));
        QCOMPARE(r.exitCode, int(OmbrelAdminReportsScheduler::ExportFailed));
        QVERIFY2(r.log.contains(text), qPrintable(describe(r)));
        QVERIFY2(r.log.contains(QStringLiteral("Error Occured: ")), qPrintable(r.log));
        if (existingFile) {
            QVERIFY(existing.open(QIODevice::ReadOnly));
            QCOMPARE(existing.readAll(), QByteArray("kept\n"));
            existing.close();
            existing.remove();
        }
        const QList<QJsonObject> mails = sink.messages();
        QVERIFY2(mails.size() == 1, qPrintable(describe(r)));
        QCOMPARE(mails.first().value("contentType").toString(), QStringLiteral("text/plain"));
        QVERIFY(mails.first().value("attachments").toArray().isEmpty());
        QVERIFY2(!r.log.contains(QStringLiteral("Email Process Failed")), qPrintable(r.log));
        const QString body = textOf(mails.first());
        QVERIFY2(body.startsWith(QStringLiteral("Scheduled LDAP Export from Ombrel Admin And Reports\n\n")), qPrintable(body));
        QVERIFY2(body.contains(mailed), qPrintable(body));
        if (!once.isEmpty()) {
            QVERIFY2(r.log.count(once) == 1, qPrintable(r.log));
            QVERIFY2(r.out.count(once) == 1, qPrintable(r.out));
            QVERIFY2(r.err.count(once) == 1, qPrintable(r.err));
            QVERIFY2(body.count(once) == 1, qPrintable(body));
        }
        QVERIFY(!body.contains(QStringLiteral("Total Count")));
        QVERIFY(!QFile::exists(output.filePath(QStringLiteral("refused.csv"))));
    }

    // A server that takes the connection and then never answers, or whose reply stops
    // half-way through a message (the tag and length of an entry came, the rest never does,
    // and libldap waits for it inside a blocking read), fails the run at the reply bound
    // (shortened here), named in the log and the mail. A connection cut in the middle of the
    // search fails it too, naming the server and the entries received. Nothing is attached,
    // the old file stays as it was, and the run ends with the export's failure status.
    void lostServerFailsTheRun_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("stopped server") << "stopped";
        QTest::newRow("reply stopped half-way") << "half-way";
        QTest::newRow("connection cut") << "cut";
    }
    void lostServerFailsTheRun()
    {
        QFETCH(QString, fault);
        auto t = task(QStringLiteral("silent"), QStringLiteral("CSVEXPORT"), QStringLiteral("silent.csv"));
        t->stage2_sendEmail = true;
        t->stage2_appendSystemAndError = true;
        t->stage2_attachFileToEmail = true;
        std::optional<test::LdapRelay> relay;
        if (fault != QLatin1String("stopped")) {
            relay.emplace(SlapdFixture::host(), slapd.port());
            QString error;
            QVERIFY2(relay->start(&error), qPrintable(error));
            t->getConnectionDO()->setPort(QString::number(relay->port()));
            relay->stopInsideEntryAfter(4, fault == QLatin1String("cut"));
        }
        save(t);
        QFile old(output.filePath(QStringLiteral("silent.csv")));
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old\n") == 4);
        old.close();
        const auto removeOld = qScopeGuard([&old] { old.remove(); });
        const int boundSeconds = 2;
        TaskRun r;
        qint64 elapsed = 0;
        {
            std::optional<test::StoppedProcess> stopped;
            if (fault == QLatin1String("stopped")) {
                stopped.emplace(test::StoppedProcess::fromPidFile(slapd.dir() + QStringLiteral("/slapd.pid")));
                QVERIFY(stopped->stopped());
            }
            QProcessEnvironment bound;
            bound.insert(QString::fromLatin1(OmbrelAdminReportsScheduler::replySilenceVariable),
                         QString::number(boundSeconds));
            QElapsedTimer clock;
            clock.start();
            r = runExport(QStringLiteral("silent"), bound);
            elapsed = clock.elapsed();
        }
        QVERIFY2(elapsed < 50000, qPrintable(describe(r)));
        QCOMPARE(r.exitCode, int(OmbrelAdminReportsScheduler::ExportFailed));
        QString named = QStringLiteral("The server ldap://127.0.0.1:%1 stopped answering: no reply within 2 seconds")
                            .arg(relay ? relay->port() : slapd.port());
        if (fault == QLatin1String("stopped")) {
            // The run's own step (the bind) fails.
            QVERIFY2(r.log.contains(QStringLiteral("|  Error Occured: ") + named), qPrintable(describe(r)));
        } else {
            if (fault == QLatin1String("cut")) {
                QVERIFY(relay->cut());
                const QRegularExpressionMatch lost =
                    QRegularExpression(QStringLiteral("The connection to 127\\.0\\.0\\.1:%1 was lost after \\d+ entries\\.")
                                           .arg(relay->port()))
                        .match(r.log);
                QVERIFY2(lost.hasMatch(), qPrintable(describe(r)));
                named = lost.captured();
            } else {
                QVERIFY(relay->holding());
                // At the bound, not at the end of a longer wait: the start of the program, the
                // connect, the bind and the entries before it take a few seconds at most.
                QVERIFY2(elapsed < boundSeconds * 1000 + 15000, qPrintable(QString::number(elapsed)));
            }
            // The export fails and says so itself; no file is made of the entries before it.
            QVERIFY2(r.log.contains(QStringLiteral("Error: ") + named), qPrintable(describe(r)));
            QVERIFY2(!r.log.contains(QStringLiteral("File Created")), qPrintable(describe(r)));
        }
        QVERIFY2(r.log.contains(QString(57, QLatin1Char('-'))), qPrintable(r.log));
        const QList<QJsonObject> mails = sink.messages();
        QVERIFY2(mails.size() == 1, qPrintable(describe(r)));
        QCOMPARE(mails.first().value("contentType").toString(), QStringLiteral("text/plain"));
        QVERIFY(mails.first().value("attachments").toArray().isEmpty());
        QVERIFY2(textOf(mails.first()).contains(named), qPrintable(textOf(mails.first())));
        QCOMPARE(QDir(output.path()).entryList({QStringLiteral("*silent*")}, QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("silent.csv")});
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old\n"));
        old.close();
    }

    // A directory failure names the server and the cause beside the code's text, in the log,
    // on standard output and in the mail: a refused connection, one lost before the search, a
    // time limit. (A connection lost after some entries says so itself: lostServerFailsTheRun.)
    void directoryFailuresNameServerAndCause_data()
    {
        QTest::addColumn<QString>("relayMode");  // empty: nothing listens on the port
        QTest::addColumn<int>("passed");         // whole server messages the relay passes
        QTest::addColumn<QString>("timeLimit");
        QTest::addColumn<QString>("cause");      // %1: host:port
        QTest::newRow("refused") << QString() << 0 << "0" << "Connect Error: the server %1 refused the connection";
        QTest::newRow("cut before the search") << "cut" << 1 << "0"
                                               << "Connect Error: the connection to the server %1 was lost";
        QTest::newRow("time limit before the search")
            << "hold" << 1 << "1" << "LDAP Timeout: the time limit of 1 s was reached on the server %1";
    }
    void directoryFailuresNameServerAndCause()
    {
        QFETCH(QString, relayMode);
        QFETCH(int, passed);
        QFETCH(QString, timeLimit);
        QFETCH(QString, cause);
        test::LdapRelay relay(SlapdFixture::host(), slapd.port());
        quint16 port = test::freeLoopbackPort();
        if (!relayMode.isEmpty()) {
            QString error;
            QVERIFY2(relay.start(&error), qPrintable(error));
            relay.stopInsideMessageAfter(passed, relayMode == QLatin1String("cut"));
            port = quint16(relay.port());
        }
        auto t = task(QStringLiteral("failing"), QStringLiteral("CSVEXPORT"), QStringLiteral("failing.csv"),
                      QStringLiteral("(uid=*)"));
        t->getConnectionDO()->setPort(QString::number(port));
        t->getExportDO()->setTimeout(timeLimit);
        t->stage2_sendEmail = true;
        t->stage2_appendSystemAndError = true;
        save(t);
        const TaskRun r = runExport(QStringLiteral("failing"));
        QCOMPARE(r.exitCode, int(OmbrelAdminReportsScheduler::ExportFailed));
        const QString named = cause.arg(QStringLiteral("%1:%2").arg(SlapdFixture::host()).arg(port));
        QVERIFY2(r.log.contains(named), qPrintable(describe(r)));
        QVERIFY2(r.out.contains(named), qPrintable(describe(r)));
        const QList<QJsonObject> mails = sink.messages();
        QVERIFY2(mails.size() == 1, qPrintable(describe(r)));
        QVERIFY2(textOf(mails.first()).contains(named), qPrintable(textOf(mails.first())));
        // A failed run leaves no file of the entries it received.
        QVERIFY(!QFile::exists(output.filePath(QStringLiteral("failing.csv"))));
    }

    // A full disk fails the export: the reason is told once on standard error and once in
    // the log (and once on standard output, the run's console), and the mail carries it.
    void fullDiskIsToldOnce()
    {
        test::FullDisk disk;
        QString why;
        if (!disk.mount(output.filePath(QStringLiteral("full")), &why))
            QSKIP(qPrintable(why));
        QVERIFY(disk.fill());
        auto t = task(QStringLiteral("full"), QStringLiteral("CSVEXPORT"), QStringLiteral("full.csv"));
        t->stage1_directoryName = output.filePath(QStringLiteral("full"));
        t->stage2_sendEmail = true;
        t->stage2_appendSystemAndError = true;
        save(t);
        const TaskRun r = runExport(QStringLiteral("full"));
        QCOMPARE(r.exitCode, int(OmbrelAdminReportsScheduler::ExportFailed));
        const QString reason = QStringLiteral("No space left on device");
        QVERIFY2(r.err.count(reason) == 1, qPrintable(describe(r)));
        QVERIFY2(r.log.count(reason) == 1, qPrintable(describe(r)));
        QVERIFY2(r.out.count(reason) == 1, qPrintable(describe(r)));
        const QList<QJsonObject> mails = sink.messages();
        QVERIFY2(mails.size() == 1, qPrintable(describe(r)));
        QVERIFY(textOf(mails.first()).contains(reason));
        QVERIFY(!QFile::exists(output.filePath(QStringLiteral("full/full.csv"))));
    }

    // A run never takes a temporary file another run holds (two runs of one task in the same
    // second): it mails and deletes only its own, and the other run's files stay untouched.
    void eachRunHasItsOwnTemporaryFile()
    {
        auto t = task(QStringLiteral("overlap"), QStringLiteral("CSVEXPORT"), QString());
        t->stage1_writeToFile = false;
        t->stage1_replaceFile = true;
        t->stage2_sendEmail = true;
        t->stage2_attachFileToEmail = true;
        t->stage2_fileName = QStringLiteral("overlap.csv");
        save(t);
        // The names a run starting now would take, held by "another run".
        const QString folder = home.home() + QStringLiteral("/ombrelTempExport");
        QVERIFY(QDir().mkpath(folder));
        QStringList held;
        const QDateTime now = QDateTime::currentDateTime();
        for (int s = 0; s < 40; ++s) {
            const QString path = folder + QLatin1Char('/')
                                 + util::JavaDateFormat(QStringLiteral("MMddyyhhmmss")).format(now.addSecs(s))
                                 + QStringLiteral("overlap.csv");
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("another run\n");
            held << path;
        }
        const auto cleanUp = qScopeGuard([&] {
            for (const QString &path : held)
                QFile::remove(path);
        });
        const TaskRun r = runExport(QStringLiteral("overlap"));
        QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
        for (const QString &path : held) {
            QFile f(path);
            QVERIFY2(f.open(QIODevice::ReadOnly) && f.readAll() == "another run\n", qPrintable(path));
        }
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("Deleting Temp file :(.*/ombrelTempExport/(\\d{12})overlap\\.csv)")).match(r.log);
        QVERIFY2(m.hasMatch() && !held.contains(m.captured(1)), qPrintable(describe(r)));
        QVERIFY(!QFile::exists(m.captured(1)));
        const QList<QJsonObject> mails = sink.messages();
        QCOMPARE(mails.size(), 1);
        const QJsonObject attachment = mails.first().value("attachments").toArray().first().toObject();
        QCOMPARE(attachment.value("filename").toString(), QFileInfo(m.captured(1)).fileName());
        QVERIFY(attachment.value("content").toString().contains(QStringLiteral("user01")));
    }

    // A mail-only task writes its file under ~/ombrelTempExport (the user's alone), mails it as
    // an attachment named after the file, then deletes it.
    void mailOnlyTaskMailsAndDeletesItsTemporaryFile()
    {
        auto t = task(QStringLiteral("mail only"), QStringLiteral("CSVEXPORT"), QString());
        t->stage1_writeToFile = false;
        t->stage2_sendEmail = true;
        t->stage2_attachFileToEmail = true;
        t->stage2_fileName = QStringLiteral("report.csv");
        t->stage2_ccEmail = QStringLiteral("audit@example.com, boss@example.com");
        t->stage2_emailAppendDate = true;
        t->stage2_emailDateFormat = QStringLiteral("yyyy");
        save(t);
        const TaskRun r = runExport(QStringLiteral("mail only"));
        QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
        const QRegularExpression deleting(QStringLiteral("Deleting Temp file :(.*/ombrelTempExport/(\\d{12})report\\.csv)"));
        const QRegularExpressionMatch m = deleting.match(r.log);
        QVERIFY2(m.hasMatch(), qPrintable(describe(r)));
        QVERIFY(!QFile::exists(m.captured(1)));
        QVERIFY(r.log.contains(QStringLiteral("Attaching File:") + m.captured(1)));
        QVERIFY(r.log.contains(QStringLiteral("Email has been sent successfully")));
        QCOMPARE(QFileInfo(home.home() + QStringLiteral("/ombrelTempExport")).permissions()
                     & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ExeOther),
                 QFileDevice::Permissions());

        const QList<QJsonObject> mails = sink.messages();
        QCOMPARE(mails.size(), 1);
        const QJsonObject mail = mails.first();
        QCOMPARE(mail.value("contentType").toString(), QStringLiteral("multipart/mixed"));
        QCOMPARE(mail.value("subject").toString(),
                 QStringLiteral("Nightly (%1)").arg(QDate::currentDate().year()));
        QCOMPARE(mail.value("rcptTos").toArray().size(), 3);
        QCOMPARE(mail.value("cc").toString(), QStringLiteral("audit@example.com, boss@example.com"));
        QVERIFY(mail.value("login").isNull());
        const QJsonObject attachment = mail.value("attachments").toArray().first().toObject();
        QCOMPARE(attachment.value("filename").toString(), m.captured(2) + QStringLiteral("report.csv"));
        QVERIFY(attachment.value("content").toString().contains(QStringLiteral("user01")));
    }

    // The wizard's first pattern "MMddyyhhmmss" stamps the file with the day's hour (a run at
    // 17:12 never takes the name of the one at 05:12).
    void fileNameStampCountsTheDaysHours()
    {
        auto t = task(QStringLiteral("hourly"), QStringLiteral("CSVEXPORT"), QStringLiteral("hourly.csv"));
        t->stage1_appendDate = true;
        t->stage1_dateFormat = QStringLiteral("MMddyyhhmmss");
        save(t);
        const QDateTime before = QDateTime::currentDateTime();
        const TaskRun r = runExport(QStringLiteral("hourly"));
        const QDateTime after = QDateTime::currentDateTime();
        QVERIFY2(r.exitCode == OmbrelAdminReportsScheduler::TaskCompleted, qPrintable(describe(r)));
        const QStringList files = QDir(output.path()).entryList({QStringLiteral("*hourly.csv")}, QDir::Files);
        const auto cleanUp = qScopeGuard([&] {
            for (const QString &file : files)
                QFile::remove(output.filePath(file));
        });
        QCOMPARE(files.size(), 1);
        const QString hour = files.first().mid(6, 2);
        QVERIFY2(hour == before.toString(QStringLiteral("HH")) || hour == after.toString(QStringLiteral("HH")),
                 qPrintable(files.first()));
    }

    // Under a German locale the date in a file name keeps the English names (programs read
    // file names too), while the mail's subject, read by a person, takes the German ones.
    void fileNameDateKeepsEnglishNamesUnderAGermanLocale()
    {
        auto t = task(QStringLiteral("stamped"), QStringLiteral("CSVEXPORT"), QStringLiteral("stamped.csv"));
        t->stage1_appendDate = true;
        t->stage1_dateFormat = QStringLiteral("EEE-MMM-dd-yyyy-HH-mm-ss-'GMT'Z");
        t->stage2_sendEmail = true;
        t->stage2_emailAppendDate = true;
        t->stage2_emailDateFormat = QStringLiteral("EEEE");
        save(t);
        QProcessEnvironment german;
        german.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8"));
        german.insert(QStringLiteral("LANG"), QStringLiteral("de_DE.UTF-8"));
        const TaskRun r = runExport(QStringLiteral("stamped"), german);
        QVERIFY2(r.exitCode == OmbrelAdminReportsScheduler::TaskCompleted, qPrintable(describe(r)));
        const QStringList files = QDir(output.path()).entryList({QStringLiteral("*stamped.csv")}, QDir::Files);
        const auto cleanUp = qScopeGuard([&] {
            for (const QString &file : files)
                QFile::remove(output.filePath(file));
        });
        QCOMPARE(files.size(), 1);
        static const QRegularExpression english(QStringLiteral(
            "\\A(Sun|Mon|Tue|Wed|Thu|Fri|Sat)-(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)-\\d\\d-\\d{4}"
            "-\\d\\d-\\d\\d-\\d\\d-GMT[+-]\\d{4}stamped\\.csv\\z"));
        QVERIFY2(english.match(files.first()).hasMatch(), qPrintable(files.first()));
        const QList<QJsonObject> mails = sink.messages();
        QCOMPARE(mails.size(), 1);
        const QLocale de(QLocale::German, QLocale::Germany);
        const QString day = mails.first().value("subject").toString().section(QLatin1Char('('), 1).chopped(1);
        bool germanDay = false;
        for (int d = 1; d <= 7; ++d)
            germanDay = germanDay || day == de.dayName(d);
        QVERIFY2(germanDay, qPrintable(day));
    }

    // A count statement exports nothing: the log shows the count, the mail carries it.
    void countStatementReportsItsCount()
    {
        auto t = task(QStringLiteral("count"), QStringLiteral("SQL Export in CSV Format"), QStringLiteral("never.csv"),
                      QStringLiteral("select count(*) from ou=People where uid=user0*"));
        t->stage2_sendEmail = true;
        save(t);
        const TaskRun r = runExport(QStringLiteral("count"));
        QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Total Count : (\\d+)")).match(r.log);
        QVERIFY2(m.hasMatch() && m.captured(1).toInt() > 0, qPrintable(describe(r)));
        QVERIFY(!QFile::exists(output.filePath(QStringLiteral("never.csv"))));
        const QList<QJsonObject> mails = sink.messages();
        QCOMPARE(mails.size(), 1);
        QCOMPARE(mails.first().value("contentType").toString(), QStringLiteral("text/plain"));
        QVERIFY2(textOf(mails.first()).endsWith(QStringLiteral("\nTotal Count: ") + m.captured(1) + QStringLiteral("\n")),
                 qPrintable(textOf(mails.first())));
    }

    // A continuation reference is no entry of the server: a count over a base holding a
    // referral object counts every person and ends as a success, as the exports pass
    // references over.
    void countPassesOverReferences()
    {
        save(task(QStringLiteral("counted"), QStringLiteral("SQL Export in CSV Format"), QStringLiteral("never.csv"),
                  QStringLiteral("select count(*) from ou=Counted,dc=example,dc=com where objectClass=person")));
        const TaskRun r = runExport(QStringLiteral("counted"));
        QVERIFY2(r.exitCode == OmbrelAdminReportsScheduler::TaskCompleted, qPrintable(describe(r)));
        QVERIFY2(r.out.contains(QStringLiteral("\nTotal Count : 5\n")), qPrintable(describe(r)));
        QVERIFY2(!r.out.contains(QStringLiteral("Error")) && !r.log.contains(QStringLiteral("Error")), qPrintable(describe(r)));
    }

    // A statement over "RootDSE" on a connection with a base DN reads every naming context,
    // as the SQL pane lists it: its count, its CSV, LDIF and statement files and its plain
    // workbook hold the entries ldapsearch finds there, with exit 0.
    void wholeDirectoryOnABaseReadsEveryNamingContext_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("told");  // %1: the entries ldapsearch finds
        QTest::newRow("count") << "SQL Export in CSV Format" << "Total Count : %1";
        QTest::newRow("CSV") << "SQL Export in CSV Format" << "Number of Records Exported : %1";
        QTest::newRow("LDIF") << "SQL Export in LDIF Format" << "Number of Records Exported : %1";
        QTest::newRow("insert statements") << "SQL Export as Insert Statements" << "Number of Records Exported : %1";
        QTest::newRow("Excel") << "SQL Export in Excel Format" << "Number of Records Exported : %1";
    }
    void wholeDirectoryOnABaseReadsEveryNamingContext()
    {
        QFETCH(QString, code);
        QFETCH(QString, told);
        const int expected = int(QString::fromUtf8(slapd.ldapsearch({"-b", SlapdFixture::baseDn(), "(uid=user0*)", "1.1"}).out)
                                     .count(QStringLiteral("dn:")));
        QVERIFY(expected > 3);
        const bool count = told.startsWith(QLatin1String("Total"));
        auto t = task(QStringLiteral("everything"), code, QStringLiteral("everything.out"),
                      QStringLiteral("select %1 from RootDSE where uid=user0*").arg(count ? "count(*)" : "uid, cn"));
        QVERIFY(!t->getConnectionDO()->getBaseDn().isEmpty());
        save(t);
        const TaskRun r = runExport(QStringLiteral("everything"));
        QVERIFY2(r.exitCode == OmbrelAdminReportsScheduler::TaskCompleted, qPrintable(describe(r)));
        QVERIFY2(r.out.contains(QLatin1Char('\n') + told.arg(expected) + QLatin1Char('\n')), qPrintable(describe(r)));
        QVERIFY2(!r.out.contains(QStringLiteral("Error")) && !r.log.contains(QStringLiteral("Error")), qPrintable(describe(r)));
        if (code.contains(QLatin1String("LDIF"))) {
            QFile file(output.filePath(QStringLiteral("everything.out")));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(int(QString::fromUtf8(file.readAll()).count(QStringLiteral("dn: uid=user0"))), expected);
        }
    }

    // A count counts what the export of the same statement exports, whatever the task's entry
    // limit: the whole directory (every naming context) on a connection without a base DN,
    // and a statement with a controls clause (in any letter case) read as the export reads it.
    void countsWhatTheExportExports_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("connectionBase");
        QTest::addColumn<QString>("entryLimit");
        QTest::addColumn<QString>("base");    // where ldapsearch counts
        QTest::addColumn<QString>("filter");  // what it counts
        const QString people = QStringLiteral("ou=People,dc=example,dc=com");
        QTest::newRow("past the entry limit")
            << "select count(*) from ou=People,dc=example,dc=com where objectClass=inetOrgPerson subtreescope"
            << SlapdFixture::baseDn() << "3" << people << "(objectClass=inetOrgPerson)";
        QTest::newRow("whole directory, no base DN")
            << "select count(*) from RootDSE where uid=*" << "" << "0" << SlapdFixture::baseDn() << "(uid=*)";
        QTest::newRow("controls clause")
            << "select count(*) from ou=People,dc=example,dc=com where uid=user0* add ldapcontrols('1.2.940.113558') "
               "subtreescope"
            << SlapdFixture::baseDn() << "0" << people << "(uid=user0*)";
        QTest::newRow("controls clause in capitals")
            << "SELECT COUNT(*) FROM ou=People,dc=example,dc=com WHERE uid=user0* ADD LDAPCONTROLS(\"1.2.940.113558\")"
            << SlapdFixture::baseDn() << "2" << people << "(uid=user0*)";
    }
    void countsWhatTheExportExports()
    {
        QFETCH(QString, statement);
        QFETCH(QString, connectionBase);
        QFETCH(QString, entryLimit);
        QFETCH(QString, base);
        QFETCH(QString, filter);
        const int expected = int(QString::fromUtf8(slapd.ldapsearch({"-b", base, filter, "1.1"}).out)
                                     .count(QStringLiteral("dn:")));
        QVERIFY(expected > 3);
        auto t = task(QStringLiteral("count all"), QStringLiteral("SQL Export in CSV Format"), QStringLiteral("never.csv"),
                      statement);
        t->getConnectionDO()->setBaseDn(connectionBase);
        t->getExportDO()->setEntryCountLimit(entryLimit);
        save(t);
        const TaskRun r = runExport(QStringLiteral("count all"));
        QVERIFY2(r.exitCode == OmbrelAdminReportsScheduler::TaskCompleted, qPrintable(describe(r)));
        QVERIFY2(r.out.contains(QStringLiteral("\nTotal Count : %1\n").arg(expected)), qPrintable(describe(r)));
        QVERIFY2(!r.out.contains(QStringLiteral("Error")) && !r.log.contains(QStringLiteral("Error")), qPrintable(describe(r)));
        QVERIFY(!QFile::exists(output.filePath(QStringLiteral("never.csv"))));
    }

    // A count the server fails writes its reason on one stamped line of the log, and on one
    // line of the standard output, with how far the read came and no total.
    void failedCountIsOneStampedLine()
    {
        save(task(QStringLiteral("count nowhere"), QStringLiteral("SQL Export in CSV Format"), QStringLiteral("never.csv"),
                  QStringLiteral("select count(*) from ou=Nowhere,dc=example,dc=com where objectClass=person")));
        const TaskRun r = runExport(QStringLiteral("count nowhere"));
        QVERIFY2(r.exitCode == OmbrelAdminReportsScheduler::ExportFailed, qPrintable(describe(r)));
        const QString line = QStringLiteral("Error Occured: No Such Object[^\n]*; The count failed after 0 entries were "
                                            "read: no total was counted\\.\n");
        QVERIFY2(r.log.contains(QRegularExpression(QStringLiteral("\\|  ") + line)), qPrintable(describe(r)));
        QVERIFY2(r.out.contains(QRegularExpression(QStringLiteral("\n") + line)), qPrintable(describe(r)));
        QVERIFY2(!(r.out + r.log).contains(QStringLiteral("Total Count")), qPrintable(describe(r)));
    }

    // A count whose read the server breaks off after some entries has no total: neither the
    // run nor its mail prints the entries counted until then as the count, and the mail
    // tells the failure whether or not the task asked for its error texts.
    void brokenCountTellsNoTotal_data()
    {
        QTest::addColumn<bool>("appendErrors");
        QTest::newRow("error texts asked for") << true;
        QTest::newRow("error texts not asked for") << false;
    }
    void brokenCountTellsNoTotal()
    {
        QFETCH(bool, appendErrors);
        test::LdapRelay relay(SlapdFixture::host(), slapd.port());
        QString error;
        QVERIFY2(relay.start(&error), qPrintable(error));
        relay.stopInsideEntryAfter(3, true);
        auto t = task(QStringLiteral("broken count"), QStringLiteral("SQL Export in CSV Format"), QStringLiteral("never.csv"),
                      QStringLiteral("select count(*) from ou=People,dc=example,dc=com where objectClass=inetOrgPerson"));
        t->getConnectionDO()->setPort(QString::number(relay.port()));
        t->stage2_sendEmail = true;
        t->stage2_appendSystemAndError = appendErrors;
        save(t);
        const TaskRun r = runExport(QStringLiteral("broken count"));
        QVERIFY(relay.cut());
        QCOMPARE(r.exitCode, int(OmbrelAdminReportsScheduler::ExportFailed));
        // The relay cuts inside the fourth entry it passes (the schema and root DSE reads
        // among them): the count read fewer than that.
        const QRegularExpressionMatch read =
            QRegularExpression(QStringLiteral("the connection to the server %1:%2 was lost after (\\d) entr")
                                   .arg(SlapdFixture::host())
                                   .arg(relay.port()))
                .match(r.out);
        QVERIFY2(read.hasMatch() && read.captured(1).toInt() <= 3, qPrintable(describe(r)));
        const QString lost = read.captured();
        const int n = read.captured(1).toInt();
        const QString told = QStringLiteral("The count failed after %1 read: no total was counted.")
                                 .arg(n == 1 ? QStringLiteral("1 entry was") : QStringLiteral("%1 entries were").arg(n));
        QVERIFY2(r.out.contains(told), qPrintable(describe(r)));
        QVERIFY2(!(r.out + r.log).contains(QStringLiteral("Total Count")), qPrintable(describe(r)));
        const QList<QJsonObject> mails = sink.messages();
        QVERIFY2(mails.size() == 1, qPrintable(describe(r)));
        const QString body = textOf(mails.first());
        QVERIFY2(!body.contains(QStringLiteral("Total Count")), qPrintable(body));
        QVERIFY2(body.contains(lost) && body.contains(told), qPrintable(body));
    }

    // A statement's controls go out on the night road as the window sends them: with the
    // ManageDsaIT control slapd returns the referral object as an entry, so the count and
    // every format of the statement hold it, as ldapsearch -M finds it. A scope word written
    // before the controls clause is read as the statement's scope, never left in its filter.
    void statementControlsAreSent_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("scopeWord");
        QTest::addColumn<QString>("told");  // %1: what ldapsearch -M finds
        const QString exported = QStringLiteral("Number of Records Exported : %1");
        QTest::newRow("count") << "SQL Export in CSV Format" << "" << "Total Count : %1";
        QTest::newRow("CSV") << "SQL Export in CSV Format" << "" << exported;
        QTest::newRow("Excel") << "SQL Export in Excel Format" << "" << exported;
        QTest::newRow("PDF") << "SQL Export in PDF Format" << "" << exported;
        QTest::newRow("count, scope word before the clause") << "SQL Export in CSV Format" << "onelevelscope"
                                                             << "Total Count : %1";
        QTest::newRow("CSV, scope word before the clause") << "SQL Export in CSV Format" << "oneLevelScope" << exported;
    }
    void statementControlsAreSent()
    {
        QFETCH(QString, code);
        QFETCH(QString, scopeWord);
        QFETCH(QString, told);
        const QString base = QStringLiteral("ou=Counted,dc=example,dc=com");
        const int expected = int(QString::fromUtf8(slapd.ldapsearch({"-M", "-b", base, "-s", scopeWord.isEmpty() ? "sub" : "one",
                                                                     "(objectClass=*)", "1.1"})
                                                       .out)
                                     .count(QStringLiteral("dn:")));
        QCOMPARE(expected, scopeWord.isEmpty() ? 7 : 6);
        const bool count = told.startsWith(QLatin1String("Total"));
        const QString statement = QStringLiteral("select %1 from %2 where objectClass=* %3 add ldapcontrols('2.16.840.1.113730.3.4.2')")
                                      .arg(count ? QStringLiteral("count(*)") : QStringLiteral("ou, uid"), base, scopeWord);
        save(task(QStringLiteral("controls sent"), code, QStringLiteral("controls.out"), statement));
        const TaskRun r = runExport(QStringLiteral("controls sent"));
        QVERIFY2(r.exitCode == OmbrelAdminReportsScheduler::TaskCompleted, qPrintable(describe(r)));
        QVERIFY2(r.out.contains(QLatin1Char('\n') + told.arg(expected) + QLatin1Char('\n')), qPrintable(describe(r)));
    }

    // A bind user that may not read the subschema entry still runs what needs no schema, as
    // the window goes on with a warning: a plain CSV task, a statement's CSV and a count.
    void unreadableSchemaGivesAWarningAndRuns_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("told");  // %1: what ldapsearch finds
        QTest::newRow("plain CSV") << "CSVEXPORT" << "(uid=user0*)" << "Number of Records Exported : %1";
        QTest::newRow("statement CSV") << "SQL Export in CSV Format"
                                       << "select uid, cn from ou=People,dc=example,dc=com where uid=user0*"
                                       << "Number of Records Exported : %1";
        QTest::newRow("count") << "SQL Export in CSV Format"
                               << "select count(*) from ou=People,dc=example,dc=com where uid=user0*"
                               << "Total Count : %1";
    }
    void unreadableSchemaGivesAWarningAndRuns()
    {
        QFETCH(QString, code);
        QFETCH(QString, statement);
        QFETCH(QString, told);
        // The fixture hides the schema from that user: its search finds no entry.
        const test::ProcessResult hidden =
            test::runProcess(QStringLiteral("ldapsearch"),
                             {"-x", "-LLL", "-H", slapd.ldapUrl(), "-D", kNoSchemaDn, "-w", kNoSchemaPassword, "-s", "base",
                              "-b", "cn=Subschema", "(objectClass=*)", "objectClasses"},
                             {}, 60000);
        QVERIFY2(hidden.exitCode == 0 && hidden.out.isEmpty(), qPrintable(hidden.describe(QStringLiteral("ldapsearch"))));
        const int expected = int(QString::fromUtf8(slapd.ldapsearch({"-b", "ou=People,dc=example,dc=com", "(uid=user0*)", "1.1"}).out)
                                     .count(QStringLiteral("dn:")));
        auto t = task(QStringLiteral("no schema"), code, QStringLiteral("noschema.csv"), statement);
        t->getConnectionDO()->setBindDN(kNoSchemaDn);
        t->getConnectionDO()->setPassword(kNoSchemaPassword);
        save(t);
        const TaskRun r = runExport(QStringLiteral("no schema"));
        QVERIFY2(r.exitCode == OmbrelAdminReportsScheduler::TaskCompleted, qPrintable(describe(r)));
        QVERIFY2(r.out.contains(QStringLiteral("\nWarning: Unable to read schema (No Such Object")), qPrintable(describe(r)));
        QCOMPARE(r.log.count(QStringLiteral("Warning: Unable to read schema")), 1);
        QVERIFY2(r.out.contains(QLatin1Char('\n') + told.arg(expected) + QLatin1Char('\n')), qPrintable(describe(r)));
    }

    // An INSERT or UPDATE file leaves out an entry none of whose chosen values can be written
    // back (here ou=Counted itself, which has no uid: only its server-kept createTimestamp),
    // names it in the file and says so; the count printed is the statements the file holds.
    void statementFilesCountWhatTheyHold_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("filterOrStatement");
        QTest::addColumn<QString>("keyword");
        const QString select = QStringLiteral("select uid, createTimestamp from ou=Counted,dc=example,dc=com where objectClass=*");
        QTest::newRow("search, insert") << "SQLINSERTEXPORT" << "(objectClass=*)" << "INSERT into ";
        QTest::newRow("search, update") << "SQLUPDATEEXPORT" << "(objectClass=*)" << "UPDATE ";
        QTest::newRow("statement, insert") << "SQL Export as Insert Statements" << select << "INSERT into ";
        QTest::newRow("statement, update") << "SQL Export as Update Statements" << select << "UPDATE ";
    }
    void statementFilesCountWhatTheyHold()
    {
        QFETCH(QString, code);
        QFETCH(QString, filterOrStatement);
        QFETCH(QString, keyword);
        auto t = task(QStringLiteral("statements"), code, QStringLiteral("statements.sql"), filterOrStatement);
        t->getExportDO()->setBaseDn(QStringLiteral("ou=Counted,dc=example,dc=com"));
        t->getExportDO()->setProtocol(QStringLiteral("uid,createTimestamp"));
        t->stage2_sendEmail = true;
        save(t);
        const TaskRun r = runExport(QStringLiteral("statements"));
        QVERIFY2(r.exitCode == OmbrelAdminReportsScheduler::TaskCompleted, qPrintable(describe(r)));
        QFile file(output.filePath(QStringLiteral("statements.sql")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QCOMPARE(text.count(QLatin1Char('\n') + keyword), 5);
        QVERIFY2(text.contains(QStringLiteral("\n//Entry left out, none of its chosen values can be written back: "
                                              "ou=Counted,dc=example,dc=com\n")),
                 qPrintable(text));
        // The note of the entry left out goes where the count goes: the log, the output, the mail.
        const QString note = QStringLiteral("1 entry left out: none of the chosen values can be written back (the "
                                            "server keeps them); choose attributes that can be written. Each is named "
                                            "in the file.");
        QVERIFY2(r.out.contains(QStringLiteral("\nNumber of Records Exported : 5\n") + note + QLatin1Char('\n')),
                 qPrintable(describe(r)));
        QVERIFY2(QRegularExpression(QStringLiteral("\\|  Number of Records Exported : 5\n\\|[^|]+\\|\\d+\\|  ")
                                    + QRegularExpression::escape(note) + QLatin1Char('\n'))
                     .match(r.log)
                     .hasMatch(),
                 qPrintable(describe(r)));
        QVERIFY2(!r.err.contains(note), qPrintable(describe(r)));
        const QList<QJsonObject> mails = sink.messages();
        QCOMPARE(mails.size(), 1);
        QCOMPARE(textOf(mails.first()), QStringLiteral("Scheduled LDAP Export from Ombrel Admin And Reports\n") + note
                                                + QLatin1Char('\n'));
    }

    // LDIF and the statement formats cannot run a statement with a controls clause: such a
    // stored task is refused before anything is sent (its server does not even listen), in one
    // line naming the format and the clause; yesterday's file stays and the run fails.
    void controlsClauseWithAStatementFormatIsRefused_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("clause");
        QTest::newRow("LDIF, merged") << "SQL Export in LDIF Format" << "add ldapcontrols('1.2.940.113558')";
        QTest::newRow("insert statements") << "SQL Export as Insert Statements"
                                           << "add ldapcontrols('1.2.840.113556.1.4.417')";
        QTest::newRow("update statements") << "SQL Export as Update Statements"
                                           << "add ldapcontrols(\"1.2.940.113569\")";
        QTest::newRow("delete statements") << "SQL Export as Delete Statements"
                                           << "add ldapcontrols('1.2.840.113556.1.4.417')";
        QTest::newRow("LDIF, capitals") << "SQL Export in LDIF Format" << "ADD LDAPCONTROLS('1.2.940.113558')";
    }
    void controlsClauseWithAStatementFormatIsRefused()
    {
        QFETCH(QString, code);
        QFETCH(QString, clause);
        QTemporaryDir folder;
        auto t = task(QStringLiteral("controls"), code, QStringLiteral("report.out"),
                      QStringLiteral("select uid from ou=People,dc=example,dc=com where uid=user0* ") + clause
                          + QStringLiteral(" subtreescope"));
        t->getConnectionDO()->setPort(QStringLiteral("9"));  // nothing listens there
        t->stage1_directoryName = folder.path();
        save(t);
        QFile old(folder.filePath(QStringLiteral("report.out")));
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("OLD GOOD\n") == 9);
        old.close();
        const TaskRun r = runExport(QStringLiteral("controls"));
        QCOMPARE(r.exitCode, int(OmbrelAdminReportsScheduler::ExportFailed));
        const QString refusal = QStringLiteral("Error Occured: Task Failed: the format \"%1\" cannot export a statement "
                                               "with the clause \"%2\": edit the task and choose the Excel, CSV or PDF "
                                               "format, or remove the clause\n")
                                    .arg(code, clause);
        QVERIFY2(r.out.contains(QLatin1Char('\n') + refusal), qPrintable(describe(r)));
        QVERIFY2(r.log.contains(QStringLiteral("|  ") + refusal), qPrintable(describe(r)));
        QVERIFY2(!r.out.contains(QStringLiteral("Connect")), qPrintable(describe(r)));
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("report.out")});
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("OLD GOOD\n"));
    }

    // With "Format Dates while exporting" on, a saved task writes times as the window's export
    // does: a schema attribute of generalized-time syntax (hireDate, which no editor names)
    // and createTimestamp, in the plain CSV and PDF tasks and the statement's CSV alike.
    void datesAreFormattedAsInTheWindow_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("file");
        QTest::newRow("CSV") << "CSVEXPORT" << "dates.csv";
        QTest::newRow("PDF") << "PDFEXPORT" << "dates.pdf";
        QTest::newRow("SQL CSV") << "SQL Export in CSV Format" << "dates.csv";
        QTest::newRow("SQL PDF") << "SQL Export in PDF Format" << "dates.pdf";
    }
    void datesAreFormattedAsInTheWindow()
    {
        QFETCH(QString, code);
        QFETCH(QString, file);
        using Store = singletons::ReadWriteFileSingleton;
        Store::preferences().variable_2 = true;
        Store::preferences().variable_4 = true;
        Store::serializePreferences();
        const auto restore = qScopeGuard([] {
            Store::preferences().variable_2 = false;
            Store::preferences().variable_4 = false;
            Store::serializePreferences();
        });
        // The creation time as the server holds it.
        const auto session = connection::OmbrelConnection().CreateLdapConnection(connection(), {});
        QVERIFY(session);
        auto read = session->search(QStringLiteral("uid=veteran,ou=Staff,dc=example,dc=com"), ldap::LDAPConnection::SCOPE_BASE,
                                    QStringLiteral("(objectClass=*)"), {QStringLiteral("createTimestamp")}, false);
        QVERIFY(read->hasMore());
        const QString created = read->next().getAttribute(QStringLiteral("createTimestamp"))->getStringValue();
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{14}Z$")).match(created).hasMatch(), qPrintable(created));
        const QString hiredShown = util::GTTimestamp::getDisplayDate(QStringLiteral("20010203040506Z")).value_or(QString());
        const QString createdShown = util::GTTimestamp::getDisplayDate(created).value_or(QString());
        QVERIFY(!hiredShown.isEmpty() && !createdShown.isEmpty());

        auto t = task(QStringLiteral("dates"), code, file,
                      code.startsWith(QLatin1String("SQL"))
                          ? QStringLiteral("select uid, hireDate, createTimestamp from ou=Staff,dc=example,dc=com where "
                                           "uid=veteran")
                          : QStringLiteral("(uid=veteran)"));
        t->getExportDO()->setBaseDn(QStringLiteral("ou=Staff,dc=example,dc=com"));
        t->getExportDO()->setProtocol(QStringLiteral("uid,hireDate,createTimestamp"));
        t->getExportDO()->setExportDN(false);
        save(t);
        const TaskRun r = runExport(QStringLiteral("dates"));
        QVERIFY2(r.exitCode == OmbrelAdminReportsScheduler::TaskCompleted, qPrintable(describe(r)));
        const QString path = output.filePath(file);
        if (file.endsWith(QLatin1String(".csv"))) {
            QList<QStringList> rows = test::pythonCsvRows(path);
            QCOMPARE(rows.size(), 2);
            const QStringList header = rows.first();
            QCOMPARE(rows.at(1).value(header.indexOf(QStringLiteral("hiredate"))), hiredShown);
            QCOMPARE(rows.at(1).value(header.indexOf(QStringLiteral("createtimestamp"))), createdShown);
        } else {
            const QString text = test::programOutput(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), path,
                                                                                   QStringLiteral("-")});
            QVERIFY2(text.contains(hiredShown) && text.contains(createdShown), qPrintable(text));
            QVERIFY2(!text.contains(QStringLiteral("20010203040506Z")) && !text.contains(created), qPrintable(text));
        }
    }

    // A time word on an attribute that only the server's schema knows as a time (no editor
    // names it) is read against the run's schema, in every form of the parse: the file or
    // the count holds the one entry hired within the week.
    void dateWordsReadTheServersSchema_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QByteArray>("written");  // empty: the count form, which writes nothing
        QTest::addColumn<QString>("said");
        const QString where = QStringLiteral(" from ou=Staff where hireDate >= CurrentTimestamp -7 days");
        QTest::newRow("CSV") << "SQL Export in CSV Format" << "select uid" + where << QByteArray("uid\r\nrecent\r\n")
                             << "Number of Records Exported : 1";
        QTest::newRow("LDIF") << "SQL Export in LDIF Format" << "select uid" + where
                              << QByteArray("dn: uid=recent,ou=Staff,dc=example,dc=com\nuid: recent\n\n")
                              << "Number of Records Exported : 1";
        QTest::newRow("count") << "SQL Export in CSV Format" << "select count(*)" + where << QByteArray()
                               << "Total Count : 1";
    }
    void dateWordsReadTheServersSchema()
    {
        QFETCH(QString, code);
        QFETCH(QString, statement);
        QFETCH(QByteArray, written);
        QFETCH(QString, said);
        auto t = task(QStringLiteral("hired"), code, QStringLiteral("hired.out"), statement);
        t->getExportDO()->setExportDN(false);
        save(t);
        QFile::remove(output.filePath(QStringLiteral("hired.out")));
        const TaskRun r = runExport(QStringLiteral("hired"));
        QVERIFY2(r.exitCode == OmbrelAdminReportsScheduler::TaskCompleted, qPrintable(describe(r)));
        QVERIFY2(r.out.contains(said), qPrintable(describe(r)));
        QFile file(output.filePath(QStringLiteral("hired.out")));
        if (written.isEmpty()) {
            QVERIFY(!file.exists());
            return;
        }
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(describe(r)));
        QCOMPARE(file.readAll(), written);
    }

    // A FROM that names no DN is refused before any search, in the words of the SQL pane,
    // the runner and the export wizard: on standard output, in the log and in the mail, with
    // the export's failure status; yesterday's file stays byte for byte and nothing is made
    // beside it.
    void badFromIsRefusedBeforeAnySearch_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("statement");
        const QString select = QStringLiteral("select uid, cn from notadn where uid=user0*");
        QTest::newRow("CSV") << "SQL Export in CSV Format" << select;
        QTest::newRow("LDIF") << "SQL Export in LDIF Format" << select;
        QTest::newRow("Excel") << "SQL Export in Excel Format" << select;
        QTest::newRow("PDF") << "SQL Export in PDF Format" << select;
        QTest::newRow("statements") << "SQL Export as Insert Statements" << select;
        QTest::newRow("merged") << "SQL Export in CSV Format" << select + " add ldapcontrols('1.2.940.113558')";
        QTest::newRow("count") << "SQL Export in CSV Format" << "select count(*) from notadn where uid=user0*";
    }
    void badFromIsRefusedBeforeAnySearch()
    {
        QFETCH(QString, code);
        QFETCH(QString, statement);
        QTemporaryDir folder;
        auto t = task(QStringLiteral("bad from"), code, QStringLiteral("report.out"), statement);
        t->stage1_directoryName = folder.path();
        t->stage2_sendEmail = true;
        t->stage2_appendSystemAndError = true;
        t->stage2_attachFileToEmail = true;
        save(t);
        QFile old(folder.filePath(QStringLiteral("report.out")));
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("OLD GOOD\n") == 9);
        old.close();
        const TaskRun r = runExport(QStringLiteral("bad from"));
        QCOMPARE(r.exitCode, int(OmbrelAdminReportsScheduler::ExportFailed));
        const QString refusal = QStringLiteral("Invalid DN Syntax: invalid DN \"notadn\" in the FROM clause");
        // One stamped line holds the refusal.
        QVERIFY2(r.out.contains(QStringLiteral("\nError Occured: ") + refusal), qPrintable(describe(r)));
        QVERIFY2(r.log.contains(QStringLiteral("|  Error Occured: ") + refusal), qPrintable(describe(r)));
        QVERIFY2(!r.log.contains(QStringLiteral("File Created")) && !r.log.contains(QStringLiteral("Total Count")),
                 qPrintable(describe(r)));
        const QList<QJsonObject> mails = sink.messages();
        QVERIFY2(mails.size() == 1, qPrintable(describe(r)));
        QVERIFY(mails.first().value("attachments").toArray().isEmpty());
        QVERIFY2(textOf(mails.first()).contains(refusal), qPrintable(textOf(mails.first())));
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("report.out")});
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("OLD GOOD\n"));
    }

    // A stored delimiter holding a double quote (saved before the page refused one) fails
    // the run with the reason before anything is written; the old file stays.
    void quotedDelimiterIsRefusedBeforeWriting_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("statement");
        QTest::newRow("CSV") << "CSVEXPORT" << "(uid=user0*)";
        QTest::newRow("SQL CSV") << "SQL Export in CSV Format" << "select uid, cn from ou=People where uid=user0*";
    }
    void quotedDelimiterIsRefusedBeforeWriting()
    {
        QFETCH(QString, code);
        QFETCH(QString, statement);
        QTemporaryDir folder;
        auto t = task(QStringLiteral("quoted delimiter"), code, QStringLiteral("report.csv"), statement);
        t->stage1_directoryName = folder.path();
        t->getExportDO()->setHostName(QStringLiteral("\",\""));
        t->getExportDO()->setSsl(true);
        save(t);
        QFile old(folder.filePath(QStringLiteral("report.csv")));
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("OLD GOOD\n") == 9);
        old.close();
        const TaskRun r = runExport(QStringLiteral("quoted delimiter"));
        QCOMPARE(r.exitCode, int(OmbrelAdminReportsScheduler::ExportFailed));
        const QString refusal = QStringLiteral("The delimiter cannot hold a double quote: values are quoted with "
                                               "double quotes, so the file would not read back.");
        QVERIFY2(r.out.contains(refusal) && r.log.contains(refusal), qPrintable(describe(r)));
        QVERIFY2(!r.log.contains(QStringLiteral("File Created")), qPrintable(describe(r)));
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("report.csv")});
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("OLD GOOD\n"));
    }

    // A server certificate the trusted store does not hold fails the run without a prompt;
    // trusted, the same task runs.
    void tlsTaskNeedsATrustedCertificate()
    {
        auto t = task(QStringLiteral("tls"), QStringLiteral("LDIFEXPORT"), QStringLiteral("tls.ldif"));
        t->setConnectionDO(connection(true));
        save(t);
        const TaskRun refused = runExport(QStringLiteral("tls"));
        QCOMPARE(refused.exitCode, int(OmbrelAdminReportsScheduler::ExportFailed));
        QVERIFY2(refused.log.contains(QStringLiteral("Error Occured: ")), qPrintable(describe(refused)));
        QVERIFY(!QFile::exists(output.filePath(QStringLiteral("tls.ldif"))));

        home.trustPemFile(slapd.pki().rootCaCert());
        const TaskRun trusted = runExport(QStringLiteral("tls"));
        home.reset();
        QVERIFY2(trusted.exitCode == 0, qPrintable(describe(trusted)));
        QVERIFY(QFile::exists(output.filePath(QStringLiteral("tls.ldif"))));
    }

    // A TLS connect that fails is one stamped line of the log, with all that the TLS layer or
    // the server said (a server message below the result code too), never a line without a
    // stamp.
    void failedTlsConnectIsOneStampedLine_data()
    {
        QTest::addColumn<bool>("plainPort");
        QTest::newRow("untrusted certificate") << false;
        QTest::newRow("TLS to a port without TLS") << true;
    }
    void failedTlsConnectIsOneStampedLine()
    {
        QFETCH(bool, plainPort);
        auto t = task(QStringLiteral("tls failed"), QStringLiteral("LDIFEXPORT"), QStringLiteral("tlsfailed.ldif"));
        t->setConnectionDO(connection(true));
        if (plainPort)
            t->getConnectionDO()->setPort(QString::number(slapd.port()));
        save(t);
        const TaskRun r = runExport(QStringLiteral("tls failed"));
        QCOMPARE(r.exitCode, int(OmbrelAdminReportsScheduler::ExportFailed));
        QCOMPARE(r.log.count(QStringLiteral("|  Error Occured: ")), 1);
        for (const QString &line : r.log.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            QVERIFY2(line.startsWith(QLatin1Char('|')) || line.startsWith(QLatin1Char('-')), qPrintable(describe(r)));
        if (plainPort) {
            static const QRegularExpression withMessage(QStringLiteral("\\|  Error Occured: The TLS connection could not "
                                                                       "be set up: Connect Error; Server Message: Unable "
                                                                       "to open a TLS connection"));
            QVERIFY2(r.log.contains(withMessage), qPrintable(describe(r)));
        }
        // The reason once on each output (cron mails both), the same words as the log's.
        const QString reason = r.log.section(QStringLiteral("|  Error Occured: "), 1).section(QLatin1Char('\n'), 0, 0);
        QCOMPARE(r.out, QStringLiteral("RUNNING TASK: tls failed\nError Occured: ") + reason + QLatin1Char('\n'));
        QCOMPARE(r.err, reason + QLatin1Char('\n'));
        QVERIFY(!QFile::exists(output.filePath(QStringLiteral("tlsfailed.ldif"))));
    }

    // The mail of a task that asks for a login without TLS is never sent in clear: the server
    // offers no STARTTLS, so the send fails with its own exit status.
    void loginWithoutTlsIsNotSentInClear()
    {
        auto t = task(QStringLiteral("login"), QStringLiteral("CSVEXPORT"), QStringLiteral("login.csv"));
        t->stage2_sendEmail = true;
        t->stage2_defaultUsernameString = QStringLiteral("mailer");
        t->setStage2_defaultUserpasswordString(QStringLiteral("mail-secret"));
        save(t);
        const TaskRun r = runExport(QStringLiteral("login"));
        QCOMPARE(r.exitCode, int(OmbrelAdminReportsScheduler::MailFailed));
        QVERIFY2(r.log.contains(QStringLiteral("Email Process Failed")), qPrintable(describe(r)));
        QVERIFY(sink.messages().isEmpty());
        QVERIFY(!(r.out + r.err + r.log).contains(QStringLiteral("mail-secret")));
    }

    // The bind password of a task is on disk only in protected form.
    void taskFileHoldsNoClearPassword()
    {
        save(task(QStringLiteral("protected"), QStringLiteral("CSVEXPORT"), QStringLiteral("p.csv")));
        QFile file(singletons::UnattendedExportSingleton::exportDOFileName());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains(SlapdFixture::rootPassword().toUtf8()));
    }
};

QTEST_GUILESS_MAIN(tst_ScheduledTaskRuns)
#include "tst_ScheduledTaskRuns.moc"

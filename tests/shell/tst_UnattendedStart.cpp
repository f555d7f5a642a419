// test-labels: gui
// "ombrel EXPORT <task>" as a process: no window, its own exit code and the reason on the
// error output and in the scheduler log (under the home folder); the command lines that need
// no window answer without a display; and the console window that shows a run where the
// system has one.
#include "KeyStoreHome.h"

#include "schedulerjobs/scheduler/ScheduleJobsDO.h"
#include "schedulerjobs/scheduler/UnAttendedExportDO.h"
#include "shell/UnattendedStart.h"
#include "shell/ui/UnattendedTaskWorker.h"
#include "singletons/UnattendedExportSingleton.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QThread>
#include <QtTest>

using namespace ombrel::shell;

class tst_UnattendedStart : public QObject
{
    Q_OBJECT

    ombrel::test::KeyStoreHome home;

    static QString program()
    {
        return QCoreApplication::applicationDirPath() + QStringLiteral("/../src/ombrel");
    }

    // "answers", or the display that silentDisplay() found silent.
    static QString displayOutcome(const QStringList &arguments)
    {
        return UnattendedStart::silentDisplay(arguments).value_or(QStringLiteral("answers"));
    }

    // An X display number that no server on this machine has taken (no socket, no lock file).
    static QString freeXDisplay()
    {
        for (int n = 97; n < 400; ++n) {
            if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n))
                && !QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
                return QStringLiteral(":%1").arg(n);
        }
        return QStringLiteral(":399");
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(home.create(&error), qPrintable(error));
        QVERIFY2(QFile::exists(program()), qPrintable(program()));
    }

    // Runs "ombrel EXPORT <task>" in the working folder, without any display.
    static void startExport(QProcess &run, const QString &home, const QString &workingFolder, const QString &task,
                            const QTemporaryDir &runtime)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home);
        env.remove("DISPLAY");
        env.remove("QT_QPA_PLATFORM");
        QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        run.setProcessEnvironment(env);
        run.setWorkingDirectory(workingFolder);
        run.start(program(), {"EXPORT", task});
    }

    // A task list that cannot be read is not an empty list: the run ends with 1 ("the
    // settings or the task list could not be read"), never 2 ("no such task"), names the file
    // and its cause on the error output and in the scheduler log, and leaves the file where
    // it is as it was, so that the next night's run says the same.
    void testDamagedTaskListCannotStart_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("left");
        const QString mend =
            "It was left in place: every run of a saved task fails on it until it is mended or replaced.";
        ombrel::schedulerjobs::scheduler::UnAttendedExportDO monthly;
        monthly.setStage3_jobName("monthly");
        const auto list = [](int version, const QJsonObject &task) {
            return QJsonDocument(QJsonObject{{"recordType", "ScheduleJobsDO"},
                                             {"formatVersion", version},
                                             {"unattendedExportDOList", QJsonArray{task}}})
                .toJson();
        };
        QJsonObject wrong = monthly.toJson();
        wrong.insert("stage1_replaceFile", "yes");
        QTest::newRow("one wrong value")
            << list(1, wrong) << "the field \"stage1_replaceFile\" is not true or false." << mend;
        QTest::newRow("truncated") << QByteArray("{\"recordType\": \"ScheduleJobsDO\", \"formatVersion\": 1, \"unatt")
                                   << "unattendedExport.dat is damaged or incomplete" << mend;
        QTest::newRow("newer format")
            << list(2, monthly.toJson())
            << "unattendedExport.dat was written by a newer version of the program (format version 2)."
            << "It was left in place for the newer version of the program that wrote it.";
    }
    void testDamagedTaskListCannotStart()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, cause);
        QFETCH(QString, left);
        const QString taskFile = home.home() + "/.ombrelAdminRep/unattendedExport.dat";
        const QString logFile = home.home() + "/ombrelreportslogs/scheduler.txt";
        QVERIFY(QDir().mkpath(QFileInfo(taskFile).absolutePath()));
        QFile::remove(logFile);
        QFile damaged(taskFile);
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write(bytes);
        damaged.close();
        const auto cleanUp = qScopeGuard([&] {
            for (const QString &name : QDir(QFileInfo(taskFile).absolutePath())
                                           .entryList({"unattendedExport.dat*"}, QDir::Files))
                QFile::remove(QFileInfo(taskFile).absolutePath() + "/" + name);
            QFile::remove(logFile);
        });

        const QString reason = "The saved task \"monthly\" could not be started: the task list \"" + taskFile
                               + "\" could not be read: ";
        for (int night = 1; night <= 2; ++night) {
            QTemporaryDir work, runtime;
            QProcess run;
            startExport(run, home.home(), work.path(), "monthly", runtime);
            QVERIFY(run.waitForFinished(30000));
            QCOMPARE(run.exitStatus(), QProcess::NormalExit);
            QCOMPARE(run.exitCode(), int(UnattendedStart::CannotStart));
            QCOMPARE(QDir(QFileInfo(taskFile).absolutePath()).entryList({"unattendedExport.dat*"}, QDir::Files),
                     QStringList{"unattendedExport.dat"});
            QVERIFY(damaged.open(QIODevice::ReadOnly));
            QCOMPARE(damaged.readAll(), bytes);
            damaged.close();
            const QString error = QString::fromLocal8Bit(run.readAllStandardError());
            QVERIFY2(error.contains(reason) && error.contains(cause) && error.contains(left), qPrintable(error));
            QVERIFY2(!error.contains("NO TASK EXIST WITH THE NAME"), qPrintable(error));
            const QString output = QString::fromLocal8Bit(run.readAllStandardOutput());
            QVERIFY2(!output.contains("NO TASK EXIST WITH THE NAME"), qPrintable(output));
            QFile log(logFile);
            QVERIFY(!QFileInfo::exists(work.path() + "/ombrelreportslogs"));
            QVERIFY2(log.open(QIODevice::ReadOnly), qPrintable(log.fileName()));
            const QString logged = QString::fromUtf8(log.readAll());
            QCOMPARE(logged.count(reason), night);
            // The sentence on what became of the file stands on the run's stamped line.
            const QRegularExpression stamped(QStringLiteral("^\\|[^|\\n]+\\|\\d+\\|  [^\\n]*")
                                                 + QRegularExpression::escape(left),
                                             QRegularExpression::MultilineOption);
            QCOMPARE(logged.count(stamped), night);
        }
    }

    // A damaged list met by a run before any window read it: the run still cannot start, and
    // its one line names where the user's tasks are: the backup (the list before the damage)
    // and a last good copy kept at an earlier damage. Both stay as they are.
    void testDamagedTaskListNamesWhereTheTasksAre()
    {
        const QString folder = home.home() + "/.ombrelAdminRep";
        const QString taskFile = folder + "/unattendedExport.dat";
        const QString backup = taskFile + ".bak";
        const QString lastGood = taskFile + ".last-good-20261201-020000";
        QVERIFY(QDir().mkpath(folder));
        ombrel::schedulerjobs::scheduler::UnAttendedExportDO monthly;
        monthly.setStage3_jobName("monthly");
        const QByteArray list = QJsonDocument(QJsonObject{{"recordType", "ScheduleJobsDO"},
                                                          {"formatVersion", 1},
                                                          {"unattendedExportDOList", QJsonArray{monthly.toJson()}}})
                                    .toJson();
        const auto write = [](const QString &path, const QByteArray &bytes) {
            QFile f(path);
            return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
        };
        QVERIFY(write(backup, list));
        QVERIFY(write(lastGood, list));
        QVERIFY(write(taskFile, "{\"recordType\": \"ScheduleJobsDO\", \"formatVersion\": 1, \"unatt"));
        const auto cleanUp = qScopeGuard([&] {
            for (const QString &name : QDir(folder).entryList({"unattendedExport.dat*"}, QDir::Files))
                QFile::remove(folder + "/" + name);
        });
        QTemporaryDir work, runtime;
        QProcess run;
        startExport(run, home.home(), work.path(), "monthly", runtime);
        QVERIFY(run.waitForFinished(30000));
        QCOMPARE(run.exitCode(), int(UnattendedStart::CannotStart));
        const QString error = QString::fromLocal8Bit(run.readAllStandardError());
        const QString line = "It was left in place: every run of a saved task fails on it until it is mended or "
                             "replaced. The list as it was before is in the backup \"" + backup + "\". Saved tasks as "
                             "they were before an earlier damage are kept as \"" + lastGood + "\".\n";
        QVERIFY2(error.contains("The saved task \"monthly\" could not be started: the task list \"" + taskFile
                                + "\" could not be read: ")
                     && error.endsWith(line),
                 qPrintable(error));
        QCOMPARE(QDir(folder).entryList({"unattendedExport.dat*"}, QDir::Files),
                 (QStringList{"unattendedExport.dat", "unattendedExport.dat.bak",
                              "unattendedExport.dat.last-good-20261201-020000"}));
    }

    // A list kept aside earlier (by the window, which moves an unreadable list away and starts
    // a new one) is named when the run does not find its task there: the task may be in it.
    void testKeptAsideListIsNamedWhenTheTaskIsMissing()
    {
        const QString folder = home.home() + "/.ombrelAdminRep";
        const QString keptAside = folder + "/unattendedExport.dat.damaged-20261201-020000";
        QVERIFY(QDir().mkpath(folder));
        QFile kept(keptAside);
        QVERIFY(kept.open(QIODevice::WriteOnly));
        kept.write("{\"recordType\": \"ScheduleJobsDO\", \"formatVersion\": 1, \"unatt");
        kept.close();
        const auto cleanUp = qScopeGuard([&] { QFile::remove(keptAside); });
        QTemporaryDir work, runtime;
        QProcess run;
        startExport(run, home.home(), work.path(), "monthly", runtime);
        QVERIFY(run.waitForFinished(30000));
        QCOMPARE(run.exitCode(), int(UnattendedStart::NoSuchTask));
        // The log's own line, then the note of the kept list, on the standard output only.
        const QString told = "NO TASK EXIST WITH THE NAME: monthly\nSaved tasks that could not be read were kept "
                             "aside as \"" + keptAside + "\"; they are not in the list.";
        QCOMPARE(QString::fromLocal8Bit(run.readAllStandardOutput()).trimmed(), told);
        QCOMPARE(QString::fromLocal8Bit(run.readAllStandardError()), QString());
        QVERIFY(QFile::exists(keptAside));
    }

    void testUnknownTaskEndsWithItsOwnCode()
    {
        QTemporaryDir work;
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home.home());
        // No display at all: the run must not need one (it creates no window).
        env.remove("DISPLAY");
        env.remove("QT_QPA_PLATFORM");
        // A runtime folder of its own, so that the platform set-up has nothing to say.
        QTemporaryDir runtime;
        QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        run.setProcessEnvironment(env);
        run.setWorkingDirectory(work.path());
        run.start(program(), {"EXPORT", "nosuchtask"});
        QVERIFY(run.waitForFinished(30000));
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.exitCode(), int(UnattendedStart::NoSuchTask));
        QCOMPARE(QString::fromLocal8Bit(run.readAllStandardOutput()), "NO TASK EXIST WITH THE NAME: nosuchtask\n");
        QCOMPARE(QString::fromLocal8Bit(run.readAllStandardError()), QString());
        QFile log(home.home() + "/ombrelreportslogs/scheduler.txt");
        QVERIFY(!QFileInfo::exists(work.path() + "/ombrelreportslogs"));
        QVERIFY2(log.open(QIODevice::ReadOnly), qPrintable(log.fileName()));
        QVERIFY(log.readAll().trimmed().endsWith("|  NO TASK EXIST WITH THE NAME: nosuchtask"));
    }

    // Help, the version and every command line the program does not know (a mistyped crontab
    // line) answer without a display, and so does the window that needs one: a text and an
    // exit code, never an abort.
    void commandLinesWithoutDisplay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        const QString usage = UnattendedStart::usageText("ombrel");
        QTest::newRow("--help") << QStringList{"--help"} << 0 << usage << QString();
        QTest::newRow("-h") << QStringList{"-h"} << 0 << usage << QString();
        // The version that About shows ("Version:  6.10").
        QTest::newRow("--version") << QStringList{"--version"} << 0 << "Ombrel Admin And Reports 6.10\n" << QString();
        QTest::newRow("lower-case export") << QStringList{"export", "nightly"} << int(UnattendedStart::WrongCommandLine)
                                           << QString() << "ombrel: unknown command line: export nightly\n" + usage;
        QTest::newRow("three arguments") << QStringList{"EXPORT", "nightly", "extra"}
                                         << int(UnattendedStart::WrongCommandLine) << QString()
                                         << "ombrel: unknown command line: EXPORT nightly extra\n" + usage;
        QTest::newRow("EXPORT alone") << QStringList{"EXPORT"} << int(UnattendedStart::WrongCommandLine) << QString()
                                      << "ombrel: unknown command line: EXPORT\n" + usage;
        // The window itself says in one line that it needs a display, and ends with its code.
        const QString noDisplay = "ombrel: the program needs a desktop session (DISPLAY is not set); without one, "
                                  "run it in a virtual X server: xvfb-run -a ombrel\n";
        QTest::newRow("window") << QStringList{} << int(UnattendedStart::NoDisplay) << QString() << noDisplay;
        QTest::newRow("window with toolkit options")
            << QStringList{"-style", "Fusion", "--reverse"} << int(UnattendedStart::NoDisplay) << QString() << noDisplay;
    }
    void commandLinesWithoutDisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home.home());
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR", "QT_LOGGING_RULES"})
            env.remove(name);
        run.setProcessEnvironment(env);
        run.start(program(), arguments);
        QVERIFY(run.waitForFinished(30000));
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.exitCode(), exitCode);
        QCOMPARE(QString::fromLocal8Bit(run.readAllStandardOutput()), out);
        QCOMPARE(QString::fromLocal8Bit(run.readAllStandardError()), err);
    }

    // A display that is set but does not answer (a closed remote session, a wrong number, a
    // Wayland socket that is gone) gets the same one line and code as no display, before the
    // GUI toolkit could abort on it.
    void silentDisplays_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("x");
        QTest::addColumn<QString>("wayland");
        QTest::addColumn<QString>("named");
        const QString x = freeXDisplay();
        QTest::newRow("X display") << QStringList{} << x << QString() << x;
        QTest::newRow("X display over TCP") << QStringList{} << "127.0.0.1" + x << QString() << "127.0.0.1" + x;
        QTest::newRow("Wayland display") << QStringList{} << QString() << "wayland-gone" << "wayland-gone";
        QTest::newRow("both") << QStringList{} << x << "wayland-gone" << x;
        QTest::newRow("-display option") << QStringList{"-display", x} << QString() << QString() << x;
    }
    void silentDisplays()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, x);
        QFETCH(QString, wayland);
        QFETCH(QString, named);
        QTemporaryDir runtime;
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home.home());
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_LOGGING_RULES"})
            env.remove(name);
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        if (!x.isEmpty())
            env.insert("DISPLAY", x);
        if (!wayland.isEmpty())
            env.insert("WAYLAND_DISPLAY", wayland);
        run.setProcessEnvironment(env);
        run.start(program(), arguments);
        QVERIFY(run.waitForFinished(30000));
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
        QCOMPARE(QString::fromLocal8Bit(run.readAllStandardError()),
                 "ombrel: the program needs a desktop session (the display " + named
                     + " does not answer); without one, run it in a virtual X server: xvfb-run -a ombrel\n");
        QCOMPARE(run.exitCode(), int(UnattendedStart::NoDisplay));
        QCOMPARE(run.readAllStandardOutput(), QByteArray());
    }

    // A platform named outright that is not installed (a misspelt name) or cannot reach its
    // display server (X with no server, Wayland with no compositor) ends in one line and the
    // code of a window without a display, not in the toolkit's abort (134) and its page.
    void namedPlatformsThatCannotStart_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("x");
        QTest::addColumn<QString>("line");
        const QString noServer = freeXDisplay();
        QTest::newRow("misspelt in QT_QPA_PLATFORM")
            << QStringList{} << "waylnd" << QString()
            << "ombrel: there is no window platform \"waylnd\" (QT_QPA_PLATFORM); the installed ones are: ";
        QTest::newRow("misspelt -platform") << QStringList{"-platform", "xcbb"} << QString() << QString()
                                            << "ombrel: there is no window platform \"xcbb\" (-platform); the "
                                               "installed ones are: ";
        QTest::newRow("X platform, no X server")
            << QStringList{} << "xcb" << noServer
            << "ombrel: the window platform \"xcb\" (QT_QPA_PLATFORM) cannot start: its display server does not "
               "answer\n";
        // Where the Wayland platform is installed it cannot start without a compositor; where
        // it is not, it is no platform of this machine: one line and 69 either way.
        QTest::newRow("wayland, no compositor") << QStringList{} << "wayland" << QString() << "ombrel: ";
        // Installed platforms that find nothing to show on here (no frame buffer, no DRM
        // device, no EGL display): the toolkit's cause in the one line.
        // The Vulkan display platform shows no widget window anywhere.
        for (const char *installed : {"linuxfb", "eglfs", "minimalegl", "vkkhrdisplay"})
            QTest::newRow(installed) << QStringList{} << installed << QString()
                                     << QStringLiteral("ombrel: the window platform \"%1\" (QT_QPA_PLATFORM) cannot start: ")
                                            .arg(QLatin1String(installed));
        // The sample windows' road meets the same platform before any window of its own.
        QTest::newRow("linuxfb, a sample window")
            << QStringList{"--sample", "TestLdap"} << "linuxfb" << QString()
            << "ombrel: the window platform \"linuxfb\" (QT_QPA_PLATFORM) cannot start: ";
    }
    void namedPlatformsThatCannotStart()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, platform);
        QFETCH(QString, x);
        QFETCH(QString, line);
        QTemporaryDir runtime;
        // A fresh home: a program that opens no window writes nothing there (no key store).
        QTemporaryDir fresh;
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", fresh.path());
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_LOGGING_RULES"})
            env.remove(name);
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        if (!platform.isEmpty())
            env.insert("QT_QPA_PLATFORM", platform);
        if (!x.isEmpty())
            env.insert("DISPLAY", x);
        run.setProcessEnvironment(env);
        run.start(program(), arguments);
        QVERIFY(run.waitForFinished(30000));
        const QString err = QString::fromLocal8Bit(run.readAllStandardError());
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.exitCode(), int(UnattendedStart::NoDisplay));
        QVERIFY2(err.startsWith(line), qPrintable(err));
        QCOMPARE(err.count(QLatin1Char('\n')), 1);
        QVERIFY2(err.endsWith(QLatin1Char('\n')), qPrintable(err));
        QVERIFY2(!err.contains(QLatin1String("Reinstalling")), qPrintable(err));
        QCOMPARE(run.readAllStandardOutput(), QByteArray());
        QCOMPARE(QDir(fresh.path() + "/.ombrelAdminRep").entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // A display that answers lets the window start: a virtual X server, a Wayland socket that
    // takes connections, and a platform named outright (which is not second-guessed).
    void answeringDisplays()
    {
        const QStringList names = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"};
        QHash<QString, QByteArray> saved;
        for (const QString &name : names)
            saved.insert(name, qgetenv(name.toLatin1().constData()));
        const auto restore = qScopeGuard([&] {
            for (const QString &name : names) {
                if (saved.value(name).isEmpty())
                    qunsetenv(name.toLatin1().constData());
                else
                    qputenv(name.toLatin1().constData(), saved.value(name));
            }
        });
        for (const QString &name : names)
            qunsetenv(name.toLatin1().constData());

        qputenv("QT_QPA_PLATFORM", "offscreen");
        QCOMPARE(displayOutcome({}), QStringLiteral("answers"));
        qunsetenv("QT_QPA_PLATFORM");
        QCOMPARE(displayOutcome({"-platform", "offscreen"}), QStringLiteral("answers"));

        QTemporaryDir runtime;
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
        qputenv("WAYLAND_DISPLAY", "wayland-test");
        QCOMPARE(displayOutcome({}), QStringLiteral("wayland-test"));
        QLocalServer wayland;
        QVERIFY2(wayland.listen(runtime.filePath("wayland-test")), qPrintable(wayland.errorString()));
        QCOMPARE(displayOutcome({}), QStringLiteral("answers"));
        // Beside an X display that does not answer, the Wayland one is enough.
        qputenv("DISPLAY", freeXDisplay().toLatin1());
        QCOMPARE(displayOutcome({}), QStringLiteral("answers"));
        wayland.close();
        qunsetenv("WAYLAND_DISPLAY");
        QCOMPARE(displayOutcome({}), qEnvironmentVariable("DISPLAY"));

        const QString xvfb = QStandardPaths::findExecutable("Xvfb");
        if (xvfb.isEmpty())
            QSKIP("Xvfb is not installed (scripts/install-deps installs the package xvfb)");
        QProcess server;
        // -noreset: an X server resets itself when its last client leaves, and a connect made
        // during that reset is refused; the checks below connect one after another.
        server.start(xvfb, {"-displayfd", "1", "-screen", "0", "640x480x24", "-nolisten", "tcp", "-noreset"});
        QVERIFY(server.waitForStarted());
        const auto stop = qScopeGuard([&server] {
            server.terminate();
            server.waitForFinished(5000);
        });
        QTRY_VERIFY_WITH_TIMEOUT(server.canReadLine(), 10000);
        const QString display = ":" + QString::fromLatin1(server.readLine()).trimmed();
        qputenv("DISPLAY", display.toLatin1());
        QCOMPARE(displayOutcome({}), QStringLiteral("answers"));
        qunsetenv("DISPLAY");
        QCOMPARE(displayOutcome({"-display", display}), QStringLiteral("answers"));
    }

    // Which command lines open the window: none but the empty one and the GUI toolkit's own
    // options; a toolkit option without its value is a wrong line, not a window.
    void commandLineUses_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("use");
        using Use = UnattendedStart::CommandLineUse;
        QTest::newRow("none") << QStringList{} << int(Use::Interactive);
        QTest::newRow("toolkit options") << QStringList{"-platform", "offscreen", "--reverse"} << int(Use::Interactive);
        QTest::newRow("toolkit option without value") << QStringList{"-platform"} << int(Use::Wrong);
        QTest::newRow("task") << QStringList{"EXPORT", "Nightly Users"} << int(Use::RunTask);
        QTest::newRow("sample") << QStringList{"--sample", "TestLdap"} << int(Use::Sample);
        QTest::newRow("help with more") << QStringList{"--help", "x"} << int(Use::Wrong);
        QTest::newRow("a task name alone") << QStringList{"Nightly"} << int(Use::Wrong);
    }
    void commandLineUses()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, use);
        QCOMPARE(int(UnattendedStart::commandLineUse(arguments)), use);
    }

    // The console: what the run writes shows in order, then the completion line; the
    // window closes by itself; the task's status is the result.
    void testConsoleShowsTheRun()
    {
        ui::UnattendedConsoleWindow window;
        QCOMPARE(window.size(), QSize(602, 100));
        window.show();
        int status = -1;
        ui::UnattendedTaskWorker worker(&window, [](QIODevice &out) {
            out.write("first line\n");
            out.write("second line\n");
            return int(UnattendedStart::NoSuchTask);
        }, 0);
        QThread *thread = QThread::create([&] { status = worker.run(); });
        thread->start();
        QTRY_VERIFY(thread->isFinished());
        delete thread;
        QCOMPARE(status, int(UnattendedStart::NoSuchTask));
        QCOMPARE(window.text()->toPlainText(),
                 "first line\nsecond line\nTask Completed, this window will automatically close in 10 seconds..\n");
        QVERIFY(!window.isVisible());
    }

    // A saved task that exists is run by the runner the program installed, and the run's
    // status is the runner's; without a runner (a set-up fault) the task is not run and the
    // reason says so, ending as a run that could not start.
    void testExistingTaskRunsWithTheInstalledRunner()
    {
        using ombrel::singletons::UnattendedExportSingleton;
        UnattendedExportSingleton::resetForTesting();
        const auto cleanUp = qScopeGuard([] {
            auto &list = UnattendedExportSingleton::instance().scheduleJobsDO()->unattendedExportDOList;
            list.removeIf([](const auto &t) { return t->getStage3_jobName() == QLatin1String("weekly"); });
            QVERIFY(UnattendedExportSingleton::instance().serializeExportDO());
            UnattendedStart::installTaskRunner({});
        });
        auto task = std::make_shared<ombrel::schedulerjobs::scheduler::UnAttendedExportDO>();
        task->setStage3_jobName(QStringLiteral("weekly"));
        auto &store = UnattendedExportSingleton::instance();
        store.scheduleJobsDO()->unattendedExportDOList.append(task);
        QString error;
        QVERIFY2(store.serializeExportDO(&error), qPrintable(error));

        QStringList reasons;
        const auto report = [&reasons](const QString &reason) { reasons << reason; };
        QStringList ran;
        UnattendedStart::installTaskRunner([&ran](const QString &name) {
            ran << name;
            return 4;
        });
        QCOMPARE(UnattendedStart::run(QStringLiteral("weekly"), report), 4);
        QCOMPARE(ran, QStringList{"weekly"});
        QCOMPARE(reasons, QStringList());

        UnattendedStart::installTaskRunner({});
        QCOMPARE(UnattendedStart::run(QStringLiteral("weekly"), report), int(UnattendedStart::CannotStart));
        QCOMPARE(ran, QStringList{"weekly"});
        QCOMPARE(reasons, QStringList{"The saved task \"weekly\" could not be started: its runner was not set up when "
                                      "the program started. Please report this fault."});
    }

    // A window closed early (Esc) never cuts the run short: the output is dropped.
    void testClosedConsoleDoesNotStopTheRun()
    {
        auto *window = new ui::UnattendedConsoleWindow;
        bool ran = false;
        ui::UnattendedTaskWorker worker(window, [&](QIODevice &out) {
            out.write("after the window went\n");
            ran = true;
            return 0;
        }, 0);
        delete window;
        QCOMPARE(worker.run(), 0);
        QVERIFY(ran);
    }
};

QTEST_MAIN(tst_UnattendedStart)
#include "tst_UnattendedStart.moc"

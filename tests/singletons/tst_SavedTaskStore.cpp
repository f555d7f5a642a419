// test-labels: unit
#include "connection/ConnectionDO.h"
#include "ScriptedInteraction.h"
#include "schedulerjobs/scheduler/ScheduledTaskStore.h"
#include "singletons/SettingsFile.h"
#include "singletons/UnattendedExportSingleton.h"
#include "util/encrypter/EncryptDecrypt.h"
#include "util/encrypter/EncrypterException.h"
#include "FullDisk.h"
#include "SettingsHome.h"
#include "PermissionBits.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using ombrel::connection::ConnectionDO;
using ombrel::schedulerjobs::scheduler::ScheduledTaskStore;
using ombrel::schedulerjobs::scheduler::ScheduleJobsDO;
using ombrel::schedulerjobs::scheduler::UnAttendedExportDO;
using ombrel::singletons::SettingsFile;
using ombrel::singletons::UnattendedExportSingleton;
using namespace ombrel::util::encrypter;

namespace {
std::shared_ptr<UnAttendedExportDO> task(const QString &name)
{
    auto t = std::make_shared<UnAttendedExportDO>();
    t->setStage3_jobName(name);
    return t;
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A task file of the format version holding one task record.
QByteArray taskList(int formatVersion, const QJsonObject &task)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("recordType"), QStringLiteral("ScheduleJobsDO")},
                                     {QStringLiteral("formatVersion"), formatVersion},
                                     {QStringLiteral("unattendedExportDOList"), QJsonArray{task}}})
        .toJson();
}
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

} // namespace

class tst_SavedTaskStore : public QObject
{
    Q_OBJECT
    std::unique_ptr<ombrel::test::SettingsHome> home;
    std::shared_ptr<ombrel::test::ScriptedInteraction> interaction;

    static UnattendedExportSingleton &store() { return UnattendedExportSingleton::instance(); }
    void restart() { UnattendedExportSingleton::resetForTesting(); }

    // Starts one running instance of the program per save (a task name and the folder it
    // writes to, empty for none), each of which loads the task list; once all have it loaded,
    // lets them save one after another in this order (saveTaskChild).
    void saveInTwoInstances(const QList<QPair<QString, QString>> &saves)
    {
        QList<std::shared_ptr<QProcess>> children;
        const QString folder = QFileInfo(UnattendedExportSingleton::exportDOFileName()).absolutePath();
        QVERIFY(QDir().mkpath(folder));
        for (const auto &[name, directory] : saves) {
            auto child = std::make_shared<QProcess>();
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("HOME"), home->path());
            env.insert(QStringLiteral("OMBREL_SAVE_TASK_CHILD"), name);
            env.insert(QStringLiteral("OMBREL_SAVE_TASK_FOLDER"), directory);
            child->setProcessEnvironment(env);
            child->setProcessChannelMode(QProcess::ForwardedChannels);
            child->start(QCoreApplication::applicationFilePath(), {});
            children.append(child);
        }
        for (const auto &save : saves)
            QTRY_VERIFY_WITH_TIMEOUT(
                QFileInfo::exists(folder + QLatin1Char('/') + save.first + QStringLiteral(".loaded")), 60000);
        for (qsizetype i = 0; i < saves.size(); ++i) {
            QFile go(folder + QLatin1Char('/') + saves.at(i).first + QStringLiteral(".go"));
            QVERIFY(go.open(QIODevice::WriteOnly));
            go.close();
            QVERIFY(children.at(i)->waitForFinished(60000));
            QCOMPARE(children.at(i)->exitCode(), 0);
        }
    }

private Q_SLOTS:
    void init()
    {
        UnattendedExportSingleton::resetForTesting();
        home = std::make_unique<ombrel::test::SettingsHome>();
        interaction = ombrel::test::ScriptedInteraction::install(ombrel::test::ScriptedInteraction::Mode::Recording);
    }
    void cleanup()
    {
        UnattendedExportSingleton::resetForTesting();
        ombrel::test::ScriptedInteraction::uninstall();
    }

    void noFileMeansNoTasks()
    {
        QVERIFY(!store().jobExists(QStringLiteral("anything")));
        const auto jobs = store().scheduleJobsDO();
        QVERIFY(jobs->unattendedExportDOList.isEmpty());
        QCOMPARE(jobs->string_variable_5, QStringLiteral(""));
        QVERIFY(!jobs->variable_8);
        QVERIFY(!QFileInfo::exists(UnattendedExportSingleton::exportDOFileName()));
        QVERIFY(store().serializeExportDO());
        QVERIFY(QFileInfo::exists(UnattendedExportSingleton::exportDOFileName()));
    }

    void tasksRoundTripWithProtectedPasswords()
    {
        auto t = task(QStringLiteral("Nightly"));
        auto c = std::make_shared<ConnectionDO>();
        c->setConnectionName(QStringLiteral("Prod"));
        c->setSavePassword(true);
        c->setPassword(QStringLiteral("bind-secret"));
        t->setConnectionDO(c);
        auto exportSettings = std::make_shared<ConnectionDO>();
        exportSettings->setBaseDn(QStringLiteral("ou=people"));
        t->setExportDO(exportSettings);
        t->setStage2_defaultUserpasswordString(QStringLiteral("mail-secret"));
        QVERIFY(EncryptDecrypt::isProtected(t->storedMailPassword()));
        store().scheduleJobsDO()->unattendedExportDOList.append(t);
        store().scheduleJobsDO()->unattendedExportDOList.append(task(QStringLiteral("nightly")));
        QString error;
        QVERIFY2(store().serializeExportDO(&error), qPrintable(error));

        const QByteArray bytes = fileBytes(UnattendedExportSingleton::exportDOFileName());
        QVERIFY(!bytes.contains("bind-secret"));
        QVERIFY(!bytes.contains("mail-secret"));
        struct stat st{};
        QCOMPARE(::stat(QFile::encodeName(UnattendedExportSingleton::exportDOFileName()).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 0777), 0600);

        restart();
        QVERIFY(store().jobExists(QStringLiteral("Nightly")));
        QVERIFY(store().jobExists(QStringLiteral("nightly")));  // names differing in case are two tasks
        QVERIFY(!store().jobExists(QStringLiteral("NIGHTLY")));
        const auto back = store().scheduleJobsDO()->unattendedExportDOList.first();
        QCOMPARE(back->getStage2_defaultUserpasswordString(), QStringLiteral("mail-secret"));
        QCOMPARE(back->getConnectionDO()->getPassword(), QStringLiteral("bind-secret"));
        QCOMPARE(back->getExportDO()->getBaseDn(), QStringLiteral("ou=people"));
        QVERIFY(back->equals(*task(QStringLiteral("NIGHTLY"))));
        QVERIFY(!store().scheduleJobsDO()->unattendedExportDOList.last()->getConnectionDO());
    }

    void mailPasswordForms()
    {
        UnAttendedExportDO t;
        QVERIFY(t.getStage2_defaultUserpasswordString().isNull());
        QJsonObject json = t.toJson();
        json.insert(QStringLiteral("stage2_defaultUserpasswordString"), QStringLiteral("plain-old"));
        QCOMPARE(UnAttendedExportDO::fromJson(json, QStringLiteral("t"))->getStage2_defaultUserpasswordString(),
                 QStringLiteral("plain-old"));
        json.insert(QStringLiteral("stage2_defaultUserpasswordString"), EncryptDecrypt::protectedMarker + "AAAA");
        QVERIFY_THROWS_EXCEPTION(EncrypterException,
                                 UnAttendedExportDO::fromJson(json, QStringLiteral("t"))->getStage2_defaultUserpasswordString());
    }

    void unreadableTaskFileIsKeptAside_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("another record") << QByteArray("{\"recordType\": \"Preferences\", \"formatVersion\": 1}");
        QTest::newRow("object-serialisation stream") << QByteArray("\xAC\xED\x00\x05sr", 6);
        QTest::newRow("truncated") << QByteArray("{\"recordType\": \"ScheduleJobsDO\", \"formatVersion\": 1, \"unatt");
        QTest::newRow("wrong type") << QByteArray("{\"recordType\": \"ScheduleJobsDO\", \"formatVersion\": 1, "
                                                  "\"unattendedExportDOList\": [{\"stage3_jobName\": 7}]}");
        QJsonObject wrong = task(QStringLiteral("Nightly"))->toJson();
        wrong.insert(QStringLiteral("stage1_replaceFile"), QStringLiteral("yes"));
        QTest::newRow("one wrong value") << taskList(1, wrong);
    }
    void unreadableTaskFileIsKeptAside()
    {
        QFETCH(QByteArray, bytes);
        const QString file = UnattendedExportSingleton::exportDOFileName();
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();

        QVERIFY(store().scheduleJobsDO()->unattendedExportDOList.isEmpty());
        QCOMPARE(interaction->notes().size(), 1);
        QVERIFY(interaction->notes().first().text.endsWith(QStringLiteral("The list of saved tasks starts empty.")));
        const QStringList aside =
            QFileInfo(file).dir().entryList({QStringLiteral("unattendedExport.dat.damaged-*")}, QDir::Files);
        QCOMPARE(aside.size(), 1);
        QCOMPARE(fileBytes(QFileInfo(file).dir().filePath(aside.first())), bytes);

        // Saving a new task does not overwrite the kept file.
        store().scheduleJobsDO()->unattendedExportDOList.append(task(QStringLiteral("new")));
        QVERIFY(store().serializeExportDO());
        QCOMPARE(fileBytes(QFileInfo(file).dir().filePath(aside.first())), bytes);

        // Every later load says where the kept list is: its tasks are not in the new one.
        restart();
        QCOMPARE(store().scheduleJobsDO()->unattendedExportDOList.size(), 1);
        const QString keptAs = QFileInfo(file).dir().filePath(aside.first());
        QCOMPARE(store().keptAside(), QStringList{keptAs});
        QCOMPARE(interaction->notes().size(), 2);
        QCOMPARE(interaction->notes().last().text,
                 QStringLiteral("Saved tasks that could not be read were kept aside as \"%1\"; they are not in the "
                                "list.").arg(keptAs));
    }

    // The backup is the last good list: after a load that found no whole task file (damaged and
    // kept aside, or missing beside a backup), however many saves follow, the backup keeps the
    // tasks the user had. The next load that reads a whole file rotates again.
    void backupKeepsTheLastGoodListAfterAnUnreadFile_data()
    {
        QTest::addColumn<QByteArray>("taskFile");  // empty: no task file at all
        QTest::newRow("damaged") << QByteArray("{\"recordType\": \"ScheduleJobsDO\", \"formatVersion\": 1, \"unatt");
        QTest::newRow("missing") << QByteArray();
    }
    void backupKeepsTheLastGoodListAfterAnUnreadFile()
    {
        QFETCH(QByteArray, taskFile);
        const QString file = UnattendedExportSingleton::exportDOFileName();
        const QString backup = UnattendedExportSingleton::backupFileName();
        QDir().mkpath(QFileInfo(file).absolutePath());
        QJsonArray good;
        for (int i = 1; i <= 26; ++i)
            good.append(task(QStringLiteral("task %1").arg(i))->toJson());
        const QByteArray goodList =
            QJsonDocument(QJsonObject{{QStringLiteral("recordType"), QStringLiteral("ScheduleJobsDO")},
                                      {QStringLiteral("formatVersion"), 1},
                                      {QStringLiteral("unattendedExportDOList"), good}})
                .toJson();
        writeBytes(backup, goodList);
        if (!taskFile.isEmpty())
            writeBytes(file, taskFile);

        QVERIFY(store().scheduleJobsDO()->unattendedExportDOList.isEmpty());
        QString lastGood;
        if (!taskFile.isEmpty()) {
            QCOMPARE(SettingsFile::lastGoodCopies(file).size(), 1);
            lastGood = SettingsFile::lastGoodCopies(file).first();
            QCOMPARE(interaction->notes().size(), 1);
            QVERIFY2(interaction->notes().first().text.endsWith(
                         QStringLiteral("\nThe last good copy from before the damage is kept as \"%1\" until you "
                                        "remove it.").arg(lastGood)),
                     qPrintable(interaction->notes().first().text));
        } else {
            QVERIFY(SettingsFile::lastGoodCopies(file).isEmpty());  // a missing file is no damage
        }
        for (const QString &name : {QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")}) {
            store().scheduleJobsDO()->unattendedExportDOList.append(task(name));
            QString error;
            QVERIFY2(store().serializeExportDO(&error), qPrintable(error));
            QCOMPARE(fileBytes(backup), goodList);
        }

        // A whole task file read again is the lineage of the next saves: the backup follows, and
        // the list from before the damage stays whole in its own copy, which the load names.
        restart();
        QCOMPARE(store().scheduleJobsDO()->unattendedExportDOList.size(), 3);
        const QByteArray threeTasks = fileBytes(file);
        store().scheduleJobsDO()->unattendedExportDOList.append(task(QStringLiteral("fourth")));
        QVERIFY(store().serializeExportDO());
        QCOMPARE(fileBytes(backup), threeTasks);
        if (!lastGood.isEmpty()) {
            QCOMPARE(fileBytes(lastGood), goodList);
            QCOMPARE(store().lastGood(), QStringList{lastGood});
            QCOMPARE(interaction->notes().last().text,
                     QStringLiteral("Saved tasks as they were before the task file was damaged are kept as \"%1\" "
                                    "until you remove it; they are not in the list.").arg(lastGood));
        }
    }

    // The last good list over several starts, each a process of its own as the program starts:
    // the task file damaged, then start, save, quit, start again, save again. The backup from
    // before the damage stays whole under its own name, and every later box, and the note of a
    // run of a task that is not in the list, name that copy rather than the unreadable file.
    void lastGoodListSurvivesLaterStarts()
    {
        const QString file = UnattendedExportSingleton::exportDOFileName();
        QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
        QJsonArray good;
        for (int i = 1; i <= 26; ++i)
            good.append(task(QStringLiteral("task %1").arg(i))->toJson());
        const QByteArray goodList =
            QJsonDocument(QJsonObject{{QStringLiteral("recordType"), QStringLiteral("ScheduleJobsDO")},
                                      {QStringLiteral("formatVersion"), 1},
                                      {QStringLiteral("unattendedExportDOList"), good}})
                .toJson();
        writeBytes(UnattendedExportSingleton::backupFileName(), goodList);
        writeBytes(file, QByteArray("{\"recordType\": \"ScheduleJobsDO\", \"formatVersion\": 1, \"unatt"));

        QStringList boxes;
        for (const QString &start : {QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")}) {
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("HOME"), home->path());
            env.insert(QStringLiteral("OMBREL_START_CHILD"), start);
            child.setProcessEnvironment(env);
            child.setProcessChannelMode(QProcess::ForwardedChannels);
            child.start(QCoreApplication::applicationFilePath(), {});
            QVERIFY(child.waitForFinished(60000));
            QCOMPARE(child.exitCode(), 0);
            boxes << QString::fromUtf8(fileBytes(home->filePath(start + QStringLiteral(".notes"))));
        }
        const QStringList copies = SettingsFile::lastGoodCopies(file);
        QCOMPARE(copies.size(), 1);
        QCOMPARE(fileBytes(copies.first()), goodList);
        const QStringList damaged = SettingsFile::damagedCopies(file);
        QCOMPARE(damaged.size(), 1);
        QVERIFY2(boxes.at(0).contains(QStringLiteral("It was kept as \"%1\".").arg(damaged.first())),
                 qPrintable(boxes.at(0)));
        QVERIFY2(boxes.at(0).endsWith(QStringLiteral("\nThe last good copy from before the damage is kept as \"%1\" "
                                                     "until you remove it.").arg(copies.first())),
                 qPrintable(boxes.at(0)));
        const QString later = QStringLiteral("Saved tasks could not be read: Saved tasks as they were before the task "
                                             "file was damaged are kept as \"%1\" until you remove it; they are not "
                                             "in the list.").arg(copies.first());
        QCOMPARE(boxes.at(1), later);
        QCOMPARE(boxes.at(2), later);

        // A run of a task that only the copy holds: the note after the scheduler's line names it.
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home->path());
        run.setProcessEnvironment(env);
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../src/ombrel"),
                  {QStringLiteral("EXPORT"), QStringLiteral("task 7")});
        QVERIFY(run.waitForFinished(60000));
        const QString output = QString::fromLocal8Bit(run.readAll());
        QVERIFY2(output.contains(QStringLiteral("NO TASK EXIST WITH THE NAME: task 7")), qPrintable(output));
        QVERIFY2(output.contains(QStringLiteral("Saved tasks as they were before the task file was damaged are kept "
                                                "as \"%1\" until you remove it; they are not in the list.")
                                     .arg(copies.first())),
                 qPrintable(output));
        QVERIFY2(!output.contains(QStringLiteral(".damaged-")), qPrintable(output));
        QCOMPARE(fileBytes(copies.first()), goodList);
    }

    // The last good list when no copy of it can be made as the damage is found (a full disk, a
    // device that refuses every write): the backup that holds it is replaced by no later start
    // or save until the copy is kept, each start a process of its own as the program starts.
    // Every box says where the list is and why the copy failed; the start that can make the
    // copy makes it, and only then do the saves rotate the backup again.
    void lastGoodListSurvivesWhenItsCopyFails_data()
    {
        QTest::addColumn<bool>("fullDisk");
        QTest::newRow("full disk") << true;
        QTest::newRow("failing device") << false;
    }
    void lastGoodListSurvivesWhenItsCopyFails()
    {
        QFETCH(bool, fullDisk);
        const QString file = UnattendedExportSingleton::exportDOFileName();
        const QString backup = UnattendedExportSingleton::backupFileName();
        ombrel::test::FullDisk disk;
        if (fullDisk) {
            QString why;
            if (!disk.mount(QFileInfo(file).absolutePath(), &why, QStringLiteral("1m")))
                QSKIP(qPrintable(why));
        }
        QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
        QJsonArray good;
        for (int i = 1; i <= 60; ++i)
            good.append(task(QStringLiteral("task %1").arg(i))->toJson());
        const QByteArray goodList =
            QJsonDocument(QJsonObject{{QStringLiteral("recordType"), QStringLiteral("ScheduleJobsDO")},
                                      {QStringLiteral("formatVersion"), 1},
                                      {QStringLiteral("unattendedExportDOList"), good}})
                .toJson();
        writeBytes(backup, goodList);
        writeBytes(file, QByteArray("{\"recordType\": \"ScheduleJobsDO\", \"formatVersion\": 1, \"unatt"));
        // Room for the small lists of the starts below, not for a copy of the good list.
        const qint64 room = 32 * 1024;
        QVERIFY(goodList.size() > 2 * room);
        if (fullDisk)
            QVERIFY(disk.fill(room));
        const QString cause = fullDisk ? QString() : QStringLiteral("Input/output error");

        const auto goodListKept = [&] {
            if (fileBytes(backup) == goodList)
                return true;
            for (const QString &copy : SettingsFile::lastGoodCopies(file)) {
                if (fileBytes(copy) == goodList)
                    return true;
            }
            return false;
        };
        QStringList boxes;
        for (const QString &start : {QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")}) {
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("HOME"), home->path());
            env.insert(QStringLiteral("OMBREL_START_CHILD"), start);
            env.insert(QStringLiteral("OMBREL_LAST_GOOD_FAILS"), cause);
            child.setProcessEnvironment(env);
            child.setProcessChannelMode(QProcess::ForwardedChannels);
            child.start(QCoreApplication::applicationFilePath(), {});
            QVERIFY(child.waitForFinished(60000));
            QCOMPARE(child.exitCode(), 0);
            boxes << QString::fromUtf8(fileBytes(home->filePath(start + QStringLiteral(".notes"))));
            QVERIFY2(goodListKept(), qPrintable(start));
        }
        const QStringList damaged = SettingsFile::damagedCopies(file);
        QCOMPARE(damaged.size(), 1);
        const QString copy = file + QStringLiteral(".last-good-")
                             + damaged.first().mid(file.size() + QStringLiteral(".damaged-").size());
        if (fullDisk) {
            // A copy that needs no room is made at once.
            QCOMPARE(SettingsFile::lastGoodCopies(file), QStringList{copy});
            QCOMPARE(fileBytes(copy), goodList);
            QVERIFY2(boxes.at(0).endsWith(SettingsFile::lastGoodSentence(copy)), qPrintable(boxes.at(0)));
            return;
        }
        QCOMPARE(SettingsFile::lastGoodCopies(file), QStringList());
        QCOMPARE(fileBytes(backup), goodList);
        const QString pending = QStringLiteral("The backup \"%1\" holds the last good copy from before the damage, "
                                               "but it could not be kept as \"%2\": Input/output error. No save "
                                               "replaces the backup until that copy is kept; every start and save of "
                                               "the program tries again.")
                                    .arg(backup, copy);
        QVERIFY2(boxes.at(0).endsWith(QStringLiteral("\n") + pending), qPrintable(boxes.at(0)));
        const QString later = QStringLiteral("Saved tasks could not be read: Saved tasks that could not be read were "
                                             "kept aside as \"%1\"; they are not in the list.\n")
                                  .arg(damaged.first())
                              + pending;
        QCOMPARE(boxes.at(1), later);
        QCOMPARE(boxes.at(2), later);

        // A run of a task that only the backup holds: the note after the scheduler's line names
        // the backup, and the run writes nothing.
        QProcess run;
        QProcessEnvironment runEnv = QProcessEnvironment::systemEnvironment();
        runEnv.insert(QStringLiteral("HOME"), home->path());
        run.setProcessEnvironment(runEnv);
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../src/ombrel"),
                  {QStringLiteral("EXPORT"), QStringLiteral("task 7")});
        QVERIFY(run.waitForFinished(60000));
        const QString output = QString::fromLocal8Bit(run.readAll());
        QVERIFY2(output.contains(QStringLiteral("NO TASK EXIST WITH THE NAME: task 7")), qPrintable(output));
        QVERIFY2(output.contains(QStringLiteral("Saved tasks as they were before the task file was damaged are in the "
                                                "backup \"%1\", which no save replaces until a copy of it is kept; "
                                                "they are not in the list.")
                                     .arg(backup)),
                 qPrintable(output));
        QCOMPARE(SettingsFile::lastGoodCopies(file), QStringList());
        QCOMPARE(fileBytes(backup), goodList);

        // The device takes writes again: the next start keeps the copy, and its save may
        // rotate the backup.
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home->path());
        env.insert(QStringLiteral("OMBREL_START_CHILD"), QStringLiteral("fourth"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(SettingsFile::lastGoodCopies(file), QStringList{copy});
        QCOMPARE(fileBytes(copy), goodList);
        QCOMPARE(QString::fromUtf8(fileBytes(home->filePath(QStringLiteral("fourth.notes")))),
                 QStringLiteral("Saved tasks could not be read: Saved tasks as they were before the task file was "
                                "damaged are kept as \"%1\" until you remove it; they are not in the list.")
                     .arg(copy));
        QVERIFY(fileBytes(backup) != goodList);
        restart();
        for (const char *name : {"first", "second", "third", "fourth"})
            QVERIFY2(store().jobExists(QString::fromLatin1(name)), name);
    }

    // A task list of a newer version of the program is whole: it stays where it is for that
    // version, is never written over, and the user is told why no task can be saved.
    void newerFormatIsLeftForItsVersion()
    {
        const QString file = UnattendedExportSingleton::exportDOFileName();
        QDir().mkpath(QFileInfo(file).absolutePath());
        const QByteArray bytes = taskList(2, task(QStringLiteral("Nightly"))->toJson());
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        const QString cause =
            QStringLiteral("unattendedExport.dat was written by a newer version of the program (format version 2).");
        for (int load = 1; load <= 2; ++load) {
            restart();
            QVERIFY(store().scheduleJobsDO()->unattendedExportDOList.isEmpty());
            QCOMPARE(interaction->notes().size(), load);
            QCOMPARE(interaction->notes().last().text,
                     QStringLiteral("The saved-task file \"%1\" could not be read: %2\nIt was left in place for the "
                                    "newer version of the program that wrote it.\nThe list of saved tasks starts "
                                    "empty, and no task can be saved while the file is there.")
                         .arg(file, cause));
            store().scheduleJobsDO()->unattendedExportDOList.append(task(QStringLiteral("new")));
            QString error;
            QVERIFY(!store().serializeExportDO(&error));
            QCOMPARE(error, QStringLiteral("unattendedExport.dat cannot be written: %1 Writing it would lose the tasks "
                                           "it holds.").arg(cause));
            QCOMPARE(fileBytes(file), bytes);
            QCOMPARE(QFileInfo(file).dir().entryList({QStringLiteral("unattendedExport.dat*")}, QDir::Files),
                     QStringList{QStringLiteral("unattendedExport.dat")});
        }
    }

    // Two running instances, both with the list loaded, each save one task name in another
    // letter case: one save replaces the task of its name, so the file ends with one task, the
    // later save's, whichever instance wrote first.
    void savesOfOneNameInTwoCasesKeepOneTask()
    {
        const QStringList names{QStringLiteral("Nightly-r"), QStringLiteral("NIGHTLY-r")};
        saveInTwoInstances({{names.first(), QString()}, {names.last(), QString()}});
        restart();
        const auto &list = store().scheduleJobsDO()->unattendedExportDOList;
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.first()->getStage3_jobName(), names.last());
    }

    // Two running instances with a saved task loaded: one renames it, changing only its letter
    // case, the other changes the task under its old name. Whichever saves first, the file ends
    // with one task, of the new name, holding the other's change: the rename is the old
    // record's, not a second task of one name.
    void renameByLetterCaseAndAnEditKeepOneTask_data()
    {
        QTest::addColumn<bool>("renameFirst");
        QTest::newRow("rename saved first") << true;
        QTest::newRow("edit saved first") << false;
    }
    void renameByLetterCaseAndAnEditKeepOneTask()
    {
        QFETCH(bool, renameFirst);
        ScheduledTaskStore::save(task(QStringLiteral("Daily")));
        restart();
        const QPair<QString, QString> rename{QStringLiteral("daily"), QString()};
        const QPair<QString, QString> edit{QStringLiteral("Daily"), QStringLiteral("/edited")};
        saveInTwoInstances(renameFirst ? QList{rename, edit} : QList{edit, rename});
        restart();
        const auto &list = store().scheduleJobsDO()->unattendedExportDOList;
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.first()->getStage3_jobName(), QStringLiteral("daily"));
        QCOMPARE(list.first()->stage1_directoryName, QStringLiteral("/edited"));
    }

    // A task file that cannot be opened (no permission) is not damaged: the load leaves it
    // where it is, says so, and no save writes over it or moves it.
    void taskFileWithoutPermissionStaysInPlace()
    {
        const QString file = UnattendedExportSingleton::exportDOFileName();
        QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
        const QByteArray bytes = taskList(1, task(QStringLiteral("Nightly"))->toJson());
        writeBytes(file, bytes);
        QVERIFY(QFile::setPermissions(file, {}));
        const auto readable = qScopeGuard([&] { QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner); });
        ombrel::test::PermissionBits bits;
        if (!bits.hold())
            QSKIP("this process cannot give up reading past permission bits");
        QVERIFY(store().scheduleJobsDO()->unattendedExportDOList.isEmpty());
        QCOMPARE(interaction->notes().size(), 1);
        QCOMPARE(interaction->notes().first().text,
                 QStringLiteral("The saved-task file \"%1\" could not be read: unattendedExport.dat cannot be opened: "
                                "Permission denied\nIt was left in place: it may be whole, and is read again once it "
                                "can be opened.\nThe list of saved tasks starts empty, and no task can be saved while "
                                "the file is there.").arg(file));
        store().scheduleJobsDO()->unattendedExportDOList.append(task(QStringLiteral("new")));
        QString error;
        QVERIFY(!store().serializeExportDO(&error));
        QCOMPARE(error, QStringLiteral("unattendedExport.dat cannot be written: unattendedExport.dat cannot be opened: "
                                       "Permission denied. Writing it would lose the tasks it holds."));
        QCOMPARE(QFileInfo(file).dir().entryList({QStringLiteral("unattendedExport.dat*")}, QDir::Files),
                 QStringList{QStringLiteral("unattendedExport.dat")});
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
        QCOMPARE(fileBytes(file), bytes);
    }

    // What another instance or a newer version wrote after this one loaded the list is never
    // lost by this one's save: a newer version's file and one without permission refuse the
    // save with the reason and stay as they are; a damaged one is kept aside before the new
    // file is written. Every save keeps the previous generation as the backup, and a backup
    // is never a copy of a file that could not be read.
    void savesKeepWhatIsOnDisk_data()
    {
        QTest::addColumn<QByteArray>("onDisk");
        QTest::addColumn<bool>("noPermission");
        QTest::addColumn<QString>("error");
        QTest::newRow("newer version") << taskList(2, task(QStringLiteral("Newer"))->toJson()) << false
                                       << "unattendedExport.dat cannot be written: unattendedExport.dat was written by "
                                          "a newer version of the program (format version 2). Writing it would lose "
                                          "what that version saved; it was left as it is.";
        QTest::newRow("no permission") << taskList(1, task(QStringLiteral("Other"))->toJson()) << true
                                       << "unattendedExport.dat cannot be written: unattendedExport.dat cannot be "
                                          "opened: Permission denied. It was left as it is.";
        QTest::newRow("damaged") << QByteArray("{\"recordType\": \"ScheduleJobsDO\", \"formatVersion\": 1, \"unatt")
                                 << false << QString();
    }
    void savesKeepWhatIsOnDisk()
    {
        QFETCH(QByteArray, onDisk);
        QFETCH(bool, noPermission);
        QFETCH(QString, error);
        const QString file = UnattendedExportSingleton::exportDOFileName();
        const QString backup = file + QStringLiteral(".bak");
        const QDir folder = QFileInfo(file).dir();
        for (const QString &name : {QStringLiteral("first"), QStringLiteral("second")})
            ScheduledTaskStore::save(task(name));
        const QByteArray firstGeneration = fileBytes(backup);
        QVERIFY(firstGeneration.contains("\"first\""));
        QVERIFY(!firstGeneration.contains("\"second\""));
        QVERIFY(fileBytes(file).contains("\"second\""));

        writeBytes(file, onDisk);  // written meanwhile by another hand
        const auto readable = qScopeGuard([&] { QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner); });
        std::optional<ombrel::test::PermissionBits> bits;
        if (noPermission) {
            QVERIFY(QFile::setPermissions(file, {}));
            bits.emplace();
            if (!bits->hold())
                QSKIP("this process cannot give up reading past permission bits");
        }
        // The backup is the last readable generation: the first save's while the file on disk
        // is refused, then the file this store wrote over the one kept aside.
        QByteArray expectedBackup = firstGeneration;
        for (int save = 1; save <= 2; ++save) {
            const QByteArray before = noPermission ? QByteArray() : fileBytes(file);
            store().scheduleJobsDO()->unattendedExportDOList.append(task(QStringLiteral("third%1").arg(save)));
            QString why;
            const bool written = store().serializeExportDO(&why);
            QCOMPARE(why, error);
            QCOMPARE(written, error.isEmpty());
            if (written && before != onDisk)
                expectedBackup = before;
            QCOMPARE(fileBytes(backup), expectedBackup);
        }
        bits.reset();
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
        const QStringList aside = folder.entryList({QStringLiteral("unattendedExport.dat.damaged-*")}, QDir::Files);
        if (!error.isEmpty()) {
            QCOMPARE(fileBytes(file), onDisk);
            QVERIFY(aside.isEmpty());
            QVERIFY(interaction->notes().isEmpty());
            return;
        }
        QCOMPARE(aside.size(), 1);
        QCOMPARE(fileBytes(folder.filePath(aside.first())), onDisk);
        // The backup met at the damage is the generation before it: kept under its own name,
        // while the rotation of the later save replaced the backup itself.
        const QStringList lastGood = SettingsFile::lastGoodCopies(file);
        QCOMPARE(lastGood.size(), 1);
        QCOMPARE(fileBytes(lastGood.first()), firstGeneration);
        QCOMPARE(interaction->notes().size(), 1);
        QCOMPARE(interaction->notes().first().text,
                 QStringLiteral("The file \"%1\" could not be read before it was saved again: unattendedExport.dat is "
                                "damaged or incomplete (unterminated string at byte 60).\nIt was kept as \"%2\".\nThe "
                                "last good copy from before the damage is kept as \"%3\" until you remove it.")
                     .arg(file, folder.filePath(aside.first()), lastGood.first()));
        restart();
        QStringList names;
        for (const auto &t : store().scheduleJobsDO()->unattendedExportDOList)
            names << t->getStage3_jobName();
        QCOMPARE(names, (QStringList{QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third1"),
                                     QStringLiteral("third2")}));
    }

    // A damage found by a save while the copy of the backup cannot be made: the backup is the
    // only good copy, and neither the later saves of this run nor those of the next start
    // replace it; the save that can make the copy makes it.
    void damageFoundAtSaveKeepsTheBackupWhileItsCopyFails()
    {
        const QString file = UnattendedExportSingleton::exportDOFileName();
        const QString backup = UnattendedExportSingleton::backupFileName();
        for (const QString &name : {QStringLiteral("first"), QStringLiteral("second")})
            ScheduledTaskStore::save(task(name));
        const QByteArray firstGeneration = fileBytes(backup);
        QVERIFY(firstGeneration.contains("\"first\""));
        writeBytes(file, QByteArray("{\"recordType\": \"ScheduleJobsDO\", \"formatVersion\": 1, \"unatt"));
        SettingsFile::setLastGoodCopyFailureForTesting(QStringLiteral("No space left on device"));
        auto refusing = qScopeGuard([] { SettingsFile::setLastGoodCopyFailureForTesting(QString()); });

        const auto save = [](const QString &name) {
            store().scheduleJobsDO()->unattendedExportDOList.append(task(name));
            QString why;
            return store().serializeExportDO(&why) ? QString() : why;
        };
        QCOMPARE(save(QStringLiteral("third")), QString());
        const QStringList aside = SettingsFile::damagedCopies(file);
        QCOMPARE(aside.size(), 1);
        const QString copy = file + QStringLiteral(".last-good-") + aside.first().mid(file.size() + 9);
        QCOMPARE(interaction->notes().size(), 1);
        QVERIFY2(interaction->notes().first().text.endsWith(
                     SettingsFile::lastGoodPendingSentence(backup, copy, QStringLiteral("No space left on device"))),
                 qPrintable(interaction->notes().first().text));
        QCOMPARE(save(QStringLiteral("fourth")), QString());
        QCOMPARE(fileBytes(backup), firstGeneration);
        restart();
        QCOMPARE(save(QStringLiteral("fifth")), QString());
        QCOMPARE(fileBytes(backup), firstGeneration);
        QCOMPARE(SettingsFile::lastGoodCopies(file), QStringList());

        refusing.dismiss();
        SettingsFile::setLastGoodCopyFailureForTesting(QString());
        QCOMPARE(save(QStringLiteral("sixth")), QString());
        QCOMPARE(SettingsFile::lastGoodCopies(file), QStringList{copy});
        QCOMPARE(fileBytes(copy), firstGeneration);
        QVERIFY(fileBytes(file).contains("\"sixth\""));
    }

    void writeFailureReachesTheCaller()
    {
        store().scheduleJobsDO()->unattendedExportDOList.append(task(QStringLiteral("t")));
        // A plain file where the settings folder belongs: nothing can be written below it.
        QFile blocker(home->path() + QStringLiteral("/.ombrelAdminRep"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QString error;
        QVERIFY(!store().serializeExportDO(&error));
        QVERIFY2(error.startsWith(QStringLiteral("unattendedExport.dat cannot be written")), qPrintable(error));
        QCOMPARE(store().scheduleJobsDO()->unattendedExportDOList.size(), 1);
    }

    void platformFlags_data()
    {
        QTest::addColumn<QString>("osName");
        QTest::addColumn<bool>("windows");
        QTest::addColumn<bool>("mac");
        QTest::newRow("Windows XP") << "Windows XP" << true << false;
        QTest::newRow("Mac OS X") << "Mac OS X" << false << true;
        QTest::newRow("Linux") << "Linux" << false << false;
    }
    void platformFlags()
    {
        QFETCH(QString, osName);
        QFETCH(bool, windows);
        QFETCH(bool, mac);
        QCOMPARE(UnattendedExportSingleton::platformFlagsFor(osName), std::make_pair(windows, mac));
        QVERIFY(!UnattendedExportSingleton::windowsPlatform());
        QVERIFY(!UnattendedExportSingleton::macPlatform());
    }
};

// A running instance of saveInTwoInstances: loads the task list, says so with "<name>.loaded"
// beside it, and when "<name>.go" appears saves a task of that name (writing to the folder
// OMBREL_SAVE_TASK_FOLDER names) as the wizard does.
static int saveTaskChild(const QString &name)
{
    const QString folder = QFileInfo(UnattendedExportSingleton::exportDOFileName()).absolutePath();
    UnattendedExportSingleton::instance();
    QFile loaded(folder + QLatin1Char('/') + name + QStringLiteral(".loaded"));
    if (!loaded.open(QIODevice::WriteOnly))
        return 2;
    loaded.close();
    QDeadlineTimer deadline(60000);
    while (!QFileInfo::exists(folder + QLatin1Char('/') + name + QStringLiteral(".go"))) {
        if (deadline.hasExpired())
            return 3;
        QThread::msleep(10);
    }
    try {
        const auto saved = task(name);
        if (const QString folderOfTask = qEnvironmentVariable("OMBREL_SAVE_TASK_FOLDER"); !folderOfTask.isEmpty())
            saved->stage1_directoryName = folderOfTask;
        ScheduledTaskStore::save(saved);
    } catch (const std::exception &e) {
        qWarning("%s", e.what());
        return 4;
    }
    return 0;
}

// One start of the program for lastGoodListSurvivesLaterStarts: loads the task list, writes what
// its box said to "<start>.notes" in the home folder, saves a task of that name as the wizard
// does, and ends.
static int startChild(const QString &start)
{
    const auto interaction =
        ombrel::test::ScriptedInteraction::install(ombrel::test::ScriptedInteraction::Mode::Recording);
    UnattendedExportSingleton::instance();
    QFile notes(QDir::home().filePath(start + QStringLiteral(".notes")));
    if (!notes.open(QIODevice::WriteOnly))
        return 2;
    notes.write(interaction->told().join(QLatin1Char('\n')).toUtf8());
    notes.close();
    try {
        ScheduledTaskStore::save(task(start));
    } catch (const std::exception &e) {
        qWarning("%s", e.what());
        return 4;
    }
    return 0;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // A start on a device that refuses the copy of the last good list.
    SettingsFile::setLastGoodCopyFailureForTesting(qEnvironmentVariable("OMBREL_LAST_GOOD_FAILS"));
    if (qEnvironmentVariableIsSet("OMBREL_START_CHILD"))
        return startChild(qEnvironmentVariable("OMBREL_START_CHILD"));
    if (qEnvironmentVariableIsSet("OMBREL_SAVE_TASK_CHILD"))
        return saveTaskChild(qEnvironmentVariable("OMBREL_SAVE_TASK_CHILD"));
    tst_SavedTaskStore test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_SavedTaskStore.moc"

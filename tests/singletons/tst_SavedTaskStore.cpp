// test-labels: unit
#include "connection/ConnectionDO.h"
#include "ScriptedInteraction.h"
#include "schedulerjobs/scheduler/ScheduledTaskStore.h"
#include "singletons/UnattendedExportSingleton.h"
#include "util/encrypter/EncryptDecrypt.h"
#include "util/encrypter/EncrypterException.h"
#include "SettingsHome.h"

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
} // namespace

class tst_SavedTaskStore : public QObject
{
    Q_OBJECT
    std::unique_ptr<ombrel::test::SettingsHome> home;
    std::shared_ptr<ombrel::test::ScriptedInteraction> interaction;

    static UnattendedExportSingleton &store() { return UnattendedExportSingleton::instance(); }
    void restart() { UnattendedExportSingleton::resetForTesting(); }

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
        QList<std::shared_ptr<QProcess>> children;
        const QString folder = QFileInfo(UnattendedExportSingleton::exportDOFileName()).absolutePath();
        QVERIFY(QDir().mkpath(folder));
        for (const QString &name : names) {
            auto child = std::make_shared<QProcess>();
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("HOME"), home->path());
            env.insert(QStringLiteral("OMBREL_SAVE_TASK_CHILD"), name);
            child->setProcessEnvironment(env);
            child->setProcessChannelMode(QProcess::ForwardedChannels);
            child->start(QCoreApplication::applicationFilePath(), {});
            children.append(child);
        }
        for (const QString &name : names)
            QTRY_VERIFY_WITH_TIMEOUT(
                QFileInfo::exists(folder + QLatin1Char('/') + name + QStringLiteral(".loaded")), 60000);
        for (qsizetype i = 0; i < names.size(); ++i) {
            QFile go(folder + QLatin1Char('/') + names.at(i) + QStringLiteral(".go"));
            QVERIFY(go.open(QIODevice::WriteOnly));
            go.close();
            QVERIFY(children.at(i)->waitForFinished(60000));
            QCOMPARE(children.at(i)->exitCode(), 0);
        }
        restart();
        const auto &list = store().scheduleJobsDO()->unattendedExportDOList;
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.first()->getStage3_jobName(), names.last());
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

// A running instance of savesOfOneNameInTwoCasesKeepOneTask: loads the task list, says so with
// "<name>.loaded" beside it, and when "<name>.go" appears saves a task of that name as the
// wizard does.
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
        ScheduledTaskStore::save(task(name));
    } catch (const std::exception &e) {
        qWarning("%s", e.what());
        return 4;
    }
    return 0;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("OMBREL_SAVE_TASK_CHILD"))
        return saveTaskChild(qEnvironmentVariable("OMBREL_SAVE_TASK_CHILD"));
    tst_SavedTaskStore test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_SavedTaskStore.moc"

// test-labels: unit
#include "connection/ConnectionDO.h"
#include "ScriptedInteraction.h"
#include "singletons/UnattendedExportSingleton.h"
#include "util/encrypter/EncryptDecrypt.h"
#include "util/encrypter/EncrypterException.h"
#include "SettingsHome.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using ombrel::connection::ConnectionDO;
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

QTEST_GUILESS_MAIN(tst_SavedTaskStore)
#include "tst_SavedTaskStore.moc"

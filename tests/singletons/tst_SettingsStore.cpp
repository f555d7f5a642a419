// test-labels: unit
// The settings store's life: first use, the files it writes, restarts, damaged files and the
// two writers.
#include "connection/ConnectionDO.h"
#include "ScriptedInteraction.h"
#include "preferences/Preferences.h"
#include "schedulerjobs/scheduler/ScheduleJobsDO.h"
#include "schedulerjobs/scheduler/UnAttendedExportDO.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "shell/StaticVersion.h"
#include "singletons/SettingsFile.h"
#include "singletons/UnattendedExportSingleton.h"
#include "util/encrypter/EncryptDecrypt.h"
#include "SettingsHome.h"
#include "PermissionBits.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLockFile>
#include <QProcess>
#include <QThread>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include <thread>

using ombrel::connection::ConnectionDO;
using ombrel::singletons::ReadWriteFileSingleton;
using Store = ReadWriteFileSingleton;

namespace {

// Makes a complete connection of which a test chooses only the name and, where it matters, the
// host. The host tells two connections of one name apart, as in the test that replaces "Prod" by
// "prod".
std::shared_ptr<ConnectionDO> connection(const QString &name, const QString &host = QStringLiteral("h"))
{
    // Designated initialisers must follow the order in which the members of Fields are declared,
    // so a member moved there has to be moved here too.
    return std::make_shared<ConnectionDO>(ConnectionDO::Fields{
        .connectionName = name,
        .hostName = host,
        .baseDn = QStringLiteral("dc=example"),
        .port = QStringLiteral("389"),
        .protocol = QStringLiteral("LDAP v3"),
        .bindDN = QString(),
        .password = QString(),
        .entryCountLimit = QStringLiteral("100"),
        .timeout = QStringLiteral("5"),
        .filter = QStringLiteral("(objectclass=*)")});
}

// A file that cannot be opened and a text that is not a JSON object both give an empty object.
// Values taken from it are then undefined and read as empty, so a comparison with an expected text
// fails in the test instead of crashing it.
QJsonObject readJson(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

// An empty result can mean an empty file or one that could not be opened. A test that compares two
// results therefore has to know that at least one of them is not empty, or the comparison proves
// nothing.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns the nine permission bits, to be compared with octal numbers such as 0600 for a file that
// only its owner reads and writes. A missing file gives -1, which equals none of them.
int mode(const QString &path)
{
    struct stat st{};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 0777);
}

// Makes the folder when it is missing and replaces the whole content of an existing file. The file
// is closed when the function returns, so another process or the store can read all the bytes from
// then on. A failed QVERIFY leaves only this helper and not the calling test, though the test is
// marked as failed.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A settings file as the program writes it, with some fields changed.
QByteArray settingsFile(const QJsonObject &changes)
{
    // Starts from a complete default record, because a missing required field would make the file
    // count as damaged for another reason than the one under test. The record type and format
    // version are added after the changes, so no change can replace them.
    QJsonObject o = ombrel::preferences::Preferences().toJson();
    for (auto it = changes.begin(); it != changes.end(); ++it)
        o.insert(it.key(), it.value());
    o.insert(QStringLiteral("recordType"), QStringLiteral("Preferences"));
    o.insert(QStringLiteral("formatVersion"), 1);
    return QJsonDocument(o).toJson();
}

QStringList names(const QList<std::shared_ptr<ConnectionDO>> &list)
{
    QStringList out;
    for (const auto &c : list)
        out.append(c->getConnectionName());
    return out;
}

} // namespace

// The store is one object for the whole process, so these tests follow a strict order: init()
// drops the store of the last test before it makes a new home, and the next call to the store
// loads from that home. Tests that need a second instance, a process exit or several starts run
// this same executable again as a child, and main() picks the child's part from an environment
// variable.
class tst_SettingsStore : public QObject
{
    Q_OBJECT
    std::unique_ptr<ombrel::test::SettingsHome> home;
    // Collects the message boxes of the program instead of showing them. Tests read them as notes
    // with title and text, or through told(), where each is one line of the form "title: text".
    std::shared_ptr<ombrel::test::ScriptedInteraction> interaction;

    // Has to name the same folder that StaticVersion::settingsFolder() gives a child whose HOME is
    // this home: parent and children signal each other through small files in it.
    QString folder() const { return home->path() + QStringLiteral("/.ombrelAdminRep"); }
    QString dat() const { return folder() + QStringLiteral("/connections.dat"); }
    QString bak() const { return folder() + QStringLiteral("/connections.dat.bak"); }
    // Gives bare file names, sorted. SettingsFile::damagedCopies(), which other tests use, gives
    // full paths, so results of the two cannot be compared directly.
    QStringList damagedCopies() const
    {
        return QDir(folder()).entryList({QStringLiteral("*.damaged-*")}, QDir::Files, QDir::Name);
    }
    // Stands for quitting and starting the program within one process: what was only in memory is
    // dropped, and instance() loads from the files. A background save has to be waited for before
    // this, or the files may not hold it yet.
    void restart()
    {
        Store::resetForTesting();
        Store::instance();
    }

    // Starts another running instance that holds the lock file until `release` appears.
    bool startLockHolder(QProcess &holder, const QString &lockPath, const QString &release)
    {
        // The child gets the whole environment of this process plus two variables.
        // OMBREL_HOLD_LOCK makes main() run lockHolderChild() in place of the tests, and
        // OMBREL_RELEASE names the file whose appearance ends the child.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("OMBREL_HOLD_LOCK"), lockPath);
        env.insert(QStringLiteral("OMBREL_RELEASE"), release);
        holder.setProcessEnvironment(env);
        holder.setProcessChannelMode(QProcess::ForwardedChannels);
        holder.start(QCoreApplication::applicationFilePath(), {});
        QDeadlineTimer deadline(30000);
        // Waits for the marker and not for the lock file, because the child writes the marker only
        // after it has taken the lock. The 30 s limit makes a child that never gets that far end
        // in a false result and not in a hanging test.
        while (!QFileInfo::exists(folder() + QStringLiteral("/lock-held")) && !deadline.hasExpired())
            QThread::msleep(10);
        return QFileInfo::exists(lockPath) && QFileInfo::exists(folder() + QStringLiteral("/lock-held"));
    }

private Q_SLOTS:
    void init()
    {
        // The store is reset first, so that nothing loaded from the previous home is still in
        // memory when the first call of the new test loads the settings.
        Store::resetForTesting();
        home = std::make_unique<ombrel::test::SettingsHome>();
        QVERIFY(home->isValid());
        // Installed before the test first touches the store, because loading itself can report a
        // damaged file, and such a box has to be recorded too.
        interaction = ombrel::test::ScriptedInteraction::install(ombrel::test::ScriptedInteraction::Mode::Recording);
    }
    void cleanup()
    {
        Store::resetForTesting();
        ombrel::test::ScriptedInteraction::uninstall();
    }

    void firstUseHasTheUpgradedDefaultsAndWritesNothing()
    {
        // The first call loads the settings. No file exists, so the record starts with its
        // defaults and is then upgraded: variable_2 is false in a new Preferences but true below.
        Store::instance();
        QCOMPARE(Store::getFormatDate(), QStringLiteral("EEE MMM dd yyyy HH:mm:ss 'GMT'Z"));
        QVERIFY(Store::formatDates());
        QVERIFY(Store::preferences().variable_2);
        QVERIFY(Store::getLdapPagedResultControlFlag());
        QVERIFY(Store::preferences().variable_6);
        QCOMPARE(Store::getPageSizeLimit(), 1000);
        QCOMPARE(Store::getGroupSearchTimeLimit(), 300);
        QCOMPARE(Store::preferences().string_variable_8, QStringLiteral("false"));
        QVERIFY(Store::checkForUpgradesDialog());
        QCOMPARE(Store::getInstallationLocation(), QDir::currentPath());
        // Loading and upgrading change only the record in memory. The folder itself appears with
        // the first save, as writeCreatesAMissingFolderPrivately shows.
        QVERIFY(!QFileInfo::exists(folder()));
        QVERIFY(interaction->notes().isEmpty());
    }

    void upgradeRunsOncePerSettingsFile()
    {
        Store::preferences().variable_4 = false;
        Store::preferences().string_variable_4 = QStringLiteral("");
        // The date pattern decides whether the upgrade runs. With "dd/MM/yy" stored, the next load
        // finds a pattern that is not empty and leaves the record alone; an upgrade would have
        // turned the date flag on again.
        Store::preferences().string_variable_2 = QStringLiteral("dd/MM/yy");
        Store::serializePreferences();
        restart();
        // The date pattern is not empty: flags and numbers stay as stored.
        QVERIFY(!Store::formatDates());
        QCOMPARE(Store::getFormatDate(), QStringLiteral("dd/MM/yy"));
        QCOMPARE(Store::preferences().string_variable_4, QStringLiteral(""));

        // A file whose pattern is absent (null) is left alone too.
        QJsonObject json = readJson(dat());
        json.insert(QStringLiteral("string_variable_2"), QJsonValue::Null);
        // The upgrade sets variable_2 to true, so a stored false that is still false after the
        // restart proves that a null pattern does not start it.
        json.insert(QStringLiteral("variable_2"), false);
        writeFile(dat(), QJsonDocument(json).toJson());
        restart();
        QVERIFY(Store::getFormatDate().isNull());
        QVERIFY(!Store::preferences().variable_2);
    }

    void restartReadsBackWhatWasWritten()
    {
        auto c = connection(QStringLiteral("Prod"));
        c->setSavePassword(true);
        c->setPassword(QStringLiteral("s3cret"));
        // Appending to the list changes only the record in memory; the file is written by
        // serializePreferences() below. Saving through saveConnectionToFile() would write in the
        // background instead.
        Store::preferences().connectionsVector.append(c);
        Store::sethostNames(QStringLiteral("ldap1"));
        Store::setConnectionNamae(QStringLiteral("Prod"));
        Store::setConfirmElementDelete(false);
        Store::setcheckForUpgradesDialog(false);
        Store::setInstallationLocation();
        Store::saveConnectionFilter(QStringLiteral("Prod"), QStringLiteral("(cn=a)"), QStringLiteral("cn=a"));
        Store::setSearchBaseForReports(QStringLiteral("Prod"), QStringLiteral("ou=r"));
        Store::preferences().attributeColorArray[2] = QColor(1, 2, 3);
        // Taken before the save and compared after the restart, so a field that is lost or changed
        // anywhere on the way through the file shows up, including fields this test did not set.
        QJsonObject before = Store::preferences().toJson();
        Store::serializePreferences();
        QCOMPARE(mode(folder()), 0700);
        QCOMPARE(mode(dat()), 0600);
        // The first check shows that a password was written at all. Without it, the next one would
        // also pass for a file that had dropped the password.
        QVERIFY(readBytes(dat()).contains("savedPassword"));
        QVERIFY(!readBytes(dat()).contains("s3cret"));

        restart();
        QCOMPARE(Store::getConnectionName(), QStringLiteral("Prod"));
        QCOMPARE(Store::gethostNames(), QStringList{QStringLiteral("ldap1")});
        QVERIFY(!Store::getConfirmElementDelete());
        QVERIFY(!Store::checkForUpgradesDialog());
        QCOMPARE(Store::getConnectionFilter(QStringLiteral("Prod")), QStringList{QStringLiteral("(cn=a)")});
        QCOMPARE(Store::getSearchBaseForReports(QStringLiteral("Prod")), QStringLiteral("ou=r"));
        QCOMPARE(Store::getAttributeColorArray().at(2), QColor(1, 2, 3));
        const auto back = Store::getConnectionDOOrNull(QStringLiteral("Prod"));
        QVERIFY(back);
        QCOMPARE(back->getPassword(), QStringLiteral("s3cret"));
        // Everything but the key-store defaults (a fresh protected form each write) is unchanged.
        QJsonObject after = Store::preferences().toJson();
        // The two defaults are protected with fresh random data at every toJson(), so their texts
        // differ between two calls although the passwords are the same. They are taken out of both
        // objects before the comparison.
        for (const char *key : {"serverKeyStorePassword", "clientKeyStorePassword"}) {
            after.remove(QLatin1String(key));
            before.remove(QLatin1String(key));
        }
        QCOMPARE(after, before);
    }

    void keyStoreDefaultsAreNeverWrittenInClear()
    {
        Store::serializePreferences();
        const QByteArray bytes = readBytes(dat());
        QVERIFY(bytes.contains("serverKeyStorePassword"));
        QVERIFY(!bytes.contains("quorblex"));
        QVERIFY(!bytes.contains("mildwurtok"));
        restart();
        // The getters give the clear text although the file, and so the loaded record, holds the
        // protected form. Callers of the store do not have to decode anything.
        QCOMPARE(Store::getServerKeyStorePassword(), QStringLiteral("quorblex"));
        QCOMPARE(Store::getClientKeyStorePassword(), QStringLiteral("mildwurtok"));
    }

    void rotationKeepsThePreviousGeneration()
    {
        Store::setConnectionNamae(QStringLiteral("first"));
        Store::serializePreferences();
        // The first save has no earlier file to move, so it leaves no backup. The second moves
        // "first" to the backup and writes "second", which gives one older generation and not a
        // growing row of files.
        QVERIFY(!QFileInfo::exists(bak()));
        Store::setConnectionNamae(QStringLiteral("second"));
        Store::serializePreferences();
        QCOMPARE(readJson(bak()).value(QStringLiteral("currentConnectionName")).toString(), QStringLiteral("first"));
        QCOMPARE(readJson(dat()).value(QStringLiteral("currentConnectionName")).toString(), QStringLiteral("second"));
        QCOMPARE(mode(bak()), 0600);

        // Without "connections.dat" the backup is read.
        QFile::remove(dat());
        restart();
        QCOMPARE(Store::getConnectionName(), QStringLiteral("first"));
        // A missing file beside a good backup is no damage, so the user is told nothing. Compare
        // the damaged files below, each of which gives one box.
        QVERIFY(interaction->notes().isEmpty());
    }

    void damagedFileIsKeptAsideAndTheBackupUsed_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        QTest::newRow("empty") << QByteArray() << "connections.dat is empty.";
        // The length is given because the bytes contain zeros, at the first of which a plain C
        // string would end. It adds up to 4 header bytes, 2 letters, 2 bytes and the 23 letters of
        // the name, 31 in all. The message shows the first four bytes as ACED0005.
        QTest::newRow("object-serialisation stream")
            << QByteArray("\xAC\xED\x00\x05sr\x00\x1Bpreferences.Preferences", 31)
            << "connections.dat: invalid stream header: ACED0005 (a file in the earlier release's "
               "object-serialisation form, which this program does not read).";
        // The first four bytes, the letters P and K and then 3 and 4, appear in the message as
        // 504B0304. The remark about the earlier release's form belongs only to the header of the
        // row above.
        QTest::newRow("not ours") << QByteArray("PK\x03\x04zip") << "connections.dat: invalid stream header: 504B0304";
        QTest::newRow("truncated") << QByteArray("{\"recordType\": \"Preferences\", \"formatVersion\": 1, \"hostNa")
                                   << "connections.dat is damaged or incomplete";
        // The file is valid JSON with a known format version, so only the record type tells that
        // it is not a settings file.
        QTest::newRow("another record")
            << QByteArray("{\"recordType\": \"HistoryDO\", \"formatVersion\": 1}")
            << "connections.dat does not hold Preferences but HistoryDO.";
        QTest::newRow("wrong type of a field")
            << settingsFile({{"hostNames", "ldap1"}})
            << "connections.dat: the field \"hostNames\" is not a list of texts.";
        // The wrong flag sits two levels down, and the message has to lead to it: file, list with
        // position, then field. A damaged connection makes the whole file count as damaged; it is
        // not just left out of the list.
        QJsonObject wrongFlag = connection(QStringLiteral("A"))->toJson();
        wrongFlag.insert(QStringLiteral("ssl"), QStringLiteral("yes"));
        QTest::newRow("wrong type inside a connection")
            << settingsFile({{"connectionsVector", QJsonArray{wrongFlag}}})
            << "connections.dat: connectionsVector[0]: the field \"ssl\" is not true or false.";
        // One changed byte in a field name must not make the connections vanish.
        QTest::newRow("damaged field name")
            << settingsFile({}).replace("\"connectionsVector\"", "\"connectionsVectoR\"")
            << "connections.dat: the field \"connectionsVector\" is missing.";
        QJsonObject unnamed = connection(QStringLiteral("A"))->toJson();
        unnamed.remove(QStringLiteral("hostName"));
        QTest::newRow("field missing inside a connection")
            << settingsFile({{"connectionsVector", QJsonArray{unnamed}}})
            << "connections.dat: connectionsVector[0]: the field \"hostName\" is missing.";
    }
    void damagedFileIsKeptAsideAndTheBackupUsed()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        // A good backup from an earlier write.
        Store::setConnectionNamae(QStringLiteral("from backup"));
        Store::serializePreferences();
        // Renaming the only file written so far makes it the backup without a second save. The
        // damaged bytes then take its place, and the reset makes the next call read both.
        QVERIFY(QFile::rename(dat(), bak()));
        writeFile(dat(), bytes);
        Store::resetForTesting();

        // This call loads the settings: the damaged file is moved aside, the backup is read, and
        // the box is recorded. All checks below look at what this one load left behind.
        QCOMPARE(Store::getConnectionName(), QStringLiteral("from backup"));
        const QStringList aside = damagedCopies();
        QCOMPARE(aside.size(), 1);
        QVERIFY(aside.first().startsWith(QStringLiteral("connections.dat.damaged-")));
        QFile kept(folder() + QLatin1Char('/') + aside.first());
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), bytes);
        // The damaged file was moved and not copied, so no "connections.dat" exists until the next
        // save. The bytes compared above show that the move changed nothing in it.
        QVERIFY(!QFileInfo::exists(dat()));

        QCOMPARE(interaction->notes().size(), 1);
        QCOMPARE(interaction->notes().first().title, QStringLiteral("Settings could not be read"));
        const QString text = interaction->notes().first().text;
        QVERIFY2(text.contains(reason), qPrintable(text));
        QVERIFY2(text.contains(aside.first()), qPrintable(text));
        // Besides the damaged file, a copy of the backup is kept under a name of its own. Later
        // saves replace the ordinary backup, so it could not hold the settings from before the
        // damage for long.
        const QStringList lastGood = ombrel::singletons::SettingsFile::lastGoodCopies(dat());
        QCOMPARE(lastGood.size(), 1);
        QCOMPARE(readBytes(lastGood.first()), readBytes(bak()));
        QVERIFY2(text.endsWith(QStringLiteral("The settings were taken from the backup \"%1\".\nThe last good copy "
                                              "from before the damage is kept as \"%2\" until you remove it.")
                                   .arg(bak(), lastGood.first())),
                 qPrintable(text));

        // The next writes never touch the kept copy, and the backup stays a good generation.
        Store::serializePreferences();
        Store::serializePreferences();
        QCOMPARE(damagedCopies(), aside);
        QCOMPARE(readJson(bak()).value(QStringLiteral("currentConnectionName")).toString(),
                 QStringLiteral("from backup"));
    }

    // Starts the program's store once per name, each a process of its own with this home
    // (settingsStartChild), and returns what each start's boxes said.
    // With `lastGoodFails`, each start's device refuses the copy of a last good file with it.
    QStringList startAgain(const QStringList &starts, const QString &lastGoodFails = QString())
    {
        // The children run one after another and each is waited for, so every start finds the
        // files exactly as the one before left them.
        QStringList boxes;
        for (const QString &start : starts) {
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("HOME"), home->path());
            env.insert(QStringLiteral("OMBREL_SETTINGS_START_CHILD"), start);
            env.insert(QStringLiteral("OMBREL_LAST_GOOD_FAILS"), lastGoodFails);
            child.setProcessEnvironment(env);
            child.setProcessChannelMode(QProcess::ForwardedChannels);
            child.start(QCoreApplication::applicationFilePath(), {});
            // A child that hangs, crashes or reports an error gives an empty list. The callers
            // compare the number or content of the boxes, so they fail on it.
            if (!child.waitForFinished(60000) || child.exitCode() != 0)
                return {};
            // The child writes its boxes to the home folder and not the settings folder, so the
            // notes do not appear in the listings of settings files. An empty text means that the
            // start showed no box.
            boxes << QString::fromUtf8(readBytes(home->filePath(start + QStringLiteral(".notes"))));
        }
        return boxes;
    }

    // Damaged settings over several starts: damage, start, save, quit, start again (the file
    // that start wrote is read whole, and its saves rotate the backup), save again. The backup
    // from before the damage stays whole under its own name, which the box named.
    void lastGoodSettingsSurviveLaterStarts()
    {
        Store::saveConnectionToFile(connection(QStringLiteral("Kept")));
        // saveConnectionToFile() only queues the write. Without this wait the file might not exist
        // yet when it is renamed below.
        Store::waitForPendingWrites();
        Store::resetForTesting();
        QVERIFY(QFile::rename(dat(), bak()));
        // These bytes are the reference for the whole test: the kept copy has to equal them after
        // three starts, and the ordinary backup must not.
        const QByteArray good = readBytes(bak());
        writeFile(dat(), QByteArray("{\"recordType\": \"Preferences\", \"formatVersion\": 1, \"hostNa"));

        const QStringList boxes = startAgain({QStringLiteral("first"), QStringLiteral("second"),
                                              QStringLiteral("third")});
        QCOMPARE(boxes.size(), 3);
        const QStringList lastGood = ombrel::singletons::SettingsFile::lastGoodCopies(dat());
        QCOMPARE(lastGood.size(), 1);
        QCOMPARE(readBytes(lastGood.first()), good);
        QVERIFY2(boxes.first().endsWith(QStringLiteral("\nThe last good copy from before the damage is kept as \"%1\" "
                                                       "until you remove it.").arg(lastGood.first())),
                 qPrintable(boxes.first()));
        // Only the first start finds damage. It saves a whole file, so the second and third have
        // nothing to report and do not make further copies.
        QCOMPARE(boxes.mid(1), (QStringList{QString(), QString()}));
        QVERIFY(readBytes(bak()) != good);  // the rotation went on; the copy is what kept it
        restart();
        // Each start appended its own connection to what it had loaded. "Kept" at the front shows
        // that the first start worked on the settings of the backup and not on defaults.
        QCOMPARE(names(Store::getConnectionList()),
                 (QStringList{QStringLiteral("Kept"), QStringLiteral("first"), QStringLiteral("second"),
                              QStringLiteral("third")}));
    }

    // Damaged settings whose last good copy cannot be made (a device that refuses every write):
    // the backup holds the settings from before the damage, and no save of this or a later
    // start replaces it until the copy is kept. Each box names the backup and the cause; the
    // start that can make the copy makes it, and only then do the saves rotate again.
    void lastGoodSettingsSurviveAFailedCopy()
    {
        Store::saveConnectionToFile(connection(QStringLiteral("Kept")));
        Store::waitForPendingWrites();
        Store::resetForTesting();
        QVERIFY(QFile::rename(dat(), bak()));
        const QByteArray good = readBytes(bak());
        writeFile(dat(), QByteArray("{\"recordType\": \"Preferences\", \"formatVersion\": 1, \"hostNa"));

        // The same three starts as above, but in each of them the copy fails with the given text.
        // main() hands that text to SettingsFile before the settings are loaded.
        const QStringList boxes = startAgain({QStringLiteral("first"), QStringLiteral("second"),
                                              QStringLiteral("third")},
                                             QStringLiteral("No space left on device"));
        QCOMPARE(boxes.size(), 3);
        QCOMPARE(readBytes(bak()), good);
        QCOMPARE(ombrel::singletons::SettingsFile::lastGoodCopies(dat()), QStringList());
        // One damaged copy after three starts: the first start moved it aside and saved a whole
        // file, so the later ones complain only about the copy that is still owed and not about
        // new damage.
        const QStringList damaged = ombrel::singletons::SettingsFile::damagedCopies(dat());
        QCOMPARE(damaged.size(), 1);
        // The copy takes its ending from the damaged file: "connections.dat.damaged-X" belongs to
        // "connections.dat.last-good-X". A later start can therefore still work out which name is
        // pending.
        const QString copy = dat() + QStringLiteral(".last-good-")
                             + damaged.first().mid(dat().size() + QStringLiteral(".damaged-").size());
        const QString pending = QStringLiteral("The backup \"%1\" holds the last good copy from before the damage, "
                                               "but it could not be kept as \"%2\": No space left on device. No "
                                               "save replaces the backup until that copy is kept; every start and "
                                               "save of the program tries again.")
                                    .arg(bak(), copy);
        QVERIFY2(boxes.at(0).contains(QStringLiteral("\nThe settings were taken from the backup \"%1\".\n").arg(bak())
                                      + pending),
                 qPrintable(boxes.at(0)));
        // The later starts read their settings whole, so their boxes leave out the sentence about
        // the backup and hold just the pending copy.
        QCOMPARE(boxes.mid(1), (QStringList{QStringLiteral("Settings could not be read: ") + pending,
                                            QStringLiteral("Settings could not be read: ") + pending}));

        // Without the failure text the copy succeeds. It still has the bytes from before the
        // damage, because the backup was not replaced by any save of the three starts before.
        const QStringList fourth = startAgain({QStringLiteral("fourth")});
        QCOMPARE(ombrel::singletons::SettingsFile::lastGoodCopies(dat()), QStringList{copy});
        QCOMPARE(readBytes(copy), good);
        QCOMPARE(fourth, QStringList{QStringLiteral("Settings could not be read: ")
                                     + ombrel::singletons::SettingsFile::lastGoodSentence(copy).trimmed()});
        QVERIFY(readBytes(bak()) != good);
        restart();
        // All four starts are in the list. Holding back the backup did not stop the saves of
        // "connections.dat" itself, so no work was lost while the copy was pending.
        QCOMPARE(names(Store::getConnectionList()),
                 (QStringList{QStringLiteral("Kept"), QStringLiteral("first"), QStringLiteral("second"),
                              QStringLiteral("third"), QStringLiteral("fourth")}));
    }

    // A settings file of a newer version of the program is whole: the window leaves it where
    // it is, says once per start that a newer version wrote it (no box for each refused save),
    // and no save of any start writes over it or moves it.
    void newerVersionsSettingsStayForThatVersion()
    {
        // An empty file name cannot be opened, so readJson() returns an empty object to build on.
        // Only three fields are set: the message expected below is about the format version and
        // not about missing fields, so the version is judged first.
        QJsonObject newer = readJson(QString());
        newer.insert(QStringLiteral("recordType"), QStringLiteral("Preferences"));
        newer.insert(QStringLiteral("formatVersion"), 99);
        newer.insert(QStringLiteral("connectionsVector"), QJsonArray{connection(QStringLiteral("Newer"))->toJson()});
        const QByteArray bytes = QJsonDocument(newer).toJson();
        writeFile(dat(), bytes);

        const QString box = QStringLiteral("Settings could not be read: The settings file \"%1\" could not be read: "
                                           "connections.dat was written by a newer version of the program (format "
                                           "version 99).\nIt was left in place for the newer version of the program "
                                           "that wrote it; the settings are not saved while it is there.\nThe program "
                                           "starts with the default settings.").arg(dat());
        // Each child saves several times, and settingsStartChild() writes down its boxes only
        // after the last save. One box per start therefore also covers the refused saves.
        QCOMPARE(startAgain({QStringLiteral("first"), QStringLiteral("second")}), (QStringList{box, box}));
        QCOMPARE(readBytes(dat()), bytes);
        // The pattern also matches a backup, a copy set aside, a last good copy and a lock file,
        // so this one name shows that the two starts left nothing else beside the file.
        QCOMPARE(QDir(folder()).entryList({QStringLiteral("connections.dat*")}, QDir::Files),
                 QStringList{QStringLiteral("connections.dat")});
    }

    // The backup is the last good copy: settings that were not read whole from
    // "connections.dat" (taken from the backup, or the defaults beside a backup that cannot be
    // opened) never replace it, however many saves follow.
    void backupKeepsTheLastGoodCopyAfterAnUnreadFile_data()
    {
        QTest::addColumn<QByteArray>("settings");  // empty: no connections.dat
        QTest::addColumn<bool>("backupUnreadable");
        QTest::addColumn<QString>("loaded");
        const QByteArray damaged("{\"recordType\": \"Preferences\", \"formatVersion\": 1, \"hostNa");
        QTest::newRow("damaged, backup read") << damaged << false << "good";
        QTest::newRow("missing, backup read") << QByteArray() << false << "good";
        QTest::newRow("damaged, backup cannot be opened") << damaged << true << "";
    }
    void backupKeepsTheLastGoodCopyAfterAnUnreadFile()
    {
        QFETCH(QByteArray, settings);
        QFETCH(bool, backupUnreadable);
        QFETCH(QString, loaded);
        Store::setConnectionNamae(QStringLiteral("good"));
        Store::saveConnectionToFile(connection(QStringLiteral("Kept")));
        Store::waitForPendingWrites();
        // The saved file becomes the backup, and the row decides what stands in its place: damaged
        // bytes or nothing at all.
        QVERIFY(QFile::rename(dat(), bak()));
        const QByteArray good = readBytes(bak());
        // readBytes() gives empty bytes for a file it cannot open, and the comparison in the loop
        // below would then compare nothing with nothing.
        QVERIFY(!good.isEmpty());
        if (!settings.isEmpty())
            writeFile(dat(), settings);
        Store::resetForTesting();
        {
            ombrel::test::PermissionBits bits;
            if (backupUnreadable) {
                // Some processes, such as those of root, read files whatever their permission bits
                // say. If that cannot be given up, the backup would still be readable and the row
                // would test something else, so it is skipped.
                if (!bits.hold())
                    QSKIP("this process cannot give up reading past permission bits");
                QVERIFY(QFile::setPermissions(bak(), {}));
            }
            // The load has to happen inside this block, while the permission bits still count.
            // When the backup cannot be opened, the name is the empty default.
            QCOMPARE(Store::getConnectionName(), loaded);
        }
        // Gives the backup its permissions back before the saves, because the loop has to read it
        // to compare it.
        QVERIFY(QFile::setPermissions(bak(), QFile::ReadOwner | QFile::WriteOwner));
        // One save would not be enough: the first finds no file that it could move to the backup,
        // while the second finds the one just written. Even that one must not replace the last
        // good copy.
        for (const QString &name : {QStringLiteral("second"), QStringLiteral("third")}) {
            Store::setConnectionNamae(name);
            Store::serializePreferences();
            QCOMPARE(readJson(dat()).value(QStringLiteral("currentConnectionName")).toString(), name);
            QCOMPARE(readBytes(bak()), good);
        }
    }

    // A settings file that cannot be opened (no permission) may be whole: it is not kept aside
    // as damaged but left where it is, the backup is used, and a save is refused with the
    // reason instead of writing over it.
    void settingsFileWithoutPermissionStaysInPlace()
    {
        Store::setConnectionNamae(QStringLiteral("kept"));
        Store::serializePreferences();
        // The second save moves the first file to the backup, so both files hold the name "kept"
        // and the settings can be taken from the backup.
        Store::serializePreferences();
        QVERIFY(QFileInfo::exists(bak()));
        QFile file(dat());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        file.close();
        Store::resetForTesting();
        QVERIFY(QFile::setPermissions(dat(), {}));
        // Gives the permissions back however the test ends, also by the skip below or a failed
        // check, so that the home can be used and removed normally.
        const auto readable = qScopeGuard([&] { QFile::setPermissions(dat(), QFile::ReadOwner | QFile::WriteOwner); });
        ombrel::test::PermissionBits bits;
        if (!bits.hold())
            QSKIP("this process cannot give up reading past permission bits");

        QCOMPARE(Store::getConnectionName(), QStringLiteral("kept"));
        QCOMPARE(interaction->told(),
                 QStringList{QStringLiteral("Settings could not be read: The settings file \"%1\" could not be read: "
                                            "connections.dat cannot be opened: Permission denied\nIt was left in "
                                            "place: it may be whole.\nThe settings were taken from the backup \"%2\".")
                                 .arg(dat(), bak())});
        // Forgets the box shown at loading, so that the next comparison sees only what the refused
        // save says.
        interaction->clear();
        Store::setConnectionNamae(QStringLiteral("changed"));
        Store::serializePreferences();
        QCOMPARE(interaction->told(),
                 QStringList{QStringLiteral("Settings could not be saved: connections.dat cannot be written: "
                                            "connections.dat cannot be opened: Permission denied. It was left as it "
                                            "is.\nThe file on disk was left as it was. The changes are kept while the "
                                            "program runs and saved again at the next opportunity.")});
        QVERIFY(damagedCopies().isEmpty());
        QVERIFY(QFile::setPermissions(dat(), QFile::ReadOwner | QFile::WriteOwner));
        // The same QFile is opened a second time for the comparison with the bytes read before.
        // That is possible because it was closed above.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), bytes);
    }

    void damagedFileWithoutBackupGivesDefaults()
    {
        writeFile(dat(), QByteArray("{\"recordType\": \"Preferences\""));
        QCOMPARE(Store::getConnectionName(), QStringLiteral(""));
        QCOMPARE(damagedCopies().size(), 1);
        QCOMPARE(interaction->notes().size(), 1);
        QVERIFY(interaction->notes().first().text.endsWith(QStringLiteral("The program starts with the default settings.")));
        // A second access must not load again or repeat the box, so the number of notes stays at
        // one.
        Store::getConnectionList();
        QCOMPARE(interaction->notes().size(), 1);  // told once
    }

    void unknownExtraFieldsAreIgnored()
    {
        QJsonObject x = connection(QStringLiteral("X"))->toJson();
        x.insert(QStringLiteral("futureFlag"), true);
        // The unknown entries stand beside known ones, both in the settings and inside a
        // connection. The known values checked below show that the unknown ones were skipped and
        // did not stop the reading.
        writeFile(dat(), settingsFile({{"someLaterSetting", QJsonArray{1, 2}}, {"currentConnectionName", "X"},
                                       {"print_scaling", 55}, {"connectionsVector", QJsonArray{x}}}));
        QCOMPARE(Store::getConnectionName(), QStringLiteral("X"));
        QVERIFY(Store::connectionNameExists(QStringLiteral("X")));
        QCOMPARE(Store::preferences().print_scaling, 55);
        QVERIFY(interaction->notes().isEmpty());
        QVERIFY(damagedCopies().isEmpty());
    }

    void backgroundSaveReplacesByNameAndMovesToTheEnd()
    {
        Store::saveConnectionToFile(connection(QStringLiteral("Prod"), QStringLiteral("old")));
        Store::saveConnectionToFile(connection(QStringLiteral("Test")));
        // Names are compared without regard to case, so "prod" replaces "Prod". The old entry is
        // removed and the new one appended, which turns Prod, Test into Test, prod.
        Store::saveConnectionToFile(connection(QStringLiteral("prod"), QStringLiteral("new")));
        // The list changes at once; the file follows.
        QCOMPARE(names(Store::preferences().connectionsVector), (QStringList{QStringLiteral("Test"), QStringLiteral("prod")}));
        Store::waitForPendingWrites();
        restart();
        QCOMPARE(names(Store::preferences().connectionsVector), (QStringList{QStringLiteral("Test"), QStringLiteral("prod")}));
        QCOMPARE(Store::getConnectionDOOrNull(QStringLiteral("prod"))->getHostName(), QStringLiteral("new"));
    }

    void foregroundAndBackgroundWritesNeverLoseTheNewestState()
    {
        for (int i = 0; i < 40; ++i) {
            // The names run from C0 to C6 and repeat, so 40 saves leave seven connections. For i =
            // 0, 5 and so on up to 35 a foreground save is mixed in, while background saves may
            // still be queued.
            Store::saveConnectionToFile(connection(QStringLiteral("C%1").arg(i % 7)));
            if (i % 5 == 0)
                Store::serializePreferences();
        }
        Store::setConnectionNamae(QStringLiteral("last"));
        Store::serializePreferences();
        // The last foreground save holds the newest state. If an older queued write could still
        // land after it, the name "last" would be gone from the file once all writes are done.
        Store::waitForPendingWrites();
        const QJsonObject onDisk = readJson(dat());
        QCOMPARE(onDisk.value(QStringLiteral("currentConnectionName")).toString(), QStringLiteral("last"));
        QCOMPARE(onDisk.value(QStringLiteral("connectionsVector")).toArray().size(), 7);
        QDir dir(folder());
        // A save writes to a ".new" file before it takes the place of the real one. None may be
        // left, and hidden files are listed too, so that a name with a leading dot is not
        // overlooked.
        QCOMPARE(dir.entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".new")), QStringList());
    }

    void writeCreatesAMissingFolderPrivately()
    {
        QVERIFY(!QFileInfo::exists(folder()));
        Store::serializePreferences();
        QVERIFY(QFileInfo::exists(dat()));
        QCOMPARE(mode(folder()), 0700);
    }

    void upgradeDialogFlagKeepsOneElement()
    {
        Store::setcheckForUpgradesDialog(false);
        Store::setcheckForUpgradesDialog(false);
        QVERIFY(!Store::checkForUpgradesDialog());
        // The flag is kept as the only element of a list. A setter that appended would leave two
        // elements after two calls, while readers expect one.
        QCOMPARE(Store::preferences().variable_8_list.size(), 1);
    }

    void installationLocationIsRecordedOnce()
    {
        Store::setInstallationLocation();
        const QString first = Store::getInstallationLocation();
        QCOMPARE(first, QDir::currentPath());
        // The working directory is changed so that a second recording would store another path.
        // The location still being the first one proves that the call changed nothing.
        QDir::setCurrent(home->path());
        Store::setInstallationLocation();
        QCOMPARE(Store::getInstallationLocation(), first);
        QDir::setCurrent(first);
        // A record without the list (earlier release) records nothing.
        Store::preferences().variable_2_list.reset();
        Store::setInstallationLocation();
        QVERIFY(!Store::preferences().variable_2_list.has_value());
    }

    // Two running instances over one home, both started before either saves: each saves a
    // connection, a task and a search filter of one connection, and one removes a
    // connection; the files end with both saves and without the removed connection, and each
    // store's later write keeps the other's.
    void twoInstancesKeepEachOthersSaves()
    {
        // Each save puts its filter at the front, so saving from e to a gives the list a, b, c, d,
        // e.
        for (const char *f : {"(e=1)", "(d=1)", "(c=1)", "(b=1)", "(a=1)"})
            Store::saveConnectionFilter(QStringLiteral("Corp C"), QLatin1String(f), QLatin1String(f));
        Store::saveConnectionToFile(connection(QStringLiteral("Corp C")));
        Store::saveConnectionToFile(connection(QStringLiteral("Old")));
        Store::waitForPendingWrites();
        // This process lets go of the settings, so that only the two children write from here on.
        Store::resetForTesting();

        const auto start = [&](QProcess &child, const QString &name, const QString &remove) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("HOME"), home->path());
            env.insert(QStringLiteral("OMBREL_INSTANCE_CHILD"), name);
            env.insert(QStringLiteral("OMBREL_REMOVE"), remove);
            child.setProcessEnvironment(env);
            child.setProcessChannelMode(QProcess::ForwardedChannels);
            child.start(QCoreApplication::applicationFilePath(), {});
        };
        QProcess first;
        QProcess second;
        start(first, QStringLiteral("First"), QStringLiteral("Old"));
        start(second, QStringLiteral("Second"), QString());
        // Neither child may go on before both have loaded. Both then start from the same state,
        // and the second saves with a record that knows nothing of the first one's changes.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(folder() + QStringLiteral("/First.loaded"))
                                     && QFileInfo::exists(folder() + QStringLiteral("/Second.loaded")),
                                 60000);
        writeFile(folder() + QStringLiteral("/First.go"), "");
        // The first child ends before the second is released. The second one's save then surely
        // meets a changed file on disk and has to merge with it, which makes the expected order of
        // the lists fixed.
        QVERIFY(first.waitForFinished(60000));
        QCOMPARE(first.exitCode(), 0);
        writeFile(folder() + QStringLiteral("/Second.go"), "");
        QVERIFY(second.waitForFinished(60000));
        QCOMPARE(second.exitCode(), 0);

        QStringList saved;
        for (const QJsonValue &c : readJson(dat()).value(QStringLiteral("connectionsVector")).toArray())
            saved.append(c.toObject().value(QStringLiteral("connectionName")).toString());
        saved.sort();
        // "Old" is gone although the second child had it in memory: it did not change that
        // connection, so the removal by the first child counts. The names are sorted because only
        // their presence matters here.
        QCOMPARE(saved, QStringList({"Corp C", "First", "Second"}));
        QStringList taskNames;
        for (const QJsonValue &t : readJson(folder() + QStringLiteral("/unattendedExport.dat"))
                                       .value(QStringLiteral("unattendedExportDOList"))
                                       .toArray())
            taskNames.append(t.toObject().value(QStringLiteral("stage3_jobName")).toString());
        taskNames.sort();
        QCOMPARE(taskNames, QStringList({"First", "Second"}));
        const QJsonObject corp = readJson(dat())
                                     .value(QStringLiteral("connectionSpecificMap"))
                                     .toObject()
                                     .value(QStringLiteral("Corp C"))
                                     .toObject();
        for (const char *key : {"filter", "rawFilter"}) {
            // The second child has its own filter before a to d, and the file has the first
            // child's before a to d. The merge puts both new ones in front, its own first, and
            // keeps five entries, so d and e drop out.
            QCOMPARE(corp.value(QLatin1String(key)).toArray().toVariantList(),
                     QVariantList({"(cn=Second)", "(cn=First)", "(a=1)", "(b=1)", "(c=1)"}));
        }
    }

    // Eight running instances over one home without a settings file, all started before any
    // saves: each saves the first report setting of a connection of its own (the first record
    // of the per-connection map, the only element of its list), all at once. Every one of
    // them is in the file.
    void firstPerConnectionRecordsOfManyInstancesAreAllKept()
    {
        QStringList connections;
        for (int n = 1; n <= 8; ++n)
            connections << QStringLiteral("Conn %1").arg(n);
        Store::resetForTesting();
        // Nothing has been saved yet, so the folder does not exist, and the children need it for
        // their ".loaded" files.
        QVERIFY(QDir().mkpath(folder()));
        std::vector<std::unique_ptr<QProcess>> children;
        for (const QString &name : std::as_const(connections)) {
            auto child = std::make_unique<QProcess>();
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("HOME"), home->path());
            env.insert(QStringLiteral("OMBREL_REPORT_SETTING_CHILD"), name);
            child->setProcessEnvironment(env);
            child->setProcessChannelMode(QProcess::ForwardedChannels);
            child->start(QCoreApplication::applicationFilePath(), {});
            children.push_back(std::move(child));
        }
        for (const QString &name : std::as_const(connections))
            QTRY_VERIFY_WITH_TIMEOUT(
                QFileInfo::exists(folder() + QLatin1Char('/') + name + QStringLiteral(".loaded")), 60000);
        // Confirms the starting point: all eight have loaded and no settings file exists, so none
        // of them has an earlier state on disk to compare with.
        QVERIFY(!QFileInfo::exists(dat()));
        // All children are released together, so their saves compete for the file. Each has to
        // merge with whatever the ones before it wrote.
        for (const QString &name : std::as_const(connections))
            writeFile(folder() + QLatin1Char('/') + name + QStringLiteral(".go"), "");
        for (const auto &child : children) {
            QVERIFY(child->waitForFinished(60000));
            QCOMPARE(child->exitCode(), 0);
        }
        const QJsonArray list = readJson(dat()).value(QStringLiteral("variable_1_list")).toArray();
        // The list has to stay at one element with all eight connections in its map. Joining the
        // lists element by element would give eight maps, and replacing them would leave only the
        // last writer's.
        QCOMPARE(list.size(), 1);
        const QJsonObject byConnection = list.first().toObject();
        QStringList kept = byConnection.keys();
        kept.sort();
        QCOMPARE(kept, connections);
        for (const QString &name : std::as_const(connections)) {
            QCOMPARE(byConnection.value(name).toObject().value(QStringLiteral("variable_5_list")).toArray(),
                     QJsonArray{QStringLiteral("/reports/%1.pdf").arg(name)});
        }
    }

    // A save on the UI thread while another running instance holds "connections.dat.lock",
    // behind a background save that waits for it too, keeps the thread's events going: a timer
    // keeps firing during the wait, and both saves land, in order, once the lock goes.
    void uiThreadSaveWaitsWithoutFreezing()
    {
        Store::serializePreferences();
        const QString lockPath = dat() + QStringLiteral(".lock");
        const QString release = folder() + QStringLiteral("/release-the-lock");
        QProcess holder;
        QVERIFY(startLockHolder(holder, lockPath, release));
        // Also runs when a check fails: it writes the release file, waits for the child to end and
        // removes the files used as signals, so no process is left behind.
        const auto cleanUp = qScopeGuard([&] {
            writeFile(release, "");
            holder.waitForFinished(30000);
            QFile::remove(lockPath);
            QFile::remove(release);
            QFile::remove(folder() + QStringLiteral("/lock-held"));
        });
        QVERIFY(QFileInfo::exists(lockPath));

        int ticks = 0;
        QTimer ticker;
        ticker.setInterval(20);
        // The timer fires only while this thread handles events, so the count tells whether the
        // save kept doing so during its wait.
        connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
        ticker.start();
        // The lock goes after 1.5 s, from another thread (the UI thread is the one saving).
        std::thread releaser([&] {
            QThread::msleep(1500);
            writeFile(release, "");
        });
        // Joins the thread on every way out of the test. Destroying a std::thread that is still
        // joinable ends the whole program, so this guard has to be declared after the thread and
        // is therefore run before the thread is destroyed.
        const auto joinReleaser = qScopeGuard([&releaser] { releaser.join(); });
        QElapsedTimer clock;
        clock.start();
        // The background writer waits for the lock first; the UI thread's save then waits
        // for both.
        Store::saveConnectionToFile(connection(QStringLiteral("saved in the background")));
        // Gives the background writer time to reach the lock, so that the foreground save finds
        // another save of its own process ahead of it.
        QThread::msleep(100);
        Store::setConnectionNamae(QStringLiteral("saved after the lock went"));
        Store::serializePreferences();
        QTRY_COMPARE_WITH_TIMEOUT(readJson(dat()).value(QStringLiteral("currentConnectionName")).toString(),
                                  QStringLiteral("saved after the lock went"), 20000);
        Store::waitForPendingWrites();
        // Reads the file itself and not the record in memory, to show that the background save
        // reached the disk as well and was not overwritten by the later one.
        QCOMPARE(names(Store::loadConnectionFromFile(dat())->connectionsVector).filter(QStringLiteral("background")),
                 QStringList{QStringLiteral("saved in the background")});
        QCOMPARE(readJson(dat()).value(QStringLiteral("currentConnectionName")).toString(),
                 QStringLiteral("saved after the lock went"));
        // The limit is a little below the 1500 ms of the releasing thread, because the clock
        // starts slightly after that thread does.
        QVERIFY2(clock.elapsed() >= 1400, "the save waited for the lock");
        // About 75 ticks in 1.5 s; a frozen thread has none until the save is over.
        const int ticksWhileWaiting = ticks;
        QVERIFY2(ticksWhileWaiting >= 25, qPrintable(QString::number(ticksWhileWaiting)));
        QVERIFY(interaction->notes().isEmpty());
    }

    // A lock of a running instance is never taken over, however old its file: the save
    // waits for it until the bound, then fails with the settings message, and the holder
    // keeps its lock.
    void liveInstancesLockIsNeverTakenOver()
    {
        Store::setConnectionNamae(QStringLiteral("before"));
        Store::serializePreferences();
        const QByteArray before = readBytes(dat());
        const QString lockPath = dat() + QStringLiteral(".lock");
        const QString release = folder() + QStringLiteral("/release-the-lock");
        QProcess holder;
        QVERIFY(startLockHolder(holder, lockPath, release));
        // Shortens the wait so that the test need not sit through the normal bound. The guard
        // below sets the value to 0 again, also when a check fails.
        ombrel::singletons::SettingsFile::setLockWaitForTesting(1500);
        const auto cleanUp = qScopeGuard([&] {
            ombrel::singletons::SettingsFile::setLockWaitForTesting(0);
            writeFile(release, "");
            holder.waitForFinished(30000);
            QFile::remove(release);
            QFile::remove(folder() + QStringLiteral("/lock-held"));
        });
        // An hour old: past any stale time by age.
        const QDateTime hourAgo = QDateTime::currentDateTime().addSecs(-3600);
        {
            QFile file(lockPath);
            // Opened for reading and writing, which keeps the content. Opening for writing alone
            // would empty the lock file, and it would no longer name its holder.
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(hourAgo, QFileDevice::FileModificationTime));
        }
        QElapsedTimer clock;
        clock.start();
        Store::setConnectionNamae(QStringLiteral("not while the other instance writes"));
        Store::serializePreferences();
        // The save had to wait out almost the whole 1500 ms before giving up. An early return
        // would mean that it had not waited for the holder or had taken its lock.
        QVERIFY2(clock.elapsed() >= 1400, qPrintable(QString::number(clock.elapsed())));
        QCoreApplication::processEvents();
        QTRY_COMPARE(interaction->notes().size(), 1);
        QCOMPARE(interaction->notes().first().title, QStringLiteral("Settings could not be saved"));
        QVERIFY2(interaction->notes().first().text.startsWith(
                     QStringLiteral("connections.dat cannot be written: another running instance of the program holds "
                                    "connections.dat.lock")),
                 qPrintable(interaction->notes().first().text));
        QCOMPARE(readBytes(dat()), before);
        qint64 pid = 0;
        QString host, application;
        // Reads the holder's identity from the lock file without trying to take the lock. The
        // process number has to be that of the child, which shows that the file was not replaced
        // during the failed save.
        QVERIFY(QLockFile(lockPath).getLockInfo(&pid, &host, &application));
        QCOMPARE(pid, holder.processId());
    }

    // A lock made on another host (a home folder shared by two machines, one of which stopped
    // while saving) cannot be judged here and is never taken over: the failure names the host
    // and the lock file's full path and says to remove it; once removed as told, the save
    // goes through.
    void otherHostsLockNamesHostAndFile()
    {
        Store::setConnectionNamae(QStringLiteral("before"));
        Store::serializePreferences();
        const QByteArray before = readBytes(dat());
        const QString lockPath = dat() + QStringLiteral(".lock");
        // QLockFile's own contents: process, program, host, machine and boot identities.
        writeFile(lockPath, "4242\nombrel\nother-machine.example\n0123456789abcdef0123456789abcdef\n"
                            "fedcba98-7654-3210-fedc-ba9876543210\n");
        // A short wait is enough, since nobody will release this lock. The save has to fail in the
        // end, and the test is about what it says then.
        ombrel::singletons::SettingsFile::setLockWaitForTesting(300);
        const auto cleanUp = qScopeGuard([&] {
            ombrel::singletons::SettingsFile::setLockWaitForTesting(0);
            QFile::remove(lockPath);
        });
        Store::setConnectionNamae(QStringLiteral("not over another host's lock"));
        Store::serializePreferences();
        QCoreApplication::processEvents();
        QTRY_COMPARE(interaction->notes().size(), 1);
        QCOMPARE(interaction->notes().first().title, QStringLiteral("Settings could not be saved"));
        // The placeholder %1 stands in the text twice, and one arg() fills in both. The path is
        // the full one, so the user can remove the file as told.
        const QString expected =
            QStringLiteral("connections.dat cannot be written: the lock file %1 was made by the program on the host "
                           "\"other-machine.example\" (process 4242), which cannot be checked from this machine. "
                           "If the program no longer runs on other-machine.example (it may have stopped while "
                           "saving), remove %1 and save again.")
                .arg(lockPath);
        QVERIFY2(interaction->notes().first().text.startsWith(expected),
                 qPrintable(interaction->notes().first().text));
        QCOMPARE(readBytes(dat()), before);
        // The failed save must leave the lock in place, as it may belong to a program still
        // running on the other host. Only the removal by hand below opens the way.
        QVERIFY(QFileInfo::exists(lockPath));

        QVERIFY(QFile::remove(lockPath));
        Store::serializePreferences();
        QCOMPARE(readJson(dat()).value(QStringLiteral("currentConnectionName")).toString(),
                 QStringLiteral("not over another host's lock"));
    }

    // A lock file that no running instance holds is taken over at once: one made by an
    // instance killed before it wrote anything in it, one that holds no lock's contents, and
    // one of an instance that ended without letting it go.
    void abandonedLockIsTakenOverAtOnce_data()
    {
        QTest::addColumn<QString>("left");
        QTest::newRow("empty file") << "empty";
        QTest::newRow("not a lock") << "garbage";
        QTest::newRow("instance gone") << "gone";
    }
    void abandonedLockIsTakenOverAtOnce()
    {
        QFETCH(QString, left);
        Store::serializePreferences();
        const QString lockPath = dat() + QStringLiteral(".lock");
        if (left == QLatin1String("empty")) {
            // Both files written here name no process that could be running, so nothing can be
            // waiting behind them.
            writeFile(lockPath, "");
        } else if (left == QLatin1String("garbage")) {
            writeFile(lockPath, "not a lock file of any process\n");
        } else {
            QProcess gone;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("OMBREL_ABANDON_LOCK"), lockPath);
            gone.setProcessEnvironment(env);
            gone.setProcessChannelMode(QProcess::ForwardedChannels);
            gone.start(QCoreApplication::applicationFilePath(), {});
            // The child has to be gone before the save, so that the process number in the lock
            // file belongs to no running instance.
            QVERIFY(gone.waitForFinished(30000));
            QCOMPARE(gone.exitCode(), 0);
        }
        // Without this check the test would also pass if no lock file had been left at all.
        QVERIFY(QFileInfo::exists(lockPath));
        QElapsedTimer clock;
        clock.start();
        Store::setConnectionNamae(QStringLiteral("saved over the abandoned lock"));
        Store::serializePreferences();
        // At once, where the lock used to hold every save for 30 s.
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(readJson(dat()).value(QStringLiteral("currentConnectionName")).toString(),
                 QStringLiteral("saved over the abandoned lock"));
        // The save took over the lock and then released it, which removes the file, so the next
        // save meets no obstacle.
        QVERIFY(!QFileInfo::exists(lockPath));
        QCoreApplication::processEvents();
        QVERIFY(interaction->notes().isEmpty());
    }

    // The merge of one record, field by field and connection by connection.
    void mergeKeepsEachSidesChanges_data()
    {
        // The base is the state both sides started from, mine is the record in memory, and disk is
        // what another instance wrote since. Whether a side changed something is judged against
        // the base, not against the other side.
        QTest::addColumn<QByteArray>("base");
        QTest::addColumn<QByteArray>("mine");
        QTest::addColumn<QByteArray>("disk");
        QTest::addColumn<QByteArray>("merged");
        QTest::newRow("changed here") << QByteArray(R"({"a":1,"b":1})") << QByteArray(R"({"a":2,"b":1})")
                                      << QByteArray(R"({"a":1,"b":1})") << QByteArray(R"({"a":2,"b":1})");
        QTest::newRow("changed there") << QByteArray(R"({"a":1,"b":1})") << QByteArray(R"({"a":1,"b":1})")
                                       << QByteArray(R"({"a":1,"b":3})") << QByteArray(R"({"a":1,"b":3})");
        QTest::newRow("both: here wins") << QByteArray(R"({"a":1})") << QByteArray(R"({"a":2})")
                                         << QByteArray(R"({"a":3})") << QByteArray(R"({"a":2})");
        // Inside a map each key is judged alone. The file no longer has x, and this side left it
        // unchanged, so it goes; y was added here and z there, so both stay.
        QTest::newRow("maps by key") << QByteArray(R"({"m":{"x":1}})") << QByteArray(R"({"m":{"x":1,"y":2}})")
                                     << QByteArray(R"({"m":{"z":3}})") << QByteArray(R"({"m":{"y":2,"z":3}})");
        // Records in a list are matched by name and not by position. A takes the 2 from here and C
        // the 5 from the file. B was removed here and not changed there, so it goes. The new ones
        // stay, N from here before M from the file.
        QTest::newRow("named records")
            << QByteArray(R"({"c":[{"connectionName":"A","p":1},{"connectionName":"B","p":1},{"connectionName":"C","p":1}]})")
            << QByteArray(R"({"c":[{"connectionName":"A","p":2},{"connectionName":"C","p":1},{"connectionName":"N","p":1}]})")
            << QByteArray(R"({"c":[{"connectionName":"A","p":1},{"connectionName":"B","p":1},{"connectionName":"C","p":5},{"connectionName":"M","p":1}]})")
            << QByteArray(R"({"c":[{"connectionName":"A","p":2},{"connectionName":"C","p":5},{"connectionName":"N","p":1},{"connectionName":"M","p":1}]})");
        // Recent lists: what either side put in front stays, this side's first, once each.
        QTest::newRow("recent: both used one again")
            << QByteArray(R"({"m":{"C":{"filter":["a","b","c","d","e"]}}})")
            << QByteArray(R"({"m":{"C":{"filter":["b","a","c","d","e"]}}})")
            << QByteArray(R"({"m":{"C":{"filter":["c","a","b","d","e"]}}})")
            << QByteArray(R"({"m":{"C":{"filter":["b","c","a","d","e"]}}})");
        // Both new entries go in front, x from here before y from the file, followed by the common
        // ones up to five. So a, b and c stay, while d and e drop out.
        QTest::newRow("recent: both added one")
            << QByteArray(R"({"m":{"C":{"rawFilter":["a","b","c","d","e"]}}})")
            << QByteArray(R"({"m":{"C":{"rawFilter":["x","a","b","c","d"]}}})")
            << QByteArray(R"({"m":{"C":{"rawFilter":["y","a","b","c","d"]}}})")
            << QByteArray(R"({"m":{"C":{"rawFilter":["x","y","a","b","c"]}}})");
        // There is no base for these lists, so everything in them is new. The entry x is on both
        // sides and appears once, in the place this side gave it.
        QTest::newRow("recent: new lists")
            << QByteArray(R"({"m":{}})")
            << QByteArray(R"({"m":{"C":{"searchBase":["x"],"returningAttributes":["cn"]}}})")
            << QByteArray(R"({"m":{"C":{"searchBase":["y","x"],"returningAttributes":["sn"]}}})")
            << QByteArray(R"({"m":{"C":{"searchBase":["x","y"],"returningAttributes":["cn","sn"]}}})");
        // The file no longer has a and b, and this side only added x. The clearing counts for the
        // old entries, and the new one survives it.
        QTest::newRow("recent: cleared there, added here")
            << QByteArray(R"({"m":{"C":{"csvFileName":["a","b"]}}})")
            << QByteArray(R"({"m":{"C":{"csvFileName":["x","a","b"]}}})")
            << QByteArray(R"({"m":{"C":{"csvFileName":[]}}})")
            << QByteArray(R"({"m":{"C":{"csvFileName":["x"]}}})");
        QTest::newRow("recent: report settings' file lists")
            << QByteArray(R"({"variable_1_list":[{"C":{"variable_5_list":["a"]}}]})")
            << QByteArray(R"({"variable_1_list":[{"C":{"variable_5_list":["x","a"]}}]})")
            << QByteArray(R"({"variable_1_list":[{"C":{"variable_5_list":["y","a"]}}]})")
            << QByteArray(R"({"variable_1_list":[{"C":{"variable_5_list":["x","y","a"]}}]})");
        QTest::newRow("list of one map, made on both sides")
            << QByteArray(R"({})") << QByteArray(R"({"variable_1_list":[{"A":{"p":1}}]})")
            << QByteArray(R"({"variable_1_list":[{"B":{"p":2}}]})")
            << QByteArray(R"({"variable_1_list":[{"A":{"p":1},"B":{"p":2}}]})");
        // The key p of A was set to 1 here and to 3 in the file, and the base has neither, so this
        // side wins. B exists only in the file and is added to the same map, so the list still has
        // one element.
        QTest::newRow("list of one map, made empty here")
            << QByteArray(R"({"variable_1_list":[]})") << QByteArray(R"({"variable_1_list":[{"A":{"p":1}}]})")
            << QByteArray(R"({"variable_1_list":[{"A":{"p":3},"B":{"p":2}}]})")
            << QByteArray(R"({"variable_1_list":[{"A":{"p":1},"B":{"p":2}}]})");
        // Host names keep ten entries where the filter lists above keep five. With x and y in
        // front, the old entries a to h fit, and i and j drop out.
        QTest::newRow("recent: host names, ten")
            << QByteArray(R"({"hostNames":["a","b","c","d","e","f","g","h","i","j"]})")
            << QByteArray(R"({"hostNames":["x","a","b","c","d","e","f","g","h","i"]})")
            << QByteArray(R"({"hostNames":["y","a","b","c","d","e","f","g","h","i"]})")
            << QByteArray(R"({"hostNames":["x","y","a","b","c","d","e","f","g","h"]})");
        // A list of this name at the top level is an ordinary field. Both sides changed it, so it
        // is taken whole from this side and y is not added.
        QTest::newRow("not recent: top-level reserved list")
            << QByteArray(R"({"variable_2_list":["a"]})") << QByteArray(R"({"variable_2_list":["x"]})")
            << QByteArray(R"({"variable_2_list":["y"]})") << QByteArray(R"({"variable_2_list":["x"]})");
    }
    void mergeKeepsEachSidesChanges()
    {
        QFETCH(QByteArray, base);
        QFETCH(QByteArray, mine);
        QFETCH(QByteArray, disk);
        QFETCH(QByteArray, merged);
        // Comparing parsed objects leaves spacing and the order of keys out of account. The order
        // within lists still counts, and the rows rely on it.
        const auto object = [](const QByteArray &json) { return QJsonDocument::fromJson(json).object(); };
        // The last argument names the field by which records in a list are matched, here
        // connectionName. The password test below passes none, as its objects hold no list.
        QCOMPARE(ombrel::singletons::SettingsFile::merge(object(base), object(mine), object(disk),
                                                         {QStringLiteral("connectionName")}),
                 object(merged));
    }

    // A stored password protected again (a new nonce) is no change: the other instance's
    // new password stays.
    void mergeComparesProtectedPasswordsByTheirText()
    {
        using ombrel::util::encrypter::EncryptDecrypt;
        const QJsonObject base{{"pw", EncryptDecrypt::encryptPassword(QStringLiteral("old"))}};
        // The same password protected a second time gives another text. Compared as texts, this
        // side would seem to have changed it and would win, which would bring back the old
        // password over the new one in the file.
        const QJsonObject mine{{"pw", EncryptDecrypt::encryptPassword(QStringLiteral("old"))}};
        const QJsonObject disk{{"pw", EncryptDecrypt::encryptPassword(QStringLiteral("new"))}};
        QCOMPARE(ombrel::singletons::SettingsFile::merge(base, mine, disk, {}), disk);
    }

    void factoryResetRemovesTheFilesAtExit()
    {
        // The reset acts at process exit, so it runs in a child process.
        Store::addToSqlHistory(ombrel::sql::HistoryDO(QStringLiteral("t"), QStringLiteral("c"), QStringLiteral("s"),
                                                      QString(), QString()));
        // Two saves, because only the second one creates the backup, and the reset has to be
        // tested on both files.
        Store::serializePreferences();
        Store::serializePreferences();
        // Under the home folder, wherever the program was started from.
        const QString log = home->path() + QStringLiteral("/ombrelreportslogs/scheduler.txt");
        QCOMPARE(Store::scheulerlogs(), log);
        // A log of nearly the same name in another folder must survive, just like the saved tasks:
        // the reset removes particular files and does not clear out whatever lies near them.
        const QString otherLog = folder() + QStringLiteral("/../OmbrelAdminReportsLogs/scheduler.log");
        writeFile(otherLog, "keep");
        const QString tasks = folder() + QStringLiteral("/unattendedExport.dat");
        writeFile(tasks, "{}");
        QVERIFY(QFileInfo::exists(bak()));
        QVERIFY(QFileInfo::exists(folder() + QStringLiteral("/history.dat")));

        QTemporaryDir workDir;
        writeFile(log, "log");
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home->path());
        env.insert(QStringLiteral("OMBREL_FACTORY_RESET_CHILD"), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        // The child starts in a folder that is not the home. If the log path depended on the
        // working directory, the log under the home would still be there after the reset.
        child.setWorkingDirectory(workDir.path());
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitCode(), 0);

        // The child saves again after asking for the reset, so a missing file shows that the
        // removal comes after those writes or that they were not made.
        QVERIFY(!QFileInfo::exists(dat()));
        QVERIFY(!QFileInfo::exists(bak()));
        QVERIFY(!QFileInfo::exists(folder() + QStringLiteral("/history.dat")));
        QVERIFY(!QFileInfo::exists(log));
        QVERIFY(QFileInfo::exists(tasks));
        QVERIFY(QFileInfo::exists(otherLog));
    }
};

// A second running instance (twoInstancesKeepEachOthersSaves): loads the stores, says so
// with "<name>.loaded" in the settings folder, waits for "<name>.go", then removes the
// connection named in OMBREL_REMOVE (when set), saves the filter "(cn=<name>)" of "Corp C",
// the connection and the task <name>.
static int instanceChild(const QString &name)
{
    const QString folder = ombrel::shell::StaticVersion::settingsFolder();
    // Both stores have to be loaded before the ".loaded" file appears. A store loaded later could
    // already contain the other child's changes, and there would be nothing left to merge.
    Store::getConnectionList();
    auto &tasks = ombrel::singletons::UnattendedExportSingleton::instance();
    QFile loaded(folder + QLatin1Char('/') + name + QStringLiteral(".loaded"));
    if (!loaded.open(QIODevice::WriteOnly))
        return 2;
    loaded.close();
    QDeadlineTimer deadline(60000);
    while (!QFileInfo::exists(folder + QLatin1Char('/') + name + QStringLiteral(".go"))) {
        // Ends the child if the parent failed and never writes the ".go" file, so that no process
        // stays behind. Each cause has its own exit code, which the parent's comparison with 0
        // shows.
        if (deadline.hasExpired())
            return 3;
        QThread::msleep(10);
    }
    if (const QString remove = qEnvironmentVariable("OMBREL_REMOVE"); !remove.isEmpty())
        Store::removeConnectionName(remove);
    const QString filter = QStringLiteral("(cn=%1)").arg(name);
    Store::saveConnectionFilter(QStringLiteral("Corp C"), filter, filter);
    Store::saveConnectionToFile(connection(name));
    // The saves above may still be on their way to the file. The parent reads it right after this
    // process has ended.
    Store::waitForPendingWrites();
    auto task = std::make_shared<ombrel::schedulerjobs::scheduler::UnAttendedExportDO>();
    task->setStage3_jobName(name);
    // The tasks were loaded before the other child saved its own, so this list has only the new
    // task. The write that follows has to add it to what the file holds by then.
    tasks.scheduleJobsDO()->unattendedExportDOList.append(task);
    QString error;
    if (!tasks.serializeExportDO(&error)) {
        qWarning("%s", qPrintable(error));
        return 4;
    }
    return 0;
}

// A running instance of firstPerConnectionRecordsOfManyInstancesAreAllKept: loads the settings,
// says so with "<connection>.loaded", and when "<connection>.go" appears saves a PDF file name
// of that connection and writes the settings.
static int reportSettingChild(const QString &connectionName)
{
    const QString folder = ombrel::shell::StaticVersion::settingsFolder();
    // Loads the settings while no file exists yet. This has to come before the ".loaded" file,
    // which the parent takes as proof that this instance knows no other one's settings.
    Store::instance();
    QFile loaded(folder + QLatin1Char('/') + connectionName + QStringLiteral(".loaded"));
    if (!loaded.open(QIODevice::WriteOnly))
        return 2;
    loaded.close();
    QDeadlineTimer deadline(60000);
    while (!QFileInfo::exists(folder + QLatin1Char('/') + connectionName + QStringLiteral(".go"))) {
        if (deadline.hasExpired())
            return 3;
        QThread::msleep(10);
    }
    Store::savePdfFileName(connectionName, QStringLiteral("/reports/%1.pdf").arg(connectionName));
    // Writes the whole record and so meets the saves of the seven other instances. The wait after
    // it covers writes that are still queued.
    Store::serializePreferences();
    Store::waitForPendingWrites();
    return 0;
}

// The child of factoryResetRemovesTheFilesAtExit: resets, writes at close, exits.
static int factoryResetChild()
{
    // The reset comes first and the saves after it, like a window that stores its settings while
    // closing. Returning normally matters, since the files are removed at process exit.
    Store::deleteAllFilesForFactoryReset();
    Store::setConnectionNamae(QStringLiteral("written at close"));
    Store::saveConnectionToFile(connection(QStringLiteral("late")));
    Store::serializePreferences();
    return 0;
}

// Another running instance holding a settings file's lock: takes OMBREL_HOLD_LOCK, says so
// with "lock-held" beside it, and lets it go when OMBREL_RELEASE appears.
static int lockHolderChild()
{
    const QString path = qEnvironmentVariable("OMBREL_HOLD_LOCK");
    QLockFile lock(path);
    // Waits at most 10 s for the lock, less than the 30 s the parent waits for the marker, so a
    // failure here ends the child first.
    if (!lock.tryLock(10000))
        return 2;
    // The marker goes into the folder of the lock file, where startLockHolder() looks for it. It
    // is written only now that the lock is held.
    QFile held(QFileInfo(path).absolutePath() + QStringLiteral("/lock-held"));
    if (!held.open(QIODevice::WriteOnly))
        return 3;
    held.close();
    QDeadlineTimer deadline(60000);
    while (!QFileInfo::exists(qEnvironmentVariable("OMBREL_RELEASE")) && !deadline.hasExpired())
        QThread::msleep(10);
    // Returning destroys the QLockFile, which releases the lock and removes its file. The 60 s
    // limit above makes that happen even if the parent is gone.
    return 0;
}

// An instance that takes OMBREL_ABANDON_LOCK and ends without letting it go.
static int lockAbandonerChild()
{
    QLockFile lock(qEnvironmentVariable("OMBREL_ABANDON_LOCK"));
    if (!lock.tryLock(10000))
        _exit(2);
    // _exit ends the process at once, without destructors or exit handlers. A normal return would
    // destroy the QLockFile and remove the very file the test needs to find.
    _exit(0);
}

// One start of the program for the tests over several starts: loads the settings, writes what
// its boxes said to "<start>.notes" in the home folder, saves the settings as the window does
// (a connection saved, then the whole record twice, as at a close), and ends.
static int settingsStartChild(const QString &start)
{
    // Installed before the settings are loaded, so that the boxes shown during loading are
    // recorded as well.
    const auto interaction =
        ombrel::test::ScriptedInteraction::install(ombrel::test::ScriptedInteraction::Mode::Recording);
    Store::instance();
    Store::saveConnectionToFile(connection(start));
    // The queued save has to be finished before the name is changed, so that the start makes its
    // writes one after another, as a user's work followed by a close would.
    Store::waitForPendingWrites();
    Store::setConnectionNamae(start);
    Store::serializePreferences();
    Store::serializePreferences();
    Store::waitForPendingWrites();
    QFile notes(QDir::home().filePath(start + QStringLiteral(".notes")));
    if (!notes.open(QIODevice::WriteOnly))
        return 2;
    // Written last, so the notes contain what the saves said as well as what loading said. The
    // home folder is found through HOME, which startAgain() sets to the home of the test.
    notes.write(interaction->told().join(QLatin1Char('\n')).toUtf8());
    return 0;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // A start on a device that refuses the copy of a last good file.
    ombrel::singletons::SettingsFile::setLastGoodCopyFailureForTesting(qEnvironmentVariable("OMBREL_LAST_GOOD_FAILS"));
    // The executable also serves as its own child process, which is why it has a main() of its own
    // and not the one from a QTest macro. The parent sets these variables only in the environment
    // of a child, so its own run falls through to the tests. A new child part needs its check
    // before the tests are started.
    if (qEnvironmentVariableIsSet("OMBREL_HOLD_LOCK"))
        return lockHolderChild();
    if (qEnvironmentVariableIsSet("OMBREL_ABANDON_LOCK"))
        return lockAbandonerChild();
    if (qEnvironmentVariableIsSet("OMBREL_FACTORY_RESET_CHILD"))
        return factoryResetChild();
    if (qEnvironmentVariableIsSet("OMBREL_REPORT_SETTING_CHILD"))
        return reportSettingChild(qEnvironmentVariable("OMBREL_REPORT_SETTING_CHILD"));
    if (qEnvironmentVariableIsSet("OMBREL_SETTINGS_START_CHILD"))
        return settingsStartChild(qEnvironmentVariable("OMBREL_SETTINGS_START_CHILD"));
    if (qEnvironmentVariableIsSet("OMBREL_INSTANCE_CHILD"))
        return instanceChild(qEnvironmentVariable("OMBREL_INSTANCE_CHILD"));
    tst_SettingsStore test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_SettingsStore.moc"

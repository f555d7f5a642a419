// test-labels: unit
// A full disk under every writer of the program: the old file stays as it was, the real
// cause is given, nothing half-written is left behind, and the next write point succeeds
// once there is room. The settings store tells the user once per failing file. Temporaries
// that a crash during a save left behind are removed at the next start.
#include "cert/CertManager.h"
#include "connection/ConnectionDO.h"
#include "cert/KeyStore.h"
#include "cert/KeyStoreException.h"
#include "parser/PersistentDocument.h"
#include "search/TextFiles.h"
#include "shell/StaticVersion.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "singletons/UnattendedExportSingleton.h"
#include "FullDisk.h"
#include "ScriptedInteraction.h"
#include "SettingsHome.h"

#include <QApplication>
#include <QProcess>
#include <QtTest>

#include <sys/stat.h>
#include <utime.h>

using ombrel::singletons::ReadWriteFileSingleton;
using ombrel::singletons::UnattendedExportSingleton;
using Store = ReadWriteFileSingleton;

namespace {

// A missing or unreadable file gives the same empty array as an empty file, so callers must rule
// out emptiness before they compare contents.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Each case works on a settings folder that is a mounted disk of its own, which can be filled and
// freed at will. The file types are plain strings understood by both save() and pathOf(); a name
// that neither tests for, such as "text document", falls through to the statements document at
// their ends, so a new type needs a branch in both.
class tst_SettingsWriteFailures : public QObject
{
    Q_OBJECT
    std::unique_ptr<ombrel::test::SettingsHome> home;
    std::shared_ptr<ombrel::test::ScriptedInteraction> interaction;
    std::unique_ptr<ombrel::test::FullDisk> disk;
    // Goes into what each save writes, so that two saves differ. It is not reset between rows, as
    // QtTest runs them all on one object.
    int round = 0;

    // One save of the file type; the error text, empty on success (nullopt: the writer has
    // no text to give).
    std::optional<QString> save(const QString &type)
    {
        ++round;
        // The notes are counted before the save, so a message left from an earlier save is not
        // taken for this one's.
        const qsizetype told = interaction->notes().size();
        const auto toldNow = [&]() -> QString {
            return interaction->notes().size() > told ? interaction->notes().last().text : QString();
        };
        // The settings and history writers return nothing here, so a failure is visible only as a
        // new note in the recorded interaction.
        if (type == QLatin1String("settings")) {
            Store::setConnectionNamae(QStringLiteral("round %1").arg(round));
            Store::serializePreferences();
            return toldNow();
        }
        if (type == QLatin1String("history")) {
            Store::addToSqlHistory(ombrel::sql::HistoryDO(QString::number(round), "c", "select * from o=x", "", ""));
            Store::saveHistoryToFile();
            return toldNow();
        }
        if (type == QLatin1String("saved tasks")) {
            // This writer reports through its return value and an out parameter; the text is
            // passed on only when it returns false.
            UnattendedExportSingleton::instance().scheduleJobsDO()->string_variable1 = QString::number(round);
            QString error;
            return UnattendedExportSingleton::instance().serializeExportDO(&error) ? QString() : error;
        }
        if (type == QLatin1String("key store")) {
            try {
                // The store is created empty, so the password is the part that changes with the
                // round. Failure arrives as an exception, which is turned into text like the
                // others.
                ombrel::cert::KeyStore store = ombrel::cert::KeyStore::getInstance(ombrel::cert::KeyStore::PKCS12);
                store.loadEmpty();
                store.store(ombrel::shell::StaticVersion::servercacert(), QStringLiteral("pw%1").arg(round));
                return QString();
            } catch (const ombrel::cert::KeyStoreException &e) {
                return e.getMessage();
            }
        }
        // Here the return value says whether the write failed, but the text still comes from the
        // recorded note.
        if (type == QLatin1String("key-store list")) {
            return ombrel::cert::CertManager().writeCacertLocation(QStringLiteral("/a/%1").arg(round), "/b", "PKCS12",
                                                                   "PKCS12")
                       ? QString()
                       : toldNow();
        }
        if (type == QLatin1String("text file")) {
            QString error;
            return ombrel::search::TextFiles::write(pathOf(type), QStringLiteral("select %1").arg(round), &error)
                       ? QString()
                       : error;
        }
        // Reached by every type not handled above. The document gets its file name first, since
        // save() is called without a path.
        ombrel::parser::PersistentDocument document;
        document.setFileName(home->file(QStringLiteral("statements.sql")));
        document.setPlainText(QStringLiteral("select * from o=x -- %1").arg(round));
        try {
            document.save();
            return QString();
        } catch (const ombrel::parser::PersistentDocument::FileError &e) {
            return e.message();
        }
    }
    // Must name the very file that save() writes for the type. Otherwise the comparisons before
    // and after the full disk would look at a file that no save touches.
    QString pathOf(const QString &type) const
    {
        if (type == QLatin1String("settings"))
            return home->file(QStringLiteral("connections.dat"));
        if (type == QLatin1String("history"))
            return home->file(QStringLiteral("history.dat"));
        if (type == QLatin1String("saved tasks"))
            return home->file(QStringLiteral("unattendedExport.dat"));
        if (type == QLatin1String("key store"))
            return ombrel::shell::StaticVersion::servercacert();
        if (type == QLatin1String("key-store list"))
            return ombrel::shell::StaticVersion::propFileName();
        if (type == QLatin1String("text file"))
            return home->file(QStringLiteral("saved.sql"));
        return home->file(QStringLiteral("statements.sql"));
    }

private Q_SLOTS:
    void init()
    {
        // The home comes first because the disk is mounted on its settings folder, and the mount
        // precedes any use of the stores in a case.
        home = std::make_unique<ombrel::test::SettingsHome>();
        interaction = ombrel::test::ScriptedInteraction::install(ombrel::test::ScriptedInteraction::Mode::Recording);
        disk = std::make_unique<ombrel::test::FullDisk>();
        QString why;
        // Where the mount is not possible the case is skipped with the reason, not failed.
        if (!disk->mount(home->settingsFolder(), &why))
            QSKIP(qPrintable(why));
    }
    void cleanup()
    {
        // Both singletons are reset while the disk is still mounted and the interaction still
        // installed, so anything they write or report on the way out still lands there. The disk
        // goes before the next init() replaces the home.
        Store::resetForTesting();
        UnattendedExportSingleton::resetForTesting();
        disk.reset();
        ombrel::test::ScriptedInteraction::uninstall();
    }

    void fullDiskKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("type");
        for (const char *type : {"settings", "history", "saved tasks", "key store", "key-store list", "text document",
                                 "text file"})
            QTest::newRow(type) << QString::fromLatin1(type);
    }
    void fullDiskKeepsTheOldFile()
    {
        QFETCH(QString, type);
        const QString path = pathOf(type);
        // The first save has room and creates the old state. In the first row this is round 1; the
        // save on the full disk is round 2 and the one after freeing is round 3.
        QCOMPARE(save(type).value_or(QString()), QString());
        const QByteArray old = bytesOf(path);
        // Guards the comparison below: if the first save had written nothing, two empty arrays
        // would match and the case would pass for no reason.
        QVERIFY(!old.isEmpty());

        QVERIFY(disk->fill());
        const std::optional<QString> error = save(type);
        // This is the system's text for ENOSPC. It is searched for within the message because
        // writers may put their own words around it.
        if (error)
            QVERIFY2(error->contains(QStringLiteral("No space left on device")), qPrintable(*error));
        QCOMPARE(bytesOf(path), old);
        // Nothing half-written stays beside it.
        const QStringList left = QDir(home->settingsFolder()).entryList(QDir::Files | QDir::Hidden);
        // The pattern is a dot and exactly six letters or digits at the end of the name:
        // "connections.dat.a1B2c3" matches, "connections.dat" does not, as only three characters
        // follow its dot.
        for (const QString &name : left)
            QVERIFY2(!QRegularExpression(QStringLiteral("\\.[A-Za-z0-9]{6}$")).match(name).hasMatch(), qPrintable(name));

        disk->free();
        QCOMPARE(save(type).value_or(QString()), QString());
        // The round number has grown since the old bytes were read, so an unchanged file means
        // that the retry did not reach the disk.
        QVERIFY(bytesOf(path) != old);
    }

    void settingsWriteFailureIsToldOnceAndRetried()
    {
        Store::setConnectionNamae(QStringLiteral("saved"));
        Store::serializePreferences();
        disk->fill();
        Store::setConnectionNamae(QStringLiteral("changed"));
        Store::serializePreferences();
        // A second write to the same file while the disk is still full, by another route; it must
        // not add a second note.
        Store::saveConnectionToFile(std::make_shared<ombrel::connection::ConnectionDO>(
            ombrel::connection::ConnectionDO::Fields{.connectionName = QStringLiteral("Added")}));
        // All writes have to be over before the notes are counted, or a late one would escape the
        // check.
        Store::waitForPendingWrites();
        QCOMPARE(interaction->notes().size(), 1);
        QCOMPARE(interaction->notes().first().title, QStringLiteral("Settings could not be saved"));
        const QString text = interaction->notes().first().text;
        QVERIFY2(text.startsWith(QStringLiteral("connections.dat cannot be written: No space left on device")),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("The file on disk was left as it was.")));
        // Memory keeps the change; the file the old state.
        QCOMPARE(Store::getConnectionName(), QStringLiteral("changed"));
        // The quotes belong to the search, so only a complete quoted value counts.
        QVERIFY(bytesOf(pathOf("settings")).contains("\"saved\""));

        disk->free();
        // Nothing is changed again before this call, so both the new name and the added connection
        // must come from what memory kept through the failures.
        Store::serializePreferences();
        QVERIFY(bytesOf(pathOf("settings")).contains("\"changed\""));
        QVERIFY(bytesOf(pathOf("settings")).contains("\"Added\""));
        // After a success, a new failure is told again.
        disk->fill();
        Store::serializePreferences();
        // The count is a running total: one note from the first failure and one from this one. The
        // successful write in between is what allows the second.
        QCOMPARE(interaction->notes().size(), 2);
    }
};

// Without a mount: temporaries of interrupted saves.
class tst_InterruptedSaves : public QObject
{
    Q_OBJECT
    std::unique_ptr<ombrel::test::SettingsHome> home;

    // Creates a file in the settings folder and sets its times back by the given number of
    // seconds, so a case can have an old temporary without waiting.
    void makeFile(const QString &name, int ageSeconds)
    {
        QFile f(home->file(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("partial");
        // Closed before the times are set, because flushing the buffered bytes later would bring
        // the modification time back to now.
        f.close();
        const time_t when = time(nullptr) - ageSeconds;
        const utimbuf times{when, when};
        QCOMPARE(::utime(QFile::encodeName(home->file(name)).constData(), &times), 0);
    }

private Q_SLOTS:
    void init() { home = std::make_unique<ombrel::test::SettingsHome>(); }
    void cleanup() { Store::resetForTesting(); }

    void leftTemporariesAreRemovedAtStart()
    {
        // Opening a file for writing does not create its folder, and the store has not been
        // started yet.
        QVERIFY(QDir().mkpath(home->settingsFolder()));
        // The first three have a known base name, a suffix of six characters and an age of an
        // hour, and are the ones expected to go.
        makeFile(QStringLiteral("connections.dat.a1B2c3"), 3600);
        makeFile(QStringLiteral("history.dat.Zz9Yy8"), 3600);
        makeFile(QStringLiteral("jcacert.QwErTy"), 3600);
        makeFile(QStringLiteral("connections.dat.x0x0x0"), 0);      // another run may be saving now
        makeFile(QStringLiteral("notes.txt.abcdef"), 3600);         // not ours
        // Starts like a temporary, but its ending is longer than six characters and contains
        // hyphens, so it must be kept despite its age.
        makeFile(QStringLiteral("connections.dat.damaged-20261216-101010"), 3600);
        // The first use of the store does the clearing, so the files must all exist before this
        // line.
        Store::instance();
        QStringList left = QDir(home->settingsFolder()).entryList(QDir::Files | QDir::Hidden);
        left.sort();
        // The whole list is compared, so the check also fails if starting the store leaves any
        // additional file in the folder.
        QCOMPARE(left, (QStringList{QStringLiteral("connections.dat.damaged-20261216-101010"),
                                    QStringLiteral("connections.dat.x0x0x0"), QStringLiteral("notes.txt.abcdef")}));
    }
};

// Written by hand because the QtTest main macros run a single test class. Each object has its own
// scope, so the first is destroyed before the second begins.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    int status = 0;
    {
        tst_SettingsWriteFailures failures;
        // qExec returns non-zero when tests fail. Joining the results with OR keeps a failure of
        // the first class even if the second passes: 2 and 0 give 2, and only 0 and 0 give 0.
        status |= QTest::qExec(&failures, argc, argv);
    }
    {
        tst_InterruptedSaves interrupted;
        status |= QTest::qExec(&interrupted, argc, argv);
    }
    return status;
}

#include "tst_SettingsWriteFailures.moc"

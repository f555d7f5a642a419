// test-labels: unit
// "history.dat": merge, the 50-entry cut, writes at every settings write, masked passwords and
// the statements as typed kept protected.
#include "ScriptedInteraction.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "singletons/StatementHistory.h"
#include "util/PasswordValueMasker.h"
#include "util/encrypter/EncryptDecrypt.h"
#include "util/encrypter/EncrypterException.h"
#include "SettingsHome.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

using ombrel::singletons::ReadWriteFileSingleton;
using ombrel::sql::HistoryDO;
using ombrel::util::PasswordValueMasker;
using Store = ReadWriteFileSingleton;

namespace {
// Everything but the text is fixed, so two entries made here differ only in their statement and
// the tests can compare histories by text alone.
HistoryDO entry(const QString &text)
{
    return HistoryDO(QStringLiteral("2024-01-01 10:00"), QStringLiteral("Prod"), text, QStringLiteral("1"),
                     QStringLiteral("Success"));
}

// Keeps the order of the list, because the comparisons below check the order of the entries as
// well as their content.
QStringList texts(const QList<HistoryDO> &list)
{
    QStringList out;
    for (const HistoryDO &h : list)
        out.append(h.getSqlText());
    return out;
}

// Both ends are included: numbered("s", 60, 11) gives "s60", "s59" ... "s11", which is 60 - 11 + 1
// = 50 texts. A "from" below "to" gives an empty list.
QStringList numbered(const QString &prefix, int from, int to)  // from down to "to", newest first
{
    QStringList out;
    for (int i = from; i >= to; --i)
        out.append(prefix + QString::number(i));
    return out;
}


// A file that cannot be opened reads as empty bytes, the same as an empty file. A check that some
// text is absent therefore proves something only next to a check that the file holds its entries.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

// The store is reached through static calls, so its history outlives a single test function. init
// and cleanup both reset it, and a reset in the middle of a test plays the part of a program
// restart: memory is dropped while the file stays.
class tst_StatementHistoryStore : public QObject
{
    Q_OBJECT
    std::unique_ptr<ombrel::test::SettingsHome> home;
    // Records what the user would have been told. The tests read it through notes(), one item per
    // message, or through told(), which gives title and text joined in one string.
    std::shared_ptr<ombrel::test::ScriptedInteraction> interaction;

    // Parses the file with plain Qt JSON instead of the store's own reader, so an error made alike
    // in writing and reading cannot hide. A missing or unparsable file gives an empty list; a
    // record without a "sqlText" string still counts, as an empty text.
    QStringList onDisk() const
    {
        QStringList out;
        const QJsonArray list = QJsonDocument::fromJson(fileBytes(Store::historyFileName()))
                                    .object().value(QStringLiteral("sqlHistoryList")).toArray();
        for (const QJsonValue &v : list)
            out.append(v.toObject().value(QStringLiteral("sqlText")).toString());
        return out;
    }
    void add(const QStringList &newestFirst)
    {
        // Runs backwards because the store puts the latest addition at the front. For {"a", "b"}
        // it adds "b" first and then "a", so the store lists "a", "b", the same order as the
        // argument and as onDisk().
        for (auto it = newestFirst.crbegin(); it != newestFirst.crend(); ++it)
            Store::addToSqlHistory(entry(*it));
    }

private Q_SLOTS:
    void init()
    {
        // Drops the history left in memory before the new settings home is set up, so statements
        // of an earlier test cannot be saved into this test's file.
        Store::resetForTesting();
        home = std::make_unique<ombrel::test::SettingsHome>();
        interaction = ombrel::test::ScriptedInteraction::install(ombrel::test::ScriptedInteraction::Mode::Recording);
    }
    void cleanup()
    {
        Store::resetForTesting();
        ombrel::test::ScriptedInteraction::uninstall();
    }

    void sixtyInMemoryKeepsFiftyNewest()
    {
        // "s1" is added first and "s60" last. The cut to 50 drops the ten oldest, "s10" to "s1",
        // and the save applies it to the list in memory as well as to the file.
        add(numbered(QStringLiteral("s"), 60, 1));
        Store::serializePreferences();
        QCOMPARE(texts(Store::getSqlHistoryList()), numbered(QStringLiteral("s"), 60, 11));
        QCOMPARE(onDisk(), numbered(QStringLiteral("s"), 60, 11));
    }

    void newEntriesComeBeforeTheFileAndTheOldestAreCut()
    {
        add(numbered(QStringLiteral("old"), 45, 1));
        Store::serializePreferences();
        // Forgets the 45 statements in memory but leaves them in the file, as if the program had
        // been started again.
        Store::resetForTesting();

        add(numbered(QStringLiteral("new"), 10, 1));
        // Adding statements does not read the file. The merge is still to come, and the save below
        // has to do it before it writes, or the 45 old entries would be lost.
        QVERIFY(!Store::isHistorySqlProcessed());
        Store::saveHistoryToFile();
        // 10 new and 45 old make 55 entries, five over the limit. The new ones stand in front, so
        // the cut takes "old5" to "old1" and leaves 10 + 40 = 50.
        const QStringList expected = numbered(QStringLiteral("new"), 10, 1) + numbered(QStringLiteral("old"), 45, 6);
        QCOMPARE(texts(Store::getSqlHistoryList()), expected);
        QCOMPARE(onDisk(), expected);
    }

    void historyCommandMergesOnce()
    {
        add({QStringLiteral("a"), QStringLiteral("b")});
        Store::serializePreferences();
        Store::resetForTesting();
        Store::loadHistoryFromFile();
        // The flag says that the file has been merged into memory. It belongs to one run, which is
        // why the reset further down has to clear it.
        QVERIFY(Store::isHistorySqlProcessed());
        QCOMPARE(texts(Store::getSqlHistoryList()), (QStringList{"a", "b"}));
        Store::loadHistoryFromFile();  // the history command asks only while not processed, but twice is harmless
        Store::resetForTesting();
        QVERIFY(!Store::isHistorySqlProcessed());
    }

    void emptyHistoryLeavesTheFile()
    {
        add({QStringLiteral("kept")});
        Store::serializePreferences();
        Store::resetForTesting();
        Store::serializePreferences();  // nothing in memory: the file is not touched
        QCOMPARE(onDisk(), QStringList{QStringLiteral("kept")});
        // A save with nothing to store skips the merge too, so the flag stays false and a later
        // load can still bring the file in.
        QVERIFY(!Store::isHistorySqlProcessed());
    }

    void damagedHistoryStartsFromThisRun()
    {
        // The file is written by hand before the store has saved anything, so its folder may not
        // exist yet.
        QDir().mkpath(QFileInfo(Store::historyFileName()).absolutePath());
        QFile f(Store::historyFileName());
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The JSON itself is well formed and has the right record type and version; only "sqlText"
        // is a number where a string belongs. This shows that damage is noticed inside a record
        // and not just by the JSON parser.
        f.write("{\"recordType\": \"HistoryDO\", \"formatVersion\": 1, \"sqlHistoryList\": [{\"sqlText\": 5}]}");
        f.close();
        add({QStringLiteral("fresh")});
        Store::saveHistoryToFile();
        QVERIFY(Store::isHistorySqlProcessed());
        QCOMPARE(onDisk(), QStringList{QStringLiteral("fresh")});
        // The damaged file is kept aside, never overwritten, and the user told once.
        const QStringList aside = QDir(QFileInfo(Store::historyFileName()).absolutePath())
                                      .entryList({QStringLiteral("history.dat.damaged-*")}, QDir::Files);
        QCOMPARE(aside.size(), 1);
        QCOMPARE(interaction->notes().size(), 1);
        QCOMPARE(interaction->notes().first().title, QStringLiteral("History could not be read"));
        QVERIFY2(interaction->notes().first().text.contains(aside.first()), qPrintable(interaction->notes().first().text));
        // The first save replaced the damaged file with a readable one, so a second save has
        // nothing to report and the count of notes stays at one.
        Store::saveHistoryToFile();
        QCOMPARE(interaction->notes().size(), 1);
    }

    // A history of a newer version of the program is whole: it stays where it is (never moved
    // aside as damaged), no save writes over it, and the user is told once, not at each save.
    void newerVersionsHistoryStaysForThatVersion()
    {
        QDir().mkpath(QFileInfo(Store::historyFileName()).absolutePath());
        // Kept in a variable so that the file can be compared byte for byte after the saves.
        // Comparing parsed content would miss a rewrite that only changed the layout.
        const QByteArray bytes("{\"recordType\": \"HistoryDO\", \"formatVersion\": 7, \"sqlHistoryList\": []}");
        QFile f(Store::historyFileName());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        // Each pass is one run of the program. The reset starts the run and clear() empties the
        // record, so told() holds the messages of this run alone: one message for two saves, and
        // one again in the second run.
        for (int start = 1; start <= 2; ++start) {
            Store::resetForTesting();
            interaction->clear();
            add({QStringLiteral("fresh")});
            Store::serializePreferences();
            Store::serializePreferences();
            QCOMPARE(interaction->told(),
                     QStringList{QStringLiteral("History could not be read: The statement history \"%1\" could not "
                                                "be read: history.dat was written by a newer version of the program "
                                                "(format version 7).\nIt was left in place for the newer version of "
                                                "the program that wrote it; the statements of this run are not saved "
                                                "while it is there.").arg(Store::historyFileName())});
            QCOMPARE(fileBytes(Store::historyFileName()), bytes);
            // The pattern "history.dat*" would also match a copy moved aside as
            // "history.dat.damaged-...", so finding the single name shows that none was made.
            QCOMPARE(QDir(QFileInfo(Store::historyFileName()).absolutePath())
                         .entryList({QStringLiteral("history.dat*")}, QDir::Files),
                     QStringList{QStringLiteral("history.dat")});
        }
    }

    // Two running instances, both started with the file present: each saves its own
    // statements and saves twice; the file and each instance's history hold every statement
    // once, the newest first.
    void twoInstancesKeepEachOthersStatements()
    {
        add({QStringLiteral("f2"), QStringLiteral("f1")});
        Store::serializePreferences();
        Store::resetForTesting();
        using ombrel::singletons::StatementHistory;
        // Two history objects on one path stand for two programs. Both load before either saves,
        // so neither has seen the other's statements when its first save begins.
        StatementHistory first(Store::historyFileName());
        StatementHistory second(Store::historyFileName());
        QCOMPARE(first.load(), QString());
        QCOMPARE(second.load(), QString());
        // save() returns an error text, empty on success, and reports through "written" whether
        // the file was written. QCOMPARE and QVERIFY return from the lambda only: after a failure
        // here the test is marked as failed, but the calling function runs on.
        const auto save = [](StatementHistory &history) {
            QString notice;
            bool written = false;
            QCOMPARE(history.save({}, &notice, &written), QString());
            QVERIFY(written);
        };
        first.add(entry(QStringLiteral("a1")));
        first.add(entry(QStringLiteral("a2")));
        second.add(entry(QStringLiteral("b1")));
        save(first);
        save(second);
        // The first save writes a2, a1, f2, f1. The second instance then merges that file beneath
        // its own unsaved b1. f1 and f2, which both instances had loaded, must not appear twice.
        QCOMPARE(onDisk(), (QStringList{"b1", "a2", "a1", "f2", "f1"}));
        first.add(entry(QStringLiteral("a3")));
        save(first);
        // The second instance has nothing new of its own this time, but its save still takes a3
        // over from the file. Without this call its entries() would lack a3 in the comparison
        // below.
        save(second);
        QCOMPARE(onDisk(), (QStringList{"a3", "b1", "a2", "a1", "f2", "f1"}));
        QCOMPARE(texts(first.entries()), onDisk());
        QCOMPARE(texts(second.entries()), onDisk());
    }

    // Without a "history.dat" yet: a statement, a settings save, a second statement and
    // another save store each statement once, in memory and on disk.
    void firstFileHoldsEachStatementOnce()
    {
        // Guards the starting point: the test is about the save that creates the file, after which
        // "first" is both in memory and on disk.
        QVERIFY(!QFileInfo::exists(Store::historyFileName()));
        add({QStringLiteral("first")});
        Store::serializePreferences();
        add({QStringLiteral("second")});
        // This save meets a file that this same run wrote. It has to recognise "first" as its own
        // entry and not merge it in as another instance's statement.
        Store::serializePreferences();
        QCOMPARE(texts(Store::getSqlHistoryList()), (QStringList{"second", "first"}));
        QCOMPARE(onDisk(), (QStringList{"second", "first"}));
        Store::serializePreferences();
        QCOMPARE(onDisk(), (QStringList{"second", "first"}));
    }

    // Two running instances started on a settings folder without "history.dat", each
    // running 20 statements with a settings save after each: the file holds the 40, each
    // once, each instance's in the order it ran them.
    void twoProcessesWithoutAFileStoreEachStatementOnce()
    {
        QVERIFY(!QFileInfo::exists(Store::historyFileName()));
        const QString folder = QFileInfo(Store::historyFileName()).absolutePath();
        // The "go" file is put into the settings folder, which does not exist until something is
        // saved there.
        QVERIFY(QDir().mkpath(folder));
        // Two times 20 is 40, below the limit of 50, so the cut cannot remove a statement and a
        // missing one means a lost write.
        const int each = 20;
        std::vector<std::unique_ptr<QProcess>> children;
        for (const char *name : {"a", "b"}) {
            auto child = std::make_unique<QProcess>();
            // Starts from this process's environment and adds three variables: the child's name,
            // which switches main() to the child role, the number of statements, and the path of
            // the file to wait for.
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("OMBREL_HISTORY_CHILD"), QLatin1String(name));
            env.insert(QStringLiteral("OMBREL_HISTORY_COUNT"), QString::number(each));
            env.insert(QStringLiteral("OMBREL_HISTORY_GO"), folder + QStringLiteral("/go"));
            child->setProcessEnvironment(env);
            // The children's output goes straight to this test's output, so their messages show up
            // in the log and need not be read from a pipe here.
            child->setProcessChannelMode(QProcess::ForwardedChannels);
            child->start(QCoreApplication::applicationFilePath(), {});
            // Both children must be running before "go" is created. Otherwise the first could
            // finish its 20 saves before the second starts, and the two would hardly compete for
            // the file.
            QVERIFY(child->waitForStarted(30000));
            children.push_back(std::move(child));
        }
        // An empty file is enough, since the children look only for its existence.
        QFile go(folder + QStringLiteral("/go"));
        QVERIFY(go.open(QIODevice::WriteOnly));
        go.close();
        for (auto &child : children) {
            QVERIFY(child->waitForFinished(60000));
            QCOMPARE(child->exitStatus(), QProcess::NormalExit);
            // An exit code of 2 means that a child gave up waiting for the "go" file; see
            // historyChild.
            QCOMPARE(child->exitCode(), 0);
        }
        const QStringList stored = onDisk();
        QCOMPARE(stored.size(), 2 * each);
        // filter() keeps the texts that contain the letter. The statements are a name and a
        // number, so "a" and "b" select separate sets. How the two sets interleave depends on
        // timing and is not checked.
        QCOMPARE(stored.filter(QStringLiteral("a")), numbered(QStringLiteral("a"), each, 1));
        QCOMPARE(stored.filter(QStringLiteral("b")), numbered(QStringLiteral("b"), each, 1));
    }

    void passwordValuesNeverReachTheFile_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("masked");
        // The quotes stay and the value becomes eight asterisks whatever its length, here for
        // seven characters, so the mask does not give the length away.
        QTest::newRow("update quoted") << "update ou=p set userPassword='Secr3t!', cn='x' where uid=a"
                                       << "update ou=p set userPassword='********', cn='x' where uid=a";
        // An unquoted value ends at the space, so the words after it must survive. The attribute
        // name is matched without regard to case but keeps its spelling.
        QTest::newRow("update unquoted, any case") << "UPDATE ou=p SET USERPASSWORD = Secr3t subtreescope;"
                                                   << "UPDATE ou=p SET USERPASSWORD = ******** subtreescope;";
        QTest::newRow("update entry") << "update entry cn=a do replace set unicodePwd=\"Pa ss\""
                                      << "update entry cn=a do replace set unicodePwd=\"********\"";
        // The value is found by position: userPassword is the second column, so the second value
        // is masked. The comma inside the quotes must not count as a separator, or the positions
        // would shift.
        QTest::newRow("insert column") << "insert into cn=a,o=x (cn, userPassword, sn) values ('a', 'Secr,3t', 'b')"
                                       << "insert into cn=a,o=x (cn, userPassword, sn) values ('a', '********', 'b')";
        // This name is masked only because the test function maps it to the "Password Text
        // Editor"; nothing in the statement marks it as a password.
        QTest::newRow("mapped attribute") << "update o=x set mySecretAttr='pw'" << "update o=x set mySecretAttr='********'";
        // Names have to match as a whole. A longer name that merely begins or ends with a password
        // attribute's name keeps its value.
        QTest::newRow("similar names untouched") << "update o=x set userPasswordHint='hint', xunicodePwd=1"
                                                 << "update o=x set userPasswordHint='hint', xunicodePwd=1";
        QTest::newRow("no password") << "select * from o=x where cn=a" << "select * from o=x where cn=a";
    }
    void passwordValuesNeverReachTheFile()
    {
        QFETCH(QString, statement);
        QFETCH(QString, masked);
        // The mapping has to be in place before the statement is added, because masking happens at
        // that moment. The map key is lower case, while the row keeps the name as spelled.
        Store::preferences().attributeEditors.insert(
            QStringLiteral("mysecretattr"),
            ombrel::util::tableeditor::EditorDescription(QStringLiteral("mySecretAttr"), QStringLiteral("mySecretAttr"),
                                                         QStringLiteral("Password Text Editor"), true));
        Store::addToSqlHistory(entry(statement));
        // Masked before the record is kept, not only when it is written.
        QCOMPARE(texts(Store::getSqlHistoryList()), QStringList{masked});
        Store::serializePreferences();
        QCOMPARE(onDisk(), QStringList{masked});
        QCOMPARE(PasswordValueMasker::maskStatement(statement, Store::passwordAttributes()), masked);
        // Searches the raw bytes, so a clear password in some other field of the record would be
        // found too, not only one in "sqlText".
        QVERIFY(!fileBytes(Store::historyFileName()).contains("Secr3t"));
    }

    // A statement that held a password is shown masked and kept as typed in the protected form
    // of a stored password: the file holds no clear password, the statement as typed comes back
    // after the file is read again, and without the key it is an error, never a text.
    void typedStatementKeptProtected()
    {
        using ombrel::util::encrypter::EncryptDecrypt;
        const QString typed = QStringLiteral("update ou=p set userPassword='Secr3t!' where uid=a");
        const QString masked = QStringLiteral("update ou=p set userPassword='********' where uid=a");
        const QString plain = QStringLiteral("select cn from o=x");
        add({plain, typed});
        QCOMPARE(texts(Store::getSqlHistoryList()), (QStringList{plain, masked}));
        // Index 1 is the statement with the password, since "plain" was added last and stands
        // first.
        QCOMPARE(Store::statementAsTyped(Store::getSqlHistoryList().at(1)), typed);
        Store::serializePreferences();
        QVERIFY(!fileBytes(Store::historyFileName()).contains("Secr3t"));
        const QJsonArray stored = QJsonDocument::fromJson(fileBytes(Store::historyFileName()))
                                      .object().value(QStringLiteral("sqlHistoryList")).toArray();
        QCOMPARE(stored.size(), 2);
        // A statement without a password gets no protected copy; its visible text is already what
        // was typed.
        QVERIFY(!stored.at(0).toObject().contains(QStringLiteral("protectedSqlText")));
        QVERIFY(stored.at(1).toObject().value(QStringLiteral("protectedSqlText")).toString().startsWith(
            EncryptDecrypt::protectedMarker));

        // Starts over from the file, so the typed text below can only come from the protected form
        // stored there.
        Store::resetForTesting();
        Store::loadHistoryFromFile();
        const QList<HistoryDO> read = Store::getSqlHistoryList();
        QCOMPARE(texts(read), (QStringList{plain, masked}));
        QCOMPARE(Store::statementAsTyped(read.at(0)), plain);
        QCOMPARE(Store::statementAsTyped(read.at(1)), typed);
        // Saves once more after a load, to show that entries with a protected text are recognised
        // as the same ones and not stored twice.
        add({QStringLiteral("third")});
        Store::serializePreferences();
        QCOMPARE(onDisk(), (QStringList{"third", plain, masked}));

        // The same entry was turned back into its text a few lines above. That it now throws shows
        // that the key file is needed at the time of the call.
        QVERIFY(QFile::remove(EncryptDecrypt::keyFilePath()));
        QVERIFY_THROWS_EXCEPTION(ombrel::util::encrypter::EncrypterException, Store::statementAsTyped(read.at(1)));
    }

    // A history of an earlier version kept the masked text alone: it reads as before, its
    // entries hand back that text (which every road refuses), and saves keep each entry once.
    void earlierVersionsEntriesKeepTheirText()
    {
        const QString masked = QStringLiteral("update ou=p set userPassword='********' where uid=a");
        QDir().mkpath(QFileInfo(Store::historyFileName()).absolutePath());
        QFile f(Store::historyFileName());
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Written by hand without "protectedSqlText". Such a record must load without being taken
        // for damaged, and the status "Working" must be accepted as well.
        f.write("{\"recordType\": \"HistoryDO\", \"formatVersion\": 1, \"sqlHistoryList\": [{\"dateAndTime\": "
                "\"10:00\", \"connectionName\": \"Prod\", \"sqlText\": \"" + masked.toUtf8()
                + "\", \"results\": \"1\", \"status\": \"Working\"}]}");
        f.close();
        Store::loadHistoryFromFile();
        QCOMPARE(Store::statementAsTyped(Store::getSqlHistoryList().first()), masked);
        add({QStringLiteral("new")});
        Store::serializePreferences();
        // The second save would show a duplicate if the loaded entry were not recognised in the
        // file just written.
        Store::serializePreferences();
        QCOMPARE(onDisk(), (QStringList{"new", masked}));
        QCOMPARE(texts(Store::getSqlHistoryList()), (QStringList{"new", masked}));
    }
};

// One running instance of twoProcessesWithoutAFileStoreEachStatementOnce: once the "go"
// file is there, runs its statements "<name>1" ... "<name>N", a settings save after each.
static int historyChild(const QString &name)
{
    // The limit keeps a child from waiting for ever if the parent stops before it creates "go".
    // The 5 ms sleep between checks keeps both children's starts close together without a busy
    // loop.
    QDeadlineTimer deadline(60000);
    while (!QFileInfo::exists(qEnvironmentVariable("OMBREL_HISTORY_GO"))) {
        if (deadline.hasExpired())
            return 2;
        QThread::msleep(5);
    }
    const int count = qEnvironmentVariableIntValue("OMBREL_HISTORY_COUNT");
    for (int i = 1; i <= count; ++i) {
        Store::addToSqlHistory(entry(name + QString::number(i)));
        Store::serializePreferences();
    }
    // The process must not end while a save is still being written, or its last statements could
    // be missing from the file the parent reads.
    Store::waitForPendingWrites();
    return 0;
}

int main(int argc, char **argv)
{
    // Created before the branch, so both roles have an application object. The parent also needs
    // it for applicationFilePath(), with which it starts the children from this same executable.
    QCoreApplication app(argc, argv);
    // Has to come before the tests are run: a child that went on to qExec would run the whole
    // suite and start children of its own.
    if (qEnvironmentVariableIsSet("OMBREL_HISTORY_CHILD"))
        return historyChild(qEnvironmentVariable("OMBREL_HISTORY_CHILD"));
    tst_StatementHistoryStore test;
    // A hand-written main has to do this itself; QTEST_MAIN and its variants include it. It tells
    // QtTest the source path for finding test data.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_StatementHistoryStore.moc"

// test-labels: unit
// The log of unattended runs: "scheduler.txt" under the home folder (not the recorded
// installation folder, not the working folder), the block a run writes with its process id
// on every entry (read back from the file), "Log to file" off, the roll-over of a large file
// and the dated name it gets.
#include "log/SchedulerLogListener.h"
#include "messagebox/Interaction.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "ReadBack.h"
#include "SettingsHome.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

using namespace ombrel;
using log::SchedulerLogListener;
using Store = singletons::ReadWriteFileSingleton;

namespace {

// QFile::resize() sets the length without writing the content, so a 10 MB log costs almost nothing
// to make. The folder is created first because open() does not create missing folders.
void makeFile(const QString &path, qint64 size)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QVERIFY(f.resize(size));
}

} // namespace

// The log and the preference store are process-wide, so init() and cleanup() reset both. Qt Test
// runs the pair around every data row as well, so each row starts with a new home and a log that
// has not been used.
class tst_SchedulerLogListener : public QObject
{
    Q_OBJECT
    std::unique_ptr<ombrel::test::SettingsHome> dir;

    QString folder() const { return dir->path() + QStringLiteral("/ombrelreportslogs"); }
    QString file() const { return folder() + QStringLiteral("/scheduler.txt"); }

private Q_SLOTS:
    void init()
    {
        dir = std::make_unique<ombrel::test::SettingsHome>();
        QVERIFY(dir->isValid());
        QVERIFY(QDir().mkpath(dir->path() + QStringLiteral("/install")));
        // A recorded installation folder and another working folder change nothing.
        QDir::setCurrent(dir->path() + QStringLiteral("/install"));
        // The store is reset before the preferences are set, as a later reset would discard them.
        Store::resetForTesting();
        Store::preferences().variable_2_list = QStringList{dir->path() + QStringLiteral("/install")};
        Store::preferences().logToFile = true;
        SchedulerLogListener::resetForTesting();
    }
    void cleanup()
    {
        // The working folder leaves this test's home before the next init() replaces dir.
        QDir::setCurrent(QCoreApplication::applicationDirPath());
        SchedulerLogListener::resetForTesting();
        Store::resetForTesting();
    }

    void runBlock()
    {
        SchedulerLogListener &log = SchedulerLogListener::instance();
        QCOMPARE(SchedulerLogListener::schedulerFile(), file());
        log.publishNewParagraph();
        log.publishMessage(QStringLiteral("Export started"));
        log.publishMessage(QStringLiteral("Gr\u00fc\u00dfe \u2713 userPassword=hidden"));
        log.publicEndNewParagraph();
        QVERIFY(!log.isFileOpen());
        log.publishMessage(QStringLiteral("after the end"));

        const QByteArray bytes = ombrel::test::fileBytes(file());
        // The literal is split after \x9f because a hex escape takes every hex digit that follows,
        // and the "e" would become part of it.
        QVERIFY(bytes.contains("Gr\xc3\xbc\xc3\x9f" "e \xe2\x9c\x93"));  // UTF-8
        const QString time = QStringLiteral("\\d\\d-\\d\\d-\\d\\d-\\d\\d:\\d\\d:\\d\\d");
        const QString pid = QString::number(QCoreApplication::applicationPid());
        // The closing rule has 57 dashes, the width of the opening line up to " process": 20
        // dashes, 17 characters of time, 20 dashes. The six letters of "hidden" come back as eight
        // asterisks, so the mask does not give away the length. As the pattern is anchored at both
        // ends, it also proves that "after the end" was not written.
        const QRegularExpression block(
            QStringLiteral("^\\n-{20}%1-{20} process %2\\n\\|%1\\|%2\\|  Export started\\n"
                           "\\|%1\\|%2\\|  Gr\u00fc\u00dfe \u2713 userPassword=\\*{8}\\n-{57} process %2\\n$")
                .arg(time, pid));
        QVERIFY2(block.match(QString::fromUtf8(bytes)).hasMatch(), bytes.constData());
    }

    void logToFileOffWritesNothing()
    {
        Store::preferences().logToFile = false;
        SchedulerLogListener &log = SchedulerLogListener::instance();
        log.publishNewParagraph();
        log.publishMessage(QStringLiteral("step"));
        log.publicEndNewParagraph();
        // Not even the folder may appear while logging to file is off.
        QVERIFY(!QFileInfo::exists(folder()));
    }

    void rollOver_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("moved");
        QTest::newRow("9,999,999 bytes stay") << qint64(9999999) << false;
        QTest::newRow("10,000,000 bytes move") << qint64(10000000) << true;
    }
    void rollOver()
    {
        QFETCH(qint64, size);
        QFETCH(bool, moved);
        makeFile(file(), size);
        SchedulerLogListener &log = SchedulerLogListener::instance();
        // The dated name is returned in both rows, also when the file is too small to be moved.
        const QString dated = log.remaneToFileIfSizeExceeded();
        QCOMPARE(QFileInfo(dated).absolutePath(), folder());
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{8}(0[1-9]|1[0-2])\\d{4}scheduler\\.txt$"))
                    .match(QFileInfo(dated).fileName())
                    .hasMatch());
        log.publishMessage(QStringLiteral("x"));
        QCOMPARE(QFileInfo::exists(dated), moved);
        if (moved)
            QCOMPARE(QFileInfo(dated).size(), size);
        // A file that stayed has grown by the new entry; after a move, scheduler.txt starts again
        // and is far smaller than size.
        QCOMPARE(QFileInfo(file()).size() > size, !moved);
    }

    // The dated name is taken when the log is first used; a file of that name already
    // there makes the move fail, and the large file keeps growing.
    void failedRollOverKeepsAppending()
    {
        // With logging off, the dated name can be fetched and occupied before the large file
        // exists.
        Store::preferences().logToFile = false;
        SchedulerLogListener &log = SchedulerLogListener::instance();
        makeFile(log.remaneToFileIfSizeExceeded(), 5);
        makeFile(file(), 10000000);
        Store::preferences().logToFile = true;
        log.createLogFileSameThread();
        log.publishMessage(QStringLiteral("x"));
        // The blocking file still has its 5 bytes, so the move did not overwrite it.
        QCOMPARE(QFileInfo(log.remaneToFileIfSizeExceeded()).size(), 5);
        QVERIFY(QFileInfo(file()).size() > 10000000);
    }

    void datedFileName_data()
    {
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QString>("name");
        const QDate day(2024, 3, 15);
        // The hour runs from 01 to 12 with no morning or afternoon mark: 14:30:05 and 02:30:05
        // both give 023005, so two times on one day can share a name.
        QTest::newRow("afternoon") << QDateTime(day, QTime(14, 30, 5)) << "20240315023005scheduler.txt";
        QTest::newRow("night, same name") << QDateTime(day, QTime(2, 30, 5)) << "20240315023005scheduler.txt";
        QTest::newRow("midnight is 12") << QDateTime(day, QTime(0, 0, 1)) << "20240315120001scheduler.txt";
        QTest::newRow("noon is 12") << QDateTime(day, QTime(12, 59, 59)) << "20240315125959scheduler.txt";
    }
    void datedFileName()
    {
        QFETCH(QDateTime, time);
        QFETCH(QString, name);
        QCOMPARE(SchedulerLogListener::datedFileName(time), name);
    }

    void oneInstanceForAllThreads()
    {
        // The list gets its full size before the threads start, so each writes only its own slot
        // and nothing is reallocated. A slot left null fails the comparison below.
        QList<SchedulerLogListener *> seen(8, nullptr);
        QList<QThread *> threads;
        for (int i = 0; i < seen.size(); ++i) {
            threads.append(QThread::create([&seen, i] { seen[i] = &SchedulerLogListener::instance(); }));
            threads.last()->start();
        }
        for (QThread *t : std::as_const(threads)) {
            // A QThread must have finished before it is deleted.
            QVERIFY(t->wait(5000));
            delete t;
        }
        for (SchedulerLogListener *p : std::as_const(seen))
            QCOMPARE(p, &SchedulerLogListener::instance());
    }
};

QTEST_GUILESS_MAIN(tst_SchedulerLogListener)
#include "tst_SchedulerLogListener.moc"

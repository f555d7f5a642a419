// test-labels: unit
// The operation log of a connection tab: its file name and folder, the line prefix read back
// from the file, file and pane behaviour with "Log to file" on and off, failing files
// reported once, masked password values, and lines of concurrent writers kept whole.
#include "log/LogListener.h"
#include "ScriptedInteraction.h"
#include "RecordingPane.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "SettingsHome.h"

#include <QDate>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

using namespace ombrel;
using log::LogListener;
using Store = singletons::ReadWriteFileSingleton;

namespace {

using test::RecordingPane;

// A file that cannot be opened reads as "<missing>", which keeps it apart from an empty file in a
// failed comparison.
QString readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<missing>");
}

// The parentheses make the time stamp capture group 1 in each pattern built from this.
const QString timePattern = QStringLiteral("(\\d\\d-\\d\\d-\\d\\d-\\d\\d:\\d\\d:\\d\\d)");

// A line as the log writes it: "|" time "|  " DN " |  " message.
QRegularExpression linePattern(const QString &dn, const QString &message)
{
    // The DN is escaped but the message is taken as a regular expression, so callers escape its
    // dots themselves. Both ends are anchored: extra text on the line is a mismatch.
    return QRegularExpression(QStringLiteral("^\\|") + timePattern + QStringLiteral("\\|  ")
                              + QRegularExpression::escape(dn) + QStringLiteral(" \\|  ") + message + QLatin1Char('$'));
}

// Whether a time stamp lies between two moments (to the second).
bool timeBetween(const QString &stamp, const QDateTime &before, const QDateTime &after)
{
    // Formats each second of the span and compares texts, which avoids parsing a stamp with a
    // two-digit year. The added second at either end absorbs the milliseconds that the stamp
    // lacks.
    for (QDateTime t = before.addSecs(-1); t <= after.addSecs(1); t = t.addSecs(1)) {
        if (t.toString(QStringLiteral("MM-dd-yy-HH:mm:ss")) == stamp)
            return true;
    }
    return false;
}

// Limits the size of files this process writes (writes beyond it fail with EFBIG).
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // By default this signal ends the process. Only when it is ignored does a write beyond the
        // limit return an error that the log can report. It stays ignored after the object is
        // gone.
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        // Only the soft limit is lowered. The hard limit keeps its old value, so the destructor
        // may raise the soft one again without special rights.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit holds for the whole process, including any other file written meanwhile, so
    // objects of this class live in the smallest possible scope.
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_old); }

private:
    rlimit m_old{};
};

} // namespace

class tst_LogListener : public QObject
{
    Q_OBJECT
    std::unique_ptr<ombrel::test::SettingsHome> home;
    std::shared_ptr<ombrel::test::ScriptedInteraction> interaction;

    // The log folder lies inside the test's own settings folder, so no test sees the files of
    // another.
    QString logFolder() const { return home->path() + QStringLiteral("/ombrelreportslogs"); }
    QString today() const { return QDate::currentDate().toString(QStringLiteral("MMddyy")); }

private Q_SLOTS:
    void init()
    {
        // Runs before each test and each data row. The preference is set after the store's reset,
        // so that the reset cannot undo it.
        home = std::make_unique<ombrel::test::SettingsHome>();
        QVERIFY(home->isValid());
        Store::resetForTesting();
        Store::preferences().logToFile = true;
        interaction = ombrel::test::ScriptedInteraction::install(ombrel::test::ScriptedInteraction::Mode::Recording);
    }
    void cleanup()
    {
        ombrel::test::ScriptedInteraction::uninstall();
        Store::resetForTesting();
    }

    void logsArePrivateLikeTheSettings()
    {
        // A folder and a log left world-readable by an earlier version become private too.
        QVERIFY(QDir().mkdir(logFolder()));
        // Qt's hex digits stand for owner, current user, group and others: here everyone may read
        // and enter the folder, much like mode 0755.
        QVERIFY(QFile::setPermissions(logFolder(), QFileDevice::Permissions(0x7755)));
        LogListener log(QStringLiteral("Lab"), QStringLiteral("cn=admin"));
        log.waitForBackgroundWork();
        log.publishMessage(log.getPrefixString() + QStringLiteral("Connected"));
        // The mask drops the owner digit and compares user, group and others. The folder keeps 7
        // for the user, since it must be entered, and the file 6; group and others end with
        // nothing.
        QCOMPARE(QFileInfo(logFolder()).permissions() & 0x0777, QFileDevice::Permissions(0x0700));
        QCOMPARE(QFileInfo(log.getFileName()).permissions() & 0x0777, QFileDevice::Permissions(0x0600));
    }

    void fileNameAndLineFormat()
    {
        LogListener log(QStringLiteral("Lab:Main.1"), QStringLiteral("cn=admin,dc=example,dc=com"));
        log.waitForBackgroundWork();
        // Both ":" and "." of the tab name turn into "_", so "Lab:Main.1" gives "Lab_Main_1",
        // followed by "-log-", the day and ".txt".
        QCOMPARE(log.getFileName(), logFolder() + QStringLiteral("/Lab_Main_1-log-") + today() + QStringLiteral(".txt"));
        // Taken around the two calls, so the stamp in the file must fall between these moments.
        const QDateTime before = QDateTime::currentDateTime();
        log.publishMessage(log.getPrefixString() + QStringLiteral("Connected to 127.0.0.1:389"));
        log.publishMessage(log.getPrefixString() + QStringLiteral("Error: No Such Object\n"));
        const QDateTime after = QDateTime::currentDateTime();

        const QStringList lines = readFile(log.getFileName()).split(QLatin1Char('\n'));
        // Three line ends give four pieces: one before each of the two entries, and the one that
        // the second message brought along.
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines.at(0), QString());  // every entry starts with a line end
        const auto first = linePattern(QStringLiteral("cn=admin,dc=example,dc=com"),
                                       QStringLiteral("Connected to 127\\.0\\.0\\.1:389")).match(lines.at(1));
        QVERIFY2(first.hasMatch(), qPrintable(lines.at(1)));
        QVERIFY(timeBetween(first.captured(1), before, after));
        QVERIFY(linePattern(QStringLiteral("cn=admin,dc=example,dc=com"), QStringLiteral("Error: No Such Object"))
                    .match(lines.at(2)).hasMatch());
        QCOMPARE(lines.at(3), QString());  // the message's own "\n"
    }

    void prefixForAnonymousAndForNoConnection()
    {
        // A null and an empty DN both mean an anonymous session and give the word "Anonymous".
        // Only std::nullopt, no connection at all, leaves the DN column out.
        const QRegularExpression anonymous(QStringLiteral("^\\|") + timePattern + QStringLiteral("\\|  Anonymous \\|  $"));
        const QRegularExpression noConnection(QStringLiteral("^\\|") + timePattern + QStringLiteral("\\|  $"));
        QVERIFY(anonymous.match(LogListener::getPrefixString(QString())).hasMatch());
        QVERIFY(anonymous.match(LogListener::getPrefixString(QStringLiteral(""))).hasMatch());
        QVERIFY(noConnection.match(LogListener::getPrefixString(std::nullopt)).hasMatch());
        // Only the prefix matters from here on, so the log is built with files switched off.
        Store::preferences().logToFile = false;
        LogListener log(QStringLiteral("lab"), QString());
        QVERIFY(anonymous.match(log.getPrefixString()).hasMatch());
    }

    // Each log's lines carry the DN of its own connection, whichever tab is in front.
    void eachLogCarriesItsOwnDn()
    {
        LogListener admin(QStringLiteral("A"), QStringLiteral("cn=admin,o=lab"));
        LogListener anonymous(QStringLiteral("B"), QString());
        admin.publishMessage(admin.getPrefixString() + QStringLiteral("one"));
        anonymous.publishMessage(anonymous.getPrefixString() + QStringLiteral("two"));
        // Takes effect from the next prefix on; the line "one", already written, keeps the earlier
        // DN.
        admin.setBindDN(QStringLiteral("uid=ann,o=lab"));
        admin.publishMessage(admin.getPrefixString() + QStringLiteral("three"));
        const QStringList a = readFile(admin.getFileName()).split(QLatin1Char('\n'));
        const QStringList b = readFile(anonymous.getFileName()).split(QLatin1Char('\n'));
        // The empty piece before the first line end counts too: two entries make three pieces, and
        // the single entry of the other log makes two.
        QCOMPARE(a.size(), 3);
        QVERIFY(linePattern(QStringLiteral("cn=admin,o=lab"), QStringLiteral("one")).match(a.at(1)).hasMatch());
        QVERIFY(linePattern(QStringLiteral("uid=ann,o=lab"), QStringLiteral("three")).match(a.at(2)).hasMatch());
        QCOMPARE(b.size(), 2);
        QVERIFY(linePattern(QStringLiteral("Anonymous"), QStringLiteral("two")).match(b.at(1)).hasMatch());
    }

    void replaceRestrictedCharacter_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("cleaned");
        QTest::newRow("dot slash colon") << "a.b/c:d" << "a_b_c_d";
        // Each of the ten characters is replaced on its own, so the name keeps its length.
        QTest::newRow("all ten") << "*<>+/,.:;\"" << "__________";
        // A question mark, a bar, a backslash, a space and a non-ASCII letter are not on the list
        // and stay.
        QTest::newRow("kept") << "a?b|c\\d e\u00e9" << "a?b|c\\d e\u00e9";
        QTest::newRow("empty") << "" << "";
    }
    void replaceRestrictedCharacter()
    {
        QFETCH(QString, name);
        QFETCH(QString, cleaned);
        QCOMPARE(LogListener::replaceRestrictedCharacter(name), cleaned);
    }

    void logToFileOffLeavesNoFile()
    {
        // Has to come before the log is built, because the log starts on its file from the
        // constructor.
        Store::preferences().logToFile = false;
        LogListener log(QStringLiteral("lab"), QString());
        RecordingPane pane;
        log.addToTheListenerList(&pane);
        log.publishMessage(QStringLiteral("shown"));
        log.waitForBackgroundWork();
        QTRY_COMPARE(pane.text, QStringLiteral("shown"));
        QVERIFY(!QFileInfo::exists(logFolder()));
        QCOMPARE(log.getFileName(), QString());
        // With no file there is nothing to read back, and messages shown earlier are not replayed.
        // Waiting and then handling the pending events gives a wrong post the chance to arrive
        // before the pane is checked.
        RecordingPane late;
        log.addToTheListenerList(&late);
        log.waitForBackgroundWork();
        QCoreApplication::processEvents();
        QCOMPARE(late.text, QString());
    }

    void sameNameAppendsToOneFile()
    {
        {
            // The inner scope destroys the first log before the second opens the same file, as
            // when a tab is closed and opened again.
            LogListener first(QStringLiteral("lab"), QString());
            first.publishMessage(QStringLiteral("from the first tab"));
        }
        LogListener second(QStringLiteral("lab"), QString());
        second.publishMessage(QStringLiteral("from the second tab"));
        // The second log adds to the day's file instead of starting it over; each entry brings
        // just its own leading line end.
        QCOMPARE(readFile(second.getFileName()), QStringLiteral("\nfrom the first tab\nfrom the second tab"));
    }

    // A pane registered later shows the day's file: one empty line, then every line.
    void readBackFillsANewPane()
    {
        LogListener log(QStringLiteral("lab"), QString());
        log.publishMessage(QStringLiteral("one"));
        log.publishMessage(QStringLiteral("two\n"));
        log.publishMessage(QStringLiteral("three"));
        QCoreApplication::processEvents();  // the posts of those messages went nowhere
        RecordingPane pane;
        log.addToTheListenerList(&pane);
        // The file holds "\none\ntwo\n\nthree". Read back, each line ends in "\n", including the
        // last, which has no line end in the file. The empty line after "two" comes from that
        // message's own "\n" followed by the line end that starts the next entry.
        QTRY_COMPARE(pane.text, QStringLiteral("\none\ntwo\n\nthree\n"));
        log.removeFromTheListnerList(&pane);
        log.publishMessage(QStringLiteral("four"));
        // Delivers any post still pending, so the unchanged text shows that the removed pane was
        // really left out.
        QCoreApplication::processEvents();
        QCOMPARE(pane.text, QStringLiteral("\none\ntwo\n\nthree\n"));
    }

    void destroyedPaneIsSkipped()
    {
        Store::preferences().logToFile = false;
        LogListener log(QStringLiteral("lab"), QString());
        auto *gone = new RecordingPane;
        RecordingPane kept;
        log.addToTheListenerList(gone);
        log.addToTheListenerList(&kept);
        // Deleted while still registered: the log has to notice this by itself, and the pane
        // registered after it must still be served.
        delete gone;
        log.publishMessage(QStringLiteral("still shown"));
        QTRY_COMPARE(kept.text, QStringLiteral("still shown"));
    }

    void closedLogWritesToPanesOnly()
    {
        LogListener log(QStringLiteral("lab"), QString());
        RecordingPane pane;
        log.addToTheListenerList(&pane);
        // The pane's read-back of the file is posted before the lines below (on a loaded
        // machine it could otherwise arrive after them).
        log.waitForBackgroundWork();
        log.publishMessage(QStringLiteral("before"));
        log.closeLogFile();
        // Closing is final, unlike a failed open: the next message does not open the file again.
        // The file name stays known, which the last check relies on.
        QVERIFY(!log.isFileOpen());
        log.publishMessage(QStringLiteral("after"));
        // The pane also holds "before", so only the end of its text is compared.
        QTRY_VERIFY(pane.text.endsWith(QStringLiteral("after")));
        QCOMPARE(readFile(log.getFileName()), QStringLiteral("\nbefore"));
    }

    // The file cannot be opened: the user hears of it once, the lines still reach the panes,
    // and each message retries until the file opens.
    void failedOpenIsReportedOnceAndRetried()
    {
        // With a plain file in its place the folder cannot be created, so opening the log fails
        // even for a user whom permissions would not stop.
        QFile obstacle(logFolder());  // a file where the folder belongs
        QVERIFY(obstacle.open(QIODevice::WriteOnly));
        obstacle.close();
        LogListener log(QStringLiteral("lab"), QString());
        RecordingPane pane;
        log.addToTheListenerList(&pane);
        // The first attempt to open runs in the background; its result is only certain after this
        // wait.
        log.waitForBackgroundWork();
        QVERIFY(log.isFileNotFound());
        for (const char *m : {"a", "b", "c"})
            log.publishMessage(QLatin1String(m));
        // Messages reach the pane as they are, with no line end added between them.
        QTRY_COMPARE(pane.text, QStringLiteral("abc"));
        // The first attempt and the three messages all failed to open the file, yet the user was
        // told once.
        QCOMPARE(interaction->told().size(), 1);
        QVERIFY(interaction->told().first().startsWith(QStringLiteral("Log File Error: ")));

        QVERIFY(QFile::remove(logFolder()));
        // This message finds the way clear, opens the file and is written itself. The lines lost
        // before it are not written later, so the file starts with "d".
        log.publishMessage(QStringLiteral("d"));
        QVERIFY(!log.isFileNotFound());
        QVERIFY(log.isFileOpen());
        log.publishMessage(QStringLiteral("e"));
        QCOMPARE(readFile(log.getFileName()), QStringLiteral("\nd\ne"));
        QCOMPARE(interaction->told().size(), 1);
    }

    // Writes that fail (file size limit reached) are reported once until a write works again.
    void failedWritesAreReportedOnce()
    {
        LogListener log(QStringLiteral("lab"), QString());
        log.publishMessage(QStringLiteral("first"));
        {
            // The limit equals the present size, so an appended line fails from its first byte and
            // leaves no partial text in the file.
            FileSizeLimit limit(QFileInfo(log.getFileName()).size());
            for (int i = 0; i < 3; ++i)
                log.publishMessage(QStringLiteral("lost"));
        }
        QCOMPARE(interaction->told().size(), 1);
        // The limit is lifted again here. This successful write also ends the run of failures,
        // which is why the failure below is reported as a new one and the count goes to 2.
        log.publishMessage(QStringLiteral("written"));
        QCOMPARE(readFile(log.getFileName()), QStringLiteral("\nfirst\nwritten"));
        {
            FileSizeLimit limit(QFileInfo(log.getFileName()).size());
            log.publishMessage(QStringLiteral("lost again"));
        }
        QCOMPARE(interaction->told().size(), 2);
    }

    void passwordValuesAreMasked_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("secret");
        // The rows differ in where the value stands and how it ends: at a comma, at a quote, or at
        // the end of a line.
        QTest::newRow("pair") << "Modify uid=ann: userPassword=s3cret1, cn=Ann" << "s3cret1";
        // The attribute name is in lower case here and the value holds a space, so neither the
        // case of the name nor the first blank may decide what is masked.
        QTest::newRow("quoted pair") << "UPDATE o=lab SET userpassword = 'two words'" << "two words";
        QTest::newRow("ldif line") << "dn: uid=ann\nuserPassword: s3cret2\ncn: Ann" << "s3cret2";
        // The double colon marks a base64 value in LDIF. The encoded form is as telling as the
        // plain one and must go as well.
        QTest::newRow("base64 ldif line") << "unicodePwd:: IgBQAHcAIgA=" << "IgBQAHcAIgA=";
        // Name and value stand apart: userPassword is second in the column list, so the second
        // value is the one to mask.
        QTest::newRow("insert") << "insert into o=lab (cn, userPassword) values ('Ann', 'p4ss')" << "p4ss";
        // Nothing in this name suggests a password. It counts as one only through the editor
        // registered in the test body.
        QTest::newRow("password editor attribute") << "myPin: 4711" << "4711";
    }
    void passwordValuesAreMasked()
    {
        QFETCH(QString, message);
        QFETCH(QString, secret);
        // Registered before the log exists, and for every row, though only the last one needs it.
        Store::preferences().attributeEditors.insert(
            QStringLiteral("myPin"),
            util::tableeditor::EditorDescription(QStringLiteral("myPin"), QStringLiteral("myPin"),
                                                 QStringLiteral("Password Editor"), true));
        LogListener log(QStringLiteral("lab"), QString());
        RecordingPane pane;
        log.addToTheListenerList(&pane);
        log.publishMessage(log.getPrefixString() + message);
        // Waiting for the mask ensures that the pane has received the line; the check at the end
        // would otherwise pass on an empty pane.
        QTRY_VERIFY(pane.text.contains(QStringLiteral("********")));
        const QString file = readFile(log.getFileName());
        QVERIFY2(!file.contains(secret), qPrintable(file));
        QVERIFY(file.contains(QStringLiteral("********")));
        QVERIFY(!pane.text.contains(secret));
    }

    // Writers on many threads, two logs on one file: every line arrives whole.
    void concurrentLinesNeverMix()
    {
        // The same tab name leads both logs to the same file, so lines must stay whole across two
        // objects as well as across threads.
        LogListener first(QStringLiteral("busy"), QStringLiteral("cn=one,o=lab"));
        LogListener second(QStringLiteral("busy"), QStringLiteral("cn=two,o=lab"));
        constexpr int threads = 8;
        constexpr int perThread = 250;
        QList<QThread *> workers;
        for (int t = 0; t < threads; ++t) {
            // Even-numbered threads write through the first log and odd ones through the second,
            // so each log serves four threads at once.
            LogListener *log = t % 2 ? &second : &first;
            // Both are captured by value, because the loop moves on while the thread is already
            // running.
            workers.append(QThread::create([log, t] {
                for (int i = 0; i < perThread; ++i)
                    log->publishMessage(log->getPrefixString()
                                        + QStringLiteral("T%1-%2-").arg(t).arg(i) + QString(120, QLatin1Char('x')));
            }));
            workers.last()->start();
        }
        for (QThread *w : std::as_const(workers)) {
            // A thread must have finished before it is deleted, and all of them before the file is
            // read.
            QVERIFY(w->wait(30000));
            delete w;
        }
        QStringList lines = readFile(first.getFileName()).split(QLatin1Char('\n'));
        // Removes the empty piece before the first line end, leaving exactly 8 * 250 = 2000 lines.
        QCOMPARE(lines.takeFirst(), QString());
        QCOMPARE(lines.size(), threads * perThread);
        // Groups 2 to 4 are the DN, the thread and the running number. The fixed run of 120 "x" up
        // to the line's end exposes a line that was cut short or continued by another writer.
        const QRegularExpression whole(QStringLiteral("^\\|") + timePattern
                                       + QStringLiteral("\\|  cn=(one|two),o=lab \\|  T(\\d)-(\\d+)-x{120}$"));
        // For each thread, the number its next line must carry.
        QList<int> next(threads, 0);
        for (const QString &line : std::as_const(lines)) {
            const auto m = whole.match(line);
            QVERIFY2(m.hasMatch(), qPrintable(line));
            const int t = m.captured(3).toInt();
            // The DN must fit the log that the thread wrote through: "two" for an odd thread,
            // "one" for an even one.
            QCOMPARE(m.captured(2), QString::fromLatin1(t % 2 ? "two" : "one"));
            // After T3-0 the next line of thread 3 has to be T3-1; a line lost, doubled or out of
            // order breaks the sequence. Lines of different threads may alternate freely.
            QCOMPARE(m.captured(4).toInt(), next[t]++);  // each writer's lines in its order
        }
    }
};

// Gives the tests an application object without a GUI; its event handling is what delivers the
// posts to the panes.
QTEST_GUILESS_MAIN(tst_LogListener)
#include "tst_LogListener.moc"

// test-labels: unit
// Shared parts of the settings read by workers while the UI thread changes them: the
// per-connection report settings, the PDF page setup, the value-editor maps and the
// password cache of a shared connection definition. Each case runs two threads for a
// bounded time; without the locks they crash or corrupt the records.
#include "connection/ConnectionDO.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "SettingsHome.h"

#include <QElapsedTimer>
#include <QThread>
#include <QtTest>

#include <atomic>

using ombrel::connection::ConnectionDO;
using ombrel::singletons::ReadWriteFileSingleton;
using Store = ReadWriteFileSingleton;

namespace {

// The time is checked only between calls of `main`, so a case can overrun by one call of `main`
// plus the worker's last call.
constexpr qint64 runFor = 700;  // milliseconds per case

// Runs `work` on a second thread until `main` returns (at most runFor ms of main's loop);
// returns how often the worker ran.
template<typename Work, typename Main>
int alongside(Work work, Main main)
{
    // Both atomics live on this stack frame and the worker's lambda refers to them, so the
    // function must not return before the thread has ended.
    std::atomic<bool> stop{false};
    std::atomic<int> rounds{0};
    QThread *worker = QThread::create([&] {
        while (!stop.load()) {
            // The worker gets the number of calls finished so far, so its first call sees 0.
            work(rounds.load());
            ++rounds;
        }
    });
    worker->start();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; timer.elapsed() < runFor; ++i)
        main(i);
    // The order matters: the flag ends the loop, wait() lets the current call finish, and only
    // then may the QThread be deleted, since destroying a running one aborts the program.
    stop = true;
    worker->wait();
    delete worker;
    return rounds.load();
}

} // namespace

class tst_SettingsThreads : public QObject
{
    Q_OBJECT
    std::unique_ptr<ombrel::test::SettingsHome> home;

private Q_SLOTS:
    void init() { home = std::make_unique<ombrel::test::SettingsHome>(); }
    void cleanup() { Store::resetForTesting(); }

    void reportSettingsReadWhileRecordsAreAdded()
    {
        // The store is asked for before the worker exists, so its first use is not part of the
        // race.
        Store::instance();
        // Mismatches are counted and compared after the threads have joined, because a QtTest
        // check macro inside a lambda would return from that lambda only.
        std::atomic<int> wrong{0};
        const int rounds = alongside(
            [&](int n) {
                // The worker cycles through c0 to c399 while the other thread counts upwards
                // without wrapping, so lookups meet names with a record and names without one.
                // Both must give the same answers.
                const QString connection = QStringLiteral("c%1").arg(n % 400);
                if (!Store::checkOperationalAttribute(QStringLiteral("CREATETIMESTAMP"), connection))
                    ++wrong;
                const QString description =
                    Store::getAttributeDescription(QStringLiteral("1.3.6.1.4.1.1466.115.121.1.12"),
                                                   QStringLiteral("manager"), connection);
                if (description != QLatin1String("DN"))
                    ++wrong;
                // The result depends on timing and is ignored; the call is there to read the
                // filters while they change.
                Store::getConnectionFilter(connection);
            },
            [](int i) {
                const QString connection = QStringLiteral("c%1").arg(i);
                Store::setAllUserAttr(connection, QStringList{QStringLiteral("*"), QStringLiteral("cn")},
                                      QStringList{QStringLiteral("createTimeStamp")});
                Store::saveConnectionFilter(connection, QStringLiteral("(cn=%1)").arg(i), QString());
                // At i = 499, 999 and so on the records are dropped in one go, so lookups also run
                // against a map being emptied.
                if (i % 500 == 499)
                    Store::removeAllFromConnectionMap();
            });
        // Without a single worker round, a count of zero mismatches would prove nothing.
        QVERIFY(rounds > 0);
        QCOMPARE(wrong.load(), 0);
    }

    void pdfPageSetupChangedWhileTheSettingsAreWritten()
    {
        const int rounds = alongside(
            [](int n) {
                auto pdf = std::make_shared<ombrel::preferences::PdfExportPreferences>();
                // The size runs from 1 to 20 (n = 19 gives 20, n = 20 gives 1 again) and is never
                // 0, which the final check relies on.
                pdf->text_size = n % 20 + 1;
                Store::setPdfPreferences(pdf);
                Store::getPdfPreferences();
            },
            [](int) { Store::serializePreferences(); });
        QVERIFY(rounds > 0);
        Store::resetForTesting();
        // Which round was written last depends on timing, so only the lower bound can be checked.
        QVERIFY(Store::getPdfPreferences()->text_size > 0);
    }

    void editorRowsChangedWhileWorkersLookThemUp()
    {
        Store::instance();
        std::atomic<int> wrong{0};
        alongside(
            [&](int) {
                // The other thread touches only keys starting with "custom", so the editor for
                // objectSid must stay the same throughout.
                if (Store::getValueEditor(QString(), QStringLiteral("objectSid")) != QLatin1String("AD SID Editor"))
                    ++wrong;
                Store::createEditorArray();
            },
            [](int i) {
                const QString key = QStringLiteral("custom%1").arg(i % 300);
                Store::putAttributeEditor(key, ombrel::util::tableeditor::EditorDescription(
                                                   key, key, QStringLiteral("Text Editor"), true));
                // As 300 is divisible by 3, custom3 is removed right after every insertion, while
                // custom4 stays and is put again at i = 304.
                if (i % 3 == 0)
                    Store::removeAttributeEditor(key);
            });
        QCOMPARE(wrong.load(), 0);
    }

    void passwordOfASharedDefinitionReadByTwoWorkers()
    {
        auto definition = std::make_shared<ConnectionDO>(ConnectionDO::Fields{
            .connectionName = QStringLiteral("Shared"), .password = QStringLiteral("s3cret"), .savePassword = true});
        definition->setPassword(QStringLiteral("s3cret"));
        std::atomic<int> wrong{0};
        alongside(
            [&](int) {
                if (definition->getPassword() != QLatin1String("s3cret"))
                    ++wrong;
            },
            [&](int i) {
                // Setting it again drops the cache; the worker reads it back meanwhile.
                if (i % 2 == 0)
                    definition->setPassword(QStringLiteral("s3cret"));
                // The password set is the same one each time, so there is one right answer however
                // the threads interleave. Even rounds read just after a reset, odd rounds without
                // one.
                if (definition->getPassword() != QLatin1String("s3cret"))
                    ++wrong;
            });
        QCOMPARE(wrong.load(), 0);
    }
};

QTEST_GUILESS_MAIN(tst_SettingsThreads)
#include "tst_SettingsThreads.moc"

// test-labels: unit ldap
// The thread watchdog: disarmed in time it does nothing; run out it interrupts the guarded
// thread, and with the session's cancel as its interrupt it breaks off an LDAP call that a
// stopped server never answers. The time-outs run on a manual clock: the tests neither sleep
// through them nor depend on the machine's load.
#include "ManualClock.h"
#include "SlapdFixture.h"
#include "StoppedProcess.h"

#include "ldap/LDAPConnection.h"
#include "util/TimeKiller.h"
#include "util/LogCategories.h"

#include <QElapsedTimer>
#include <QtTest>

#include <atomic>
#include <optional>
#include <cstdio>
#include <unistd.h>

using ombrel::ldap::LDAPConnection;
using ombrel::ldap::LDAPException;
using ombrel::test::ManualClock;
using ombrel::test::SlapdFixture;
using ombrel::test::StoppedProcess;
using ombrel::util::TimeKiller;

namespace {

// Captures what the process writes to its standard output while it lives.
class StdoutCapture
{
public:
    StdoutCapture()
    {
        std::fflush(stdout);
        m_file.open();
        m_saved = dup(STDOUT_FILENO);
        dup2(m_file.handle(), STDOUT_FILENO);
    }
    ~StdoutCapture() { restore(); }
    QByteArray text()
    {
        restore();
        m_file.seek(0);
        return m_file.readAll();
    }

private:
    void restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stdout);
        dup2(m_saved, STDOUT_FILENO);
        close(m_saved);
        m_saved = -1;
    }
    QTemporaryFile m_file;
    int m_saved = -1;
};

// A thread that runs until it is asked to stop or interrupted, noting when (on the manual
// clock) the interruption came.
class GuardedThread : public QThread
{
public:
    explicit GuardedThread(const ManualClock &clock) : m_clock(clock), m_start(clock.elapsedMs()) {}
    std::atomic<bool> stop{false};
    std::atomic<qint64> interruptedAfterMs{-1};

protected:
    void run() override
    {
        while (!stop.load()) {
            if (isInterruptionRequested()) {
                interruptedAfterMs = m_clock.elapsedMs() - m_start;
                return;
            }
            msleep(2);
        }
    }

private:
    const ManualClock &m_clock;
    const qint64 m_start;
};

// Whether the thread is still running after a moment: a watchdog that should not fire has had
// its chance to (a watchdog that should is waited for without a limit of this kind).
bool stillRunningAfterAMoment(QThread &thread)
{
    return !thread.wait(50);
}

} // namespace

class tst_TimeKiller : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The program's console lines, captured below as the program prints them.
        ombrel::util::installConsoleMessageHandler();
    }

    void doneInTimeInterruptsNothing()
    {
        ManualClock::Installed clock;
        GuardedThread target(*clock);
        target.start();
        StdoutCapture out;
        {
            TimeKiller watchdog(&target, 300);
            QVERIFY(clock->elapsedMs() >= 1000000 + 100);  // construction takes 100 ms
            clock->advance(299);
            watchdog.done();
            clock->advance(1000);
        }
        QVERIFY(stillRunningAfterAMoment(target));
        target.stop = true;
        target.wait();
        QCOMPARE(target.interruptedAfterMs.load(), qint64(-1));
        QCOMPARE(out.text(), QByteArray());
    }

    void timeOutInterruptsARunningThread()
    {
        ManualClock::Installed clock;
        GuardedThread target(*clock);
        target.start();
        std::atomic<int> actions{0};
        StdoutCapture out;
        {
            TimeKiller watchdog(&target, 5000, [&actions] { ++actions; });
            clock->advance(4899);  // 100 ms went by in the construction
            QVERIFY(stillRunningAfterAMoment(target));
            clock->advance(1);
            QVERIFY(target.wait(30000));
        }
        QCOMPARE(out.text(), QByteArray("Killing Thread\nInterrupting Thread\n"));
        // The watcher's one-second pause after "Killing Thread" may be on the clock already.
        QVERIFY2(target.interruptedAfterMs.load() >= 5000 && target.interruptedAfterMs.load() <= 6000,
                 qPrintable(QString::number(target.interruptedAfterMs.load())));
        QCOMPARE(actions.load(), 1);
    }

    void timeOutAfterTheTargetEndedDoesNothing()
    {
        ManualClock::Installed clock;
        GuardedThread target(*clock);
        target.start();
        StdoutCapture out;
        std::atomic<int> actions{0};
        {
            TimeKiller watchdog(&target, 1000, [&actions] { ++actions; });
            target.stop = true;
            target.wait();
            clock->advance(5000);
        }
        QCOMPARE(out.text(), QByteArray());
        QCOMPARE(actions.load(), 0);
    }

    void resetStartsTheWaitAgain()
    {
        ManualClock::Installed clock;
        GuardedThread target(*clock);
        target.start();
        StdoutCapture out;
        {
            TimeKiller watchdog(&target, 5000);
            clock->advance(3900);  // 4000 ms after the watchdog was armed
            watchdog.reset();
            clock->advance(4999);
            QVERIFY(stillRunningAfterAMoment(target));
            clock->advance(1);
            QVERIFY(target.wait(30000));
        }
        // Interrupted no earlier than 4000 + 5000 ms after the watchdog was armed.
        QVERIFY2(target.interruptedAfterMs.load() >= 9000 && target.interruptedAfterMs.load() <= 10000,
                 qPrintable(QString::number(target.interruptedAfterMs.load())));
        QCOMPARE(out.text(), QByteArray("Killing Thread\nInterrupting Thread\n"));
    }

    void breaksOffAnLdapCallThatIsNeverAnswered()
    {
        SlapdFixture slapd;
        QString error;
        QVERIFY2(slapd.start(&error), qPrintable(error));
        LDAPConnection connection;
        connection.connect(SlapdFixture::host(), slapd.port());
        connection.bind(3, SlapdFixture::userDn(), SlapdFixture::userPassword().toUtf8());

        // The server takes the request and never answers.
        std::optional<StoppedProcess> stopped(std::in_place,
                                              StoppedProcess::fromPidFile(slapd.dir() + QStringLiteral("/slapd.pid")));
        QVERIFY(stopped->stopped());

        std::atomic<int> code{-1};
        std::unique_ptr<QThread> worker(QThread::create([&] {
            try {
                auto results = connection.search(SlapdFixture::baseDn(), LDAPConnection::SCOPE_SUB,
                                                 QStringLiteral("(objectClass=*)"), {}, false);
                while (results->hasMore())
                    results->next();
                code = 0;
            } catch (const LDAPException &e) {
                code = e.getResultCode();
            }
        }));
        worker->start();
        {
            StdoutCapture out;
            TimeKiller watchdog(worker.get(), 300, [&connection] { connection.cancel(); });
            const bool ended = worker->wait(5000);
            stopped.reset();
            QVERIFY(ended);
            watchdog.done();
            QCOMPARE(out.text(), QByteArray("Killing Thread\nInterrupting Thread\n"));
        }
        QCOMPARE(code.load(), int(LDAPException::USER_CANCELLED));
    }
};

QTEST_GUILESS_MAIN(tst_TimeKiller)
#include "tst_TimeKiller.moc"

// test-labels: unit ldap
// The thread watchdog: disarmed in time it does nothing; run out it interrupts the guarded
// thread, and with the session's cancel as its interrupt it breaks off an LDAP call that a
// stopped server never answers.
#include "SlapdFixture.h"

#include "ldap/LDAPConnection.h"
#include "util/TimeKiller.h"
#include "util/LogCategories.h"

#include <QElapsedTimer>
#include <QtTest>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <unistd.h>

using ombrel::ldap::LDAPConnection;
using ombrel::ldap::LDAPException;
using ombrel::test::SlapdFixture;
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

// A thread that runs until it is asked to stop or interrupted, noting when the
// interruption came.
class GuardedThread : public QThread
{
public:
    std::atomic<bool> stop{false};
    std::atomic<qint64> interruptedAfterMs{-1};
    QElapsedTimer clock;

protected:
    void run() override
    {
        while (!stop.load()) {
            if (isInterruptionRequested()) {
                interruptedAfterMs = clock.elapsed();
                return;
            }
            msleep(5);
        }
    }
};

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
        GuardedThread target;
        target.clock.start();
        target.start();
        StdoutCapture out;
        QElapsedTimer construction;
        construction.start();
        {
            TimeKiller watchdog(&target, 300);
            QVERIFY(construction.elapsed() >= 100);
            watchdog.done();
        }
        QTest::qWait(400);
        target.stop = true;
        target.wait();
        QCOMPARE(target.interruptedAfterMs.load(), qint64(-1));
        QCOMPARE(out.text(), QByteArray());
    }

    void timeOutInterruptsARunningThread()
    {
        GuardedThread target;
        target.clock.start();
        target.start();
        std::atomic<int> actions{0};
        StdoutCapture out;
        {
            TimeKiller watchdog(&target, 200, [&actions] { ++actions; });
            QVERIFY(target.wait(5000));
        }
        QCOMPARE(out.text(), QByteArray("Killing Thread\nInterrupting Thread\n"));
        QVERIFY(target.interruptedAfterMs.load() >= 200);
        QCOMPARE(actions.load(), 1);
    }

    void timeOutAfterTheTargetEndedDoesNothing()
    {
        GuardedThread target;
        target.start();
        StdoutCapture out;
        std::atomic<int> actions{0};
        {
            // Long enough that a loaded machine still ends the target first.
            TimeKiller watchdog(&target, 1000, [&actions] { ++actions; });
            target.stop = true;
            target.wait();
            QTest::qWait(1100);
        }
        QCOMPARE(out.text(), QByteArray());
        QCOMPARE(actions.load(), 0);
    }

    void resetStartsTheWaitAgain()
    {
        GuardedThread target;
        target.clock.start();
        target.start();
        StdoutCapture out;
        {
            // Wide margins: the reset must come before the first time-out also on a loaded machine.
            TimeKiller watchdog(&target, 1500);
            QTest::qWait(300);
            watchdog.reset();
            QVERIFY(target.wait(8000));
        }
        // Interrupted no earlier than 300 + 1500 ms after the watchdog was armed.
        QVERIFY2(target.interruptedAfterMs.load() >= 1800, qPrintable(QString::number(target.interruptedAfterMs)));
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

        QFile pidFile(slapd.dir() + QStringLiteral("/slapd.pid"));
        QVERIFY(pidFile.open(QIODevice::ReadOnly));
        const pid_t pid = pid_t(pidFile.readAll().trimmed().toInt());
        QVERIFY(pid > 0);
        QCOMPARE(::kill(pid, SIGSTOP), 0);  // the server takes the request and never answers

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
            ::kill(pid, SIGCONT);
            QVERIFY(ended);
            watchdog.done();
            QCOMPARE(out.text(), QByteArray("Killing Thread\nInterrupting Thread\n"));
        }
        QCOMPARE(code.load(), int(LDAPException::USER_CANCELLED));
    }
};

QTEST_GUILESS_MAIN(tst_TimeKiller)
#include "tst_TimeKiller.moc"

// test-labels: gui
// The job layer: a job runs on the worker pool behind the progress window, which shows what the
// job reports; Cancel reaches the job's cancel listeners; a failure is reported once, a cancel
// not at all.
#include "RecordingMonitor.h"

#include "ldap/LDAPException.h"
#include "messagebox/Interaction.h"
#include "progressmonitor/InterruptedException.h"
#include "progressmonitor/Job.h"
#include "progressmonitor/JobRunner.h"
#include "progressmonitor/ui/ProgressOperation.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

#include <atomic>
#include <semaphore>

using namespace ombrel::progressmonitor;
using ombrel::ldap::LDAPException;
using ombrel::messagebox::ErrorReport;

namespace {

// Takes the place of the real error reporting so that a test can compare reports as text. Each
// report becomes "title: message"; a missing message leaves just "title: ", and the status is
// dropped.
class ErrorRecorder : public ErrorReport
{
public:
    void showError(const QString &title, const std::optional<QString> &message, const ombrel::messagebox::Status &) override
    {
        shown << title + QStringLiteral(": ") + message.value_or(QString());
    }
    QStringList shown;
};

} // namespace

class tst_ProgressOperation : public QObject
{
    Q_OBJECT

    std::shared_ptr<ErrorRecorder> errors;

private Q_SLOTS:
    // Qt Test calls this before each test function, so each one starts with an empty recorder and
    // its checks on the shown list cover its own reports alone.
    void init()
    {
        errors = std::make_shared<ErrorRecorder>();
        ombrel::messagebox::installInteraction(errors);
    }
    void cleanup() { ombrel::messagebox::resetInteraction(); }

    void windowShowsWhatTheJobReportsAndClosesOnSuccess()
    {
        // Starts at zero, so the job blocks at its acquire until the test releases it; otherwise
        // the job could end before the window is looked at.
        std::binary_semaphore step(0);
        auto job = Job::fromFunction(QStringLiteral("Copying entries"), [&step](JobMonitor &monitor) {
            monitor.beginTask(QStringLiteral("Copying entries"), 4);
            monitor.worked(3);
            monitor.setTaskName(QStringLiteral("cn=a,dc=example,dc=com"));
            step.acquire();  // the test looks at the window meanwhile
            monitor.done();
        });
        ProgressOperation window(nullptr, QStringLiteral("Copy"), job);
        // Connected before start(), so the end of a very quick job is still counted.
        QSignalSpy ended(&window, &ProgressOperation::jobEnded);
        window.start();
        QCOMPARE(window.windowTitle(), QStringLiteral("Copy"));
        // The name is the last thing the job reports before it blocks. Once the label shows it,
        // the maximum of 4 and the value of 3 were reported earlier, so the next two checks need
        // no wait of their own.
        QTRY_COMPARE(window.messageLabel()->text(), QStringLiteral("cn=a,dc=example,dc=com"));
        QCOMPARE(window.progressBar()->maximum(), 4);
        QCOMPARE(window.progressBar()->value(), 3);
        step.release();
        QTRY_COMPARE(ended.size(), 1);
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QCOMPARE(window.run()->outcome(), JobRun::Outcome::Succeeded);
        QVERIFY(errors->shown.isEmpty());
    }

    void cancelReachesTheListenersAndEndsQuietly()
    {
        // Atomic because the listener and the final check may run on different threads.
        std::atomic<int> listenerCalls{0};
        std::binary_semaphore cancelled(0);
        auto job = Job::fromFunction(QStringLiteral("Searching"), [&](JobMonitor &monitor) {
            // A blocking call that only its cancel listener ends, as LDAPConnection::cancel() does.
            auto registration = monitor.onCancel([&] {
                ++listenerCalls;
                // The semaphore keeps this release, so the job gets past its acquire even when the
                // listener runs before the job has reached it.
                cancelled.release();
            });
            cancelled.acquire();
            throw LDAPException(LDAPException::USER_CANCELLED);
        });
        ProgressOperation window(nullptr, QStringLiteral("Search"), job);
        QSignalSpy ended(&window, &ProgressOperation::jobEnded);
        window.start();
        // The click may come before the worker has registered its listener; the count of 1 below
        // must hold in either order.
        QTest::mouseClick(window.cancelButton(), Qt::LeftButton);
        // Checked without returning to the event loop, so the click itself has to disable the
        // button.
        QVERIFY(!window.cancelButton()->isEnabled());
        QTRY_COMPARE(ended.size(), 1);
        QCOMPARE(listenerCalls.load(), 1);
        QCOMPARE(window.result(), int(QDialog::Rejected));
        QCOMPARE(window.run()->outcome(), JobRun::Outcome::Cancelled);
        QVERIFY(errors->shown.isEmpty());
    }

    // The job fails twice: it reports one exception and then throws another. The single expected
    // line carries the job's name, not the window title "Delete", and the text of the reported
    // exception; the thrown one adds no second line.
    void failuresAreReportedOnceWithTheFirst()
    {
        auto job = Job::fromFunction(QStringLiteral("Deleting entries"), [](JobMonitor &monitor) {
            monitor.reportError(std::make_exception_ptr(LDAPException(LDAPException::NO_SUCH_OBJECT)));
            throw LDAPException(LDAPException::INSUFFICIENT_ACCESS_RIGHTS);
        });
        ProgressOperation window(nullptr, QStringLiteral("Delete"), job);
        QSignalSpy ended(&window, &ProgressOperation::jobEnded);
        window.start();
        QTRY_COMPARE(ended.size(), 1);
        QCOMPARE(window.result(), int(QDialog::Rejected));
        QCOMPARE(window.run()->outcome(), JobRun::Outcome::Failed);
        QCOMPARE(errors->shown, QStringList{"Deleting entries: No Such Object"});
    }

    void runnerWithoutAWindow()
    {
        // Without a context the end is told on the worker; wait() blocks until then.
        std::atomic<bool> told{false};
        auto monitor = std::make_shared<ombrel::test::RecordingMonitor>();
        auto run = JobRunner::start(Job::fromFunction(QStringLiteral("Work"),
                                                      [](JobMonitor &m) { m.beginTask(QStringLiteral("Work"), 1); }),
                                    monitor, nullptr, [&told](const JobRun &) { told = true; });
        QCOMPARE(run->wait(), JobRun::Outcome::Succeeded);
        // Polled rather than checked once, so it passes even if wait() returns just before the
        // callback sets the flag.
        QTRY_VERIFY(told.load());
        QCOMPARE(monitor->task, QStringLiteral("Work"));

        // A cancel before a listener is registered still reaches it, at once.
        JobMonitor cancelledFirst;
        cancelledFirst.cancel();
        int calls = 0;
        {
            // Registering after the cancel takes calls from 0 to 1. The registration ends with
            // this block, and the second cancel below must leave the count at 1.
            auto registration = cancelledFirst.onCancel([&calls] { ++calls; });
        }
        cancelledFirst.cancel();
        QCOMPARE(calls, 1);

        // An interrupted run that was not cancelled is a failure like any other.
        auto failed = JobRunner::runHere(Job::fromFunction(QStringLiteral("Fetch"), [](JobMonitor &) {
            throw InterruptedException(QStringLiteral("Failed"));
        }));
        // The outcome is read with no wait, so runHere has to finish the job before it returns.
        QCOMPARE(failed->outcome(), JobRun::Outcome::Failed);
        QCOMPARE(errors->shown, QStringList{"Fetch: Failed"});
    }
};

QTEST_MAIN(tst_ProgressOperation)
#include "tst_ProgressOperation.moc"

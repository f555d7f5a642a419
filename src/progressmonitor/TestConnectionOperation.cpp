#include "TestConnectionOperation.h"

#include "InterruptedException.h"
#include "JobMonitor.h"
#include "ProgressDisplay.h"
#include "ResultButton.h"
#include "SessionGuard.h"

#include "util/LogCategories.h"
#include "util/OmbrelException.h"

namespace ombrel::progressmonitor {

TestConnectionOperation::TestConnectionOperation(std::shared_ptr<connection::ConnectionDO> connectionDO,
                                                 ResultButton *testConnectionButton)
    : connectionDO(std::move(connectionDO)), testConnectionButton(testConnectionButton)
{
}

TestConnectionOperation::TestConnectionOperation(std::shared_ptr<connection::ConnectionDO> connectionDO,
                                                 ResultButton *testConnectionButton, ProgressDisplay *progress)
    : connectionDO(std::move(connectionDO)), testConnectionButton(testConnectionButton), progress(progress)
{
}

namespace {

// Why the test failed, kept beside the caption: the task name that says it is gone with the
// progress line once the test has ended.
QString failureTip(const std::exception &e)
{
    return QStringLiteral("Unable to Connect due to: ") + QString::fromUtf8(e.what());
}

} // namespace

void TestConnectionOperation::run(JobMonitor &monitor)
{
    testConnectionButton->setToolTip(QString());
    if (!ProgressMonitor::warmUp(monitor, name(), indeterminate, FINAL_TIME, INCREMENT, TOTAL_TIME)) {
        SessionGuard sessions(&monitor);
        try {
            sessions.connect(connectionDO, {.testConnection = true, .fromConnectionDialog = true});
            monitor.setTaskName(QStringLiteral("Connection Successfull"));
            testConnectionButton->setText(QStringLiteral("Successfull"));
        } catch (const std::exception &e) {
            qCWarning(util::lcShown).noquote() << e.what();
            monitor.setTaskName(QStringLiteral("Unable to Connect due to: ") + util::messageOf(e));
            monitor.done();
            testConnectionButton->setText(QStringLiteral("Failed - Retry?"));
            testConnectionButton->setToolTip(failureTip(e));
        }
    }
    monitor.done();
    if (monitor.isCanceled())
        throw InterruptedException(QStringLiteral("Operation Cancelled"));
}

void TestConnectionOperation::runNoMonitor()
{
    progress->setVisible(true);
    progress->setMaximum(3);
    progress->setText(QStringLiteral("Connecting, please wait.."));
    testConnectionButton->setToolTip(QString());
    {
        SessionGuard sessions;
        try {
            sessions.connect(connectionDO, {.testConnection = true, .fromConnectionDialog = true});
            progress->setSelection(1);
            testConnectionButton->setText(QStringLiteral("Successfull"));
            progress->setSelection(2);
        } catch (const std::exception &e) {
            qCWarning(util::lcShown).noquote() << e.what();
            testConnectionButton->setText(QStringLiteral("Failed - Retry?"));
            testConnectionButton->setToolTip(failureTip(e));
        }
    }
    progress->setSelection(3);
    progress->setVisible(false);
}

} // namespace ombrel::progressmonitor

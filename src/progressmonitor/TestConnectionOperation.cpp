#include "TestConnectionOperation.h"

#include "InterruptedException.h"
#include "JobMonitor.h"
#include "ProgressDisplay.h"
#include "ResultButton.h"
#include "SessionGuard.h"

#include "connection/ConnectionDO.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPException.h"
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

// Whether a failure is the client's own finding that the server never answered (no
// connection, a lost one, a time-out), as against an answer of the server.
bool noAnswer(int code)
{
    using ldap::LDAPException;
    return code == LDAPException::SERVER_DOWN || code == LDAPException::TIMEOUT
           || code == LDAPException::CONNECT_ERROR;
}

ldap::LDAPException noAnswerFailure(const connection::ConnectionDO &definition)
{
    return ldap::LDAPException::withMessage(
        ldap::LDAPException::TIMEOUT,
        QStringLiteral("the server accepted the connection but gave no LDAP answer within the time-out (%1 s)")
            .arg(definition.getTimeout()));
}

// A TCP connect alone proves nothing: a socket that accepts and stays silent is no directory.
// The test passes only once the server has answered an LDAP request within the definition's
// time-out: the bind of a definition with a bind DN (whatever its verdict), else a read of
// the root DSE (a refusal is an answer too).
void requireAnswer(SessionGuard &sessions, const std::shared_ptr<ldap::LDAPConnection> &session,
                   const connection::ConnectionDO &definition)
{
    // A time-out is told as the missing answer; a connection that broke off as itself.
    const auto fail = [&definition](const ldap::LDAPException &e) {
        if (e.getResultCode() == ldap::LDAPException::TIMEOUT)
            throw noAnswerFailure(definition);
        throw e;
    };
    if (const auto failure = sessions.attempt().testBindFailure()) {
        if (noAnswer(failure->getResultCode()))
            fail(*failure);
        return;
    }
    if (sessions.attempt().sslTestBind() || !session)
        return;
    try {
        session->read(QString(), {QStringLiteral("1.1")});
    } catch (const ldap::LDAPException &e) {
        if (e.getResultCode() == ldap::LDAPException::USER_CANCELLED)
            throw;
        if (noAnswer(e.getResultCode()))
            fail(e);
    }
}

} // namespace

void TestConnectionOperation::run(JobMonitor &monitor)
{
    testConnectionButton->setToolTip(QString());
    if (!ProgressMonitor::warmUp(monitor, name(), indeterminate, FINAL_TIME, INCREMENT, TOTAL_TIME)) {
        SessionGuard sessions(&monitor);
        try {
            const auto session = sessions.connect(connectionDO, {.testConnection = true, .fromConnectionDialog = true});
            // A test cancelled before this point reports what its connect reached; the
            // guard would break the read off at once.
            if (!monitor.isCanceled())
                requireAnswer(sessions, session, *connectionDO);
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
            const auto session = sessions.connect(connectionDO, {.testConnection = true, .fromConnectionDialog = true});
            requireAnswer(sessions, session, *connectionDO);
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

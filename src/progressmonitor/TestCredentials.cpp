#include "TestCredentials.h"

#include "InterruptedException.h"
#include "JobMonitor.h"
#include "ResultButton.h"
#include "SessionGuard.h"

#include "ldap/LDAPException.h"
#include "util/LogCategories.h"

namespace ombrel::progressmonitor {

using ldap::LDAPException;

TestCredentials::TestCredentials(std::shared_ptr<connection::ConnectionDO> connectionDO,
                                 ResultButton *testConnectionButton)
    : connectionDO(std::move(connectionDO)), testConnectionButton(testConnectionButton)
{
}

TestCredentials::~TestCredentials() = default;

void TestCredentials::updateTestButton(const QString &text)
{
    testConnectionButton->setImage(ERROR_IMAGE);
    testConnectionButton->setText(text);
}

void TestCredentials::complete(const std::optional<QString> &outcome)
{
    if (!outcome) {
        testConnectionButton->setImage(TICK_IMAGE);
        testConnectionButton->setText(QStringLiteral("Successfull"));
    } else if (*outcome == QLatin1String("Valid Credentials")) {
        testConnectionButton->setImage(TICK_IMAGE);
        testConnectionButton->setText(*outcome);
    } else if (*outcome == LDAPException::resultCodeToString(LDAPException::INVALID_CREDENTIALS)
               || *outcome == LDAPException::resultCodeToString(LDAPException::NO_SUCH_OBJECT)) {
        updateTestButton(QStringLiteral("Invalid Credentials - Retry?"));
    } else {
        updateTestButton(*outcome);
    }
}

void TestCredentials::run(JobMonitor &monitor)
{
    testConnectionButton->setToolTip(QString());
    if (!ProgressMonitor::warmUp(monitor, name(), indeterminate, FINAL_TIME, INCREMENT, TOTAL_TIME)) {
        SessionGuard sessions(&monitor);
        try {
            sessions.connect(connectionDO, {.testConnection = true, .fromConnectionDialog = true});
            // The check bind is over when the connect step returns: its outcome is known. A
            // refused bind is a failed check, on the monitor as on the button.
            if (const auto failure = sessions.attempt().testBindFailure()) {
                monitor.setTaskName(QStringLiteral("Unable to Connect due to: ") + failure->getMessage());
            } else {
                monitor.setTaskName(QStringLiteral("Connection Successfull"));
                testConnectionButton->setText(QStringLiteral("Binding, Please wait.."));
            }
            complete(sessions.attempt().sslTestBind());
        } catch (const LDAPException &e) {
            const int code = e.getResultCode();
            errorText = code == LDAPException::INVALID_CREDENTIALS || code == LDAPException::NO_SUCH_OBJECT
                            ? QStringLiteral("Connection Failed - Retry?")
                            : e.getLocalizedMessage();
            qCWarning(util::lcShown).noquote().nospace() << e.toString();
            monitor.setTaskName(QStringLiteral("Unable to Connect due to: ") + e.getMessage());
            updateTestButton(errorText);
            // The whole reason stays beside the caption once the progress line is gone.
            testConnectionButton->setToolTip(QStringLiteral("Unable to Connect due to: ") + e.toString());
        }
        sessions.close();
        monitor.done();
    }
    if (monitor.isCanceled())
        throw InterruptedException(QStringLiteral("Operation Cancelled"));
}

} // namespace ombrel::progressmonitor

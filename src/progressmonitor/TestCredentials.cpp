#include "TestCredentials.h"

#include "InterruptedException.h"
#include "ProgressMonitor.h"
#include "ResultButton.h"

#include "connection/OmbrelConnection.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPException.h"
#include "util/LogCategories.h"

namespace ombrel::progressmonitor {

using connection::OmbrelConnection;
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

void TestCredentials::run(ProgressMonitor &monitor)
{
    if (!ProgressMonitor::warmUp(monitor, QStringLiteral("Testing Connection"), indeterminate, FINAL_TIME, INCREMENT,
                                 TOTAL_TIME)) {
        ombrelConnection = std::make_unique<OmbrelConnection>();
        try {
            lconn = ombrelConnection->CreateLdapConnection(connectionDO, true, true, false);
            monitor.setTaskName(QStringLiteral("Connection Successfull"));
            testConnectionButton->setText(QStringLiteral("Binding, Please wait.."));
            // The check bind is over when the connect step returns: its outcome is known.
            complete(ombrelConnection->sslTestBind());
        } catch (const LDAPException &e) {
            const int code = e.getResultCode();
            errorText = code == LDAPException::INVALID_CREDENTIALS || code == LDAPException::NO_SUCH_OBJECT
                            ? QStringLiteral("Connection Failed - Retry?")
                            : e.getLocalizedMessage();
            qCWarning(util::lcLdap).noquote().nospace() << e.toString();
            monitor.setTaskName(QStringLiteral("Unable to Connect due to: ") + e.getMessage());
            updateTestButton(errorText);
        }
        OmbrelConnection::closeConnection(ombrelConnection->currentConnectionForException());
        OmbrelConnection::closeConnection(lconn);
        ombrelConnection.reset();
        monitor.done();
    }
    if (monitor.isCanceled())
        throw InterruptedException(QStringLiteral("Operation Cancelled"));
}

} // namespace ombrel::progressmonitor

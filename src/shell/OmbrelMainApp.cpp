#include "OmbrelMainApp.h"

#include <QMutex>

namespace ombrel::shell {

namespace {
QMutex stateMutex;
std::optional<QString> testBindOutcome;
std::shared_ptr<ldap::LDAPConnection> connectionForException;
}

std::optional<QString> OmbrelMainApp::sslTestBind()
{
    QMutexLocker lock(&stateMutex);
    return testBindOutcome;
}

void OmbrelMainApp::setSslTestBind(const std::optional<QString> &value)
{
    QMutexLocker lock(&stateMutex);
    testBindOutcome = value;
}

std::shared_ptr<ldap::LDAPConnection> OmbrelMainApp::currentConnectionForException()
{
    QMutexLocker lock(&stateMutex);
    return connectionForException;
}

void OmbrelMainApp::setCurrentConnectionForException(std::shared_ptr<ldap::LDAPConnection> connection)
{
    QMutexLocker lock(&stateMutex);
    connectionForException = std::move(connection);
}

} // namespace ombrel::shell

#include "ConnectionDialog.h"

#include <QMutex>

namespace ombrel::connection {

namespace {
QMutex stateMutex;
std::shared_ptr<ConnectionDO> definitionBeingConnected;
std::shared_ptr<ldap::LDAPConnection> pendingConnection;
ConnectionDialog::ProgressReporter sharedProgress;
}

std::shared_ptr<ConnectionDO> ConnectionDialog::currentDO()
{
    QMutexLocker lock(&stateMutex);
    return definitionBeingConnected;
}

void ConnectionDialog::setCurrentDO(std::shared_ptr<ConnectionDO> definition)
{
    QMutexLocker lock(&stateMutex);
    definitionBeingConnected = std::move(definition);
}

std::shared_ptr<ldap::LDAPConnection> ConnectionDialog::currenConnection()
{
    QMutexLocker lock(&stateMutex);
    return pendingConnection;
}

void ConnectionDialog::setCurrenConnection(std::shared_ptr<ldap::LDAPConnection> connection)
{
    QMutexLocker lock(&stateMutex);
    pendingConnection = std::move(connection);
}

ConnectionDialog::ProgressReporter ConnectionDialog::connectionDialogProgress()
{
    QMutexLocker lock(&stateMutex);
    return sharedProgress;
}

void ConnectionDialog::setConnectionDialogProgress(ProgressReporter reporter)
{
    QMutexLocker lock(&stateMutex);
    sharedProgress = std::move(reporter);
}

} // namespace ombrel::connection

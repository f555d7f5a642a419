#include "EntryOperationTarget.h"

#include "ldap/LDAPConnection.h"
#include "log/LogListener.h"

namespace ombrel::progressmonitor {

EntryOperationTarget EntryOperationTarget::forLog(std::shared_ptr<ldap::LDAPConnection> session,
                                                  log::LogListener *log)
{
    EntryOperationTarget target;
    if (session) {
        target.hostName = session->getHost();
        target.port = session->getPort();
        target.ssl = session->isTLS();
    }
    target.session = std::move(session);
    if (log) {
        target.connectionName = log->getConnectionName();
        QPointer<log::LogListener> guard(log);
        target.prefix = [guard] { return guard ? guard->getPrefixString() : QString(); };
        target.publish = [guard](const QString &text) {
            if (guard)
                guard->publishMessage(text);
        };
    }
    return target;
}

QString EntryOperationTarget::logPrefix() const
{
    const QString p = prefix ? prefix() : QString();
    return p.isNull() ? QStringLiteral("null") : p;
}

void EntryOperationTarget::publishLog(const QString &text) const
{
    if (publish && !text.isEmpty())
        publish(text);
}

} // namespace ombrel::progressmonitor

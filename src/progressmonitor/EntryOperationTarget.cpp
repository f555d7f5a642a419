#include "EntryOperationTarget.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "ldap/LDAPConnection.h"
#include "singletons/SchemaSingleton.h"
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

EntryOperationTarget EntryOperationTarget::forBrowser(const std::shared_ptr<browser::OmbrelBrowser> &browser,
                                                      log::LogListener *log)
{
    EntryOperationTarget target = forLog(browser ? browser->getConn() : nullptr, log);
    if (!browser)
        return target;
    target.connectionName = browser->connectionName();
    // Whether TLS protects the work is the session's answer alone: a definition marked SSL
    // says nothing about the session that is open now.
    if (const auto definition = browser->getConnectionDO())
        target.hostName = definition->getHostName();
    target.activeDirectory = browser->checkIfActiveDirectory();
    target.adam = browser->checkIfADAMDirectory();
    // The schema of the browser's session as it is when the operation starts.
    const auto schema = browser->getSchemaSingleton();
    target.schemaDefines = [schema](const QString &attribute) { return schema && schema->checkAttributeExist(attribute); };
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

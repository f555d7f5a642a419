#include "Connection.h"

#include "DirectoryObjects.h"

namespace ombrel::ado {

Connection::Connection() : Dispatch(objects::create(QStringLiteral("ADODB.Connection"))) {}

void Connection::useSession(std::shared_ptr<ldap::LDAPConnection> session)
{
    objects::useSession(object(), std::move(session));
}

void Connection::Open() { call(QStringLiteral("Open")); }
void Connection::Close() { call(QStringLiteral("Close")); }
void Connection::Cancel() { call(QStringLiteral("Cancel")); }
QString Connection::getProvider() const { return get(QStringLiteral("Provider")).toString(); }
void Connection::setProvider(const QString &provider) { put(QStringLiteral("Provider"), provider); }
int Connection::getState() const { return get(QStringLiteral("State")).toInt(); }
QString Connection::getVersion() const { return get(QStringLiteral("Version")).toString(); }
QString Connection::getConnectionString() const { return get(QStringLiteral("ConnectionString")).toString(); }
void Connection::setConnectionString(const QString &text) { put(QStringLiteral("ConnectionString"), text); }

} // namespace ombrel::ado

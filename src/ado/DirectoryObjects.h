#pragma once

#include "Dispatch.h"

#include <QStringList>

#include <memory>

namespace ombrel::ldap {
class LDAPConnection;
}

namespace ombrel::ado {

// The objects behind the wrappers, served over LDAP: a connection of the provider
// "ADsDSOObject" (bound with the logged-on user's ticket, or over a session the caller
// gives), a text command "SELECT <attrs> FROM 'LDAP://<base DN>' WHERE <attr>='<value>'"
// run as a subtree search, and its rows.
namespace objects {

// "ADODB.Connection", "ADODB.Command" or "ADODB.Recordset"; anything else fails to create.
std::shared_ptr<AutomationObject> create(const QString &progId);

// Gives a new connection object the session to run its commands over (when there is no
// ticket); the session is the caller's and is not closed.
void useSession(const std::shared_ptr<AutomationObject> &connection, std::shared_ptr<ldap::LDAPConnection> session);

// The search a command text asks for: base DN, filter and the attributes selected.
struct Query
{
    QString base;
    QString filter;
    QStringList attributes;
};
// Throws ComFailException for a text of another shape.
Query parseCommandText(const QString &text);

} // namespace objects
} // namespace ombrel::ado

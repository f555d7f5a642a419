#pragma once

#include "ldap/LDAPAuthProvider.h"

#include <QByteArray>

#include <memory>
#include <optional>

namespace ombrel::ldap {
class LDAPConnection;
}

namespace ombrel::connection {

class ConnectionDO;

// What renewing the session of an open connection needs of the object that holds it: the
// session, the definition it was made from and the server certificate it accepted.
// browser::OmbrelBrowser is such a holder; it sits above this package, so the connect step
// knows it only through this port.
class SessionHolder
{
public:
    virtual ~SessionHolder() = default;

    virtual std::shared_ptr<ldap::LDAPConnection> getConn() const = 0;
    virtual void setConn(std::shared_ptr<ldap::LDAPConnection> conn) = 0;
    virtual std::shared_ptr<ConnectionDO> getConnectionDO() const = 0;
    // The server certificate the holder's session accepted; empty for a plain session.
    virtual QByteArray cert() const = 0;
    // The identity a rebind put in force on the holder's session (a simple bind's DN and
    // password; an empty DN for anonymous), which a renewed session is bound as in place of
    // the definition's. None when the session is bound the definition's way. Kept in memory
    // only, for as long as the holder lives.
    virtual std::optional<ldap::LDAPAuthProvider> rebindIdentity() const { return std::nullopt; }
};

} // namespace ombrel::connection

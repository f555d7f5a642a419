#pragma once

#include "LDAPAuthProvider.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace ombrel::ldap {

class LDAPConnection;

// How a session authenticates when it follows a referral to another server. The session
// opens the referral session itself with the same transport security as its own (TLS stays
// TLS, with the same trust check), so credentials never travel less protected than on the
// referring session.
// - AUTH/REBIND handlers (Kind::Auth) only hand out the DN and password to bind with.
// - BIND handlers (Kind::Bind) open, bind and keep the referral sessions themselves; they
//   close them when the session that owns the handler closes.
class LDAPReferralHandler
{
public:
    enum class Kind { Auth, Bind };
    virtual ~LDAPReferralHandler() = default;
    virtual Kind kind() const = 0;
    virtual QString referralDn() const = 0;
    virtual QByteArray referralPassword() const = 0;

    // Kind::Auth: the credentials for the referred server at host:port.
    virtual LDAPAuthProvider getAuthProvider(const QString &host, int port)
    {
        Q_UNUSED(host);
        Q_UNUSED(port);
        return {referralDn(), referralPassword()};
    }
    // Kind::Bind: a session on which the first of the URLs that can be followed is
    // followed; it belongs to the handler (or is `from` itself). Throws an LDAPException
    // (10) when none can be followed; nullptr for an empty list.
    virtual LDAPConnection *bind(const QStringList &urls, LDAPConnection &from)
    {
        Q_UNUSED(urls);
        Q_UNUSED(from);
        return nullptr;
    }
    // The session `owner` is closing or drops this handler: sessions opened for it close.
    virtual void ownerClosed(const LDAPConnection *owner) { Q_UNUSED(owner); }
};

} // namespace ombrel::ldap

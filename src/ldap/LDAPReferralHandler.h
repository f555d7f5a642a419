#pragma once

#include <QByteArray>
#include <QString>

namespace ombrel::ldap {

// How a session authenticates when it follows a referral to another server.
// AUTH/REBIND handlers hand out the DN and password to bind with; BIND handlers bind
// the referral connection themselves.
class LDAPReferralHandler
{
public:
    enum class Kind { Auth, Bind };
    virtual ~LDAPReferralHandler() = default;
    virtual Kind kind() const = 0;
    virtual QString referralDn() const = 0;
    virtual QByteArray referralPassword() const = 0;
};

} // namespace ombrel::ldap

#pragma once

#include "ldap/LDAPReferralHandler.h"

namespace ombrel::connection {

// Referral authentication: a referral is followed by binding to the referred server with the
// connection's own DN and password.
class AuthImpl : public ldap::LDAPReferralHandler
{
public:
    AuthImpl(const QString &dn, const QString &password) : dn(dn), passwd(password.toUtf8()) {}
    Kind kind() const override { return Kind::Auth; }
    QString referralDn() const override { return dn; }
    QByteArray referralPassword() const override { return passwd; }

    QString dn;
    QByteArray passwd;
    bool printVerbose = false;
};

} // namespace ombrel::connection
